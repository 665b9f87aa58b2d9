// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "core/entry/funcionario_detalhe_rules.h"

#include "core/common/number_format.h"
#include "core/entry/pessoal_rules.h"

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

namespace {

// Returns a writable reference to the amount member named by @p campo. fixoValor and setFixo both
// go through it, so reading and writing always map each enum value to the same member.
// outrosMensal, like any value the switch does not list, falls through to outrosMensal, so every
// path returns a reference.
double &campoRef(FuncionarioFixosMensais &f, FixoCampo campo)
{
    switch (campo) {
    case FixoCampo::precoBase: return f.precoBase;
    case FixoCampo::subsidioRefeicaoMensal: return f.subsidioRefeicaoMensal;
    case FixoCampo::custoVeiculoEmpresaMensal: return f.custoVeiculoEmpresaMensal;
    case FixoCampo::combustivelMensal: return f.combustivelMensal;
    case FixoCampo::portagensMensal: return f.portagensMensal;
    case FixoCampo::seguroAutomovelMensal: return f.seguroAutomovelMensal;
    case FixoCampo::seguroVidaMensal: return f.seguroVidaMensal;
    case FixoCampo::formacaoMensal: return f.formacaoMensal;
    case FixoCampo::medicinaTrabalhoMensal: return f.medicinaTrabalhoMensal;
    case FixoCampo::outrosMensal: break;
    }
    return f.outrosMensal;
}

// Works the same way for the per-month double maps. horas, and any unlisted value, lands on
// horasTrabalhadasPorMes. Projects are not here because their map holds ints; setProjetosMes
// writes them.
OrderedMap<YearMonth, double> &mapaMes(Funcionario &f, MesCampo campo)
{
    switch (campo) {
    case MesCampo::comissoes: return f.comissoesPorMes;
    case MesCampo::premios: return f.premiosPorMes;
    case MesCampo::faturacao: return f.faturacaoAtribuidaPorMes;
    case MesCampo::horas: break;
    }
    return f.horasTrabalhadasPorMes;
}

/// Applies @p change to the fixed components @p ym reads: its override, or the base.
template<typename Change>
void editarFixos(Funcionario &f, YearMonth ym, Change change)
{
    // value() gives a pointer into the month's override, or nullptr when the month has none. The
    // change is made on a copy, and insert then replaces the entry in place, so the month keeps
    // its position in the map's order.
    if (FuncionarioFixosMensais *override = f.fixosPorMes.value(ym)) {
        FuncionarioFixosMensais copia = override->copy();
        change(copia);
        f.fixosPorMes.insert(ym, copia);
        // Returning here leaves the base untouched, so the other months are not affected.
        return;
    }
    // The month has no override, so it reads the base. Changing the base through
    // fixosBase/setFixosBase also changes every other month that has no override.
    FuncionarioFixosMensais base = f.fixosBase();
    change(base);
    f.setFixosBase(base);
}

} // namespace

double fixoValor(const FuncionarioFixosMensais &f, FixoCampo campo)
{
    // campoRef needs a non-const object, so the value is read from a local copy, which is then
    // thrown away.
    FuncionarioFixosMensais copia = f;
    return campoRef(copia, campo);
}

double valorMes(const Funcionario &f, YearMonth ym, MesCampo campo)
{
    // Reads through the record's accessors, not through mapaMes. So a month with no entry shows
    // whatever comissao, premio, faturacao or horas return for it.
    switch (campo) {
    case MesCampo::comissoes: return f.comissao(ym);
    case MesCampo::premios: return f.premio(ym);
    case MesCampo::faturacao: return f.faturacao(ym);
    case MesCampo::horas: break;
    }
    return f.horas(ym);
}

void setFixo(Funcionario &f, YearMonth ym, FixoCampo campo, double valor)
{
    editarFixos(f, ym, [&](FuncionarioFixosMensais &fixos) { campoRef(fixos, campo) = valor; });
}

void setTemVeiculo(Funcionario &f, YearMonth ym, bool tem)
{
    editarFixos(f, ym, [&](FuncionarioFixosMensais &fixos) { fixos.temVeiculoEmpresa = tem; });
}

void setValorMes(Funcionario &f, YearMonth ym, MesCampo campo, double valor)
{
    // insert appends a month that is not in the map yet and replaces one that is, so entering 0
    // stores an explicit 0 rather than removing the key.
    mapaMes(f, campo).insert(ym, valor);
}

void setProjetosMes(Funcionario &f, YearMonth ym, int projetos)
{
    f.projetosPorMes.insert(ym, projetos);
}

QString textoCampoValor(double valor)
{
    // A 0 shows as an empty field, and lerCampoValor reads empty back as 0, so the two round-trip.
    // For example, 1.5 shows as "1.50".
    return valor == 0 ? QString() : formatFixed(valor, 2);
}

std::optional<double> lerCampoValor(QStringView texto)
{
    // Every comma becomes a point, so "12,5" reads as 12.5. A text with both separators, such as
    // "1.234,5", becomes "1.234.5", which does not convert and gives nothing.
    const QString t = texto.trimmed().toString().replace(u',', u'.');
    if (t.isEmpty())
        return 0.0;
    bool ok = false;
    const double v = t.toDouble(&ok);
    // Besides text that does not convert, any non-finite result is refused, so an infinity or NaN
    // never reaches the record.
    return ok && std::isfinite(v) ? std::optional<double>(v) : std::nullopt;
}

std::optional<int> lerCampoProjetos(QStringView texto)
{
    // There is no comma handling here, so "3,0" or "3.0" fails toInt and gives nothing. Empty or
    // blank text gives 0.
    const QStringView t = texto.trimmed();
    if (t.isEmpty())
        return 0;
    bool ok = false;
    const int v = t.toInt(&ok);
    return ok ? std::optional<int>(v) : std::nullopt;
}

FuncionarioDetalheVista funcionarioDetalheVista(const Funcionario &f, YearMonth ym, AppLang lang)
{
    FuncionarioDetalheVista v;
    v.temOverride = f.fixosPorMes.contains(ym);
    v.titulo = f.nome + _t(lang, u" • Pessoal"_s, u" • Staff"_s);
    v.cabecalho = f.nome + u" • "_s + f.funcao;
    // Pads the joining month to two digits, so 3 becomes "03" in "Entrada: {ano}-03".
    const QString mes = u"%1"_s.arg(f.entradaMes, 2, 10, QChar(u'0'));
    v.entrada = _t(lang, u"ID: %1  •  Entrada: %2-%3"_s, u"ID: %1  •  Entry: %2-%3"_s)
                    .arg(f.id)
                    .arg(f.entradaAno)
                    .arg(mes);
    // The month's duodecimoFerias amount fills both %2 and %3 of the "Duodécimos" text.
    const QString duodecimo = fmtEurPointed(f.duodecimoFerias(ym));
    v.tempoDuodecimos = _t(lang, u"Tempo de casa: %1  •  Duodécimos: %2 + %3"_s,
                           u"Tenure: %1  •  Duodecimos: %2 + %3"_s)
                            .arg(tempoDeCasa(f.mesesCasaAte(ym)), duodecimo, duodecimo);
    const double custo = f.custoTotalMensal(ym);
    const double acumulado = f.custoTotalAnualAte(ym);
    v.custoMes = fmtEurPointed(custo);
    v.custoAcumulado = fmtEurPointed(acumulado);
    // A cost of 0 makes the ratio 0, and textoRacio then shows "—".
    v.racioMes = textoRacio(racioFaturacaoCusto(f.faturacao(ym), custo));
    v.racioAcumulado = textoRacio(racioFaturacaoCusto(f.faturacaoAte(ym), acumulado));
    const double horas = f.horas(ym);
    // Without hours both per-hour figures show "—" instead of dividing by zero. For example,
    // revenue 3000 over 150 hours gives 20.
    v.produtividadeHora = horas > 0 ? fmtEurPointed(f.faturacao(ym) / horas) : u"—"_s;
    v.custoHora = horas > 0 ? fmtEurPointed(custo / horas) : u"—"_s;
    return v;
}

} // namespace lumedra
