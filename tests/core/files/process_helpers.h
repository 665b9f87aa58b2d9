// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
// Runs the reference command-line tools the file formats are checked against.
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

#include <gtest/gtest.h>

namespace lumedra::test {

struct ToolRun {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

/// Runs @p program with @p args, feeding @p input on standard input; fails the test when it
/// cannot be started or does not end within a minute.
inline ToolRun runTool(const QString &program, const QStringList &args, const QByteArray &input = {})
{
    ToolRun run;
    const QString exe = QStandardPaths::findExecutable(program);
    EXPECT_FALSE(exe.isEmpty()) << program.toStdString() << " is not installed (scripts/setup.sh installs it)";
    if (exe.isEmpty())
        return run;
    QProcess p;
    p.start(exe, args);
    if (!p.waitForStarted(10000)) {
        ADD_FAILURE() << "cannot start " << exe.toStdString();
        return run;
    }
    if (!input.isEmpty())
        p.write(input);
    p.closeWriteChannel();
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        ADD_FAILURE() << exe.toStdString() << " did not finish";
        return run;
    }
    run.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    run.out = p.readAllStandardOutput();
    run.err = p.readAllStandardError();
    return run;
}

} // namespace lumedra::test
