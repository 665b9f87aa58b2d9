// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "entry_fixture.h"

#include "ui/entry/figuras_widget.h"
#include "ui/entry/pressuposto_seccao_view.h"
#include "ui/entry/pressupostos_page.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace lumedra;
using namespace lumedra::test;
using namespace Qt::Literals::StringLiterals;
using T = PressupostoTipo;

namespace {

/// Fills the open line dialog and confirms it.
void fillLinha(EntryFixture &f, std::optional<T> tipo, const QString &descricao, const QString &valor)
{
    // Waits for the visible line dialog; ASSERT_TRUE here only ends this helper when none appears.
    QDialog *d = f.dialog(u"linhaDialog"_s);
    ASSERT_TRUE(d);
    // With no kind given, the dialog's own preselected kind is kept, as when it is opened from a
    // section's add button.
    if (tipo) {
        auto *combo = child<QComboBox>(d, u"linhaTipoCombo"_s);
        // Kinds are stored in the combo as item data, the enum's int value, so findData locates
        // the entry to select.
        combo->setCurrentIndex(combo->findData(int(*tipo)));
    }
    child<QLineEdit>(d, u"linhaDescricaoEdit"_s)->setText(descricao);
    child<QLineEdit>(d, u"linhaValorEdit"_s)->setText(valor);
    // Nothing waits for the dialog to close, so a refused amount leaves it open for the caller to
    // check.
    QTest::mouseClick(child<QPushButton>(d, u"linhaSaveButton"_s), Qt::LeftButton);
}

QList<PressupostoItem> mes(PressupostosPage *page, int m)
{
    // The page's client holds lines per year, then per month; this reads that in-memory list, not
    // the store.
    return page->cliente()->pressupostosPorAnoMes[page->ano()][m];
}

Json storedLines(EntryFixture &f)
{
    // The stored array for client 7 in 2026 holds every month's lines, each with its own "mes".
    return f.stored(YearTables::pressupostos, u"7"_s, 2026);
}

} // namespace

TEST(PressupostosPage, AddEditAndDeleteLines)
{
    EntryFixture f;
    auto *page = f.openTile<PressupostosPage>(f.openHub(u"7"_s, 2026), 2);
    ASSERT_TRUE(page);
    EXPECT_EQ(child<QLabel>(page, u"topBarTitle"_s)->text(), u"Café Sol • 2026 • Pressupostos"_s);
    // Like the staff page, the budgets page opens on month 5 for 2026.
    EXPECT_EQ(page->mes(), 5);

    // From the section's add button: its first kind. A bad amount is refused, the dialog stays.
    QTest::mouseClick(child<QToolButton>(page, u"seccaoAdd_resultados"_s), Qt::LeftButton);
    QDialog *d = f.dialog(u"linhaDialog"_s);
    ASSERT_TRUE(d);
    auto *combo = child<QComboBox>(d, u"linhaTipoCombo"_s);
    // The line dialog offers 14 kinds, and ativoFinanceiro is not among them.
    EXPECT_EQ(combo->count(), 14);
    EXPECT_EQ(combo->findData(int(T::ativoFinanceiro)), -1);
    // Opened from the results section's add button, the preselected kind is receita.
    EXPECT_EQ(T(combo->currentData().toInt()), T::receita);
    // The amount starts as "0,00", with a comma as decimal separator.
    EXPECT_EQ(child<QLineEdit>(d, u"linhaValorEdit"_s)->text(), u"0,00"_s);
    // "doze" does not read as a number, so the dialog stays open and its error label shows.
    fillLinha(f, std::nullopt, u"Vendas"_s, u"doze"_s);
    EXPECT_TRUE(d->isVisible());
    EXPECT_TRUE(child<QLabel>(d, u"linhaValorErro"_s)->isVisible());
    // A space as thousands separator, a comma decimal and the euro sign are accepted; this reads
    // as 1250.50.
    fillLinha(f, std::nullopt, u"Vendas"_s, u"1 250,50 €"_s);
    ASSERT_TRUE(waitUntil([&] { return !d->isVisible(); }));

    // From the floating button: an empty description takes the kind's label; negatives flip.
    QTest::mouseClick(child<QPushButton>(page, u"addLinhaButton"_s), Qt::LeftButton);
    // An empty description takes the kind's label, and -300 is stored as 300.
    fillLinha(f, T::pagamentoFornecedores, u""_s, u"-300"_s);
    ASSERT_TRUE(waitUntil([&] { return mes(page, 5).size() == 2; }));
    EXPECT_EQ(mes(page, 5)[1].descricao, u"Pagamento a fornecedores (caixa -)"_s);
    EXPECT_DOUBLE_EQ(mes(page, 5)[1].valor, 300);
    // Inputs add up both lines: 1250.50 + 300 = 1550.50.
    EXPECT_EQ(child<FigurasWidget>(page, u"fonteFiguras"_s)->value(u"figInputs"_s), u"1 550,50 €"_s);
    EXPECT_EQ(child<FigurasWidget>(page, u"previewFiguras"_s)->value(u"prevSaidasMes"_s), u"300,00 €"_s);
    // The results section totals only its receita line, 1250.50, without the supplier payment.
    EXPECT_EQ(child<QLabel>(page, u"seccaoTotal_resultados"_s)->text(), u"1 250,50 €"_s);
    auto *view = child<PressupostoSeccaoView>(page, u"seccaoView_resultados"_s);
    // One receita line gives a count of 1.
    EXPECT_EQ(view->tipo(T::receita)->movimentos, u"1 movimentos"_s);
    EXPECT_TRUE(view->isExpanded(T::receita)) << "a kind's first line opens it";

    // Both lines land in the year's stored array; the first keeps month 5 and its value as the
    // number 1250.5.
    ASSERT_TRUE(waitUntil([&] { return storedLines(f).size() == 2u; }));
    EXPECT_EQ(storedLines(f)[0]["mes"], 5);
    EXPECT_EQ(storedLines(f)[0]["valor"], 1250.5);

    // Edit a line through its row's button.
    ASSERT_EQ(view->tipo(T::receita)->linhas.size(), 1);
    // editRect(T::receita, 0) is the edit button of the first receita row in the section view.
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, view->editRect(T::receita, 0).center());
    d = f.dialog(u"linhaDialog"_s);
    ASSERT_TRUE(d);
    // The edit dialog shows the amount with a comma decimal and no thousands separator.
    EXPECT_EQ(child<QLineEdit>(d, u"linhaValorEdit"_s)->text(), u"1250,50"_s);
    fillLinha(f, std::nullopt, u"Vendas maio"_s, u"2000"_s);
    // Waiting on the new value shows the edit was written before the description is compared.
    ASSERT_TRUE(waitUntil([&] { return storedLines(f)[0]["valor"] == 2000.0; }));
    EXPECT_EQ(storedLines(f)[0]["descricao"], "Vendas maio");

    // Delete, without a question.
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, view->deleteRect(T::receita, 0).center());
    // The delete acts at once: the view's receita lines are empty with no confirmation asked.
    EXPECT_TRUE(view->tipo(T::receita)->linhas.isEmpty());
    // Only the supplier payment stays stored.
    ASSERT_TRUE(waitUntil([&] { return storedLines(f).size() == 1u; }));

    // The page follows the language; a new month opens from the chips.
    page->setLang(AppLang::en);
    EXPECT_EQ(child<QLabel>(page, u"seccaoTitulo_resultados"_s)->text(), u"Performance (P&L)"_s);
    // The month figure follows the language too, showing May for month 5.
    EXPECT_EQ(child<FigurasWidget>(page, u"fonteFiguras"_s)->value(u"figMes"_s), u"May"_s);
    QTest::mouseClick(child<QWidget>(page, u"monthChip_1"_s), Qt::LeftButton);
    // Clicking a month chip switches the page to that month.
    EXPECT_EQ(page->mes(), 1);
    EXPECT_FALSE(child<QPushButton>(page, u"copyPreviousButton"_s)->isEnabled()) << "January has no previous month";
    // The menu action is disabled along with the button, so January cannot copy from either.
    EXPECT_FALSE(f.window()->findChild<QAction *>(u"copyPreviousAction"_s)->isEnabled());
}

TEST(PressupostosPage, CopyThePreviousMonthReplacingOrAdding)
{
    EntryFixture f;
    auto *page = f.openTile<PressupostosPage>(f.openHub(u"7"_s, 2026), 2);
    ASSERT_TRUE(page);
    // March is used so that April has a previous month with lines to copy.
    page->setMes(3);
    for (const auto &[desc, valor] : {std::pair{u"Renda"_s, u"700"_s}, {u"Luz"_s, u"80"_s}}) {
        QTest::mouseClick(child<QPushButton>(page, u"addLinhaButton"_s), Qt::LeftButton);
        fillLinha(f, T::fse, desc, valor);
    }
    ASSERT_EQ(mes(page, 3).size(), 2);

    // Into an empty month: "Copiar".
    page->setMes(4);
    // April is empty, so the dialog only asks whether to copy; button 1 copies.
    QTest::mouseClick(child<QPushButton>(page, u"copyPreviousButton"_s), Qt::LeftButton);
    QDialog *d = f.dialog(u"copyMonthDialog"_s);
    ASSERT_TRUE(d);
    EXPECT_EQ(child<QLabel>(d, u"copyMonthDialogText"_s)->text(), u"Queres copiar os inputs do mês anterior?"_s);
    QTest::mouseClick(child<QPushButton>(d, u"copyMonthDialogButton1"_s), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return mes(page, 4).size() == 2; }));
    // Copied lines get new ids ending with "_" plus the source line's id, and keep the source
    // order.
    EXPECT_TRUE(mes(page, 4)[0].id.endsWith(u'_' + mes(page, 3)[0].id));
    EXPECT_EQ(mes(page, 4)[1].descricao, u"Luz"_s);
    EXPECT_TRUE(f.desktop.noticeTexts().contains(u"Inputs copiados com sucesso."_s));

    // Into a month with lines: "Adicionar" doubles it, "Substituir" resets it.
    QTest::mouseClick(child<QPushButton>(page, u"copyPreviousButton"_s), Qt::LeftButton);
    // The same dialog asks a different question now that April has lines.
    d = f.dialog(u"copyMonthDialog"_s);
    EXPECT_EQ(child<QLabel>(d, u"copyMonthDialogText"_s)->text(),
              u"Este mês já tem inputs. Queres substituir ou adicionar?"_s);
    // Button 1 adds the copies: April goes from 2 to 4 lines.
    QTest::mouseClick(child<QPushButton>(d, u"copyMonthDialogButton1"_s), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return mes(page, 4).size() == 4; }));
    QTest::mouseClick(child<QPushButton>(page, u"copyPreviousButton"_s), Qt::LeftButton);
    d = f.dialog(u"copyMonthDialog"_s);
    // Button 2 replaces: April is back to two copied lines.
    QTest::mouseClick(child<QPushButton>(d, u"copyMonthDialogButton2"_s), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return mes(page, 4).size() == 2; }));
    QTest::mouseClick(child<QPushButton>(page, u"copyPreviousButton"_s), Qt::LeftButton);
    d = f.dialog(u"copyMonthDialog"_s);
    // Button 0 cancels the copy.
    QTest::mouseClick(child<QPushButton>(d, u"copyMonthDialogButton0"_s), Qt::LeftButton);
    // A short wait lets any queued change land before checking that none happened.
    QTest::qWait(50);
    EXPECT_EQ(mes(page, 4).size(), 2) << "cancel changes nothing";

    // March's two lines and April's two are stored in the one 2026 row: 4 in all.
    ASSERT_TRUE(waitUntil([&] { return storedLines(f).size() == 4u; }));

    // From an empty previous month: nothing to copy.
    page->setMes(2);
    // February's previous month, January, has no lines, so only a notice appears.
    QTest::mouseClick(child<QPushButton>(page, u"copyPreviousButton"_s), Qt::LeftButton);
    EXPECT_TRUE(f.desktop.noticeTexts().contains(u"O mês anterior não tem inputs."_s));
}

TEST(PressupostosPage, ClearingAMonthNeedsThePassword)
{
    EntryFixture f;
    auto *page = f.openTile<PressupostosPage>(f.openHub(u"7"_s, 2026), 2);
    ASSERT_TRUE(page);
    QTest::mouseClick(child<QPushButton>(page, u"addLinhaButton"_s), Qt::LeftButton);
    fillLinha(f, T::receita, u"Vendas"_s, u"900"_s);
    ASSERT_TRUE(waitUntil([&] { return storedLines(f).size() == 1u; }));
    // Clearing is enabled once the month has a line.
    EXPECT_TRUE(child<QPushButton>(page, u"clearMonthButton"_s)->isEnabled());

    // A no to the confirmation stops before any password is asked.
    f.desktop.answerNextConfirm(false);
    QTest::mouseClick(child<QPushButton>(page, u"clearMonthButton"_s), Qt::LeftButton);
    QTest::qWait(50);
    EXPECT_EQ(mes(page, 5).size(), 1) << "cancelled";
    EXPECT_EQ(f.desktop.confirmRequests().last().text, u"Tens a certeza que queres apagar todos os inputs deste mês?"_s);

    f.desktop.answerNextConfirm(true);
    QTest::mouseClick(child<QPushButton>(page, u"clearMonthButton"_s), Qt::LeftButton);
    // A yes opens the password dialog; the wrong password keeps the line.
    f.answerPassword(u"errada"_s);
    ASSERT_TRUE(waitUntil([&] { return f.desktop.noticeTexts().contains(u"Password inválida."_s); }));
    EXPECT_EQ(mes(page, 5).size(), 1);

    f.desktop.answerNextConfirm(true);
    QTest::mouseClick(child<QPushButton>(page, u"clearMonthButton"_s), Qt::LeftButton);
    f.answerPassword(kEntryPassword);
    // With the right password the month empties, first in memory and then in the store.
    ASSERT_TRUE(waitUntil([&] { return mes(page, 5).isEmpty(); }));
    EXPECT_TRUE(f.desktop.noticeTexts().contains(u"Mês limpo."_s));
    ASSERT_TRUE(waitUntil([&] { return storedLines(f).empty(); }));
    // An empty month has nothing to clear, so the button is disabled.
    EXPECT_FALSE(child<QPushButton>(page, u"clearMonthButton"_s)->isEnabled());
}
