// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "core/analysis/home_figures.h"
#include "core/common/number_format.h"

#include "test_data.h"

#include <gtest/gtest.h>

using namespace lumedra;
using namespace lumedra::testdata;
using namespace Qt::Literals::StringLiterals;

TEST(HomeFigures, NoClients)
{
    const QDateTime now(QDate(2027, 2, 3), QTime(4, 5, 6));
    // With no clients the year and month come from the given time, and each tile reads zero.
    const HomeFigures h = homeFigures({}, now, AppLang::pt);
    EXPECT_EQ(h.ano, 2027);
    EXPECT_EQ(h.mes, 2);
    EXPECT_EQ(h.data, u"2027-02-03"_s);
    EXPECT_EQ(h.hora, u"04:05:06"_s);
    ASSERT_EQ(h.tiles.size(), 4);
    EXPECT_EQ(h.tiles[0].valor, u"0"_s);
    EXPECT_EQ(h.tiles[1].legenda, u"Ano 2027"_s);
    EXPECT_EQ(h.tiles[3].valor, u"0,00 €"_s);
    EXPECT_FALSE(h.tiles[3].valorNegativo);
    EXPECT_EQ(h.maturidadeCentro, 0);
    for (const HomeDonutSegmento &s : h.maturidade)
        EXPECT_EQ(s.count, 0);
    // The trend always has twelve monthly points, all zero here.
    EXPECT_EQ(h.tendencia, QList<double>(12, 0.0));
}

TEST(HomeFigures, ReferenceYearAndMonthFigures)
{
    QList<Cliente> clientes(4);
    // Staff in 2026, not listed in anos; one joins later but the home page applies no joining test.
    Funcionario a = staff(u"a"_s, 2026, 1, 1000);
    a.faturacaoAtribuidaPorMes.insert({2026, 3}, 2000);
    clientes[0].pessoalPorAno[2026] = {a, staff(u"b"_s, 2026, 12, 1000)};
    clientes[0].anos = {2025};
    // Lines only: complete.
    line(clientes[1], 2026, 3, PressupostoTipo::receita, 10);
    line(clientes[1], 2026, 4, PressupostoTipo::fse, 10);
    clientes[1].anos = {2026};
    // A wallet of 2031 only: pushes Y to 2031.
    clientes[2].carteiraPorAno[2031];
    clientes[2].anos = {2026};
    // Nothing at all.
    clientes[3].anos.clear();

    const QDateTime now(QDate(2026, 3, 15), QTime(10, 0));
    // A wallet keyed 2031, with nothing else, is enough to make 2031 the reference year over the
    // clock's 2026.
    EXPECT_EQ(homeFigures(clientes, now, AppLang::en).ano, 2031);

    clientes[2].carteiraPorAno.clear();
    const HomeFigures h = homeFigures(clientes, now, AppLang::en);
    EXPECT_EQ(h.ano, 2026);
    // Both members cost the same, so the month cost is twice one 1000-based member's March cost.
    const double custo = 2 * staff(u"x"_s, 2026, 1, 1000).custoTotalMensal({2026, 3});
    EXPECT_NEAR(h.custoMes, custo, 1e-9);
    // The month result is the 2000 of revenue attributed to staff in March minus their cost.
    EXPECT_NEAR(h.resultadoMes, 2000 - custo, 1e-9);
    EXPECT_EQ(h.tiles[1].valor, u"2"_s);
    EXPECT_EQ(h.tiles[2].valor, u"2"_s);
    // The two lines client 1 has in 2026 (March revenue and April FSE).
    EXPECT_EQ(h.tiles[2].legenda, u"Lines in year 2026"_s);
    EXPECT_EQ(h.tiles[3].valor, fmtEurCompact(2000 - custo));
    EXPECT_TRUE(h.tiles[3].valorNegativo);
    EXPECT_EQ(h.tiles[3].legenda, u"Revenue 2000,00 € • Cost "_s + fmtEurCompact(custo));
    // January of 2026 already carries both staff costs and no revenue, so the first trend point is
    // −custo.
    EXPECT_NEAR(h.tendencia[0], -custo, 1e-9);

    QList<int> pipeline;
    for (const HomeContagem &c : h.pipeline)
        pipeline << c.count;
    EXPECT_EQ(pipeline, (QList<int>{4, 3, 1, 1}));
    QList<int> donut;
    for (const HomeDonutSegmento &s : h.maturidade)
        donut << s.count;
    EXPECT_EQ(donut, (QList<int>{1, 1, 1, 1})); // no year, year created, with staff, complete
    EXPECT_EQ(h.maturidade[3].label, u"Complete"_s);
}

TEST(HomeFigures, GridLayout)
{
    // The column count steps down from 4 at a width of 1200, reaching 2 at 600 and 1 below it.
    EXPECT_EQ(homeGridColumns(1200), 4);
    EXPECT_EQ(homeGridColumns(1199), 3);
    EXPECT_EQ(homeGridColumns(600), 2);
    EXPECT_EQ(homeGridColumns(599), 1);
    // Each column count has its own tile width-to-height ratio.
    EXPECT_DOUBLE_EQ(homeTileAspect(2), 2.35);
    EXPECT_DOUBLE_EQ(homeTileAspect(3), 2.15);
}
