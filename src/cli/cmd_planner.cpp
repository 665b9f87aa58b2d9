// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "cli/cli_args.h"
#include "cli/cli_command.h"
#include "cli/sim_csv_output.h"
#include "core/clients/account_export.h"
#include "core/simulators/future_planner_base.h"
#include "core/simulators/sim_csv.h"

#include <QDateTime>

#include <cmath>
#include <variant>

using namespace Qt::Literals::StringLiterals;

namespace lumedra::cli {

namespace {

using Member = std::variant<double FuturePlannerInputs::*, int FuturePlannerInputs::*>;

// Pairs a JSON key with the input member it fills. The variant alternative tells whether the
// member is a double or an int, and that decides how the value is checked.
struct Field {
    const char *key;
    Member member;
};

// Lists every key the inputs file may contain. A key not listed here makes readInputs fail, so a
// new planner input needs a row in this table.
const Field kFields[] = {
    {"salarioMensal", &FuturePlannerInputs::salarioMensal},
    {"subsidioRefeicao", &FuturePlannerInputs::subsidioRefeicao},
    {"outrosCustosFixos", &FuturePlannerInputs::outrosCustosFixos},
    {"receitaExtraMensal", &FuturePlannerInputs::receitaExtraMensal},
    {"margemContribuicao", &FuturePlannerInputs::margemContribuicao},
    {"crescimentoFaturacao", &FuturePlannerInputs::crescimentoFaturacao},
    {"fseVariavelPct", &FuturePlannerInputs::fseVariavelPct},
    {"cac", &FuturePlannerInputs::cac},
    {"receitaMediaCliente", &FuturePlannerInputs::receitaMediaCliente},
    {"investimentoMarketing", &FuturePlannerInputs::investimentoMarketing},
    {"horizonteAnos", &FuturePlannerInputs::horizonteAnos},
    {"taxaIrcEfetiva", &FuturePlannerInputs::taxaIrcEfetiva},
    {"taxaDesconto", &FuturePlannerInputs::taxaDesconto},
    {"crescimentoTerminal", &FuturePlannerInputs::crescimentoTerminal},
    {"capexAnual", &FuturePlannerInputs::capexAnual},
    {"diasRecebimento", &FuturePlannerInputs::diasRecebimento},
    {"diasPagamento", &FuturePlannerInputs::diasPagamento},
    {"diasInventario", &FuturePlannerInputs::diasInventario},
};

// Starts from a default-constructed FuturePlannerInputs and overwrites only the keys present in
// the file. Any input left out keeps its default.
std::optional<FuturePlannerInputs> readInputs(const QString &path, QTextStream &err)
{
    const auto json = readJsonFile(path, "planner", err);
    if (!json)
        return std::nullopt;
    if (!json->is_object()) {
        err << "lumedra-cli planner: " << path << " must hold a JSON object of planner inputs\n";
        return std::nullopt;
    }
    FuturePlannerInputs in;
    for (auto it = json->begin(); it != json->end(); ++it) {
        const Field *field = nullptr;
        // The scan does not stop at a match. A JSON object has unique keys, and each key appears
        // once in the table, so at most one field matches.
        for (const auto &f : kFields) {
            if (it.key() == f.key)
                field = &f;
        }
        if (!field) {
            err << "lumedra-cli planner: unknown input \"" << toQ(it.key()) << "\" in " << path << '\n';
            return std::nullopt;
        }
        const auto v = jsonToDouble(it.value());
        const bool whole = std::holds_alternative<int FuturePlannerInputs::*>(field->member);
        // Whole-number inputs must have no fraction and a magnitude of at most 1e6, which keeps
        // the cast to int in range. For example, 3.0 becomes 3, while 2.5 and 2e6 are both
        // rejected.
        if (!v || !std::isfinite(*v) || (whole && (*v != std::trunc(*v) || std::fabs(*v) > 1e6))) {
            err << "lumedra-cli planner: input \"" << field->key << "\" must be "
                << (whole ? "a whole number" : "a number") << '\n';
            return std::nullopt;
        }
        if (whole)
            in.*std::get<int FuturePlannerInputs::*>(field->member) = static_cast<int>(*v);
        else
            in.*std::get<double FuturePlannerInputs::*>(field->member) = *v;
    }
    return in;
}

// JSON cannot hold infinity or NaN, so these become null instead.
Json finiteOrNull(double v) { return std::isfinite(v) ? Json(v) : Json(nullptr); }

} // namespace

int cmdPlanner(const QStringList &args, CliIo &io)
{
    // --csv is a flag, and the other four options take values. --client, --year and exactly one
    // export path are required, while --inputs and --lang are optional.
    const ParsedArgs p = parseArgs(args, {u"client"_s, u"year"_s, u"inputs"_s, u"lang"_s}, {u"csv"_s});
    if (!p.error.isEmpty()) {
        io.err << "lumedra-cli planner: " << p.error << '\n';
        return 2;
    }
    const auto clientId = p.option(u"client"_s);
    const auto yearText = p.option(u"year"_s);
    if (p.positional.size() != 1 || !clientId || !yearText) {
        io.err << "lumedra-cli planner: usage: lumedra-cli planner <account-export.json> --client ID --year Y "
                  "[--inputs planner.json] [--csv] [--lang pt|en]\n";
        return 2;
    }
    const auto lang = langOption(p, "planner", io.err);
    if (!lang)
        return 2;
    bool ok = false;
    const int year = yearText->toInt(&ok);
    if (!ok) {
        io.err << "lumedra-cli planner: --year is not a whole number: \"" << *yearText << "\"\n";
        return 2;
    }

    // Without --inputs, the projection runs on default planner inputs.
    FuturePlannerInputs in;
    if (const auto inputsPath = p.option(u"inputs"_s)) {
        const auto read = readInputs(*inputsPath, io.err);
        if (!read)
            return 1;
        in = *read;
    }

    // The export is read with the current clock, which this command does not let the user
    // override.
    AccountExportResult exported = readAccountExportFile(p.positional.at(0), QDateTime::currentDateTime());
    if (!exported.value) {
        io.err << "lumedra-cli planner: " << exported.error << '\n';
        return 1;
    }
    // Skipped rows do not stop the run, but the user should know the figures may be partial.
    for (const QString &w : exported.value->warnings)
        io.err << "lumedra-cli planner: warning: " << w << '\n';
    // The loop does not break, so if two clients share an id, the last one in the export is used.
    Cliente *cliente = nullptr;
    for (Cliente &c : exported.value->clientes) {
        if (c.id == *clientId)
            cliente = &c;
    }
    if (!cliente) {
        io.err << "lumedra-cli planner: no client with id \"" << *clientId << "\" in " << p.positional.at(0) << '\n';
        return 1;
    }

    // The projection rows are computed once and shared by both outputs: the CSV rows, and the JSON
    // dcf array and company value below.
    const FuturePlannerBase base = futurePlannerBase(*cliente, year);
    const std::vector<DcfLinha> rows = projecaoDCF(in, base);
    // The CSV path returns before the growth figures are computed, since the CSV needs only the
    // DCF rows.
    if (p.option(u"csv"_s)) {
        printCsv(io.out, simCsvBytes(plannerCsvRows(rows, *lang)));
        return 0;
    }
    const FuturePlannerCrescimento growth = plannerCrescimento(in, base);

    Json out = Json::object();
    out["base"] = {{"R", base.R}, {"C", base.C}, {"F", base.F}, {"D", base.D},
                   {"O", base.O}, {"P", base.P}, {"funcionarios", base.funcionarios}};
    out["custoColaboradorMensal"] = custoColaboradorMensal(in);
    // The payback figure goes through finiteOrNull, so a non-finite result appears as null rather
    // than breaking the JSON.
    out["paybackMeses"] = finiteOrNull(paybackMeses(in));
    out["receitaProjetada"] = growth.receitaProjetada;
    out["breakEvenProjetado"] = finiteOrNull(growth.breakEvenProjetado);
    out["clientesNovos"] = growth.clientesNovos;
    out["investimentoCac"] = growth.investimentoCac;
    out["diferencaMarketing"] = growth.diferencaMarketing;
    out["solvabilidade"] = solvabilidadeAtual(*cliente, year);
    Json dcf = Json::array();
    for (const DcfLinha &l : rows)
        dcf.push_back({{"year", l.year}, {"rev", l.rev}, {"ebit", l.ebit}, {"fcf", l.fcf}, {"pv", l.pv}});
    out["dcf"] = dcf;
    out["valorEmpresa"] = valorEmpresaDCF(in, rows);
    io.out << QString::fromUtf8(dumpJson(out, 2)) << '\n';
    return 0;
}

} // namespace lumedra::cli
