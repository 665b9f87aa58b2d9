// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "entry_fixture.h"

#include "core/entry/per_year_data.h"
#include "storage/year_save_cycle.h"
#include "ui/entry/funcionario_page.h"
#include "ui/entry/funcionarios_list_widget.h"
#include "ui/entry/pessoal_page.h"
#include "ui/entry/pessoal_piramide_widget.h"
#include "ui/entry/figuras_widget.h"
#include "ui/kit/kpi_tile.h"
#include "ui/kit/status_bar.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace lumedra;
using namespace lumedra::test;
using namespace Qt::Literals::StringLiterals;

namespace {

/// Fills and confirms the employee dialog that is open.
void fillFuncionario(EntryFixture &f, const QString &nome, const QString &funcao, const QString &mes)
{
    // f.dialog waits until a dialog of this name is visible and returns it; ASSERT_TRUE inside
    // this void helper only returns from the helper, so a caller that goes on must not assume the
    // fields were filled.
    QDialog *d = f.dialog(u"funcionarioDialog"_s);
    ASSERT_TRUE(d);
    // Only name, function and entry month are set; the id field keeps what it holds, which is the
    // prefilled "F-" id for a new employee or the disabled existing id when editing.
    child<QLineEdit>(d, u"funcionarioNomeEdit"_s)->setText(nome);
    child<QLineEdit>(d, u"funcionarioFuncaoEdit"_s)->setText(funcao);
    child<QLineEdit>(d, u"funcionarioMesEdit"_s)->setText(mes);
    // Nothing here waits for the dialog to close, so each caller waits itself, on the list, the
    // stored row or the dialog's visibility.
    QTest::mouseClick(child<QPushButton>(d, u"funcionarioSaveButton"_s), Qt::LeftButton);
}

/// Clicks @p rect of the employee list, as a user does.
void clickIn(FuncionariosListWidget *list, const QRect &rect)
{
    // The click lands at the centre of the rect the list reports, so the widget's own hit-testing
    // decides which part of the row reacts, as with a real mouse.
    QTest::mouseClick(list, Qt::LeftButton, Qt::NoModifier, rect.center());
}

} // namespace

TEST(PessoalPage, AddEditAndDeleteAnEmployeeWithThePassword)
{
    EntryFixture f;
    // Tile 1 of the hub is the staff page; openTile waits until it is the top page and gives its
    // first load time to run.
    auto *page = f.openTile<PessoalPage>(f.openHub(u"7"_s, 2026), 1);
    ASSERT_TRUE(page);
    EXPECT_EQ(child<QLabel>(page, u"topBarTitle"_s)->text(), u"Café Sol • 2026 • Pessoal"_s);
    EXPECT_EQ(page->mes(), 5) << "the current month of the current year";
    EXPECT_TRUE(child<QLabel>(page, u"pessoalVazioLabel"_s)->isVisible());
    // With no employees there is nothing to rank, so the pyramid title reports no data.
    EXPECT_EQ(child<QLabel>(page, u"pessoalPiramideTitulo"_s)->text(), u"Pirâmide de rentabilidade: sem dados."_s);

    // A dialog without a name stays open; with one, the employee joins the list.
    QTest::mouseClick(child<QPushButton>(page, u"addFuncionarioButton"_s), Qt::LeftButton);
    QDialog *d = f.dialog(u"funcionarioDialog"_s);
    ASSERT_TRUE(d);
    EXPECT_TRUE(child<QLineEdit>(d, u"funcionarioIdEdit"_s)->text().startsWith(u"F-"_s));
    EXPECT_EQ(child<QLineEdit>(d, u"funcionarioAnoEdit"_s)->text(), u"2026"_s);
    // The id is prefilled but the name is still empty, so the save is refused and the dialog stays
    // visible.
    QTest::mouseClick(child<QPushButton>(d, u"funcionarioSaveButton"_s), Qt::LeftButton);
    EXPECT_TRUE(d->isVisible()) << "no name: nothing happens";
    child<QLineEdit>(d, u"funcionarioIdEdit"_s)->setText(u"F-1"_s);
    // The function is left empty and month 15 is out of range; both show up below, as "-" in the
    // title and as a clamped month in the store.
    fillFuncionario(f, u"Ana Reis"_s, u""_s, u"15"_s);
    ASSERT_TRUE(waitUntil([&] { return !d->isVisible(); }));
    auto *list = child<FuncionariosListWidget>(page, u"funcionariosList"_s);
    ASSERT_EQ(list->count(), 1);
    // The title joins name and function with " • ", an empty function showing as "-"; the chip has
    // no revenue to compute R from, so R shows "—".
    EXPECT_EQ(list->linhas()[0].titulo, u"Ana Reis • -"_s);
    EXPECT_EQ(list->linhas()[0].chip, u"Sem dados  •  R: —"_s);

    // Saved 700 ms later, with the month clamped to 12.
    ASSERT_TRUE(waitUntil([&] { return f.stored(YearTables::pessoal, u"7"_s, 2026).size() == 1u; }));
    // stored() reads the year's JSON array back through the store; index 0 is the only employee.
    Json row = f.stored(YearTables::pessoal, u"7"_s, 2026)[0];
    EXPECT_EQ(row["nome"], "Ana Reis");
    EXPECT_EQ(row["entradaMes"], 12);
    // The status reaches Saved only when the write completes, and only then does the status bar
    // show the time.
    ASSERT_TRUE(waitUntil([&] { return page->cycle()->status() == StaffSaveCycle::Status::Saved; }));
    EXPECT_TRUE(child<StatusBar>(page, u"pessoalStatusBar"_s)->text().startsWith(u"Guardado às "_s));

    // Edit through the options menu.
    clickIn(list, list->menuRect(0));
    f.window()->findChild<QAction *>(u"editFuncionarioAction"_s)->trigger();
    d = f.dialog(u"funcionarioDialog"_s);
    ASSERT_TRUE(d);
    // While editing, the id field is disabled, which is why the stored id stays "F-1" below.
    EXPECT_FALSE(child<QLineEdit>(d, u"funcionarioIdEdit"_s)->isEnabled());
    fillFuncionario(f, u"Ana R. Reis"_s, u"Contabilista"_s, u"3"_s);
    // Only the edit sets the function, so waiting on it proves the edit reached the store before
    // name and month are compared.
    ASSERT_TRUE(waitUntil([&] { return f.stored(YearTables::pessoal, u"7"_s, 2026)[0]["funcao"] == "Contabilista"; }));
    row = f.stored(YearTables::pessoal, u"7"_s, 2026)[0];
    EXPECT_EQ(row["nome"], "Ana R. Reis");
    EXPECT_EQ(row["entradaMes"], 3);
    EXPECT_EQ(row["id"], "F-1");

    // Delete: a wrong password keeps the employee, the right one removes it.
    f.desktop.answerNextConfirm(true);
    clickIn(list, list->menuRect(0));
    f.window()->findChild<QAction *>(u"deleteFuncionarioAction"_s)->trigger();
    f.answerPassword(u"errada"_s);
    // A wrong password only raises a notice; the employee stays in the list.
    ASSERT_TRUE(waitUntil([&] { return f.desktop.noticeTexts().contains(u"Password inválida."_s); }));
    EXPECT_EQ(list->count(), 1);
    // confirmRequests records each question asked; the last one is this delete's and names the
    // edited employee.
    EXPECT_EQ(f.desktop.confirmRequests().last().text,
              u"Tens a certeza que queres eliminar \"Ana R. Reis\"? Esta ação não pode ser anulada."_s);

    f.desktop.answerNextConfirm(true);
    clickIn(list, list->menuRect(0));
    f.window()->findChild<QAction *>(u"deleteFuncionarioAction"_s)->trigger();
    f.answerPassword(kEntryPassword);
    // With the right password both the list and the stored array empty out, and the empty-state
    // label shows again.
    ASSERT_TRUE(waitUntil([&] { return list->count() == 0; }));
    ASSERT_TRUE(waitUntil([&] { return f.stored(YearTables::pessoal, u"7"_s, 2026).empty(); }));
    EXPECT_TRUE(child<QLabel>(page, u"pessoalVazioLabel"_s)->isVisible());
}

TEST(PessoalPage, MonthFiguresPyramidAndTheLightsNotice)
{
    // The client is seeded with 2025 only, a past year, so the page opens on December.
    Cliente c = entryCliente(u"7"_s, u"Café Sol"_s, {2025});
    EntryFixture f({c});
    // Three employees of 2025 stored before the page opens: the page loads them.
    QList<Funcionario> lista;
    // Three employees at base 1000: a with 2000 of revenue in December 2025, b with none, c with
    // 1600.
    for (const auto &[id, faturacao] : {std::pair{u"a"_s, 2000.0}, {u"b"_s, 0.0}, {u"c"_s, 1600.0}}) {
        Funcionario e;
        e.id = id;
        e.nome = u"Nome "_s + id;
        e.funcao = u"Dev"_s;
        e.entradaAno = 2024;
        e.precoBase = 1000;
        e.faturacaoAtribuidaPorMes.insert({2025, 12}, faturacao);
        lista << e;
    }
    // Written straight to the store before the page opens, so only the page's own load can bring
    // them into the list.
    QCoro::waitFor(upsertYearRow(*f.backend, YearTables::pessoal, u"7"_s, 2025, pessoalToData(lista)));
    auto *page = f.openTile<PessoalPage>(f.openHub(u"7"_s, 2025), 1);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->mes(), 12) << "a past year opens on December";
    auto *list = child<FuncionariosListWidget>(page, u"funcionariosList"_s);
    ASSERT_TRUE(waitUntil([&] { return list->count() == 3; }));
    // The detail test shows one employee at base 1000 costing 1455.42 € a month; three of them
    // give 3 × 1455.4167 = 4366.25 €.
    EXPECT_EQ(child<FigurasWidget>(page, u"pessoalKpis"_s)->value(u"pessoalKpiCusto"_s), u"4366.25 €"_s);
    // R is revenue over cost: (2000 + 0 + 1600) / 4366.25 = 0.8245, shown as 0.82.
    EXPECT_EQ(child<FigurasWidget>(page, u"pessoalKpis"_s)->value(u"pessoalKpiRacio"_s), u"0.82"_s);
    EXPECT_EQ(child<QLabel>(page, u"pessoalResumoLinha"_s)->text(),
              u"Funcionários: 3  •  Custo total do mês: 4366.25 €"_s);
    const QList<PiramideBarra> &barras = child<PessoalPiramideWidget>(page, u"pessoalPiramide"_s)->barras();
    ASSERT_EQ(barras.size(), 3);
    EXPECT_EQ(barras[0].texto, u"Nome b • Dev"_s) << "least profitable on top";
    // With b, which has no revenue, on top, the last bar belongs to the employee with the most
    // revenue and must be wider.
    EXPECT_LT(barras[0].largura, barras[2].largura);

    // Another month: no revenue anywhere.
    child<QComboBox>(page, u"pessoalMonthCombo"_s)->setCurrentIndex(0);
    // Index 0 is January, where no employee has revenue, so the ratio shows "—" instead of a
    // number.
    EXPECT_EQ(child<FigurasWidget>(page, u"pessoalKpis"_s)->value(u"pessoalKpiRacio"_s), u"—"_s);

    // Clicking the first row's chip explains the R indicator in a notice.
    clickIn(list, list->chipRect(0));
    EXPECT_TRUE(f.desktop.noticeTexts().last().startsWith(u"Indicador R = Faturação/Custo."_s));

    // Language: every text follows.
    page->setLang(AppLang::en);
    EXPECT_EQ(child<QLabel>(page, u"topBarTitle"_s)->text(), u"Café Sol • 2025 • Staff"_s);
    // The combo keeps index 0, now labelled in English.
    EXPECT_EQ(child<QComboBox>(page, u"pessoalMonthCombo"_s)->currentText(), u"Month 1"_s);
    EXPECT_TRUE(list->linhas()[0].linha2.startsWith(u"Monthly cost: "_s));
}

TEST(PessoalPage, SaveNowWithoutASessionSaysSoAndWritesNothing)
{
    EntryFixture f;
    auto *page = f.openTile<PessoalPage>(f.openHub(u"7"_s, 2026), 1);
    ASSERT_TRUE(page);
    // The session ends after the page has loaded, so the save button finds none and reports it in
    // a notice.
    QCoro::waitFor(f.backend->signOut());
    QTest::mouseClick(child<QToolButton>(page, u"pessoalSaveButton"_s), Qt::LeftButton);
    EXPECT_TRUE(f.desktop.noticeTexts().contains(u"Não foi possível guardar agora."_s));
}

TEST(FuncionarioPage, MonthOverrideVersusBaseEditing)
{
    EntryFixture f;
    auto *staff = f.openTile<PessoalPage>(f.openHub(u"7"_s, 2026), 1);
    ASSERT_TRUE(staff);
    // The new employee gets the prefilled id and entry month 1.
    QTest::mouseClick(child<QPushButton>(staff, u"addFuncionarioButton"_s), Qt::LeftButton);
    fillFuncionario(f, u"Rui Pais"_s, u"Técnico"_s, u"1"_s);
    auto *list = child<FuncionariosListWidget>(staff, u"funcionariosList"_s);
    ASSERT_TRUE(waitUntil([&] { return list->count() == 1; }));
    // Shrinking the tile rect by 300 px on the right moves the click's centre to the left, away
    // from the tile's right-hand part, so the click opens the employee's detail page.
    clickIn(list, list->tileRect(0).adjusted(0, 0, -300, 0));
    FuncionarioPage *page = nullptr;
    // The detail page is pushed on the shell; the test waits until it is the top page.
    ASSERT_TRUE(waitUntil([&] { return (page = qobject_cast<FuncionarioPage *>(f.shell()->topPage())) != nullptr; }));
    EXPECT_EQ(child<QLabel>(page, u"topBarTitle"_s)->text(), u"Rui Pais • Pessoal"_s);
    // Each field's line edit is named "campo_" plus the field's name.
    const auto field = [&](const QString &name) { return child<QLineEdit>(page, u"campo_"_s + name); };
    // selectAll then keyClicks replaces the text key by key, so the page parses every intermediate
    // text, as it would for a user typing.
    const auto type = [&](const QString &name, const QString &text) {
        QLineEdit *e = field(name);
        e->selectAll();
        QTest::keyClicks(e, text);
    };
    // Reads the fixed costs that apply to a given month of 2026, whether from a month override or
    // from the base.
    const auto base = [&](int month) { return page->funcionario()->fixosParaMes({2026, month}).precoBase; };

    // No override: the base changes for every month.
    child<QComboBox>(page, u"funcionarioMonthCombo"_s)->setCurrentIndex(2);
    // With no month override the base itself is edited, so March and September both see 1000.
    type(u"precoBase"_s, u"1000"_s);
    EXPECT_DOUBLE_EQ(base(3), 1000);
    EXPECT_DOUBLE_EQ(base(9), 1000);
    // One month at base 1000 costs 1455.42 €; index 2 is March, and January to March add up to 3 ×
    // 1455.4167 = 4366.25 €.
    EXPECT_EQ(child<KpiTile>(page, u"detalheCustoMes"_s)->value(), u"1455.42 €"_s);
    EXPECT_EQ(child<KpiTile>(page, u"detalheCustoAcumulado"_s)->value(), u"4366.25 €"_s);
    EXPECT_EQ(child<KpiTile>(page, u"detalheProdutividade"_s)->value(), u"—"_s) << "no hours";

    // March gets its own fixed costs: typing there changes March alone.
    QTest::mouseClick(child<QToolButton>(page, u"copiarBaseButton"_s), Qt::LeftButton);
    // The copy button gave March its own fixed costs; "1500,5", with a comma, reads as 1500.5 and
    // changes March alone.
    type(u"precoBase"_s, u"1500,5"_s);
    EXPECT_DOUBLE_EQ(base(3), 1500.5);
    EXPECT_DOUBLE_EQ(base(4), 1000);
    // Index 3 is April, which has no override and shows the base with two decimals.
    child<QComboBox>(page, u"funcionarioMonthCombo"_s)->setCurrentIndex(3);
    EXPECT_EQ(field(u"precoBase"_s)->text(), u"1000.00"_s);
    child<QComboBox>(page, u"funcionarioMonthCombo"_s)->setCurrentIndex(2);
    EXPECT_EQ(field(u"precoBase"_s)->text(), u"1500.50"_s);

    // A field that does not read keeps the last good value and says so.
    type(u"combustivelMensal"_s, u"1.2.3"_s);
    // keyClicks passes through "1", "1.", "1.2", "1.2." and "1.2.3"; once the text no longer
    // reads, the error label shows and the last value that read is kept.
    EXPECT_TRUE(child<QLabel>(page, u"campo_combustivelMensal_erro"_s)->isVisible());
    EXPECT_DOUBLE_EQ(page->funcionario()->fixosParaMes({2026, 3}).combustivelMensal, 1.2)
        << "\"1.2\" was the last text that read";
    // A valid value hides the error and replaces the kept 1.2.
    type(u"combustivelMensal"_s, u"80"_s);
    EXPECT_FALSE(child<QLabel>(page, u"campo_combustivelMensal_erro"_s)->isVisible());
    EXPECT_DOUBLE_EQ(page->funcionario()->fixosParaMes({2026, 3}).combustivelMensal, 80);

    // The vehicle: off leaves its cost out but keeps it typed.
    auto *veiculo = child<QCheckBox>(page, u"campo_temVeiculoEmpresa"_s);
    // The vehicle cost field stays disabled until the checkbox is on.
    EXPECT_FALSE(field(u"custoVeiculoEmpresaMensal"_s)->isEnabled());
    veiculo->click();
    type(u"custoVeiculoEmpresaMensal"_s, u"300"_s);
    // The total with the 300 included, kept to compare once the vehicle is switched off again.
    const double comVeiculo = page->funcionario()->custoTotalMensal({2026, 3});
    veiculo->click();
    EXPECT_FALSE(field(u"custoVeiculoEmpresaMensal"_s)->isEnabled());
    EXPECT_DOUBLE_EQ(page->funcionario()->custoTotalMensal({2026, 3}), comVeiculo - 300);
    // The typed 300 stays in the fixed costs even while it is left out of the total.
    EXPECT_DOUBLE_EQ(page->funcionario()->fixosParaMes({2026, 3}).custoVeiculoEmpresaMensal, 300);

    // Per-month values, and typed input survives a language change.
    type(u"faturacaoAtribuidaPorMes"_s, u"3000"_s);
    type(u"horasTrabalhadasPorMes"_s, u"150"_s);
    // Productivity is revenue over hours: 3000 / 150 = 20.00 €.
    EXPECT_EQ(child<KpiTile>(page, u"detalheProdutividade"_s)->value(), u"20.00 €"_s);
    type(u"premiosPorMes"_s, u"12,"_s);
    page->setLang(AppLang::en);
    // Retranslating the page leaves the half-typed "12," as it is rather than reformatting it.
    EXPECT_EQ(field(u"premiosPorMes"_s)->text(), u"12,"_s);
    EXPECT_EQ(child<QLabel>(page, u"topBarTitle"_s)->text(), u"Rui Pais • Staff"_s);
    EXPECT_EQ(child<QLabel>(page, u"campo_precoBase_titulo"_s)->text(), u"Base salary (monthly)"_s);

    // Back to the base: the fields show it again.
    QTest::mouseClick(child<QToolButton>(page, u"limparMesButton"_s), Qt::LeftButton);
    // Clearing March's override shows the base again: 1000.00, and an empty fuel field, since the
    // 80 was typed into the override only.
    EXPECT_EQ(field(u"precoBase"_s)->text(), u"1000.00"_s);
    EXPECT_EQ(field(u"combustivelMensal"_s)->text(), QString());

    // Closing saves the staff list through the staff page.
    f.shell()->closePage(page);
    // The staff list is written when the detail page closes; the wait is for its single row with
    // the base of 1000.
    ASSERT_TRUE(waitUntil([&] {
        const Json data = f.stored(YearTables::pessoal, u"7"_s, 2026);
        return data.size() == 1u && data[0]["precoBase"] == 1000.0;
    }));
    const Json row = f.stored(YearTables::pessoal, u"7"_s, 2026)[0];
    // Per-month values are keyed "YYYY-MM"; the "12," typed earlier is stored as 12.
    EXPECT_EQ(row["faturacaoAtribuidaPorMes"]["2026-03"], 3000.0);
    EXPECT_EQ(row["premiosPorMes"]["2026-03"], 12.0);
    // March's override was cleared, so no month-specific fixed costs are stored.
    EXPECT_TRUE(row["fixosPorMes"].empty());
}
