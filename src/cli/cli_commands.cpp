// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "cli/cli_command.h"

namespace lumedra::cli {

// The commands' entry functions are defined in their own files and are only declared here for the
// table.
int cmdFmt(const QStringList &args, CliIo &io);
int cmdVehicle(const QStringList &args, CliIo &io);
int cmdEni(const QStringList &args, CliIo &io);
int cmdPlanner(const QStringList &args, CliIo &io);
int runDiagnosis(const QStringList &args, CliIo &io);
int runReport(const QStringList &args, CliIo &io);
int runDashboard(const QStringList &args, CliIo &io);
int runStatements(const QStringList &args, CliIo &io);
int runBackupCommand(const QStringList &args, CliIo &io);

const std::vector<CliCommand> &cliCommands()
{
    // The table is built once, on the first call. Its order is both the --help order and main's
    // lookup order; main runs the first entry whose name matches, so a later duplicate name would
    // never run.
    static const std::vector<CliCommand> commands = {
        {"fmt", "eur|pct <number>", "prints a number as money or percent text", cmdFmt},
        {"vehicle", "<inputs.json> [--csv] [--lang pt|en]",
         "runs the vehicle cost simulator on scenarios A and B; --csv prints the page's CSV export", cmdVehicle},
        {"eni", "<values.json> [--report [--company T] [--contact T] [--email T] [--year Y] [--now ISO] "
                "[--author T] [--consultant]]",
         "sole trader vs company: computed values and figures, or the report text", cmdEni},
        {"planner", "<account-export.json> --client ID --year Y [--inputs planner.json] [--csv] [--lang pt|en]",
         "future planner figures and DCF valuation of one client's year; --csv prints the page's CSV export",
         cmdPlanner},
        {"diagnosis", "<account-export.json> --client ID --year Y --month M [--type servicos|comercio|industria] --now ISO",
         "the diagnosis text of one client and month", &runDiagnosis},
        {"report", "<account-export.json> --client ID --year Y --month M --lang pt|en --now ISO",
         "the digital report text of one client and month", &runReport},
        {"dashboard", "<account-export.json> --year Y --month M [--client ID] --lang pt|en --now ISO",
         "the dashboard's figures for all clients or one, as JSON", &runDashboard},
        {"statements", "<account-export.json> --client ID --year Y [--month M] --lang pt|en",
         "income statement, balance sheet and cash flow of one client, as JSON", &runStatements},
        {"backup", "inspect|decrypt|encrypt <file>",
         "show a backup's facts, or decrypt/encrypt it (password: first line of stdin, or asked)",
         runBackupCommand},
    };
    // A reference to the static table stays valid for the whole run.
    return commands;
}

} // namespace lumedra::cli
