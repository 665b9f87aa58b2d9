// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
// The vehicle simulator page driven as a user does: typing, choices, the advanced panel, the menu.
#include "support/page_test_context.h"
#include "ui/kit/section_card.h"
#include "ui/simulators/simuladores_veiculos_page.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QSlider>
#include <QTableWidget>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

using namespace lumedra;
using namespace lumedra::test;
using namespace Qt::Literals::StringLiterals;

namespace {

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class VeiculosPageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Cliente c;
        c.id = u"1001"_s;
        c.nome = u"Café Sá, Lda"_s;
        t.clientes << c;
        page = std::make_unique<SimuladoresVeiculosPage>(t.ctx, t.clientes, u"1001"_s, 2026, AppLang::pt, t.host);
        PageTestContext::show(page.get());
    }

    QLineEdit *edit(const QString &name) { return child<QLineEdit>(page.get(), name); }
    QString text(const QString &name) { return child<QLabel>(page.get(), name)->text(); }
    void type(const QString &name, const QString &value) { typeInto(edit(name), value); }

    // The worked example: diesel against electric at the same price.
    void enterWorkedExample()
    {
        type(u"precoComIvaA"_s, u"36900"_s);
        type(u"despesasAnuaisA"_s, u"6150"_s);
        type(u"precoComIvaB"_s, u"36900"_s);
        type(u"despesasAnuaisB"_s, u"2460"_s);
        type(u"kmAnoB"_s, u"20000"_s);
    }

    void trigger(const QString &action) { child<QAction>(page.get(), action)->trigger(); }

    // A check box takes clicks on its box and label only, not across the width a layout gives it.
    void tick(const QString &name)
    {
        auto *box = child<QCheckBox>(page.get(), name);
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
    }

    PageTestContext t;
    std::unique_ptr<SimuladoresVeiculosPage> page;
};

} // namespace

TEST_F(VeiculosPageTest, WorkedExampleAndTheAdvancedPanel)
{
    EXPECT_EQ(text(u"resCustoTotalHorizonteA"_s), u"0.00 €"_s);
    EXPECT_EQ(text(u"melhorCenario"_s), u"Melhor custo total (horizonte): Diesel"_s) << "a tie names A";
    enterWorkedExample();
    EXPECT_EQ(edit(u"precoComIvaA"_s)->text(), u"36900.00"_s) << "shown with two decimals once typed";
    EXPECT_EQ(text(u"resCustoTotalHorizonteA"_s), u"81044.00 €"_s);
    EXPECT_EQ(text(u"resTaA"_s), u"1240.00 €"_s);
    EXPECT_EQ(text(u"resCustoTotalHorizonteB"_s), u"60020.00 €"_s);
    EXPECT_EQ(text(u"resIvaCompraDedutivelB"_s), u"6900.00 €"_s);
    EXPECT_EQ(text(u"cmpVantagemHorizonteB"_s), u"16720.00 €"_s);
    EXPECT_EQ(text(u"melhorCenario"_s), u"Melhor custo total (horizonte): Elétrico"_s);

    // Opening the panel changes nothing; its fields show A's common values and each scenario's own.
    auto *panel = child<QWidget>(page.get(), u"avancadoPanel"_s);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_TRUE(child<QLabel>(page.get(), u"dicaAvancadoA"_s)->isVisible());
    QTest::mouseClick(child<QToolButton>(page.get(), u"advancedToggle"_s), Qt::LeftButton);
    ASSERT_TRUE(panel->isVisible());
    EXPECT_FALSE(child<QLabel>(page.get(), u"dicaAvancadoA"_s)->isVisible());
    EXPECT_EQ(text(u"resCustoTotalHorizonteA"_s), u"81044.00 €"_s);
    // The taller page scrolls; nothing in it is squeezed below its natural height.
    QCoreApplication::processEvents();
    for (const QString &name : {u"lugares5A"_s, u"precoComIvaA"_s, u"avTaxaIrc"_s}) {
        auto *w = child<QWidget>(page.get(), name);
        EXPECT_GE(w->height(), w->sizeHint().height()) << name.toStdString();
    }
    const std::pair<QString, QString> shown[] = {
        {u"avTaxaIrc"_s, u"21.00"_s},        {u"avTaxaIva"_s, u"23.00"_s},
        {u"avAnosDetencao"_s, u"4.00"_s},    {u"avLimiteEletrico"_s, u"62500.00"_s},
        {u"avTaxaTaA"_s, u"10.00"_s},        {u"avTaxaTaB"_s, QString()},
        {u"avDesvalorizacaoB"_s, u"15.00"_s}, {u"avIvaDespesasPctA"_s, QString()},
        {u"avIvaDespesasPctB"_s, u"100.00"_s},
    };
    for (const auto &[name, value] : shown)
        EXPECT_EQ(edit(name)->text(), value) << name.toStdString();
    EXPECT_EQ(text(u"metAmortizacaoAnualA"_s), u"6250.00 €"_s);
    EXPECT_EQ(text(u"metAmortizacaoMensalA"_s), u"520.83 €"_s);
    EXPECT_EQ(text(u"metDesvalorizacaoA"_s), u"47.8 %"_s);
    EXPECT_EQ(text(u"metCustoKmA"_s), u"— (define km/ano)"_s);
    EXPECT_EQ(text(u"metCustoKmB"_s), u"0,750 €/km"_s);
    EXPECT_EQ(text(u"avResidualAutoTextoA"_s), u"Residual auto A: 19262.03 €"_s);

    // A common rate goes to both scenarios: IRC at 30 % gives 76580 and 56600.
    type(u"avTaxaIrc"_s, u"30"_s);
    EXPECT_DOUBLE_EQ(page->cenarios().a.taxaIrc, 0.3);
    EXPECT_DOUBLE_EQ(page->cenarios().b.taxaIrc, 0.3);
    EXPECT_EQ(text(u"resCustoTotalHorizonteA"_s), u"76580.00 €"_s);
    EXPECT_EQ(text(u"resCustoTotalHorizonteB"_s), u"56600.00 €"_s);
    // A per-scenario rate only to its own: no autonomous taxation for A.
    type(u"avTaxaTaA"_s, u"0"_s);
    EXPECT_EQ(text(u"resTaA"_s), u"0.00 €"_s);
    EXPECT_EQ(page->cenarios().b.taxaTa, 0);
    EXPECT_EQ(text(u"resCustoTotalHorizonteB"_s), u"56600.00 €"_s);
    // Clamped on entry, and shown as kept.
    type(u"avTaxaIrc"_s, u"75"_s);
    EXPECT_EQ(edit(u"avTaxaIrc"_s)->text(), u"60.00"_s);
    type(u"avTaxaIrc"_s, u"21"_s);
    // A typed share ends the automatic mode for that scenario only.
    type(u"avIvaDespesasPctA"_s, u"50"_s);
    EXPECT_EQ(text(u"resIvaDespesasDedutivelA"_s), u"575.00 €"_s); // half of 6150 − 6150/1.23
    EXPECT_EQ(edit(u"avIvaDespesasPctB"_s)->text(), u"100.00"_s);

    // The automatic residual replaces the typed one and its field stops taking input.
    type(u"avResidualA"_s, u"5000"_s);
    EXPECT_EQ(text(u"metResidualUsadoA"_s), u"5000.00 €"_s);
    tick(u"avResidualAutoA"_s);
    EXPECT_TRUE(page->cenarios().a.residualAuto);
    EXPECT_EQ(edit(u"avResidualA"_s)->text(), u"19262.03"_s);
    EXPECT_TRUE(edit(u"avResidualA"_s)->isReadOnly());

    // Six holding years: seven rows; A's book value reaches 0 after four depreciation years.
    type(u"avAnosDetencao"_s, u"6"_s);
    auto *section = child<SectionCard>(page.get(), u"tabelaAnosSection"_s);
    EXPECT_FALSE(section->isExpanded()) << "closed at first";
    QTest::mouseClick(child<QToolButton>(section, u"sectionToggle"_s), Qt::LeftButton);
    auto *table = child<QTableWidget>(page.get(), u"tabelaAnos"_s);
    ASSERT_EQ(table->rowCount(), 7);
    EXPECT_EQ(table->horizontalHeaderItem(1)->text(), u"Diesel • Mercado"_s);
    EXPECT_EQ(table->horizontalHeaderItem(4)->text(), u"Elétrico • Contab."_s);
    EXPECT_EQ(table->item(1, 1)->text(), u"31365.00 €"_s);
    EXPECT_EQ(table->item(1, 2)->text(), u"18750.00 €"_s);
    EXPECT_EQ(table->item(5, 2)->text(), u"0.00 €"_s);
    EXPECT_EQ(table->item(6, 0)->text(), u"6"_s);

    // Closing keeps what was entered there.
    QTest::mouseClick(child<QToolButton>(page.get(), u"advancedToggle"_s), Qt::LeftButton);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(page->cenarios().a.anosDetencao, 6);
    EXPECT_DOUBLE_EQ(page->cenarios().a.ivaDespesasPct, 0.5);
}

TEST_F(VeiculosPageTest, ScenarioCardChoices)
{
    type(u"precoComIvaA"_s, u"36900"_s);
    type(u"despesasAnuaisA"_s, u"6150"_s);
    // Electric clears A's autonomous taxation and makes the purchase VAT deductible.
    auto *energia = child<QComboBox>(page.get(), u"energiaA"_s);
    energia->setFocus();
    QTest::keyClick(energia, Qt::Key_End); // the last choice, Electric
    EXPECT_EQ(energia->currentText(), u"Elétrico"_s);
    EXPECT_EQ(page->cenarios().a.energia, TipoEnergia::eletrico);
    EXPECT_EQ(page->cenarios().a.taxaTa, 0);
    EXPECT_EQ(text(u"resIvaCompraDedutivelA"_s), u"6900.00 €"_s);

    // Two seats deduct the VAT whatever the energy.
    QTest::mouseClick(child<QWidget>(page.get(), u"lugares2B"_s), Qt::LeftButton);
    type(u"precoComIvaB"_s, u"123000"_s);
    EXPECT_EQ(page->cenarios().b.lugares, 2);
    EXPECT_EQ(text(u"resIvaCompraDedutivelB"_s), u"23000.00 €"_s);

    // Business use at half halves the saving and the tax.
    auto *uso = child<QSlider>(page.get(), u"usoProfissionalA"_s);
    uso->setValue(50);
    EXPECT_EQ(text(u"usoProfissionalValorA"_s), u"50%"_s);
    EXPECT_DOUBLE_EQ(page->cenarios().a.usoProfissional, 0.5);

    // Detailed expenses keep the total: the single amount moves to "other", and back.
    tick(u"despesasDetalhadasA"_s);
    EXPECT_TRUE(child<QWidget>(page.get(), u"despesasDetalheA"_s)->isVisible());
    EXPECT_EQ(edit(u"despOutrosA"_s)->text(), u"6150.00"_s);
    EXPECT_TRUE(edit(u"despesasAnuaisA"_s)->isReadOnly());
    type(u"despSegurosA"_s, u"850"_s);
    EXPECT_EQ(text(u"despesasTotalA"_s), u"Total: 7000.00 €"_s);
    EXPECT_EQ(edit(u"despesasAnuaisA"_s)->text(), u"7000.00"_s);
    tick(u"despesasDetalhadasA"_s);
    EXPECT_FALSE(edit(u"despesasAnuaisA"_s)->isReadOnly());
    EXPECT_DOUBLE_EQ(page->cenarios().a.despesasAnuais, 7000);
}

TEST_F(VeiculosPageTest, BadInputKeepsTheLastGoodValueAndSaysWhy)
{
    QLineEdit *price = edit(u"precoComIvaA"_s);
    // Only digits, the point and the comma reach the field, typed or pasted.
    typeInto(price, u"12a-3 x"_s, false);
    EXPECT_EQ(price->text(), u"123"_s);
    EXPECT_DOUBLE_EQ(page->cenarios().a.precoComIva, 123);
    pasteInto(price, u"36 900,00 EUR"_s);
    EXPECT_EQ(price->text(), u"36900,00"_s);
    EXPECT_DOUBLE_EQ(page->cenarios().a.precoComIva, 36900);

    // Text that does not read as a number changes nothing and says why.
    pasteInto(price, u"1,2,3"_s);
    EXPECT_DOUBLE_EQ(page->cenarios().a.precoComIva, 36900) << "the last good value stays";
    EXPECT_EQ(text(u"resCustoTotalHorizonteA"_s), u"59150.00 €"_s) << "and so do the figures";
    auto *error = child<QLabel>(page.get(), u"precoComIvaAError"_s);
    EXPECT_TRUE(error->isVisible());
    EXPECT_TRUE(error->text().contains(u"1,2,3"_s)) << error->text().toStdString();
    // Leaving the field shows the value kept.
    QTest::keyClick(price, Qt::Key_Return);
    EXPECT_EQ(price->text(), u"36900.00"_s);
    EXPECT_FALSE(error->isVisible());
    // A comma is the decimal point.
    type(u"precoComIvaA"_s, u"1234,5"_s);
    EXPECT_DOUBLE_EQ(page->cenarios().a.precoComIva, 1234.5);
}

TEST_F(VeiculosPageTest, ClearPutsBothScenariosBack)
{
    enterWorkedExample();
    QTest::mouseClick(child<QToolButton>(page.get(), u"advancedToggle"_s), Qt::LeftButton);
    type(u"avTaxaIrc"_s, u"30"_s);
    page->setLang(AppLang::en);
    trigger(u"clearAction"_s);
    EXPECT_FALSE(page->advancedOpen());
    EXPECT_FALSE(child<QWidget>(page.get(), u"avancadoPanel"_s)->isVisible());
    EXPECT_EQ(edit(u"precoComIvaA"_s)->text(), QString());
    EXPECT_EQ(page->cenarios().a.taxaIrc, 0.21);
    EXPECT_EQ(page->cenarios().b.nome, u"Electric"_s) << "B's label in the language of the moment";
    EXPECT_EQ(text(u"resCustoTotalHorizonteB"_s), u"0.00 €"_s);
    EXPECT_EQ(t.desktop.noticeTexts().last(), u"Parameters cleared."_s);
}

TEST_F(VeiculosPageTest, CsvExportedAndPrintedInBothLanguages)
{
    enterWorkedExample();
    trigger(u"exportAction"_s);
    ASSERT_TRUE(waitUntil([&] { return !t.desktop.shownInFolder().isEmpty(); }));
    const QString pt = t.desktop.shownInFolder().last();
    EXPECT_EQ(QFileInfo(pt).fileName(), u"simulador_veiculos_Caf__S___Lda_2026_2026-05-04T10-30-15.250.csv"_s);
    EXPECT_EQ(t.desktop.noticeTexts().last(), u"Exportado para CSV (Excel): "_s + pt);
    EXPECT_EQ(readAll(pt), QByteArray("Campo;Diesel;Elétrico\n"
                                      "Base compra (sem IVA);\"30000,00\";\"30000,00\"\n"
                                      "IVA compra;\"6900,00\";\"6900,00\"\n"
                                      "IVA compra dedutível;\"0,00\";\"6900,00\"\n"
                                      "Custo compra líquido;\"36900,00\";\"30000,00\"\n"
                                      "Despesas anuais líquidas;\"6150,00\";\"2000,00\"\n"
                                      "Amortização fiscal anual;\"6250,00\";\"7500,00\"\n"
                                      "Poupança IRC anual;\"2604,00\";\"1995,00\"\n"
                                      "Tributação autónoma anual;\"1240,00\";\"0,00\"\n"
                                      "Custo líquido anual (após impostos);\"11036,00\";\"7505,00\"\n"
                                      "Custo total no horizonte;\"81044,00\";\"60020,00\"\n"));

    // The language changes; what was typed stays, and B keeps the label it was created with.
    page->setLang(AppLang::en);
    EXPECT_EQ(edit(u"precoComIvaA"_s)->text(), u"36900.00"_s);
    trigger(u"exportAction"_s);
    ASSERT_TRUE(waitUntil([&] { return t.desktop.shownInFolder().size() == 2; }));
    EXPECT_EQ(readAll(t.desktop.shownInFolder().last()),
              QByteArray("Field;Diesel;Elétrico\n"
                         "Purchase base (ex VAT);30000.00;30000.00\n"
                         "Purchase VAT;6900.00;6900.00\n"
                         "Deductible purchase VAT;0.00;6900.00\n"
                         "Net purchase cost;36900.00;30000.00\n"
                         "Net annual expenses;6150.00;2000.00\n"
                         "Annual fiscal depreciation;6250.00;7500.00\n"
                         "Annual CIT saving;2604.00;1995.00\n"
                         "Annual autonomous tax;1240.00;0.00\n"
                         "Net annual cost (after taxes);11036.00;7505.00\n"
                         "Total horizon cost;81044.00;60020.00\n"));

    // Print: the same table in a new file only the user can read, handed to the printer.
    trigger(u"printAction"_s);
    ASSERT_TRUE(waitUntil([&] { return !t.desktop.printedFiles().isEmpty(); }));
    const QString printed = t.desktop.printedFiles().last();
    EXPECT_TRUE(QFileInfo(printed).fileName().startsWith(u"simulador_veiculos_Caf__S___Lda_2026_print_"_s));
    EXPECT_EQ(readAll(printed), readAll(t.desktop.shownInFolder().last()));
    EXPECT_EQ(QFile::permissions(printed) & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
              QFile::Permissions());
    QFile::remove(printed);
}

TEST_F(VeiculosPageTest, AnExportThatCannotBeWrittenSaysSo)
{
    // The export folder's place is taken by a file.
    QFile blocker(t.dir.filePath(u"exports"_s));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    t.desktop.setExportDir(t.dir.filePath(u"exports/inner"_s));
    trigger(u"exportAction"_s);
    ASSERT_TRUE(waitUntil([&] { return !t.desktop.noticeTexts().isEmpty(); }));
    EXPECT_TRUE(t.desktop.noticeTexts().last().startsWith(u"Não foi possível exportar o CSV: "_s))
        << t.desktop.noticeTexts().last().toStdString();
    EXPECT_TRUE(t.desktop.shownInFolder().isEmpty());
}
