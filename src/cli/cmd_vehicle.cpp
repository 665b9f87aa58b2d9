// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "cli/cli_args.h"
#include "cli/cli_command.h"
#include "cli/sim_csv_output.h"
#include "core/simulators/sim_csv.h"
#include "core/simulators/veiculo_sim.h"
#include "core/simulators/veiculo_vista.h"

#include <cmath>
#include <variant>

using namespace Qt::Literals::StringLiterals;

namespace lumedra::cli {

namespace {

using Member = std::variant<QString VeiculoSimInput::*, double VeiculoSimInput::*, int VeiculoSimInput::*,
                            bool VeiculoSimInput::*, TipoEnergia VeiculoSimInput::*,
                            RegimeIvaEmpresa VeiculoSimInput::*>;

// Links a JSON key to a member of the vehicle input. The variant alternative picks which checks
// setField applies.
struct Field {
    const char *key;
    Member member;
};

// Every key a scenario may set. Keys not listed here are rejected by readScenario.
const Field kFields[] = {
    {"nome", &VeiculoSimInput::nome},
    {"precoComIva", &VeiculoSimInput::precoComIva},
    {"lugares", &VeiculoSimInput::lugares},
    {"energia", &VeiculoSimInput::energia},
    {"emissoesCo2", &VeiculoSimInput::emissoesCo2},
    {"kmAno", &VeiculoSimInput::kmAno},
    {"usoProfissional", &VeiculoSimInput::usoProfissional},
    {"regimeIva", &VeiculoSimInput::regimeIva},
    {"despesasAnuais", &VeiculoSimInput::despesasAnuais},
    {"despesasDetalhadas", &VeiculoSimInput::despesasDetalhadas},
    {"despCombustivel", &VeiculoSimInput::despCombustivel},
    {"despSeguros", &VeiculoSimInput::despSeguros},
    {"despManutencao", &VeiculoSimInput::despManutencao},
    {"despPortagens", &VeiculoSimInput::despPortagens},
    {"despOutros", &VeiculoSimInput::despOutros},
    {"anosDetencao", &VeiculoSimInput::anosDetencao},
    {"residualManual", &VeiculoSimInput::residualManual},
    {"desvalorizacaoAnual", &VeiculoSimInput::desvalorizacaoAnual},
    {"residualAuto", &VeiculoSimInput::residualAuto},
    {"taxaIrc", &VeiculoSimInput::taxaIrc},
    {"taxaTa", &VeiculoSimInput::taxaTa},
    {"taxaIva", &VeiculoSimInput::taxaIva},
    {"limiteCombustao", &VeiculoSimInput::limiteCombustao},
    {"limiteEletrico", &VeiculoSimInput::limiteEletrico},
    {"limitePlugIn", &VeiculoSimInput::limitePlugIn},
    {"anosAmortizacao", &VeiculoSimInput::anosAmortizacao},
    {"ivaDespesasPct", &VeiculoSimInput::ivaDespesasPct},
};

// Sets one field from JSON; returns what was expected when the value does not fit.
QString setField(VeiculoSimInput &in, const Field &f, const Json &v)
{
    // std::visit calls the overload that matches the member's type. Each overload returns an empty
    // string on success, or a description of what was expected, which readScenario puts into its
    // error message.
    struct Visitor {
        VeiculoSimInput &in;
        const Json &v;
        QString operator()(QString VeiculoSimInput::*m) const
        {
            // Only JSON strings are accepted, and numbers are not turned into text.
            if (!v.is_string())
                return u"a text"_s;
            in.*m = toQ(v.get_ref<const std::string &>());
            return {};
        }
        QString operator()(double VeiculoSimInput::*m) const
        {
            const auto d = jsonToDouble(v);
            // Non-finite values are rejected so that infinity or NaN never reach the simulation.
            if (!d || !std::isfinite(*d))
                return u"a number"_s;
            in.*m = *d;
            return {};
        }
        QString operator()(int VeiculoSimInput::*m) const
        {
            const auto d = jsonToDouble(v);
            // NaN fails the trunc comparison and infinity fails the 1e6 limit, so no extra
            // finiteness check is needed. For example, 5 is stored, while 5.5 and 2e6 are
            // rejected.
            if (!d || *d != std::trunc(*d) || std::fabs(*d) > 1e6)
                return u"a whole number"_s;
            in.*m = static_cast<int>(*d);
            return {};
        }
        QString operator()(bool VeiculoSimInput::*m) const
        {
            // Only true or false are accepted, and numbers such as 0 or 1 are refused.
            if (!v.is_boolean())
                return u"true or false"_s;
            in.*m = v.get<bool>();
            return {};
        }
        QString operator()(TipoEnergia VeiculoSimInput::*m) const
        {
            // A value that is not a string gives nullopt, so it gets the same list of allowed
            // names as an unknown name.
            const auto t = v.is_string() ? tipoEnergiaFromName(toQ(v.get_ref<const std::string &>())) : std::nullopt;
            if (!t)
                return u"one of gasolina, diesel, hibridoPlugIn, eletrico"_s;
            in.*m = *t;
            return {};
        }
        QString operator()(RegimeIvaEmpresa VeiculoSimInput::*m) const
        {
            const auto r = v.is_string() ? regimeIvaFromName(toQ(v.get_ref<const std::string &>())) : std::nullopt;
            if (!r)
                return u"one of geral, setorComDeducao"_s;
            in.*m = *r;
            return {};
        }
    };
    return std::visit(Visitor{in, v}, f.member);
}

// in arrives by value as the scenario's defaults. When the member is missing or null, those
// defaults are returned unchanged. Otherwise each key overwrites one default.
std::optional<VeiculoSimInput> readScenario(const Json &root, const char *name, VeiculoSimInput in, QTextStream &err)
{
    const Json &obj = jsonMember(root, name);
    if (obj.is_null())
        return in;
    if (!obj.is_object()) {
        err << "lumedra-cli vehicle: \"" << name << "\" must be an object\n";
        return std::nullopt;
    }
    // The first bad key stops the scenario. Fields already set belong only to the local copy and
    // are discarded.
    for (auto it = obj.begin(); it != obj.end(); ++it) {
        const Field *field = nullptr;
        for (const auto &f : kFields) {
            if (it.key() == f.key)
                field = &f;
        }
        if (!field) {
            err << "lumedra-cli vehicle: unknown key \"" << name << '.' << toQ(it.key()) << "\"\n";
            return std::nullopt;
        }
        const QString expected = setField(in, *field, it.value());
        if (!expected.isEmpty()) {
            err << "lumedra-cli vehicle: \"" << name << '.' << field->key << "\" must be " << expected << '\n';
            return std::nullopt;
        }
    }
    return in;
}

Json scenarioJson(const VeiculoSimInput &in, const VeiculoSimResultado &r)
{
    // Combines the simulator's results with the figures derived from them into one flat object.
    // Cost per km is null when veiculoDerivados gives none.
    const VeiculoSimDerivados d = veiculoDerivados(in, r);
    Json o = Json::object();
    o["ivaCompraDedutivel"] = r.ivaCompraDedutivel;
    o["ivaDespesasDedutivel"] = r.ivaDespesasDedutivel;
    o["baseCompraSemIva"] = r.baseCompraSemIva;
    o["ivaCompra"] = r.ivaCompra;
    o["custoCompraLiquido"] = r.custoCompraLiquido;
    o["despesasAnuaisLiquidas"] = r.despesasAnuaisLiquidas;
    o["amortizacaoAnual"] = r.amortizacaoAnual;
    o["poupancaIrcAnual"] = r.poupancaIrcAnual;
    o["taAnual"] = r.taAnual;
    o["custoLiquidoAnual"] = r.custoLiquidoAnual;
    o["custoTotalHorizonte"] = r.custoTotalHorizonte;
    o["residualUsado"] = d.residualUsado;
    o["autoRes"] = d.autoRes;
    o["kmTotal"] = d.kmTotal;
    o["custoKm"] = d.custoKm ? Json(*d.custoKm) : Json(nullptr);
    o["custoMensalEq"] = d.custoMensalEq;
    o["vantagemFiscalAnual"] = d.vantagemFiscalAnual;
    o["vantagemFiscalHorizonte"] = d.vantagemFiscalHorizonte;
    return o;
}

} // namespace

int cmdVehicle(const QStringList &args, CliIo &io)
{
    const ParsedArgs p = parseArgs(args, {u"lang"_s}, {u"csv"_s});
    if (!p.error.isEmpty()) {
        io.err << "lumedra-cli vehicle: " << p.error << '\n';
        return 2;
    }
    if (p.positional.size() != 1) {
        io.err << "lumedra-cli vehicle: usage: lumedra-cli vehicle <inputs.json> [--csv] [--lang pt|en]\n";
        return 2;
    }
    const auto lang = langOption(p, "vehicle", io.err);
    if (!lang)
        return 2;
    const auto root = readJsonFile(p.positional.at(0), "vehicle", io.err);
    if (!root)
        return 1;
    if (!root->is_object()) {
        io.err << "lumedra-cli vehicle: the input must be an object {\"A\": {...}, \"B\": {...}}\n";
        return 1;
    }
    // Only A and B are allowed at the top level. Both are optional, so {} compares the two default
    // scenarios.
    for (auto it = root->begin(); it != root->end(); ++it) {
        if (it.key() != "A" && it.key() != "B") {
            io.err << "lumedra-cli vehicle: unknown key \"" << toQ(it.key()) << "\" (expected A and B)\n";
            return 1;
        }
    }
    // A's defaults do not depend on the language. B's defaults do, so B is read after the language
    // has been checked.
    const auto a = readScenario(*root, "A", VeiculoSimInput::defaultsA(), io.err);
    if (!a)
        return 1;
    // B's default label follows the language, as on the page.
    const auto b = readScenario(*root, "B", VeiculoSimInput::defaultsB(*lang), io.err);
    if (!b)
        return 1;

    // The CSV path is built from the inputs alone and returns before calcular runs.
    if (p.option(u"csv"_s)) {
        printCsv(io.out, simCsvBytes(veiculoCsvRows(*a, *b, *lang)));
        return 0;
    }
    const VeiculoSimResultado ra = calcular(*a);
    const VeiculoSimResultado rb = calcular(*b);
    Json out = Json::object();
    out["A"] = scenarioJson(*a, ra);
    out["B"] = scenarioJson(*b, rb);
    // Any result other than VeiculoCenario::A is written as "B".
    out["best"] = melhorCenario(ra, rb) == VeiculoCenario::A ? "A" : "B";
    io.out << QString::fromUtf8(dumpJson(out, 2)) << '\n';
    return 0;
}

} // namespace lumedra::cli
