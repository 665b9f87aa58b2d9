// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "storage/build_info.h"
#include "core/app/installer_hooks.h"

#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace lumedra;
using namespace Qt::Literals::StringLiterals;

// The table covers no flag, each of the four hook flags first or after other arguments, and a flag
// with a value appended. Only the updated flag sets updated, and the "=1" form counts as no hook
// at all, so a flag must match a whole argument, not just its start.
TEST(InstallerHooks, DetectedAnywhereAmongTheArguments)
{
    struct Case {
        QStringList args;
        bool hook, updated;
    };
    const Case cases[] = {
        {{u"lumedra"_s}, false, false},
        {{u"lumedra"_s, u"--veloapp-install"_s}, true, false},
        {{u"lumedra"_s, u"--x"_s, u"--veloapp-obsolete"_s, u"y"_s}, true, false},
        {{u"lumedra"_s, u"--veloapp-uninstall"_s}, true, false},
        {{u"lumedra"_s, u"a"_s, u"--veloapp-updated"_s}, true, true},
        {{u"lumedra"_s, u"--veloapp-updated=1"_s}, false, false},
    };
    for (const auto &c : cases) {
        // Labels every failing expectation with the joined arguments, so a failure names its case.
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        const auto call = detectInstallerHook(c.args);
        EXPECT_EQ(call.isHook, c.hook);
        EXPECT_EQ(call.updated, c.updated);
    }
}

namespace {

// Runs the real program with no display at all (unless @p extra names a platform) and a
// private home.
int runProgram(const QTemporaryDir &home, const QStringList &args, const QStringList &extra = {})
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // With all three display variables gone the child has no platform to open a window on, so a
    // hook that tried to show a window could not succeed; extra can put one back.
    for (const char *var : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(var));
    // Home and both XDG folders point into the temporary folder, so the settings the program
    // writes land where settingsFile() looks and never reach the real user's configuration.
    env.insert(u"HOME"_s, home.path());
    env.insert(u"XDG_CONFIG_HOME"_s, home.filePath(u"config"_s));
    env.insert(u"XDG_DATA_HOME"_s, home.filePath(u"data"_s));
    // Each extra entry is split at its first '=': "A=b=c" sets A to "b=c".
    for (const QString &pair : extra)
        env.insert(pair.section(u'=', 0, 0), pair.section(u'=', 1));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(LUMEDRA_APP_BINARY), args);
    // After 20 s the child is killed and reaped and -1 is returned; a crash returns -2. Both
    // differ from the 0 the tests expect.
    if (!p.waitForFinished(20000)) {
        p.kill();
        p.waitForFinished();
        return -1;
    }
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
}

QString settingsFile(const QTemporaryDir &home)
{
    // The native settings file the tests expect under the config folder that runProgram sets.
    return home.filePath(u"config/Lumedra/Lumedra.conf"_s);
}

} // namespace

TEST(InstallerHooks, EveryHookExitsZeroWithoutADisplayAndRecordsTheBuild)
{
    for (const QString &hook : {u"--veloapp-install"_s, u"--veloapp-updated"_s, u"--veloapp-obsolete"_s,
                                u"--veloapp-uninstall"_s}) {
        SCOPED_TRACE(hook.toStdString());
        QTemporaryDir home;
        // The unrelated leading argument checks that the hook is found even when it is not the
        // first argument.
        EXPECT_EQ(runProgram(home, {u"--some-other"_s, hook}), 0);
        QSettings s(settingsFile(home), QSettings::NativeFormat);
        EXPECT_EQ(s.value(u"buildinfo.version"_s).toString(), BuildInfoCache::programVersion());
        EXPECT_FALSE(s.value(u"buildinfo.updatedAtIso"_s).toString().isEmpty());
    }
}

TEST(InstallerHooks, UpdatedRewritesTheRecordEvenForTheSameVersion)
{
    QTemporaryDir home;
    // A fixed time far older than any real run, so a rewrite shows as inequality.
    const QString oldIso = u"2001-01-01T00:00:00.000"_s;
    {
        QSettings s(settingsFile(home), QSettings::NativeFormat);
        s.setValue(u"buildinfo.version"_s, BuildInfoCache::programVersion());
        s.setValue(u"buildinfo.updatedAtIso"_s, oldIso);
    }
    ASSERT_EQ(runProgram(home, {u"--veloapp-install"_s}), 0);
    EXPECT_EQ(QSettings(settingsFile(home), QSettings::NativeFormat).value(u"buildinfo.updatedAtIso"_s).toString(),
              oldIso); // same version, valid time: kept

    // Unlike install, updated must write a new time even though the stored version already
    // matches.
    ASSERT_EQ(runProgram(home, {u"--veloapp-updated"_s}), 0);
    const QString rewritten =
        QSettings(settingsFile(home), QSettings::NativeFormat).value(u"buildinfo.updatedAtIso"_s).toString();
    EXPECT_NE(rewritten, oldIso);
    EXPECT_FALSE(rewritten.isEmpty());
}

TEST(InstallerHooks, AWindowedStartRecordsTheBuildEvenWhenItQuitsAtItsFirstFrame)
{
    // A start that ends at its first frame has already left the record behind.
    QTemporaryDir home;
    // The offscreen platform lets the windowed start run without a display, and the bench variable
    // is expected to make it quit at its first frame with exit code 0.
    ASSERT_EQ(runProgram(home, {}, {u"QT_QPA_PLATFORM=offscreen"_s, u"LUMEDRA_BENCH_FIRST_FRAME=1"_s}), 0);
    QSettings s(settingsFile(home), QSettings::NativeFormat);
    EXPECT_EQ(s.value(u"buildinfo.version"_s).toString(), BuildInfoCache::programVersion());
    EXPECT_FALSE(s.value(u"buildinfo.updatedAtIso"_s).toString().isEmpty());
}
