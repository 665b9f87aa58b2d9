// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include <QStringList>
#include <QTextStream>

#include <vector>

namespace lumedra::cli {

/// What a command gets: its own arguments (after the command name) and the two streams.
struct CliIo {
    QTextStream &out;
    QTextStream &err;
};

/// One command of lumedra-cli. run() returns the exit code; on bad input it writes one clear
/// line to err and returns non-zero.
struct CliCommand {
    const char *name;
    const char *usage;   ///< argument synopsis, shown by --help
    const char *summary; ///< one line
    int (*run)(const QStringList &args, CliIo &io);
};

/// Every command, in --help order. Each command file adds its entry in cli_commands.cpp.
const std::vector<CliCommand> &cliCommands();

} // namespace lumedra::cli
