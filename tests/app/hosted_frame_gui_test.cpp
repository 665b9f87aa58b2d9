// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
// The whole frame in hosted mode: the real widgets over the real hosted client, talking to a
// lumedra-devserver over real PostgreSQL that is stopped and started again to take the back end
// away mid-session.
#include "support/frame_fixture.h"
#include "storage/client_rows.h"

#include "hosted_test_support.h"

#include "ui/kit/card.h"
#include "ui/clients/cliente_anos_page.h"
#include "ui/clients/criar_cliente_page.h"
#include "ui/clients/editar_cliente_page.h"
#include "ui/desktop/desktop_services_qt.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace lumedra;
using namespace lumedra::test;
using namespace Qt::Literals::StringLiterals;

namespace {

const QString kEmail = u"marta@contas-norte.pt"_s;
const QString kPassword = u"senha-da-marta"_s;

/// The frame over its own stand-in server.
struct HostedFrame {
    DevServerInstance server;
    std::unique_ptr<DesktopServicesQt> realDesktop; // outlives the frame that points at it
    FrameFixture f;

    HostedFrame()
        : f(hostedClient(server))
    {
        f.ctx.config.signupConfirmationUrl = u"http://127.0.0.1:9/registo-confirmado.html"_s;
    }

    QString uid() const { return f.backend->currentUserId(); }

    /// Real dialogs and notices instead of the recording fake, for the rest of the test.
    void useRealDialogs()
    {
        Backend *backend = f.backend.get();
        realDesktop = std::make_unique<DesktopServicesQt>([backend] { return backend->currentUserEmail(); });
        f.ctx.desktop = realDesktop.get();
    }

    /// An account made and confirmed outside the program's screens.
    void createConfirmedAccount()
    {
        signUpAndConfirm(server, *f.backend, kEmail, kPassword);
    }

    /// A confirmed account with the client "11" already on the server, signed out again;
    /// returns the account's id.
    QString accountWithOneClient();

    /// The signed-in user's client rows on the server, one text row per client.
    QList<QStringList> serverClientes(const QString &owner)
    {
        return server.sql(u"select id, nome, coalesce(nif, ''), coalesce(responsavel, ''), coalesce(email, ''), "
                          "coalesce(telemovel, ''), array_to_string(anos, ',') from public.clientes "
                          "where owner_id = $1 order by created_at"_s,
                          {owner});
    }

    void openClientsEntry()
    {
        f.shell()->selectEntry(AppShell::clients);
    }

    Card *tile(const QString &id) const { return f.window()->findChild<Card *>(u"clienteTile_"_s + id); }

    QString tileText(const QString &id, const QString &label) const
    {
        Card *t = tile(id);
        QLabel *l = t ? t->findChild<QLabel *>(label) : nullptr;
        return l ? l->text() : QString();
    }

    /// Fills the create form and saves it.
    void createThroughForm(const QString &nif, const QString &nome)
    {
        QTest::mouseClick(f.w<QPushButton>(u"newClienteButton"_s), Qt::LeftButton);
        auto *form = f.window()->findChild<CriarClientePage *>();
        ASSERT_TRUE(form);
        QTest::keyClicks(child<QLineEdit>(form, u"nifEdit"_s), nif);
        QTest::keyClicks(child<QLineEdit>(form, u"nomeEdit"_s), nome);
        QTest::mouseClick(child<QPushButton>(form, u"saveClienteButton"_s), Qt::LeftButton);
    }

    void answerPassword(const QString &password)
    {
        QDialog *dialog = nullptr;
        ASSERT_TRUE(waitUntil([&] {
            dialog = f.window()->findChild<QDialog *>(u"passwordConfirmDialog"_s);
            return dialog && dialog->isVisible();
        }));
        child<QLineEdit>(dialog, u"passwordConfirmEdit"_s)->setText(password);
        QTest::mouseClick(child<QPushButton>(dialog, u"passwordConfirmAcceptButton"_s), Qt::LeftButton);
    }

    void deleteThroughMenu(const QString &id, const QString &password)
    {
        f.desktop.answerNextConfirm(true);
        Card *t = tile(id);
        ASSERT_TRUE(t);
        child<QAction>(t, u"deleteClienteAction"_s)->trigger();
        answerPassword(password);
    }

    /// Signs out through the shell's button, the confirmation answered yes, and waits for the
    /// sign-in screen.
    bool signOutThroughButton()
    {
        f.desktop.answerNextConfirm(true);
        QTest::mouseClick(f.w<QToolButton>(u"signOutButton"_s), Qt::LeftButton);
        return waitUntil([&] { return f.gate() && !f.gate()->showsShell() && f.window()->findChild<QPushButton *>(u"loginButton"_s); });
    }

    bool noticeStartingWith(const QString &prefix) const
    {
        for (const QString &n : f.desktop.noticeTexts())
            if (n.startsWith(prefix))
                return true;
        return false;
    }
};

Cliente seedCliente(const QString &id, const QString &nome)
{
    Cliente c;
    c.id = id;
    c.nome = nome;
    c.nif = u"501234567"_s;
    c.responsavel = u"Rui Lopes"_s;
    c.email = u"rui@oficina.pt"_s;
    c.telemovel = u"912345678"_s;
    c.anos = {2026};
    return c;
}

QString HostedFrame::accountWithOneClient()
{
    createConfirmedAccount();
    await(f.backend->signInWithPassword(kEmail, kPassword));
    const QString id = uid();
    await(f.backend->from(u"clientes"_s).upsert(seedCliente(u"11"_s, u"Padaria Sol"_s).toDb(id), clientesConflictTarget).execute());
    await(f.backend->signOut());
    return id;
}

} // namespace

TEST(HostedFrame, SignUpSignInAndAClientsLifeSurviveSigningInAgain)
{
    HostedFrame h;
    FrameFixture &f = h.f;
    f.start();

    // Sign-up through the form; the server keeps the account unconfirmed and mails a link.
    QTest::mouseClick(f.w<QPushButton>(u"authModeLink"_s), Qt::LeftButton);
    const QList<std::pair<QString, QString>> fields = {
        {u"signupFullNameEdit"_s, u"Marta Reis"_s},       {u"signupLocalityEdit"_s, u" Braga "_s},
        {u"signupCompanyNameEdit"_s, u"Contas Norte"_s},  {u"signupCompanyNifEdit"_s, u"123 456 789"_s},
        {u"signupPhoneEdit"_s, u"912000111"_s},           {u"signupSectorEdit"_s, u"Contabilidade"_s},
        {u"signupEmployeesEdit"_s, u"4"_s},               {u"signupEmailEdit"_s, u" "_s + kEmail},
        {u"signupPasswordEdit"_s, kPassword},
    };
    for (const auto &[name, value] : fields)
        f.w<QLineEdit>(name)->setText(value);
    QTest::mouseClick(f.w<QPushButton>(u"signupButton"_s), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return h.noticeStartingWith(u"Conta criada!"_s); }, 15000));
    EXPECT_EQ(f.desktop.noticeTexts().last(), u"Conta criada! Confirma o email para poderes entrar."_s);
    EXPECT_EQ(f.w<QLabel>(u"authModeLine"_s)->text(), u"Entrar"_s);
    EXPECT_FALSE(f.backend->currentSession());
    const auto meta = h.server.sql(u"select raw_user_meta_data->>'company_nif', raw_user_meta_data->>'locality', "
                                   "jsonb_typeof(raw_user_meta_data->'employees_count'), raw_user_meta_data->>'app', "
                                   "email_confirmed_at is null from auth.users where email = $1"_s,
                                   {kEmail});
    ASSERT_EQ(meta.size(), 1);
    EXPECT_EQ(meta[0], (QStringList{u"123 456 789"_s, u"Braga"_s, u"number"_s, u"lumedra"_s, u"t"_s}));

    // Before the address is confirmed the server refuses the sign-in; the form says the one thing.
    f.w<QLineEdit>(u"loginEmailEdit"_s)->setText(kEmail);
    f.w<QLineEdit>(u"loginPasswordEdit"_s)->setText(kPassword);
    QTest::mouseClick(f.w<QPushButton>(u"loginButton"_s), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return f.w<QPushButton>(u"loginButton"_s)->isEnabled(); }));
    EXPECT_EQ(f.w<QLabel>(u"loginErrorLabel"_s)->text(), u"Email ou palavra-passe incorretos."_s);
    EXPECT_FALSE(f.gate()->showsShell());

    // Confirmation through the mailed link, as the user's browser would open it.
    const auto mail = h.server.lastMail(kEmail, u"signup"_s);
    ASSERT_TRUE(mail);
    ASSERT_EQ(rawRequest("GET", mail->link).status, 303);

    ASSERT_TRUE(f.signInThroughForm(kEmail, kPassword));
    const QString uid = h.uid();
    ASSERT_FALSE(uid.isEmpty());
    EXPECT_TRUE(waitUntil([&] {
        return h.server.sql(u"select last_login_at from public.profiles where id = $1::uuid"_s, {uid})
            .value(0)
            .value(0)
            .endsWith(u'Z');
    })) << "the sign-in stamps the profile";

    // Create through the form: the tile shows at once and the row reaches the server.
    h.openClientsEntry();
    EXPECT_TRUE(f.w<QLabel>(u"clientesEmptyLabel"_s)->isVisible());
    h.createThroughForm(u"501234567"_s, u"Oficina Lopes"_s);
    ASSERT_TRUE(waitUntil([&] { return h.serverClientes(uid).size() == 1; }));
    ASSERT_EQ(f.shell()->clientes().size(), 1);
    const QString id = f.shell()->clientes().first().id;
    EXPECT_EQ(h.serverClientes(uid)[0],
              (QStringList{id, u"Oficina Lopes"_s, u"501234567"_s, QString(), QString(), QString(), u"2026"_s}));
    EXPECT_EQ(h.tileText(id, u"clienteName"_s), u"Oficina Lopes"_s);

    // Edit through the form.
    Card *t = h.tile(id);
    ASSERT_TRUE(t);
    child<QAction>(t, u"editClienteAction"_s)->trigger();
    auto *edit = f.window()->findChild<EditarClientePage *>();
    ASSERT_TRUE(edit);
    child<QLineEdit>(edit, u"nomeEdit"_s)->setText(u"Oficina Lopes & Filhos"_s);
    QTest::mouseClick(child<QPushButton>(edit, u"saveChangesButton"_s), Qt::LeftButton);
    EXPECT_EQ(child<QLabel>(edit, u"nomeEditError"_s)->text(), u"Usa apenas letras"_s);
    child<QLineEdit>(edit, u"nomeEdit"_s)->setText(u"Oficina Lopes e Filhos"_s);
    child<QLineEdit>(edit, u"responsavelEdit"_s)->setText(u"Rui Lopes"_s);
    child<QLineEdit>(edit, u"emailEdit"_s)->setText(u"rui@oficina.pt"_s);
    QTest::keyClicks(child<QLineEdit>(edit, u"telemovelEdit"_s), u"912345678"_s);
    QTest::mouseClick(child<QPushButton>(edit, u"saveChangesButton"_s), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return h.serverClientes(uid).value(0).value(1) == u"Oficina Lopes e Filhos"_s; }));
    EXPECT_EQ(h.serverClientes(uid)[0], (QStringList{id, u"Oficina Lopes e Filhos"_s, u"501234567"_s, u"Rui Lopes"_s,
                                                       u"rui@oficina.pt"_s, u"912345678"_s, u"2026"_s}));

    // Years: 2025, then 2027, through the year page's dialog; they go last, in that order.
    emit h.tile(id)->clicked();
    auto *anos = f.window()->findChild<ClienteAnosPage *>();
    ASSERT_TRUE(anos);
    for (const int year : {2025, 2027}) {
        QTest::mouseClick(child<QPushButton>(anos, u"newYearButton"_s), Qt::LeftButton);
        QDialog *dialog = nullptr;
        ASSERT_TRUE(waitUntil([&] {
            dialog = anos->findChild<QDialog *>(u"createYearDialog"_s);
            return dialog && dialog->isVisible();
        }));
        auto *combo = child<QComboBox>(dialog, u"createYearCombo"_s);
        ASSERT_GE(combo->findText(QString::number(year)), 0);
        combo->setCurrentIndex(combo->findText(QString::number(year)));
        QTest::mouseClick(child<QPushButton>(dialog, u"createYearAcceptButton"_s), Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return anos->findChild<Card *>(u"anoTile_%1"_s.arg(year)); }));
    }
    EXPECT_EQ(f.shell()->clientes().first().anos, (QList<int>{2026, 2025, 2027}));
    ASSERT_TRUE(waitUntil([&] { return h.serverClientes(uid).value(0).value(6) == u"2026,2025,2027"_s; }));
    QTest::mouseClick(child<QToolButton>(anos, u"backButton"_s), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return f.shell()->topPage() == nullptr; }));
    EXPECT_EQ(h.tileText(id, u"clienteAnos"_s), u"Anos: 2026, 2025, 2027"_s);

    // Sign out and in again: everything shown now was read back from the server.
    ASSERT_TRUE(h.signOutThroughButton());
    EXPECT_FALSE(f.backend->currentSession());
    ASSERT_TRUE(f.signInThroughForm(kEmail, kPassword));
    ASSERT_EQ(f.shell()->clientes().size(), 1);
    const Cliente &back = f.shell()->clientes().first();
    EXPECT_EQ(back.id, id);
    EXPECT_EQ(back.nome, u"Oficina Lopes e Filhos"_s);
    EXPECT_EQ(back.email, u"rui@oficina.pt"_s);
    EXPECT_EQ(back.anos, (QList<int>{2026, 2025, 2027}));
    h.openClientsEntry();
    EXPECT_EQ(h.tileText(id, u"clienteName"_s), u"Oficina Lopes e Filhos"_s);
    EXPECT_EQ(h.tileText(id, u"clienteDetail"_s), u"NIF: 501234567 • Rui Lopes"_s);
    EXPECT_EQ(h.tileText(id, u"clienteAnos"_s), u"Anos: 2026, 2025, 2027"_s);

    // Delete: a wrong password is refused and nothing leaves the server; the right one deletes.
    h.deleteThroughMenu(id, u"nao-e-esta"_s);
    ASSERT_TRUE(waitUntil([&] { return f.desktop.noticeTexts().contains(u"Password inválida."_s); }));
    EXPECT_EQ(f.shell()->clientes().size(), 1);
    EXPECT_EQ(h.serverClientes(uid).size(), 1);
    EXPECT_EQ(f.desktop.confirmRequests().last().text,
              u"Queres mesmo apagar \"Oficina Lopes e Filhos\"?\n(Isto remove o cliente e os anos associados.)"_s);

    h.deleteThroughMenu(id, kPassword);
    ASSERT_TRUE(waitUntil([&] { return h.serverClientes(uid).isEmpty(); }));
    EXPECT_TRUE(f.shell()->clientes().isEmpty());
    EXPECT_FALSE(h.tile(id));
    EXPECT_TRUE(f.w<QLabel>(u"clientesEmptyLabel"_s)->isVisible());
    EXPECT_TRUE(f.gate()->showsShell()) << "the re-confirmation keeps the user in the shell";
    EXPECT_FALSE(h.noticeStartingWith(u"Erro"_s));
}

TEST(HostedFrame, ClientWritesWithTheBackEndDown)
{
    HostedFrame h;
    FrameFixture &f = h.f;
    const QString uid = h.accountWithOneClient();
    f.start();
    ASSERT_TRUE(f.signInThroughForm(kEmail, kPassword));
    h.openClientsEntry();
    ASSERT_TRUE(h.tile(u"11"_s));

    // Adding while the server is down: the tile shows at once, then goes again with the notice.
    h.server.stop();
    h.createThroughForm(u"509876543"_s, u"Talho Norte"_s);
    ASSERT_EQ(f.shell()->clientes().size(), 2) << "the new client is listed before the save answers";
    const QString newId = f.shell()->clientes().last().id;
    EXPECT_TRUE(h.tile(newId));
    ASSERT_TRUE(waitUntil([&] { return h.noticeStartingWith(u"Erro a guardar cliente (Supabase): "_s); }));
    EXPECT_GT(f.desktop.noticeTexts().last().size(), u"Erro a guardar cliente (Supabase): "_s.size())
        << "the error's own text follows the prefix";
    EXPECT_EQ(f.shell()->clientes().size(), 1);
    EXPECT_FALSE(h.tile(newId));
    ASSERT_TRUE(h.tile(u"11"_s));

    // Deleting when the connection goes away right after the password check: the client leaves
    // the list, the notice says the delete failed, and the row stays on the server.
    h.server.restart();
    const auto conn = QObject::connect(f.backend.get(), &Backend::authStateChanged, [&](Backend::AuthEvent e) {
        if (e == Backend::AuthEvent::SignedIn)
            h.server.stop();
    });
    h.deleteThroughMenu(u"11"_s, kPassword);
    ASSERT_TRUE(waitUntil([&] { return h.noticeStartingWith(u"Erro a apagar cliente (Supabase): "_s); }));
    QObject::disconnect(conn);
    EXPECT_FALSE(h.server.isRunning());
    EXPECT_TRUE(f.shell()->clientes().isEmpty());
    EXPECT_FALSE(h.tile(u"11"_s));
    EXPECT_TRUE(f.gate()->showsShell());

    // Still offline: with no staff to save, signing out needs no server; signing in does, and
    // the form says the one thing it says for every failure.
    ASSERT_TRUE(h.signOutThroughButton());
    EXPECT_FALSE(f.backend->currentSession());
    f.w<QLineEdit>(u"loginEmailEdit"_s)->setText(kEmail);
    f.w<QLineEdit>(u"loginPasswordEdit"_s)->setText(kPassword);
    QTest::mouseClick(f.w<QPushButton>(u"loginButton"_s), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return f.w<QPushButton>(u"loginButton"_s)->isEnabled(); }));
    EXPECT_EQ(f.w<QLabel>(u"loginErrorLabel"_s)->text(), u"Email ou palavra-passe incorretos."_s);

    // The next load, with the server back on the same address, brings the client back.
    h.server.restart();
    EXPECT_EQ(h.serverClientes(uid).size(), 1);
    ASSERT_TRUE(f.signInThroughForm(kEmail, kPassword));
    ASSERT_EQ(f.shell()->clientes().size(), 1);
    EXPECT_EQ(f.shell()->clientes().first().nome, u"Padaria Sol"_s);
    h.openClientsEntry();
    EXPECT_EQ(h.tileText(u"11"_s, u"clienteName"_s), u"Padaria Sol"_s);
}

TEST(HostedFrame, SignOutWithTheBackEndDownWarnsAndCancelKeepsTheSession)
{
    HostedFrame h;
    FrameFixture &f = h.f;
    const QString uid = h.accountWithOneClient();
    // Real dialogs this time: the warning is read off the screen and answered with its button.
    h.useRealDialogs();
    f.start();
    ASSERT_TRUE(f.signInThroughForm(kEmail, kPassword));

    // Staff edited in this session for two years, in the client's own in-memory maps.
    Cliente &c = f.shell()->clientes().first();
    Funcionario rita;
    rita.nome = u"Rita"_s;
    rita.precoBase = 1200.0;
    c.pessoalPorAno[2026].append(rita);
    c.pessoalPorAno[2025].append(rita);

    const auto visibleDialog = [&](QDialog *&found) {
        return waitUntil([&] {
            found = nullptr;
            for (QDialog *d : f.window()->findChildren<QDialog *>(u"confirmDialog"_s))
                if (d->isVisible())
                    found = d;
            return found != nullptr;
        });
    };

    h.server.stop();
    QTest::mouseClick(f.w<QToolButton>(u"signOutButton"_s), Qt::LeftButton);
    QDialog *ask = nullptr;
    ASSERT_TRUE(visibleDialog(ask));
    EXPECT_EQ(child<QLabel>(ask, u"confirmText"_s)->text(), u"Queres mesmo terminar sessão?"_s);
    QTest::mouseClick(child<QPushButton>(ask, u"confirmAcceptButton"_s), Qt::LeftButton);
    QDialog *warn = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        warn = nullptr;
        for (QDialog *d : f.window()->findChildren<QDialog *>(u"confirmDialog"_s))
            if (d->isVisible() && child<QLabel>(d, u"confirmText"_s)->text().startsWith(u"Não foi possível"_s))
                warn = d;
        return warn != nullptr;
    }));
    // The count of failed years and the first error follow the warning.
    const QString text = child<QLabel>(warn, u"confirmText"_s)->text();
    const QString expected = u"Não foi possível guardar o Pessoal no Supabase. Se saíres agora, podes perder "
                             "alterações.\n\nFalhou a gravação do Pessoal (2). Detalhe: "_s;
    EXPECT_TRUE(text.startsWith(expected)) << text.toStdString();
    EXPECT_GT(text.size(), expected.size());
    EXPECT_EQ(child<QPushButton>(warn, u"confirmAcceptButton"_s)->text(), u"Sair na mesma"_s);
    QTest::mouseClick(child<QPushButton>(warn, u"confirmCancelButton"_s), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !f.shell()->isSigningOut(); }));
    EXPECT_TRUE(f.backend->currentSession()) << "Cancelar keeps the user signed in";
    EXPECT_TRUE(f.gate()->showsShell());

    // With the server back the same button saves the staff and signs out.
    h.server.restart();
    QTest::mouseClick(f.w<QToolButton>(u"signOutButton"_s), Qt::LeftButton);
    ASSERT_TRUE(visibleDialog(ask));
    QTest::mouseClick(child<QPushButton>(ask, u"confirmAcceptButton"_s), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !f.gate()->showsShell(); }));
    const auto rows = h.server.sql(u"select ano, data->0->>'nome' from public.pessoal_por_ano where owner_id = $1 "
                                   "and cliente_id = '11' order by ano"_s,
                                   {uid});
    EXPECT_EQ(rows, (QList<QStringList>{{u"2025"_s, u"Rita"_s}, {u"2026"_s, u"Rita"_s}}));
}
