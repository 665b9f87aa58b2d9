// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "storage/build_info.h"
#include "cli/cli_command.h"

#include <QCoreApplication>

#include <cstdio>

using namespace Qt::Literals::StringLiterals;
using namespace lumedra;

namespace {

// Prints the version line and the usage lines, then two lines per command: name with usage, and
// summary.
void printHelp(QTextStream &out)
{
    out << "lumedra-cli " << BuildInfoCache::programVersion() << " - command-line companion of Lumedra\n\n"
        << "Usage: lumedra-cli <command> [arguments]\n"
        << "       lumedra-cli --version | --help\n\n";
    const auto &commands = cli::cliCommands();
    // An empty command table prints no "Commands:" heading.
    if (!commands.empty()) {
        out << "Commands:\n";
        for (const auto &c : commands) {
            out << "  " << QString::fromLatin1(c.name) << ' ' << QString::fromLatin1(c.usage) << '\n'
                << "      " << QString::fromLatin1(c.summary) << '\n';
        }
    }
    out << "\nOn bad input a command prints one line to standard error and exits non-zero.\n";
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(u"Lumedra"_s);
    QCoreApplication::setApplicationName(u"lumedra-cli"_s);

    QTextStream out(stdout);
    QTextStream err(stderr);
    QStringList args = QCoreApplication::arguments();
    // arguments() starts with the program path, which is not a command.
    args.removeFirst();

    // No arguments is a usage error: help goes to standard error and the exit code is 2, not 0.
    if (args.isEmpty()) {
        printHelp(err);
        return 2;
    }
    // Only the first argument selects --version, --help or a command; the rest go to the command
    // unchanged.
    const QString first = args.takeFirst();
    if (first == u"--version" || first == u"-V") {
        out << "lumedra-cli " << BuildInfoCache::programVersion() << '\n';
        return 0;
    }
    if (first == u"--help" || first == u"-h" || first == u"help") {
        printHelp(out);
        return 0;
    }
    for (const auto &c : cli::cliCommands()) {
        if (first == QString::fromLatin1(c.name)) {
            cli::CliIo io{out, err};
            const int rc = c.run(args, io);
            // Both streams are flushed before main returns, so the command's buffered output is
            // written.
            out.flush();
            err.flush();
            return rc;
        }
    }
    // An unknown command exits with 2, the same code as no arguments.
    err << "lumedra-cli: unknown command \"" << first << "\" (see lumedra-cli --help)\n";
    return 2;
}
