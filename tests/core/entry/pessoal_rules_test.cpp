// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "core/entry/funcionario_detalhe_rules.h"
#include "core/entry/pessoal_rules.h"

#include <gtest/gtest.h>

using namespace lumedra;
using namespace Qt::Literals::StringLiterals;

namespace {

// Every per-month value in these tests is keyed by March 2026, so each view below is built for
// that month.
constexpr YearMonth kMar{2026, 3};

// Builds an employee who joined in January 2025 with the given base price; billing is stored for
// March only when it is non-zero, so a 0 leaves the billing map empty instead of holding an
// explicit 0.
Funcionario pessoa(const QString &id, double base, double faturacao = 0)
{
    Funcionario f;
    f.id = id;
    f.nome = u"Nome "_s + id;
    f.funcao = u"Função"_s;
    f.entradaAno = 2025;
    f.entradaMes = 1;
    f.precoBase = base;
    if (faturacao != 0)
        f.faturacaoAtribuidaPorMes.insert(kMar, faturacao);
    return f;
}

} // namespace

// The cases pin both thresholds: 1.20 is already green while 1.1999 is yellow, 1.00 is still
// yellow while 0.99 is red, and a ratio of 0 or below counts as no data.
TEST(PessoalRules, TrafficLightBoundaries)
{
    const struct {
        double r;
        SemaforoPessoal s;
        QString label;
    } cases[] = {{1.20, SemaforoPessoal::verde, u"OK"_s},        {1.1999, SemaforoPessoal::amarelo, u"Atenção"_s},
                 {1.00, SemaforoPessoal::amarelo, u"Atenção"_s}, {0.99, SemaforoPessoal::vermelho, u"Risco"_s},
                 {0.0, SemaforoPessoal::neutro, u"Sem dados"_s}, {-2, SemaforoPessoal::neutro, u"Sem dados"_s}};
    for (const auto &c : cases) {
        EXPECT_EQ(semaforoPessoal(c.r), c.s) << c.r;
        EXPECT_EQ(semaforoPessoalLabel(c.s, AppLang::pt), c.label);
    }
    EXPECT_EQ(semaforoPessoalLabel(SemaforoPessoal::amarelo, AppLang::en), u"Caution"_s);
    // A zero second argument yields 0 instead of a division, and 0 is the ratio that the traffic
    // light and textoRacio treat as having no data.
    EXPECT_DOUBLE_EQ(racioFaturacaoCusto(100, 0), 0.0);
    EXPECT_EQ(textoRacio(0), u"—"_s);
    // Two decimals: 1.005 has no exact binary form and sits just below it, so it prints as 1.00.
    EXPECT_EQ(textoRacio(1.005), u"1.00"_s);
}

TEST(PessoalRules, TenureLabelAndOpeningMonth)
{
    const struct {
        int meses;
        QString label;
    } cases[] = {{0, u"0m"_s}, {11, u"11m"_s}, {12, u"1a 0m"_s}, {27, u"2a 3m"_s}};
    for (const auto &c : cases)
        EXPECT_EQ(tempoDeCasa(c.meses), c.label);
    // For the current year the opening month is today's month; any other year, earlier or later,
    // opens at December.
    EXPECT_EQ(mesInicialPessoal(2026, QDate(2026, 5, 4)), 5);
    EXPECT_EQ(mesInicialPessoal(2025, QDate(2026, 5, 4)), 12);
    EXPECT_EQ(mesInicialPessoal(2027, QDate(2026, 5, 4)), 12);
}

TEST(PessoalRules, MonthFiguresCountEveryEmployeeWhateverTheJoiningDate)
{
    QList<Funcionario> lista{pessoa(u"a"_s, 1000, 2000), pessoa(u"b"_s, 0), pessoa(u"c"_s, 1000, 1600)};
    lista[2].entradaAno = 2026;
    lista[2].entradaMes = 9; // joins after March: still counted here
    lista[0].projetosPorMes.insert(kMar, 2);
    lista[2].projetosPorMes.insert(kMar, 3);
    const PessoalMesVista v = pessoalMesVista(lista, kMar, AppLang::pt);
    // Expected monthly cost of a base of 1000: 1000 × 14 / 12 × 1.2475 = 1455.4166…, so two such
    // employees give 2910.83, and b's base of 0 costs nothing.
    const double custo1000 = 1000 * 14.0 / 12.0 * 1.2475;
    EXPECT_EQ(v.funcionarios, 3);
    EXPECT_NEAR(v.custoTotal, 2 * custo1000, 1e-9);
    EXPECT_DOUBLE_EQ(v.faturacao, 3600);
    EXPECT_NEAR(v.lucro, 3600 - 2 * custo1000, 1e-9);
    EXPECT_EQ(v.projetos, 5);
    EXPECT_EQ(v.kpiCusto, u"2910.83 €"_s);
    // 3600 / 2910.83 ≈ 1.237, shown as 1.24.
    EXPECT_EQ(v.kpiRacio, u"1.24"_s);
    EXPECT_EQ(v.resumoTitulo, u"Resumo • Mês 3"_s);
    EXPECT_EQ(v.resumoLinha, u"Funcionários: 3  •  Custo total do mês: 2910.83 €"_s);

    ASSERT_EQ(v.linhas.size(), 3);
    // a joined in January 2025, so by March 2026 it has 14 months, shown as 1a 2m.
    EXPECT_EQ(v.linhas[0].linha1, u"ID: a  •  Tempo de casa: 1a 2m"_s);
    // Peso is a's cost over the total, 1455.42 / 2910.83 = 50.0%; its ratio 2000 / 1455.42 ≈ 1.37
    // is at least 1.20, hence OK.
    EXPECT_EQ(v.linhas[0].linha2, u"Custo mês: 1455.42 €  •  Peso: 50.0%  •  Projetos: 2"_s);
    EXPECT_EQ(v.linhas[0].chip, u"OK  •  R: 1.37"_s);
    EXPECT_EQ(v.linhas[1].chip, u"Sem dados  •  R: —"_s) << "a cost of 0 has no R";
    EXPECT_EQ(v.linhas[1].linha2, u"Custo mês: 0.00 €  •  Peso: 0.0%  •  Projetos: 0"_s);
    // c bills 1600 against 1455.42, a ratio of about 1.10, between 1.00 and 1.20.
    EXPECT_EQ(v.linhas[2].semaforo, SemaforoPessoal::amarelo);
    // Indices sorted by ascending ratio: b at 0, c at about 1.10, a at about 1.37.
    EXPECT_EQ(v.piramideOrdem, (QList<int>{1, 2, 0})) << "least profitable first";

    const PessoalMesVista en = pessoalMesVista(lista, kMar, AppLang::en);
    EXPECT_EQ(en.linhas[0].linha2, u"Monthly cost: 1455.42 €  •  Weight: 50.0%  •  Projects: 2"_s);

    // An empty list has no cost, so the ratio shows the dash and the pyramid has no rows.
    const PessoalMesVista vazio = pessoalMesVista({}, kMar, AppLang::pt);
    EXPECT_EQ(vazio.kpiRacio, u"—"_s);
    EXPECT_TRUE(vazio.piramideOrdem.isEmpty());
}

TEST(PessoalRules, PyramidWidths)
{
    // Ratios are about 2.06 for a, 0.69 for b and 1.37 for c, so the bars run b, c, a.
    QList<Funcionario> lista{pessoa(u"a"_s, 1000, 3000), pessoa(u"b"_s, 1000, 1000), pessoa(u"c"_s, 1000, 2000)};
    const PessoalMesVista v = pessoalMesVista(lista, kMar, AppLang::pt);
    // W = 600: the narrowest 210, the widest 600.
    const QList<PiramideBarra> b = piramideBarras(v, lista, 600);
    ASSERT_EQ(b.size(), 3);
    EXPECT_EQ(b[0].index, 1);
    EXPECT_DOUBLE_EQ(b[0].largura, 210);
    // 405 lies halfway between the narrowest 210 and the widest 600.
    EXPECT_DOUBLE_EQ(b[1].largura, 405);
    EXPECT_DOUBLE_EQ(b[2].largura, 600);
    EXPECT_EQ(b[2].texto, u"Nome a • Função"_s);
    EXPECT_EQ(b[0].racio, u"R: 0.69"_s);
    // 0.35 × W below 120 is raised to 120.
    EXPECT_DOUBLE_EQ(piramideBarras(v, lista, 200)[0].largura, 120);
    EXPECT_DOUBLE_EQ(piramideBarras(v, lista, 90)[0].largura, 90) << "narrower than 120: full width";
    // A lone employee is both narrowest and widest and takes the whole width.
    const QList<Funcionario> um{lista[0]};
    EXPECT_DOUBLE_EQ(piramideBarras(pessoalMesVista(um, kMar, AppLang::pt), um, 500)[0].largura, 500);
}

TEST(PessoalRules, AddAndEditDialogs)
{
    // The id is F- followed by the milliseconds since the epoch of the given time.
    EXPECT_EQ(novoIdFuncionario(QDateTime::fromMSecsSinceEpoch(1767225600123)), u"F-1767225600123"_s);
    // Each case gives the form fields (id, name, role, year, month) with 2026 as the current year:
    // id and name are trimmed, an empty role becomes "-", a year that does not read falls back to
    // the current year and a month that does not read to 1, months above 12 or below 1 are
    // clamped, and a blank id or name makes no employee.
    const struct {
        FuncionarioForm form;
        bool made;
        QString funcao;
        int ano, mes;
    } cases[] = {
        {{u" F-1 "_s, u" Ana "_s, u""_s, u"2024"_s, u"3"_s}, true, u"-"_s, 2024, 3},
        {{u"F-2"_s, u"Rui"_s, u"Dev"_s, u"abc"_s, u"x"_s}, true, u"Dev"_s, 2026, 1},
        {{u"F-3"_s, u"Rui"_s, u"Dev"_s, u"2026"_s, u"15"_s}, true, u"Dev"_s, 2026, 12},
        {{u"F-4"_s, u"Rui"_s, u"Dev"_s, u"2026"_s, u"0"_s}, true, u"Dev"_s, 2026, 1},
        {{u"  "_s, u"Rui"_s, u""_s, u""_s, u""_s}, false, {}, 0, 0},
        {{u"F-5"_s, u"  "_s, u""_s, u""_s, u""_s}, false, {}, 0, 0},
    };
    for (const auto &c : cases) {
        const std::optional<Funcionario> f = criarFuncionario(c.form, 2026);
        ASSERT_EQ(f.has_value(), c.made) << c.form.id.toStdString();
        if (!f)
            continue;
        EXPECT_EQ(f->id, c.form.id.trimmed());
        EXPECT_EQ(f->funcao, c.funcao);
        EXPECT_EQ(f->entradaAno, c.ano);
        EXPECT_EQ(f->entradaMes, c.mes);
        // A new employee starts with base 0 and no per-month fixed values.
        EXPECT_EQ(f->precoBase, 0);
        EXPECT_TRUE(f->fixosPorMes.isEmpty());
    }

    Funcionario f = pessoa(u"a"_s, 900);
    f.entradaAno = 2024;
    f.entradaMes = 6;
    // A blank name rejects the whole edit.
    EXPECT_FALSE(editarFuncionario(f, {u"x"_s, u"   "_s, u"CEO"_s, u"2020"_s, u"2"_s}));
    EXPECT_EQ(f.funcao, u"Função"_s) << "an empty name changes nothing";
    // Unlike creation, editing ignores the form's id and keeps the old year when the new one does
    // not read; month 13 is still clamped to 12 and the base price is left alone.
    EXPECT_TRUE(editarFuncionario(f, {u"ignored"_s, u" Bea "_s, u""_s, u"nope"_s, u"13"_s}));
    EXPECT_EQ(f.id, u"a"_s);
    EXPECT_EQ(f.nome, u"Bea"_s);
    EXPECT_EQ(f.funcao, u"-"_s);
    EXPECT_EQ(f.entradaAno, 2024) << "a year that does not read keeps its value";
    EXPECT_EQ(f.entradaMes, 12);
    EXPECT_DOUBLE_EQ(f.precoBase, 900);
}

TEST(FuncionarioDetalhe, FixedComponentsFollowTheOverrideOrTheBase)
{
    Funcionario f = pessoa(u"a"_s, 1000);
    const YearMonth abr{2026, 4};
    // No March copy exists yet, so setFixo writes the base shared by every month, as April and the
    // base field then show.
    setFixo(f, kMar, FixoCampo::precoBase, 1200);
    EXPECT_DOUBLE_EQ(f.fixosParaMes(abr).precoBase, 1200) << "no override: the base, for every month";

    // Copying the base into March first makes the later writes land in March's own copy.
    f.copiarFixosBaseParaMes(kMar);
    setFixo(f, kMar, FixoCampo::precoBase, 2000);
    setFixo(f, kMar, FixoCampo::combustivelMensal, 80);
    EXPECT_DOUBLE_EQ(f.fixosParaMes(kMar).precoBase, 2000);
    EXPECT_DOUBLE_EQ(f.fixosParaMes(kMar).combustivelMensal, 80);
    EXPECT_DOUBLE_EQ(f.precoBase, 1200) << "the base is untouched";
    EXPECT_DOUBLE_EQ(f.fixosParaMes(abr).combustivelMensal, 0);

    setTemVeiculo(f, kMar, true);
    setFixo(f, kMar, FixoCampo::custoVeiculoEmpresaMensal, 300);
    const double comVeiculo = f.custoTotalMensal(kMar);
    // Turning the vehicle off drops its 300 from March's cost while keeping the typed value, and
    // the base flag stays false.
    setTemVeiculo(f, kMar, false);
    EXPECT_DOUBLE_EQ(f.custoTotalMensal(kMar), comVeiculo - 300);
    EXPECT_DOUBLE_EQ(f.fixosParaMes(kMar).custoVeiculoEmpresaMensal, 300) << "the typed value stays";
    EXPECT_FALSE(f.temVeiculoEmpresa);

    // Clearing March's copy makes March read the base again.
    f.limparFixosDoMes(kMar);
    EXPECT_DOUBLE_EQ(fixoValor(f.fixosParaMes(kMar), FixoCampo::precoBase), 1200);

    setValorMes(f, kMar, MesCampo::comissoes, 0);
    EXPECT_TRUE(f.comissoesPorMes.contains(kMar)) << "a 0 is stored too";
    setValorMes(f, kMar, MesCampo::horas, 160);
    setProjetosMes(f, kMar, 4);
    EXPECT_DOUBLE_EQ(valorMes(f, kMar, MesCampo::horas), 160);
    EXPECT_EQ(f.projetos(kMar), 4);
}

TEST(FuncionarioDetalhe, FieldsReadAndWrite)
{
    // Zero shows as an empty field; other values print with two decimals.
    EXPECT_EQ(textoCampoValor(0), QString());
    EXPECT_EQ(textoCampoValor(1234.5), u"1234.50"_s);
    const struct {
        QString text;
        std::optional<double> value;
    } cases[] = {{u""_s, 0.0}, {u"12,5"_s, 12.5}, {u" 7.25 "_s, 7.25}, {u"1.2.3"_s, std::nullopt},
                 {u"1.234,5"_s, std::nullopt}, {u","_s, std::nullopt}};
    for (const auto &c : cases)
        EXPECT_EQ(lerCampoValor(c.text), c.value) << c.text.toStdString();
    EXPECT_EQ(lerCampoProjetos(u""_s), 0);
    EXPECT_EQ(lerCampoProjetos(u"12"_s), 12);
    // A count past the int range is rejected instead of wrapping.
    EXPECT_EQ(lerCampoProjetos(u"99999999999"_s), std::nullopt);
}

TEST(FuncionarioDetalhe, PageTexts)
{
    Funcionario f = pessoa(u"F-9"_s, 1200, 3000);
    f.nome = u"Ana"_s;
    f.funcao = u"Consultora"_s;
    f.entradaAno = 2026;
    f.entradaMes = 2;
    const FuncionarioDetalheVista v = funcionarioDetalheVista(f, kMar, AppLang::pt);
    EXPECT_EQ(v.titulo, u"Ana • Pessoal"_s);
    EXPECT_EQ(v.entrada, u"ID: F-9  •  Entrada: 2026-02"_s);
    // 1200 / 12 = 100 for each of the two duodécimos; joining in February gives 1m by March.
    EXPECT_EQ(v.tempoDuodecimos, u"Tempo de casa: 1m  •  Duodécimos: 100.00 € + 100.00 €"_s);
    // 1200 × 14 / 12 × 1.2475 = 1746.50 for the month, and the accumulated cost is three such
    // months, 5239.50.
    EXPECT_EQ(v.custoMes, u"1746.50 €"_s);
    EXPECT_EQ(v.custoAcumulado, u"5239.50 €"_s);
    // Billing of 3000 over 1746.50 gives 1.72 for the month, and over 5239.50 gives 0.57
    // accumulated, since only March bills.
    EXPECT_EQ(v.racioMes, u"1.72"_s);
    EXPECT_EQ(v.racioAcumulado, u"0.57"_s);
    EXPECT_EQ(v.produtividadeHora, u"—"_s) << "no hours";
    EXPECT_EQ(v.custoHora, u"—"_s);
    f.horasTrabalhadasPorMes.insert(kMar, 150);
    const FuncionarioDetalheVista h = funcionarioDetalheVista(f, kMar, AppLang::en);
    EXPECT_EQ(h.titulo, u"Ana • Staff"_s);
    // With 150 hours: 3000 / 150 = 20.00 billed and 1746.50 / 150 ≈ 11.64 cost per hour.
    EXPECT_EQ(h.produtividadeHora, u"20.00 €"_s);
    EXPECT_EQ(h.custoHora, u"11.64 €"_s);
}
