// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "app/cli/cli_command.h"

namespace lumedra::cli {

int runBackupCommand(const QStringList &args, CliIo &io);

// Built once, on the first call. Each entry lists a name, an argument synopsis, help text and a
// handler.
const std::vector<CliCommand> &cliCommands()
{
    static const std::vector<CliCommand> commands = {
        {"backup", "inspect|decrypt|encrypt <file>",
         "show a backup's facts, or decrypt/encrypt it (password: first line of stdin, or asked)",
         runBackupCommand},
    };
    return commands;
}

} // namespace lumedra::cli
