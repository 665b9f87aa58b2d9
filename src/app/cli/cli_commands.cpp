// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "app/cli/cli_command.h"

namespace lumedra::cli {

int runDiagnosis(const QStringList &args, CliIo &io);
int runReport(const QStringList &args, CliIo &io);

const std::vector<CliCommand> &cliCommands()
{
    static const std::vector<CliCommand> commands = {
        {"diagnosis", "<account-export.json> --client ID --year Y --month M [--type servicos|comercio|industria] --now ISO",
         "the diagnosis text of one client and month", &runDiagnosis},
        {"report", "<account-export.json> --client ID --year Y --month M --lang pt|en --now ISO",
         "the digital report text of one client and month", &runReport},
    };
    return commands;
}

} // namespace lumedra::cli
