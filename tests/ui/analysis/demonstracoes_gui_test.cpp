// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "analysis_page_fixture.h"

#include "core/analysis/analysis_builders.h"
#include "ui/analysis/balanco_page.h"
#include "ui/analysis/demonstracao_page.h"
#include "ui/analysis/demonstracoes_financeiras_page.h"
#include "ui/kit/card.h"
#include "ui/kit/chip.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>

#include <gtest/gtest.h>

using namespace lumedra;
using namespace lumedra::test;
using namespace lumedra::testing;
using namespace Qt::Literals::StringLiterals;
using T = PressupostoTipo;

namespace {

// January: 5000 of revenue, 3000 received, 800 paid to suppliers and 2000 of financing; February:
// 4000 of revenue, 1000 owed to suppliers, 700 paid and a 1200 asset line.
Cliente oficina()
{
    Cliente c;
    c.id = u"c1"_s;
    c.nome = u"Oficina"_s;
    c.anos = {2026};
    linha(c, 2026, 1, T::receita, 5000);
    linha(c, 2026, 1, T::recebimentoClientes, 3000);
    linha(c, 2026, 1, T::pagamentoFornecedores, 800);
    linha(c, 2026, 1, T::financiamentoEntrada, 2000);
    linha(c, 2026, 2, T::receita, 4000);
    linha(c, 2026, 2, T::dividaFornecedores, 1000);
    linha(c, 2026, 2, T::pagamentoFornecedores, 700);
    linha(c, 2026, 2, T::ativo, 1200);
    return c;
}

// A missing label gives a text naming it, so a failed comparison shows which object was absent
// instead of dereferencing null.
QString text(QWidget *page, const QString &name)
{
    auto *l = page->findChild<QLabel *>(name);
    return l ? l->text() : u"<missing %1>"_s.arg(name);
}

// The label and month text of the statement row with @p label.
QString monthOf(QWidget *page, const QString &label)
{
    // Scans statement rows 0 to 39 and returns the month column of the first row whose label
    // matches; rows past 39 are never found.
    for (int i = 0; i < 40; ++i) {
        if (text(page, u"statementLabel_%1"_s.arg(i)) == label)
            return text(page, u"statementMonth_%1"_s.arg(i));
    }
    return u"<no row %1>"_s.arg(label);
}

} // namespace

TEST(DemonstracoesPage, HubOpensTheThreeStatementsWithTheirStartingMonths)
{
    AnalysisPageFixture f;
    f.clientes << oficina();
    // The hub page is in English, but the amounts below still use the space-and-comma format.
    auto hub = f.show(std::make_unique<DemonstracoesFinanceirasPage>(f.ctx, f.clientes, u"c1"_s, 2026, AppLang::en,
                                                                    f.host));
    EXPECT_EQ(text(hub.get(), u"topBarTitle"_s), u"Oficina • 2026 • Statements"_s);
    // The three tiles push their pages onto the recording host in click order: balance sheet, P&L
    // by nature, then cash flow.
    QTest::mouseClick(child<Card>(hub.get(), u"statementTile_0"_s), Qt::LeftButton);
    QTest::mouseClick(child<Card>(hub.get(), u"statementTile_1"_s), Qt::LeftButton);
    QTest::mouseClick(child<Card>(hub.get(), u"statementTile_2"_s), Qt::LeftButton);
    ASSERT_EQ(f.host.pushed.size(), 3);
    auto *balanco = qobject_cast<BalancoPage *>(f.host.pushed[0].data());
    auto *dr = qobject_cast<DemonstracaoPage *>(f.host.pushed[1].data());
    auto *fluxo = qobject_cast<DemonstracaoPage *>(f.host.pushed[2].data());
    ASSERT_TRUE(balanco && dr && fluxo);
    // The balance sheet and the P&L open on January, while the cash flow opens on May 4's month.
    EXPECT_EQ(balanco->mes(), 1);
    EXPECT_EQ(dr->kind(), DemonstracaoPage::Kind::drNatureza);
    EXPECT_EQ(dr->mes(), 1);
    EXPECT_EQ(fluxo->kind(), DemonstracaoPage::Kind::fluxoCaixa);
    EXPECT_EQ(fluxo->mes(), 5) << "the cash flow opens on the current month";
    EXPECT_EQ(child<QComboBox>(fluxo, u"statementMonthCombo"_s)->currentText(), u"May"_s);
    EXPECT_EQ(text(dr, u"topBarTitle"_s), u"Oficina • 2026 • P&L (Nature)"_s);
    EXPECT_EQ(monthOf(dr, u"Income"_s), u"5 000,00 €"_s);
}

TEST(DemonstracoesPage, CashFlowInJanuaryStartsFromZeroAndFollowsTheMonthPicker)
{
    AnalysisPageFixture f;
    f.clientes << oficina();
    auto page = f.show(std::make_unique<DemonstracaoPage>(DemonstracaoPage::Kind::fluxoCaixa, f.ctx, f.clientes,
                                                          u"c1"_s, 2026, AppLang::pt, f.host));
    // Index 0 is January, where the opening cash is zero because no month comes before it.
    child<QComboBox>(page.get(), u"statementMonthCombo"_s)->setCurrentIndex(0);
    EXPECT_EQ(monthOf(page.get(), u"Caixa inicial (mês)"_s), u"0,00 €"_s);
    // 3000 in − 800 out + 2000 financing.
    EXPECT_EQ(monthOf(page.get(), u"Variação de caixa"_s), u"4 200,00 €"_s);
    EXPECT_EQ(monthOf(page.get(), u"Caixa final (mês)"_s), u"4 200,00 €"_s);
    EXPECT_EQ(monthOf(page.get(), u"Pagamentos a fornecedores"_s), u"-800,00 €"_s);

    // February opens at January's 4 200; the closing 2 300 fits 4 200 less the 700 paid and the 1
    // 200 asset line.
    child<QComboBox>(page.get(), u"statementMonthCombo"_s)->setCurrentIndex(1);
    EXPECT_EQ(monthOf(page.get(), u"Caixa inicial (mês)"_s), u"4 200,00 €"_s);
    EXPECT_EQ(monthOf(page.get(), u"Caixa final (mês)"_s), u"2 300,00 €"_s);

    // Switching language keeps month 2 and renames both the picker entry and the row labels.
    page->setLang(AppLang::en);
    EXPECT_EQ(page->mes(), 2);
    EXPECT_EQ(child<QComboBox>(page.get(), u"statementMonthCombo"_s)->currentText(), u"February"_s);
    EXPECT_EQ(monthOf(page.get(), u"Closing cash"_s), u"2 300,00 €"_s);
}

TEST(BalancoPage, ChangeLinesHistoryAndTheLightKeepItsPortugueseLabel)
{
    AnalysisPageFixture f;
    f.clientes << oficina();
    auto page =
        f.show(std::make_unique<BalancoPage>(f.ctx, f.clientes, u"c1"_s, 2026, AppLang::en, f.host));
    // With the change switch on, January still shows no delta lines because there is no earlier
    // month to compare with.
    child<QCheckBox>(page.get(), u"balanceChangeSwitch"_s)->setChecked(true);
    for (QLabel *d : page->findChildren<QLabel *>()) {
        if (d->objectName().startsWith(u"balanceDelta_"_s)) {
            EXPECT_FALSE(d->isVisible()) << "no change lines in January";
        }
    }

    child<QComboBox>(page.get(), u"balanceMonthCombo"_s)->setCurrentIndex(1);
    // Cash goes from 4 200 to 2 300; row 1 is Cash under the ASSETS title.
    EXPECT_EQ(text(page.get(), u"balanceLabel_1"_s), u"Cash"_s);
    EXPECT_EQ(text(page.get(), u"balanceValue_1"_s), u"2 300,00 €"_s);
    auto *delta = child<QLabel>(page.get(), u"balanceDelta_1"_s);
    EXPECT_TRUE(delta->isVisible());
    // The change is 2 300 − 4 200 = −1 900, drawn in the theme's error colour because it is
    // negative.
    EXPECT_EQ(delta->text(), u"Δ -1 900,00 €"_s);
    EXPECT_EQ(delta->palette().color(QPalette::WindowText), f.theme.color(ColorRole::error));

    // Payables 1 000 against 1 500 paid stay at zero; equity 7 500 over liabilities 2 000.
    EXPECT_EQ(text(page.get(), u"balanceLabel_8"_s), u"Accounts payable"_s);
    EXPECT_EQ(text(page.get(), u"balanceValue_8"_s), u"0,00 €"_s);
    EXPECT_EQ(text(page.get(), u"balanceValue_13"_s), u"7 500,00 €"_s);
    auto *chip = child<Chip>(page.get(), u"balanceLightChip"_s);
    EXPECT_EQ(chip->text(), u"OK"_s);

    // processEvents lets the history rows appear before they are looked up.
    child<QCheckBox>(page.get(), u"balanceHistorySwitch"_s)->setChecked(true);
    QCoreApplication::processEvents();
    EXPECT_TRUE(child<Card>(page.get(), u"balanceHistoryRow_1"_s));
    Card *feb = child<Card>(page.get(), u"balanceHistoryRow_2"_s);
    ASSERT_TRUE(feb);
    EXPECT_EQ(feb->tone(), CardTone::high) << "the selected month is highlighted";
    // Clicking January's history row moves the page to month 1.
    QTest::mouseClick(child<Card>(page.get(), u"balanceHistoryRow_1"_s), Qt::LeftButton);
    EXPECT_EQ(page->mes(), 1);
    // The language switch keeps the history switch checked and retitles the history.
    page->setLang(AppLang::pt);
    EXPECT_TRUE(child<QCheckBox>(page.get(), u"balanceHistorySwitch"_s)->isChecked());
    EXPECT_EQ(text(page.get(), u"balanceHistoryTitle"_s), u"Histórico (fim de mês)"_s);

    // Without data the equity is zero: the risk label, in Portuguese in an English interface too.
    f.clientes.clear();
    page->refresh();
    EXPECT_EQ(chip->text(), u"RISCO"_s);
    EXPECT_EQ(chip->tone(), ChipTone::error);
}
