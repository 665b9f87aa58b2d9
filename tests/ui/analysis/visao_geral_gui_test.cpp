// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "analysis_page_fixture.h"

#include "core/analysis/analysis_builders.h"
#include "ui/analysis/label_value_list.h"
#include "ui/analysis/visao_geral_page.h"
#include "ui/kit/kpi_tile.h"
#include "ui/kit/top_bar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>

#include <gtest/gtest.h>

using namespace lumedra;
using namespace lumedra::test;
using namespace lumedra::testing;
using namespace Qt::Literals::StringLiterals;
using T = PressupostoTipo;

namespace {

// Client c1 has one year and no lines, and its name carries markup characters.
Cliente loja()
{
    Cliente c;
    c.id = u"c1"_s;
    c.nome = u"Loja <Sol> & Filhos"_s;
    c.anos = {2026};
    return c;
}

std::unique_ptr<VisaoGeralPage> open(AnalysisPageFixture &f)
{
    return f.show(std::make_unique<VisaoGeralPage>(f.ctx, f.clientes, u"c1"_s, 2026, AppLang::pt, f.host));
}

// Reads the six headline tiles, overviewHeadline_0 to _5, in order.
QStringList headlineValues(QWidget *page)
{
    QStringList v;
    for (int i = 0; i < 6; ++i)
        v << child<KpiTile>(page, u"overviewHeadline_%1"_s.arg(i))->value();
    return v;
}

} // namespace

TEST(VisaoGeralPage, ClientWithoutDataShowsZerosAndAWatchRowPerMonth)
{
    AnalysisPageFixture f;
    f.clientes << loja();
    auto page = open(f);
    // The title joins the name as typed, the year and the page name.
    EXPECT_EQ(child<QLabel>(page.get(), u"topBarTitle"_s)->text(), u"Loja <Sol> & Filhos • 2026 • Visão Geral"_s);
    EXPECT_EQ(headlineValues(page.get()),
              (QStringList{u"€ 0.00"_s, u"€ 0.00"_s, u"0,00%"_s, u"—"_s, u"—"_s, u"—"_s}));
    // The month card stays hidden until the cumulative switch is turned on.
    EXPECT_FALSE(child<QWidget>(page.get(), u"overviewMonthCard"_s)->isVisible());

    // Index 2 selects the third month, so the cumulative table has three rows, the last one being
    // "03".
    child<QComboBox>(page.get(), u"overviewMonthCombo"_s)->setCurrentIndex(2);
    child<QCheckBox>(page.get(), u"overviewCumulativeSwitch"_s)->setChecked(true);
    auto *table = child<QTableWidget>(page.get(), u"overviewMonthTable"_s);
    ASSERT_TRUE(table->isVisible());
    ASSERT_EQ(table->rowCount(), 3);
    for (int r = 0; r < 3; ++r)
        EXPECT_EQ(table->item(r, 5)->text(), u"Atenção"_s) << "no revenue (2) and no gross margin (1)";
    EXPECT_EQ(table->item(2, 0)->text(), u"03"_s);
    EXPECT_TRUE(table->item(2, 0)->isSelected()) << "the selected month's row";

    // A row picks its month; the table then ends there.
    table->cellClicked(1, 0);
    EXPECT_EQ(page->entrada().mes, 2);
    EXPECT_EQ(table->rowCount(), 2);
    EXPECT_EQ(child<QComboBox>(page.get(), u"overviewMonthCombo"_s)->currentText(), u"Mês 2"_s);
}

TEST(VisaoGeralPage, PercentFieldsClampAndSurviveALanguageChange)
{
    AnalysisPageFixture f;
    Cliente c = loja();
    // January gets 10000 of receita, 2000 of fse and 1000 of outroGasto.
    linha(c, 2026, 1, T::receita, 10000);
    linha(c, 2026, 1, T::fse, 2000);
    linha(c, 2026, 1, T::outroGasto, 1000);
    f.clientes << c;
    auto page = open(f);
    auto *fse = child<QLineEdit>(page.get(), u"overviewPctFse"_s);
    auto *outros = child<QLineEdit>(page.get(), u"overviewPctOutros"_s);
    // The percentage fields open at 50 and 0 for this data.
    EXPECT_EQ(fse->text(), u"50"_s);
    EXPECT_EQ(outros->text(), u"0"_s);

    fse->setFocus();
    fse->selectAll();
    // The "x" is rejected, so the field reads 150. The model is already clamped to 100, while the
    // text itself only changes once editing finishes.
    QTest::keyClicks(fse, u"15x0"_s);
    EXPECT_EQ(fse->text(), u"150"_s) << "digits only";
    EXPECT_EQ(page->entrada().pctFseVariavel, 100);
    fse->editingFinished();
    EXPECT_EQ(fse->text(), u"100"_s);
    // An empty field counts as 0.
    outros->setText(QString());
    EXPECT_EQ(page->entrada().pctOutrosVariavel, 0);
    outros->setText(u"40"_s);

    // The rows show what core computes for the same inputs.
    Cliente copia = c;
    // Core computes the expected rows for month 1 with 100 and 40. The loop then compares each
    // label and value against the page's first section.
    const VisaoGeralFiguras esperado =
        visaoGeralFiguras(copia, 2026, {.mes = 1, .pctFseVariavel = 100, .pctOutrosVariavel = 40}, AppLang::en, false);
    // The language change keeps the typed percentages and retranslates the section titles and the
    // combo.
    page->setLang(AppLang::en);
    EXPECT_EQ(fse->text(), u"100"_s);
    EXPECT_EQ(outros->text(), u"40"_s);
    auto *ops = child<LabelValueList>(page.get(), u"overviewSectionRows_0"_s);
    ASSERT_EQ(ops->rowCount(), esperado.seccoes[0].linhas.size());
    for (int i = 0; i < ops->rowCount(); ++i) {
        EXPECT_EQ(ops->label(i), esperado.seccoes[0].linhas[i].label);
        EXPECT_EQ(ops->value(i), esperado.seccoes[0].linhas[i].valor);
    }
    EXPECT_EQ(child<QLabel>(page.get(), u"overviewSectionTitle_0"_s)->text(), u"Operations & Efficiency"_s);
    EXPECT_EQ(child<QComboBox>(page.get(), u"overviewMonthCombo"_s)->currentText(), u"Month 1"_s);
}

TEST(VisaoGeralPage, ClientRemovedWhileOpenShowsAnEmptyOverview)
{
    AnalysisPageFixture f;
    Cliente c = loja();
    linha(c, 2026, 1, T::receita, 500);
    f.clientes << c;
    auto page = open(f);
    EXPECT_EQ(headlineValues(page.get()).first(), u"€ 500.00"_s);
    // After the list is cleared and the page refreshed, client c1 is not found. The headlines drop
    // back to zero instead of keeping the old figures.
    f.clientes.clear();
    page->refresh();
    EXPECT_EQ(headlineValues(page.get()).first(), u"€ 0.00"_s);
    // The back button asks the host to close this page, and the host records exactly that one
    // page.
    QTest::mouseClick(child<QWidget>(page.get(), u"backButton"_s), Qt::LeftButton);
    EXPECT_EQ(f.host.closed, QList<Page *>{page.get()});
}
