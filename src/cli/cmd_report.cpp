// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "core/analysis/relatorio_texto.h"
#include "cli/cmd_analysis_args.h"

using namespace Qt::Literals::StringLiterals;

namespace lumedra::cli {

// The default rules apply here, as they are not relaxed. Both analysis times receive the --now
// value, and the report text is written unchanged.
int runReport(const QStringList &args, CliIo &io)
{
    const QString cmd = u"report"_s;
    const auto a = parseAnalysisArgs(args, {u"--lang"_s}, cmd, io.err);
    if (!a)
        return 2;
    const auto lang = appLangFromCode(a->lang);
    if (!lang) {
        io.err << "lumedra-cli report: --lang must be pt or en, got \"" << a->lang << "\"\n";
        return 2;
    }
    const std::optional<Cliente> c = loadClient(*a, cmd, io.err);
    if (!c)
        return 1;
    io.out << relatorio::buildReportText(*c, a->year, a->month, a->now, a->now, *lang);
    return 0;
}

} // namespace lumedra::cli
