// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "app/cli/cli_command.h"

namespace lumedra::cli {

const std::vector<CliCommand> &cliCommands()
{
    static const std::vector<CliCommand> commands = {
    };
    return commands;
}

} // namespace lumedra::cli
