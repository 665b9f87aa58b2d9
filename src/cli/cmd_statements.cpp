// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "cli/cmd_analysis_args.h"
#include "core/analysis/demonstracoes.h"

using namespace Qt::Literals::StringLiterals;

namespace lumedra::cli {

namespace {

// The rows that carry amounts, in the statement's order; section titles and dividers are layout.
Json rows(const QList<LinhaDemonstracao> &linhas)
{
    Json a = Json::array();
    for (const LinhaDemonstracao &l : linhas) {
        // Only rows of type linha carry amounts. Titles and dividers are skipped, so the array
        // order is the statement order with the layout rows removed.
        if (l.tipo != LinhaDemonstracao::Tipo::linha)
            continue;
        a.push_back({{"key", toStd(l.chave)},
                     {"label", toStd(l.label)},
                     {"month", l.valorMes},
                     {"ytd", l.valorYtd ? Json(*l.valorYtd) : Json(nullptr)}});
    }
    return a;
}

Json snapshot(const BalancoSnapshot &s)
{
    // Writes the balance snapshot's fields under their own names. The leverage and traffic-light
    // fields are added later by the caller.
    return {{"caixa", s.caixa},
            {"clientes", s.clientes},
            {"ativoFixo", s.ativoFixo},
            {"ativosFinanceiros", s.ativosFinanceiros},
            {"totalAtivo", s.totalAtivo},
            {"fornecedores", s.fornecedores},
            {"emprestimos", s.emprestimos},
            {"totalPassivo", s.totalPassivo},
            {"capitalProprio", s.capitalProprio}};
}

} // namespace

// Month and --now are optional here, while a client is still required. A year with no data exits
// with 1 before any statement is built.
int runStatements(const QStringList &args, CliIo &io)
{
    const QString cmd = u"statements"_s;
    AnalysisArgsRules rules;
    rules.monthRequired = false;
    rules.nowRequired = false;
    const auto a = parseAnalysisArgs(args, {u"--lang"_s}, cmd, io.err, rules);
    if (!a)
        return 2;
    const auto lang = appLangFromCode(a->lang);
    if (!lang) {
        io.err << "lumedra-cli statements: --lang must be pt or en, got \"" << a->lang << "\"\n";
        return 2;
    }
    std::optional<Cliente> c = loadClient(*a, cmd, io.err);
    if (!c)
        return 1;
    if (!yearHasData(*c, a->year)) {
        io.err << "lumedra-cli statements: no data for " << a->year << " (no staff, assumption lines or wallet of client \""
               << c->id << "\")\n";
        return 1;
    }
    // Without --month the statements cover the whole year.
    const int month = a->month > 0 ? a->month : 12;
    // The balance is taken as at the chosen month. For example, with no --month, month is 12 and
    // the balance is the one at year end.
    const BalancoSnapshot balanco = balancoSnapshot(*c, a->year, month);
    // The traffic light is derived from the same snapshot written below, so the colour and the
    // figures always agree.
    const SemaforoBalanco luz = semaforoBalanco(balanco);

    Json out = Json::object();
    out["client"] = toStd(c->id);
    out["name"] = toStd(c->nome);
    out["year"] = a->year;
    out["month"] = month;
    out["lang"] = toStd(appLangCode(*lang));
    // The income statement and the cash flow use the same client, year, month and language as the
    // balance sheet.
    out["incomeStatement"] = rows(drNaturezaLinhas(*c, a->year, month, *lang));
    Json b = snapshot(balanco);
    b["leverage"] = alavancagem(balanco);
    b["trafficLight"] = toStd(semaforoBalancoTexto(luz));
    out["balanceSheet"] = b;
    out["cashFlow"] = rows(fluxoCaixaLinhas(*c, a->year, month, *lang));
    io.out << QString::fromUtf8(dumpJson(out, 2)) << '\n';
    return 0;
}

} // namespace lumedra::cli
