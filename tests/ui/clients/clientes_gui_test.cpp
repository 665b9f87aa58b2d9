// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "support/frame_fixture.h"

#include "ui/kit/card.h"
#include "ui/clients/cliente_anos_page.h"
#include "ui/clients/cliente_hub_page.h"
#include "ui/clients/clientes_page.h"
#include "ui/clients/criar_cliente_page.h"
#include "ui/clients/editar_cliente_page.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace lumedra;
using namespace lumedra::test;
using namespace Qt::Literals::StringLiterals;

namespace {

// Tests the client screens end to end through the app frame. They cover creating, editing and
// deleting a client, adding and deleting years, the client hub tiles, and keeping typed input
// across language switches. Each test builds a ClientsFixture: it creates an account, optionally
// stores seed clients directly through the backend, then starts the app and signs in through the
// form before opening the clients entry. Checks read both the widgets, found by object name, and
// the rows stored in the backend. Asynchronous saves and dialogs are awaited by polling.
// Confirmations are answered in advance through the fixture's fake desktop services, and password
// prompts are answered by filling the dialog itself.
const QString kEmail = u"rui@contas.pt"_s;
const QString kPassword = u"password-certa"_s;

struct ClientsFixture : FrameFixture {
    // The seed is written while signed in through the backend, and the app is started only after
    // signing out. This way the seed is already stored when the app's own sign-in loads the client
    // list.
    ClientsFixture(const QList<Cliente> &seed = {})
    {
        createAccount(kEmail, kPassword);
        if (!seed.isEmpty()) {
            QCoro::waitFor(backend->signInWithPassword(kEmail, kPassword));
            for (const Cliente &c : seed)
                insertCliente(c);
            QCoro::waitFor(backend->signOut());
        }
        start();
        EXPECT_TRUE(signInThroughForm(kEmail, kPassword));
        // Tests start on the clients list.
        shell()->selectEntry(AppShell::clients);
    }

    QList<Cliente> storedClientes()
    {
        QList<Cliente> out;
        // Only rows owned by the signed-in user are read, so a test sees just its own clients.
        const Json rows = QCoro::waitFor(backend->from(u"clientes"_s).select(u"*"_s).eq(u"owner_id"_s, toStd(backend->currentUserId())).execute());
        for (const Json &r : rows)
            out << Cliente::fromDb(r, 2026);
        return out;
    }

    // Answers the password dialog that a destructive action opens.
    void answerPassword(const QString &password)
    {
        QDialog *dialog = nullptr;
        // The password dialog opens asynchronously after the confirmation, so the test polls until
        // it is visible.
        ASSERT_TRUE(waitUntil([&] {
            dialog = window()->findChild<QDialog *>(u"passwordConfirmDialog"_s);
            return dialog && dialog->isVisible();
        }));
        child<QLineEdit>(dialog, u"passwordConfirmEdit"_s)->setText(password);
        QTest::mouseClick(child<QPushButton>(dialog, u"passwordConfirmAcceptButton"_s), Qt::LeftButton);
    }
};

// Types like a keyboard, accented letters included (the ASCII helper only knows ASCII keys).
void typeText(QWidget *w, const QString &text)
{
    // QTest::keyClick only maps ASCII characters to keys. Anything else is sent as Key_unknown
    // carrying the character as text, which line edits insert as typed.
    for (const QChar c : text) {
        if (c.unicode() < 128) {
            QTest::keyClick(w, char(c.unicode()));
        } else {
            QTest::sendKeyEvent(QTest::Press, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
            QTest::sendKeyEvent(QTest::Release, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }
}

// Fills every field the edit form treats as required, so seeded clients can be saved without
// further input.
Cliente cliente(const QString &id, const QString &nome, QList<int> anos)
{
    Cliente c;
    c.id = id;
    c.nome = nome;
    c.nif = u"123456789"_s;
    c.responsavel = u"Rui Lopes"_s;
    c.email = u"rui@sol.pt"_s;
    c.telemovel = u"912345678"_s;
    c.anos = std::move(anos);
    return c;
}

} // namespace

TEST(ClientesPage, CreateEditAndDeleteAClient)
{
    ClientsFixture f;
    EXPECT_TRUE(f.w<QLabel>(u"clientesEmptyLabel"_s)->isVisible());

    QTest::mouseClick(f.w<QPushButton>(u"newClienteButton"_s), Qt::LeftButton);
    auto *form = f.window()->findChild<CriarClientePage *>();
    ASSERT_TRUE(form);
    // Saving an empty form must show the required-field errors instead of storing anything.
    QTest::mouseClick(child<QPushButton>(form, u"saveClienteButton"_s), Qt::LeftButton);
    EXPECT_EQ(child<QLabel>(form, u"nifEditError"_s)->text(), u"Campo obrigatório"_s);
    EXPECT_EQ(child<QLabel>(form, u"nomeEditError"_s)->text(), u"Campo obrigatório"_s);

    // Eleven digits are typed but only nine stay. The digit in the name is dropped, leaving a
    // double space, and the letter in the phone number is dropped.
    QTest::keyClicks(child<QLineEdit>(form, u"nifEdit"_s), u"12345678901"_s);
    typeText(child<QLineEdit>(form, u"nomeEdit"_s), u"D'Almeida-Sá 2 Lda."_s);
    QTest::keyClicks(child<QLineEdit>(form, u"telemovelEdit"_s), u"91a2345678"_s);
    EXPECT_EQ(child<QLineEdit>(form, u"nifEdit"_s)->text(), u"123456789"_s) << "nine digits at most";
    EXPECT_EQ(child<QLineEdit>(form, u"nomeEdit"_s)->text(), u"D'Almeida-Sá  Lda."_s) << "digits cannot be typed";
    EXPECT_EQ(child<QLineEdit>(form, u"telemovelEdit"_s)->text(), u"912345678"_s);
    auto *year = child<QComboBox>(form, u"anoCombo"_s);
    // The year picker offers nine years with 2026 selected. 2025 is chosen so the stored year
    // shows it came from the picker.
    EXPECT_EQ(year->count(), 9);
    EXPECT_EQ(year->currentText(), u"2026"_s);
    year->setCurrentIndex(year->findText(u"2025"_s));
    QTest::mouseClick(child<QPushButton>(form, u"saveClienteButton"_s), Qt::LeftButton);

    // Saving is asynchronous, so the test polls the backend.
    ASSERT_TRUE(waitUntil([&] { return f.storedClientes().size() == 1; }));
    EXPECT_FALSE(f.window()->findChild<CriarClientePage *>() && f.window()->findChild<CriarClientePage *>()->isVisible());
    Cliente stored = f.storedClientes().first();
    EXPECT_EQ(stored.nome, u"D'Almeida-Sá  Lda."_s);
    EXPECT_EQ(stored.anos, QList<int>{2025});
    // Email is optional on create and stays empty.
    EXPECT_TRUE(stored.email.isEmpty());
    const QString id = stored.id;
    ASSERT_TRUE(f.w<Card>(u"clienteTile_"_s + id));

    // Edit, through the tile's menu: the optional fields of the create form are required here.
    QStringList menuEntries;
    // The zero-delay timer is queued before the click, so it runs once the popup is open. It
    // records the entries, triggers the first one, "Editar", and closes the menu.
    QTimer::singleShot(0, [&menuEntries] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        for (QAction *a : menu->actions())
            menuEntries << a->text();
        menu->actions().constFirst()->trigger();
        menu->close();
    });
    QTest::mouseClick(f.w<QToolButton>(u"clienteMenuButton_"_s + id), Qt::LeftButton);
    EXPECT_EQ(menuEntries, (QStringList{u"Editar"_s, u"Apagar"_s}));
    auto *edit = f.window()->findChild<EditarClientePage *>();
    ASSERT_TRUE(edit);
    child<QLineEdit>(edit, u"nomeEdit"_s)->setText(u"Café Sol"_s);
    QTest::mouseClick(child<QPushButton>(edit, u"saveChangesButton"_s), Qt::LeftButton);
    // The edit form requires responsible person and email, which the create form left optional.
    EXPECT_EQ(child<QLabel>(edit, u"responsavelEditError"_s)->text(), u"Campo obrigatório"_s);
    EXPECT_EQ(child<QLabel>(edit, u"emailEditError"_s)->text(), u"Campo obrigatório"_s);
    child<QLineEdit>(edit, u"responsavelEdit"_s)->setText(u"Rui Lopes"_s);
    child<QLineEdit>(edit, u"emailEdit"_s)->setText(u"rui@sol.pt"_s);
    QTest::mouseClick(child<QPushButton>(edit, u"saveChangesButton"_s), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return f.storedClientes().first().nome == u"Café Sol"_s; }));
    stored = f.storedClientes().first();
    EXPECT_EQ(stored.anos, QList<int>{2025}) << "editing keeps the years";
    EXPECT_EQ(f.shell()->clientes().first().nome, u"Café Sol"_s);

    // Delete: refused with a wrong password, done with the right one.
    f.desktop.answerNextConfirm(true);
    f.window()->findChild<QAction *>(u"deleteClienteAction"_s)->trigger();
    f.answerPassword(u"errada"_s);
    ASSERT_TRUE(waitUntil([&] { return f.desktop.noticeTexts().contains(u"Password inválida."_s); }));
    // A wrong password leaves the client in place.
    EXPECT_EQ(f.shell()->clientes().size(), 1);
    EXPECT_EQ(f.desktop.confirmRequests().last().text,
              u"Queres mesmo apagar \"Café Sol\"?\n(Isto remove o cliente e os anos associados.)"_s);

    // Each scripted answer serves one confirmation, so a second one is queued for the retry.
    f.desktop.answerNextConfirm(true);
    f.window()->findChild<QAction *>(u"deleteClienteAction"_s)->trigger();
    f.answerPassword(kPassword);
    ASSERT_TRUE(waitUntil([&] { return f.shell()->clientes().isEmpty(); }));
    ASSERT_TRUE(waitUntil([&] { return f.storedClientes().isEmpty(); }));
    // Re-confirming the password leaves the user signed in and on the shell.
    EXPECT_TRUE(f.backend->currentSession()) << "the re-confirmation renews the session, nothing more";
    EXPECT_TRUE(f.gate()->showsShell());
}

TEST(ClienteAnosPage, AddedYearGoesLastAndSurvivesSignOutAndSignIn)
{
    // The years are seeded in the order 2026, 2025.
    ClientsFixture f({cliente(u"7"_s, u"Café Sol"_s, {2026, 2025})});
    ASSERT_TRUE(f.w<Card>(u"clienteTile_7"_s));
    emit f.w<Card>(u"clienteTile_7"_s)->clicked();
    auto *anos = f.window()->findChild<ClienteAnosPage *>();
    ASSERT_TRUE(anos);
    QTest::mouseClick(child<QPushButton>(anos, u"newYearButton"_s), Qt::LeftButton);
    QDialog *dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = anos->findChild<QDialog *>(u"createYearDialog"_s)) && dialog->isVisible(); }));
    auto *combo = child<QComboBox>(dialog, u"createYearCombo"_s);
    // Years the client already has are not offered. 2027 is the first offered and 2046 the last.
    EXPECT_EQ(combo->itemText(0), u"2027"_s) << "years the client has are not offered";
    EXPECT_EQ(combo->itemText(combo->count() - 1), u"2046"_s);
    QTest::mouseClick(child<QPushButton>(dialog, u"createYearAcceptButton"_s), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return f.shell()->clientes().first().anos.size() == 3; }));
    // The new year is appended, not sorted into place.
    EXPECT_EQ(f.shell()->clientes().first().anos, (QList<int>{2026, 2025, 2027}));
    QList<int> tileOrder;
    for (Card *tile : anos->findChildren<Card *>()) {
        if (tile->objectName().startsWith(u"anoTile_"_s) && tile->isVisibleTo(anos))
            tileOrder << tile->objectName().mid(8).toInt();
    }
    EXPECT_EQ(tileOrder, (QList<int>{2026, 2025, 2027}));

    // Signing out and in again reloads the list from storage, which shows the order was persisted.
    QCoro::waitFor(f.backend->signOut());
    ASSERT_TRUE(waitUntil([&] { return !f.gate()->showsShell(); }));
    ASSERT_TRUE(f.signInThroughForm(kEmail, kPassword));
    EXPECT_EQ(f.shell()->clientes().first().anos, (QList<int>{2026, 2025, 2027}));
}

TEST(ClienteAnosPage, DeletingAYearNeedsThePasswordAndRemovesItsRows)
{
    ClientsFixture f({cliente(u"7"_s, u"Café Sol"_s, {2026, 2025})});
    // A per-year data row for 2025 is stored, so the test can check that deleting the year also
    // removes its data.
    Json row = Json::object();
    row["owner_id"] = toStd(f.backend->currentUserId());
    row["cliente_id"] = "7";
    row["ano"] = 2025;
    row["data"] = Json::parse(R"([{"nome":"Rita"}])");
    row["updated_at"] = "2026-01-01T00:00:00.000";
    // The upsert is keyed on owner, client and year.
    QCoro::waitFor(f.backend->from(u"pessoal_por_ano"_s).upsert(row, u"owner_id,cliente_id,ano"_s).execute());
    f.shell()->openCliente(u"7"_s);
    auto *anos = f.window()->findChild<ClienteAnosPage *>();
    ASSERT_TRUE(anos);

    // A declined confirmation goes no further: the year stays and no password is asked.
    f.desktop.answerNextConfirm(false);
    QTest::mouseClick(child<QToolButton>(anos, u"deleteYearButton_2025"_s), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return f.desktop.confirmRequests().size() == 1; }));
    EXPECT_EQ(f.shell()->clientes().first().anos, (QList<int>{2026, 2025}));

    f.desktop.answerNextConfirm(true);
    QTest::mouseClick(child<QToolButton>(anos, u"deleteYearButton_2025"_s), Qt::LeftButton);
    f.answerPassword(kPassword);
    ASSERT_TRUE(waitUntil([&] { return f.shell()->clientes().first().anos == QList<int>{2026}; }));
    // Counts every pessoal_por_ano row of this user. After the 2025 deletion none may remain.
    const auto rowsLeft = [&] {
        return QCoro::waitFor(f.backend->from(u"pessoal_por_ano"_s).select(u"*"_s).eq(u"owner_id"_s, toStd(f.backend->currentUserId())).execute()).size();
    };
    EXPECT_TRUE(waitUntil([&] { return rowsLeft() == 0u; }));
    EXPECT_TRUE(waitUntil([&] { return f.storedClientes().first().anos == QList<int>{2026}; }));
}

TEST(ClienteHubPage, ElevenTilesOpenTheirPagesAndFollowTheLanguage)
{
    ClientsFixture f({cliente(u"7"_s, u"Café Sol"_s, {2026})});
    f.shell()->openCliente(u"7"_s);
    auto *anos = f.window()->findChild<ClienteAnosPage *>();
    ASSERT_TRUE(anos);
    emit child<Card>(anos, u"anoTile_2026"_s)->clicked();
    auto *hub = f.window()->findChild<ClienteHubPage *>();
    ASSERT_TRUE(hub);
    EXPECT_EQ(child<QLabel>(hub, u"topBarTitle"_s)->text(), u"Café Sol • 2026"_s);
    int tiles = 0;
    // Each of the eleven expected object names hubTile_1 to hubTile_11 must resolve to a card.
    for (int n = 1; n <= 11; ++n)
        tiles += hub->findChild<Card *>(u"hubTile_%1"_s.arg(n)) != nullptr;
    EXPECT_EQ(tiles, 11);
    EXPECT_EQ(child<QLabel>(hub, u"hubAdviceSteps"_s)->text(), u"1) Pessoal    2) Pressupostos"_s);
    EXPECT_EQ(child<QLabel>(hub, u"hubTileInfo_1"_s)->property("description").toString(),
              u"Regista colaboradores, custos (14 meses), produtividade e rentabilidade por pessoa."_s);

    // Switching language retranslates the open hub in place.
    f.app->setLang(AppLang::en);
    EXPECT_EQ(child<QLabel>(hub, u"hubTileInfo_1"_s)->property("description").toString(),
              u"Manage staff, 14\u2011month costs, productivity and per\u2011person profitability."_s);
    EXPECT_EQ(child<QLabel>(hub, u"hubAdviceSteps"_s)->text(), u"1) Staff    2) Assumptions"_s);

    // Keyboard: the focused tile opens with Return.
    auto *tile8 = child<Card>(hub, u"hubTile_8"_s);
    tile8->setFocus();
    // Return on a focused tile opens its page just as a click does. Tile 8 opens the EniLdaPage.
    QTest::keyClick(tile8, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return f.shell()->topPage() != hub; }));
    EXPECT_TRUE(f.shell()->topPage()->inherits("lumedra::EniLdaPage"));
    // Closing the opened page returns to the hub.
    f.shell()->closePage(f.shell()->topPage());
    EXPECT_EQ(f.shell()->topPage(), hub);
}

TEST(ClientForms, LanguageFlipKeepsTypedInput)
{
    ClientsFixture f({cliente(u"7"_s, u"Café Sol"_s, {2026})});
    QTest::mouseClick(f.w<QPushButton>(u"newClienteButton"_s), Qt::LeftButton);
    auto *form = f.window()->findChild<CriarClientePage *>();
    ASSERT_TRUE(form);
    QTest::keyClicks(child<QLineEdit>(form, u"nomeEdit"_s), u"Oficina"_s);
    QTest::mouseClick(child<QPushButton>(form, u"saveClienteButton"_s), Qt::LeftButton);
    EXPECT_EQ(child<QLabel>(form, u"nifEditError"_s)->text(), u"Campo obrigatório"_s);
    // The language switch retranslates labels and errors but keeps the typed name.
    f.app->setLang(AppLang::en);
    EXPECT_EQ(child<QLineEdit>(form, u"nomeEdit"_s)->text(), u"Oficina"_s);
    EXPECT_EQ(child<QPushButton>(form, u"saveClienteButton"_s)->text(), u"Save Client"_s);
    EXPECT_EQ(child<QLabel>(form, u"nifEditError"_s)->text(), u"Required field"_s);
    // The page is closed so the edit action below opens on the clients list.
    f.shell()->closePage(form);

    // With a single seeded client, this opens the edit page for it.
    f.window()->findChild<QAction *>(u"editClienteAction"_s)->trigger();
    auto *edit = f.window()->findChild<EditarClientePage *>();
    ASSERT_TRUE(edit);
    child<QLineEdit>(edit, u"nomeEdit"_s)->setText(u"Café Lua"_s);
    f.app->setLang(AppLang::pt);
    EXPECT_EQ(child<QLineEdit>(edit, u"nomeEdit"_s)->text(), u"Café Lua"_s);
    EXPECT_EQ(child<QPushButton>(edit, u"saveChangesButton"_s)->text(), u"Guardar alterações"_s);
    f.shell()->closePage(edit);
    EXPECT_EQ(f.w<QLabel>(u"clientesHeader"_s)->text(), u"Clientes"_s);
    f.app->setLang(AppLang::en);
    EXPECT_EQ(f.w<QLabel>(u"clientesHeader"_s)->text(), u"Clients"_s);
    // The year list label follows the language as well.
    EXPECT_EQ(f.w<QLabel>(u"clienteAnos"_s)->text(), u"Years: 2026"_s);
}
