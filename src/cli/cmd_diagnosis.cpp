// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "core/analysis/diagnostico.h"
#include "cli/cmd_analysis_args.h"

using namespace Qt::Literals::StringLiterals;

namespace lumedra::cli {

// When --type is missing, the business type defaults to servicos. A wrong name exits with 2, and a
// client that cannot be loaded exits with 1.
int runDiagnosis(const QStringList &args, CliIo &io)
{
    const QString cmd = u"diagnosis"_s;
    const auto a = parseAnalysisArgs(args, {u"--type"_s}, cmd, io.err);
    if (!a)
        return 2;
    DiagnosticoTipoNegocio tipo = DiagnosticoTipoNegocio::servicos;
    if (!a->type.isEmpty()) {
        const auto t = diagnosticoTipoNegocioFromName(a->type);
        if (!t) {
            io.err << "lumedra-cli diagnosis: --type must be servicos, comercio or industria, got \"" << a->type
                   << "\"\n";
            return 2;
        }
        tipo = *t;
    }
    std::optional<Cliente> c = loadClient(*a, cmd, io.err);
    if (!c)
        return 1;
    const Diagnostico d = diagnostico::calcular(*c, a->year, a->month, tipo);
    // The same --now value is passed for both time arguments of the text builder. The full text
    // goes straight to standard output.
    io.out << diagnostico::textoCompleto(c->nome, d, a->now, a->now);
    return 0;
}

} // namespace lumedra::cli
