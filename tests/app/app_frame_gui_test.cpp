// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "support/frame_fixture.h"
#include "storage/year_save_cycle.h"

#include "ui/auth/auth_screen.h"
#include "ui/auth/password_recovery_dialog.h"
#include "ui/kit/language_pill.h"
#include "ui/kit/message_bar.h"
#include "ui/desktop/desktop_services_qt.h"

#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QToolButton>

#include <QCoro/QCoroTimer>

#include <gtest/gtest.h>

using namespace lumedra;
using namespace lumedra::test;
using namespace Qt::Literals::StringLiterals;

namespace {

// Address used by most tests both to create the stored account and to sign in with it.
const QString kEmail = u"ana@cafe-sol.pt"_s;
// Password paired with kEmail for account creation and every sign-in in these tests.
const QString kPassword = u"segredo-forte"_s;

// The real store behind a back end that tests can change one operation of.
class DelegatingBackend : public Backend
{
public:
    // Re-emitting the inner store's authStateChanged lets listeners connected to this wrapper see
    // sign-ins and sign-outs, as the double-click test does.
    explicit DelegatingBackend(std::unique_ptr<Backend> inner)
        : m_inner(std::move(inner))
    {
        connect(m_inner.get(), &Backend::authStateChanged, this, &Backend::authStateChanged);
    }
    // Reports local whatever the wrapped store is.
    bool isLocal() const override { return true; }
    std::optional<AuthSession> currentSession() const override { return m_inner->currentSession(); }
    QCoro::Task<bool> restoreSession() override { return m_inner->restoreSession(); }
    QCoro::Task<AuthSession> signInWithPassword(QString e, QString p) override { return m_inner->signInWithPassword(e, p); }
    QCoro::Task<SignUpResult> signUp(QString e, QString p, Json m, QString r) override { return m_inner->signUp(e, p, m, r); }
    QCoro::Task<> resendSignupConfirmation(QString e, QString r) override { return m_inner->resendSignupConfirmation(e, r); }
    QCoro::Task<> resetPasswordForEmail(QString e, QString r) override { return m_inner->resetPasswordForEmail(e, r); }
    QCoro::Task<AuthSession> setSession(QString t) override { return m_inner->setSession(t); }
    QCoro::Task<AuthSession> verifyOtp(OtpVerification v) override { return m_inner->verifyOtp(v); }
    QCoro::Task<AuthUser> updatePassword(QString p) override { return m_inner->updatePassword(p); }
    QCoro::Task<> signOut() override { return m_inner->signOut(); }
    QCoro::Task<AuthUser> getUser() override { return m_inner->getUser(); }
    QCoro::Task<FunctionResponse> invokeFunction(QString n, Json b, std::chrono::milliseconds t) override
    {
        return m_inner->invokeFunction(n, b, t);
    }

protected:
    // Every table request ends here, so a subclass can catch table traffic by overriding only this
    // method while auth stays forwarded.
    QCoro::Task<Json> executeTable(TableRequest request) override { return m_inner->run(std::move(request)); }

    // Protected so that subclasses can pass requests they do not intercept to the real store.
    std::unique_ptr<Backend> m_inner;
};

// The embedded store cannot send e-mail; this one pretends the recovery e-mail went out so the
// dialog's second stage can be reached.
class MailingBackend final : public DelegatingBackend
{
public:
    using DelegatingBackend::DelegatingBackend;
    // Every address the dialog asked to reset, exactly as passed, which lets a test check
    // trimming.
    QStringList resetRequests;
    // Never reaches the inner store; completing at once counts as a successful send.
    QCoro::Task<> resetPasswordForEmail(QString e, QString) override
    {
        resetRequests << e;
        co_return;
    }
};

// Holds every write to `clientes` at a gate, as a slow server would, and counts how many are
// in flight at once.
class GatedBackend final : public DelegatingBackend
{
public:
    using DelegatingBackend::DelegatingBackend;
    // When false, writes to clientes wait at the gate; tests close it before asking for writes.
    bool open = true;
    // Writes past the counting step and not yet answered; mostInFlight keeps the highest value
    // seen.
    int inFlight = 0;
    int mostInFlight = 0;

protected:
    QCoro::Task<Json> executeTable(TableRequest request) override
    {
        // Reads and every other table pass straight through, so loading the shell is never held.
        if (request.table != u"clientes"_s || request.kind == TableRequest::Kind::Select)
            co_return co_await m_inner->run(std::move(request));
        // Counted before waiting, so a write held at the closed gate already counts as in flight.
        mostInFlight = std::max(mostInFlight, ++inFlight);
        // Polls every 2 ms, so the event loop keeps running while the write is held.
        while (!open)
            co_await QCoro::sleepFor(std::chrono::milliseconds(2));
        Json answer = co_await m_inner->run(std::move(request));
        // Decremented only after the store answers; a waitUntil on zero therefore means every
        // write reached the store.
        --inFlight;
        co_return answer;
    }
};

// Refuses staff writes while told to, as a back end gone away would.
class StaffRefusingBackend final : public DelegatingBackend
{
public:
    using DelegatingBackend::DelegatingBackend;
    bool refuse = false;

protected:
    QCoro::Task<Json> executeTable(TableRequest request) override
    {
        // Only non-select requests on pessoal_por_ano fail; reads still succeed, so loading works
        // while saves fail.
        if (refuse && request.table == u"pessoal_por_ano"_s && request.kind != TableRequest::Kind::Select)
            throw BackendError(0, u"network_error"_s, u"Connection refused"_s);
        co_return co_await m_inner->run(std::move(request));
    }
};

/// The account kEmail, signed in straight through the store, with the client "1" stored.
void storedAccountWithClient(FrameFixture &f, const QList<int> &anos)
{
    // Made directly in the store, with no form involved; the sign-in call is waited for before the
    // client is inserted.
    f.createAccount(kEmail, kPassword);
    QCoro::waitFor(f.backend->signInWithPassword(kEmail, kPassword));
    Cliente a;
    a.id = u"1"_s;
    a.nome = u"Café Sol"_s;
    a.anos = anos;
    f.insertCliente(a);
}

/// A stored staff row of the signed-in user, written straight to the store.
void putStaffRow(FrameFixture &f, const QString &clienteId, int ano, const char *staffJson)
{
    // The row is keyed by the signed-in user's id, so the sign-in must happen before this call.
    Json row = Json::object();
    row["owner_id"] = toStd(f.backend->currentUserId());
    row["cliente_id"] = toStd(clienteId);
    row["ano"] = ano;
    row["data"] = Json::parse(staffJson);
    row["updated_at"] = "2026-01-01T00:00:00.000";
    // The upsert conflicts on owner_id, cliente_id and ano, so writing the same client and year
    // again replaces the row.
    QCoro::waitFor(f.backend->from(u"pessoal_por_ano"_s).upsert(row, u"owner_id,cliente_id,ano"_s).execute());
}

QString visibleText(QLabel *label)
{
    // A label hidden relative to its window yields an empty string, so a hidden error counts as no
    // message.
    return label && label->isVisibleTo(label->window()) ? label->text() : QString();
}

} // namespace

TEST(AuthFlow, SignUpThenSignInShowsTheShell)
{
    FrameFixture f;
    f.start();
    ASSERT_TRUE(f.gate());
    // Until someone signs in, the gate shows the auth screens.
    EXPECT_FALSE(f.gate()->showsShell());

    QTest::mouseClick(f.w<QPushButton>(u"authModeLink"_s), Qt::LeftButton);
    // The employees value "abc" is not a count, so the first click must fail with the fill-in-all
    // notice.
    const QList<std::pair<QString, QString>> fields = {
        {u"signupFullNameEdit"_s, u"Ana Sousa"_s},   {u"signupLocalityEdit"_s, u"Porto"_s},
        {u"signupCompanyNameEdit"_s, u"Café Sol"_s}, {u"signupCompanyNifEdit"_s, u"123 456 789"_s},
        {u"signupPhoneEdit"_s, u"912345678"_s},      {u"signupSectorEdit"_s, u"Restauração"_s},
        {u"signupEmployeesEdit"_s, u"abc"_s},        {u"signupEmailEdit"_s, kEmail},
        {u"signupPasswordEdit"_s, kPassword},
    };
    for (const auto &[name, value] : fields)
        f.w<QLineEdit>(name)->setText(value);
    auto *create = f.w<QPushButton>(u"signupButton"_s);
    QTest::mouseClick(create, Qt::LeftButton);
    // Validation is synchronous, so that notice is already present right after the click.
    ASSERT_EQ(f.desktop.noticeTexts().size(), 1);
    EXPECT_EQ(f.desktop.noticeTexts().last(), u"Preenche todos os campos."_s);

    f.w<QLineEdit>(u"signupEmployeesEdit"_s)->setText(u"3"_s);
    QTest::mouseClick(create, Qt::LeftButton);
    // The second try goes to the store asynchronously, so the test waits for its notice.
    ASSERT_TRUE(waitUntil([&] { return f.desktop.noticeTexts().size() == 2; }));
    EXPECT_TRUE(f.desktop.noticeTexts().last().startsWith(u"Conta criada!"_s));
    EXPECT_FALSE(f.backend->currentSession()) << "a new account is not signed in";
    EXPECT_EQ(f.w<QLabel>(u"authModeLine"_s)->text(), u"Entrar"_s);
    // The new account's address is filled in; only the password is left to type.
    EXPECT_EQ(f.w<QLineEdit>(u"loginEmailEdit"_s)->text(), kEmail);
    // After sign-up, focus moves to the password field, because the address is already filled in.
    EXPECT_EQ(f.gate()->window()->focusWidget(), f.w<QLineEdit>(u"loginPasswordEdit"_s));

    ASSERT_TRUE(f.signInThroughForm(kEmail, kPassword));
    EXPECT_TRUE(f.gate()->showsShell());
    EXPECT_EQ(f.shell()->selectedEntry(), AppShell::home);
    EXPECT_TRUE(f.shell()->clientes().isEmpty());
}

TEST(AuthScreen, LogoIsShownAtItsSize)
{
    FrameFixture f;
    f.start();
    auto *logo = f.w<QLabel>(u"authLogo"_s);
    // The logo's height depends on the window: a gate 780 px tall or more expects 230, a shorter
    // one expects 200.
    const int expected = f.gate()->height() >= 780 ? 230 : 200;
    EXPECT_EQ(logo->height(), expected);
    const QPixmap shown = logo->pixmap();
    ASSERT_FALSE(shown.isNull());
    // Dividing by the pixmap's pixel ratio compares logical size, so the test passes on high-DPI
    // screens too.
    EXPECT_EQ(qRound(shown.height() / shown.devicePixelRatio()), expected);
}

TEST(AuthFlow, AnySignInFailureGivesTheSingleMessage)
{
    FrameFixture f;
    f.createAccount(kEmail, kPassword);
    f.start();
    struct Case { QString email, password; };
    // Wrong password, unknown address and a password with a leading space all give the same
    // message. The space case also shows the password is not trimmed.
    for (const Case &c : {Case{kEmail, u"errada"_s}, Case{u"ninguem@x.pt"_s, kPassword}, Case{kEmail, u" "_s + kPassword}}) {
        f.w<QLineEdit>(u"loginEmailEdit"_s)->setText(c.email);
        f.w<QLineEdit>(u"loginPasswordEdit"_s)->setText(c.password);
        QTest::mouseClick(f.w<QPushButton>(u"loginButton"_s), Qt::LeftButton);
        auto *error = f.w<QLabel>(u"loginErrorLabel"_s);
        // The button enables again once the attempt is over, and only then is the label's text
        // final.
        ASSERT_TRUE(waitUntil([&] { return f.w<QPushButton>(u"loginButton"_s)->isEnabled(); }));
        EXPECT_EQ(visibleText(error), u"Email ou palavra-passe incorretos."_s);
        EXPECT_EQ(f.w<QLineEdit>(u"loginEmailEdit"_s)->text(), c.email) << "typed values stay";
    }
    // Switching language rewrites the error already on screen.
    f.app->setLang(AppLang::en);
    EXPECT_EQ(visibleText(f.w<QLabel>(u"loginErrorLabel"_s)), u"Invalid email or password."_s);
    EXPECT_FALSE(f.gate()->showsShell());
}

TEST(AuthFlow, DoubleClickOnSignInSendsOne)
{
    FrameFixture f;
    f.createAccount(kEmail, kPassword);
    f.start();
    // Counts SignedIn events only; any other auth event adds zero.
    int signIns = 0;
    QObject::connect(f.backend.get(), &Backend::authStateChanged, [&](Backend::AuthEvent e) {
        signIns += e == Backend::AuthEvent::SignedIn;
    });
    f.w<QLineEdit>(u"loginEmailEdit"_s)->setText(kEmail);
    f.w<QLineEdit>(u"loginPasswordEdit"_s)->setText(kPassword);
    auto *button = f.w<QPushButton>(u"loginButton"_s);
    QTest::mouseClick(button, Qt::LeftButton);
    // Covers both timings: a second real click while the first sign-in is pending, or a
    // programmatic click once the shell is already up.
    if (button && !f.gate()->showsShell())
        QTest::mouseClick(button, Qt::LeftButton);
    else if (button)
        button->click();
    ASSERT_TRUE(waitUntil([&] { return f.gate()->showsShell(); }));
    // The extra wait lets a late second sign-in surface before the count is checked.
    QTest::qWait(50);
    EXPECT_EQ(signIns, 1);
}

TEST(AuthFlow, RecoveryDialogChecksInOrder)
{
    // The temporary directory is declared before the fixture, so it is destroyed after it and the
    // store outlives its users.
    auto dir = std::make_unique<QTemporaryDir>();
    // The fixture takes ownership; the raw pointer is kept only to read resetRequests.
    auto *mailing = new MailingBackend(FrameFixture::makeLocalBackend(dir->path()));
    FrameFixture f{std::unique_ptr<Backend>(mailing)};
    f.start();
    f.app->setLang(AppLang::en);
    QTest::mouseClick(f.w<QPushButton>(u"forgotPasswordButton"_s), Qt::LeftButton);
    auto *dialog = f.window()->findChild<PasswordRecoveryDialog *>();
    ASSERT_TRUE(dialog);
    auto *message = child<QLabel>(dialog, u"recoveryMessageLabel"_s);
    auto *email = child<QLineEdit>(dialog, u"recoveryEmailEdit"_s);

    // An empty address is refused before any request is made.
    QTest::mouseClick(child<QPushButton>(dialog, u"recoverySendButton"_s), Qt::LeftButton);
    EXPECT_EQ(message->text(), u"Enter a valid email."_s);
    EXPECT_FALSE(dialog->isSecondStage());

    // Spaces around the address are trimmed before sending, as the recorded request shows.
    email->setText(u" ana@cafe-sol.pt "_s);
    QTest::mouseClick(child<QPushButton>(dialog, u"recoverySendButton"_s), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return dialog->isSecondStage(); }));
    EXPECT_EQ(mailing->resetRequests, QStringList{u"ana@cafe-sol.pt"_s});
    EXPECT_TRUE(message->text().startsWith(u"We sent a recovery email."_s));
    EXPECT_FALSE(child<QPushButton>(dialog, u"recoverySendButton"_s)->isVisibleTo(dialog));

    auto *link = child<QPlainTextEdit>(dialog, u"recoveryLinkEdit"_s);
    auto *pw = child<QLineEdit>(dialog, u"recoveryNewPasswordEdit"_s);
    auto *confirm = child<QLineEdit>(dialog, u"recoveryConfirmPasswordEdit"_s);
    auto *apply = child<QPushButton>(dialog, u"recoveryApplyButton"_s);
    // Each step fixes the previous error and triggers the next check, which pins the order in
    // which the dialog validates.
    struct Step { std::function<void()> type; QString expected; };
    const std::vector<Step> steps = {
        {[&] { email->setText(u"ana"_s); }, u"Enter the email linked to the account."_s},
        {[&] { email->setText(u"ana@cafe-sol.pt"_s); }, u"Paste the link/code you received by email."_s},
        {[&] { link->setPlainText(u"  123456 "_s); pw->setText(u"1234567"_s); }, u"Password must be at least 8 characters."_s},
        {[&] { pw->setText(u"12345678"_s); confirm->setText(u"12345679"_s); }, u"Passwords don't match."_s},
    };
    for (const Step &s : steps) {
        s.type();
        QTest::mouseClick(apply, Qt::LeftButton);
        EXPECT_EQ(message->text(), s.expected);
    }
    // All checks pass: a code the store does not know fails as a recovery failure, in the dialog.
    confirm->setText(u"12345678"_s);
    // The local store does not know the pasted code, so applying fails inside the dialog.
    QTest::mouseClick(apply, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return apply->isEnabled(); }));
    EXPECT_TRUE(message->text().startsWith(u"Recovery failed: "_s)) << message->text().toStdString();
    EXPECT_FALSE(f.gate()->showsShell());
    QTest::mouseClick(child<QPushButton>(dialog, u"recoveryCloseButton"_s), Qt::LeftButton);
    EXPECT_TRUE(waitUntil([&] { return !f.window()->findChild<PasswordRecoveryDialog *>(); }));
}

TEST(Shell, SignOutPressedTwiceShowsOneDialog)
{
    FrameFixture f;
    f.createAccount(kEmail, kPassword);
    Backend *backend = f.backend.get();
    // The real desktop services build the confirmation as a real dialog named confirmDialog, so
    // the test can count how many were opened.
    DesktopServicesQt realDesktop([backend] { return backend->currentUserEmail(); });
    f.ctx.desktop = &realDesktop;
    f.start();
    ASSERT_TRUE(f.signInThroughForm(kEmail, kPassword));
    auto *button = f.w<QToolButton>(u"signOutButton"_s);
    // Two quick clicks; the shell must open only one confirmation for both.
    button->click();
    button->click();
    ASSERT_TRUE(waitUntil([&] { return f.window()->findChildren<QDialog *>(u"confirmDialog"_s).size() >= 1; }));
    // The wait gives a second dialog time to appear before the count.
    QTest::qWait(50);
    const auto dialogs = f.window()->findChildren<QDialog *>(u"confirmDialog"_s);
    ASSERT_EQ(dialogs.size(), 1);
    QTest::mouseClick(child<QPushButton>(dialogs[0], u"confirmCancelButton"_s), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !f.shell()->isSigningOut(); }));
    EXPECT_TRUE(f.backend->currentSession()) << "Cancelar keeps the user signed in";

    button->click();
    QDialog *again = nullptr;
    // Only a visible dialog counts, since the cancelled one may still exist as a hidden child.
    ASSERT_TRUE(waitUntil([&] {
        const auto list = f.window()->findChildren<QDialog *>(u"confirmDialog"_s);
        for (QDialog *d : list)
            if (d->isVisible())
                again = d;
        return again != nullptr;
    }));
    EXPECT_EQ(child<QLabel>(again, u"confirmText"_s)->text(), u"Queres mesmo terminar sessão?"_s);
    QTest::mouseClick(child<QPushButton>(again, u"confirmAcceptButton"_s), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !f.gate()->showsShell(); }));
    EXPECT_FALSE(f.backend->currentSession());
    EXPECT_TRUE(f.w<QPushButton>(u"loginButton"_s));
}

TEST(Shell, StaffFlushErrorAsksBeforeSigningOut)
{
    FrameFixture f;
    f.createAccount(kEmail, kPassword);
    QList<Cliente> flushed;
    f.ctx.flushStaff = [&flushed](QList<Cliente> clientes) -> QCoro::Task<std::optional<QString>> {
        flushed = clientes;
        co_return u"Falhou a gravação do Pessoal (1). Detalhe: offline"_s;
    };
    f.start();
    ASSERT_TRUE(f.signInThroughForm(kEmail, kPassword));
    Cliente c;
    c.id = u"1"_s;
    c.nome = u"Café Sol"_s;
    c.anos = {2026};
    f.shell()->clientes().append(c);
    // Adds one staff member during the session, so this client's staff counts as changed.
    f.shell()->clientes()[0].pessoalPorAno[2026].append(Funcionario{});

    // Answers are used in order: yes to sign out, then no to the warning about the failed flush.
    f.desktop.answerNextConfirm(true);
    f.desktop.answerNextConfirm(false);
    QTest::mouseClick(f.w<QToolButton>(u"signOutButton"_s), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !f.shell()->isSigningOut(); }));
    ASSERT_EQ(f.desktop.confirmRequests().size(), 2);
    EXPECT_EQ(f.desktop.confirmRequests()[1].title, u"Aviso"_s);
    // The warning text ends with the flush's own message after a blank line.
    EXPECT_TRUE(f.desktop.confirmRequests()[1].text.endsWith(u"\n\nFalhou a gravação do Pessoal (1). Detalhe: offline"_s));
    EXPECT_EQ(f.desktop.confirmRequests()[1].confirmText, u"Sair na mesma"_s);
    EXPECT_TRUE(f.backend->currentSession());
    ASSERT_EQ(flushed.size(), 1) << "only the staff changed in this session is written";
    EXPECT_EQ(flushed[0].pessoalPorAno.size(), 1);

    // Both answers yes this time: confirm, then leave anyway despite the failed flush.
    f.desktop.answerNextConfirm(true);
    f.desktop.answerNextConfirm(true);
    QTest::mouseClick(f.w<QToolButton>(u"signOutButton"_s), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !f.gate()->showsShell(); }));
}

TEST(Shell, ExportFileNameReplacesPlusAndDot)
{
    FrameFixture f;
    // The address holds '.', '+' and '@'; each of them becomes '_' in the file name.
    const QString email = u"ana.silva+lumedra@example.pt"_s;
    f.createAccount(email, kPassword);
    f.start();
    ASSERT_TRUE(f.signInThroughForm(email, kPassword));
    Cliente c;
    c.id = u"42"_s;
    c.nome = u"Café Sol"_s;
    c.anos = {2026};
    f.insertCliente(c);

    QCoro::waitFor(f.shell()->exportAccountData());
    ASSERT_EQ(f.desktop.shownInFolder().size(), 1);
    const QString path = f.desktop.shownInFolder().first();
    EXPECT_EQ(QFileInfo(path).fileName(), u"lumedra_export_ana_silva_lumedra_example_pt_2026-05-04T10-30-00.000.json"_s);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const auto doc = parseJson(file.readAll());
    ASSERT_TRUE(doc);
    QStringList keys;
    for (auto it = doc->begin(); it != doc->end(); ++it)
        keys << toQ(it.key());
    // The list is compared in order, so the export must write its top-level keys in this sequence.
    EXPECT_EQ(keys, (QStringList{u"exported_at"_s, u"email"_s, u"owner_id"_s, u"clientes"_s, u"pessoal_por_ano"_s,
                                 u"pressupostos_por_ano"_s, u"carteira_digital_por_ano"_s}));
    ASSERT_EQ((*doc)["clientes"].size(), 1u);
    EXPECT_EQ((*doc)["clientes"][0]["nome"], "Café Sol");
    EXPECT_EQ(f.desktop.noticeTexts().last(), u"Exportação concluída."_s);
}

TEST(Shell, StartLoadsClientsWithTheirPerYearDataAndRunsTheBackupCheck)
{
    FrameFixture f;
    storedAccountWithClient(f, {2025, 2026});
    // Staff is stored for the first year only, which the load must bring in.
    putStaffRow(f, u"1"_s, 2025, R"([{"nome":"Rita","precoBase":1000.0}])");

    int hookRuns = 0;
    f.start();
    ASSERT_TRUE(waitUntil([&] { return f.shell() && !f.shell()->isLoading() && !f.shell()->clientes().isEmpty(); }));
    // The hook is set after the start, so the check that ran at start did not count here; the
    // explicit check below runs it once.
    f.shell()->setAutoBackupHook([&hookRuns](AppShell &) -> QCoro::Task<> {
        ++hookRuns;
        co_return;
    });
    const Cliente &loaded = f.shell()->clientes()[0];
    ASSERT_TRUE(loaded.pessoalPorAno.value(2025));
    EXPECT_EQ(loaded.pessoalPorAno.value(2025)->at(0).nome, u"Rita"_s);
    EXPECT_GE(f.shell()->autoBackupRuns(), 1) << "the first check runs right after the start";
    QCoro::waitFor(f.shell()->autoBackupCheck());
    EXPECT_EQ(hookRuns, 1);
}

TEST(Shell, ItsFirstFrameShowsTheClientsBeforeTheirPerYearRowsAreRead)
{
    // Reading every year of every client takes a while on a large portfolio; the user must see
    // the shell first, not a window held blank by that read.
    FrameFixture f;
    storedAccountWithClient(f, {2025});
    putStaffRow(f, u"1"_s, 2025, R"([{"nome":"Rita","precoBase":1000.0}])");

    // Watches paints anywhere in the application and records the state seen at the shell's first
    // painted frame.
    struct FirstShellPaint final : QObject {
        std::optional<bool> listed;
        std::optional<bool> staffLoaded;
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            // Once staffLoaded has a value, later paints are ignored, so only the first frame is
            // judged.
            if (event->type() != QEvent::Paint || staffLoaded || !watched->isWidgetType())
                return false;
            auto *shell = qobject_cast<AppShell *>(watched);
            // The painted widget may be a child of the shell, so the walk goes up its parents.
            for (QObject *o = watched; o && !shell; o = o->parent())
                shell = qobject_cast<AppShell *>(o);
            if (shell) {
                listed = shell->hasListedClientes();
                staffLoaded = !shell->clientes().isEmpty() && shell->clientes()[0].pessoalPorAno.contains(2025);
            }
            return false;
        }
    } watch;
    qApp->installEventFilter(&watch);
    f.start();
    ASSERT_TRUE(waitUntil([&] { return f.shell() && !f.shell()->isLoading(); }));
    qApp->removeEventFilter(&watch);

    // If no widget inside the shell ever painted, the other checks would read empty optionals.
    ASSERT_TRUE(watch.staffLoaded.has_value()) << "the shell was never painted";
    EXPECT_TRUE(*watch.listed) << "the first frame came before the client list";
    EXPECT_FALSE(*watch.staffLoaded) << "the per-year rows were read before the first frame";
    EXPECT_TRUE(f.shell()->clientes()[0].pessoalPorAno.contains(2025)) << "and they were never read";
}

TEST(Shell, SignOutWritesOnlyTheStaffYearsChangedSinceTheyLoaded)
{
    FrameFixture f;
    storedAccountWithClient(f, {2024, 2025, 2026});
    for (int ano : {2024, 2025, 2026})
        putStaffRow(f, u"1"_s, ano, R"([{"nome":"Rita","precoBase":1000.0},{"nome":"Rui","precoBase":900.0}])");
    QList<Cliente> flushed;
    f.ctx.flushStaff = [&flushed](QList<Cliente> clientes) -> QCoro::Task<std::optional<QString>> {
        flushed = clientes;
        co_return std::nullopt;
    };
    f.start();
    ASSERT_TRUE(waitUntil([&] { return f.shell() && !f.shell()->isLoading() && !f.shell()->clientes().isEmpty(); }));
    Cliente &loaded = f.shell()->clientes()[0];
    // 2025 edited in place; 2026 replaced by an equal list (a page reloading its year); 2024 untouched.
    (*loaded.pessoalPorAno.value(2025))[1].precoBase = 950.0;
    const QList<Funcionario> same = *loaded.pessoalPorAno.value(2026);
    // The last year is a new list with equal content. It must not count as changed, which shows
    // the comparison is by content.
    loaded.pessoalPorAno[2026] = QList<Funcionario>(same.cbegin(), same.cend());

    f.desktop.answerNextConfirm(true);
    QTest::mouseClick(f.w<QToolButton>(u"signOutButton"_s), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !f.gate()->showsShell(); }));
    ASSERT_EQ(flushed.size(), 1);
    ASSERT_EQ(flushed[0].pessoalPorAno.size(), 1);
    // Only the edited year is flushed.
    EXPECT_TRUE(flushed[0].pessoalPorAno.contains(2025));
}

TEST(Shell, SignOutWritesAYearWhoseLastSaveFailedEvenWhenItMatchesTheLoadedList)
{
    // Loaded X; a save of Y succeeds; the user goes back to X and that save fails. The back end
    // holds Y: the flush must write X although X is what was loaded.
    auto dir = std::make_unique<QTemporaryDir>();
    auto *backend = new StaffRefusingBackend(FrameFixture::makeLocalBackend(dir->path()));
    FrameFixture f{std::unique_ptr<Backend>(backend)};
    storedAccountWithClient(f, {2026});
    putStaffRow(f, u"1"_s, 2026, R"([{"nome":"Rita","precoBase":1000.0}])");
    QList<Cliente> flushed;
    f.ctx.flushStaff = [&flushed](QList<Cliente> clientes) -> QCoro::Task<std::optional<QString>> {
        flushed = clientes;
        co_return std::nullopt;
    };
    f.start();
    ASSERT_TRUE(waitUntil([&] { return f.shell() && !f.shell()->isLoading() && !f.shell()->clientes().isEmpty(); }));
    Cliente &cliente = f.shell()->clientes()[0];
    const QList<Funcionario> x = *cliente.pessoalPorAno.value(2026);

    // The cycle shares the context's record of confirmed staff, which is where a later flush
    // learns what the back end holds.
    StaffSaveCycle cycle(*f.backend, cliente, 2026, AppLang::pt);
    cycle.setConfirmedStaff(f.ctx.confirmedStaff);
    QList<Funcionario> y = x;
    y[0].precoBase = 1200.0;
    cliente.pessoalPorAno[2026] = y;
    // The save of Y succeeds, so the back end holds Y.
    ASSERT_TRUE(QCoro::waitFor(cycle.save()));
    cliente.pessoalPorAno[2026] = x;
    backend->refuse = true;
    // The save of X is refused, so the back end still holds Y even though the list equals the
    // loaded one.
    ASSERT_FALSE(QCoro::waitFor(cycle.save()));
    backend->refuse = false;

    f.desktop.answerNextConfirm(true);
    QTest::mouseClick(f.w<QToolButton>(u"signOutButton"_s), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !f.gate()->showsShell(); }));
    ASSERT_EQ(flushed.size(), 1);
    ASSERT_TRUE(flushed[0].pessoalPorAno.contains(2026));
    // The flush writes X, so the back end ends up matching what the user last saw.
    EXPECT_EQ(*flushed[0].pessoalPorAno.value(2026), x);
}

TEST(Shell, WritesOfOneClientGoOutOneAtATimeInTheOrderAsked)
{
    auto dir = std::make_unique<QTemporaryDir>();
    auto *gated = new GatedBackend(FrameFixture::makeLocalBackend(dir->path()));
    FrameFixture f{std::unique_ptr<Backend>(gated)};
    f.createAccount(kEmail, kPassword);
    f.start();
    ASSERT_TRUE(f.signInThroughForm(kEmail, kPassword));
    ASSERT_TRUE(waitUntil([&] { return !f.shell()->isLoading(); }));

    Cliente c;
    c.id = u"1"_s;
    c.nome = u"Café Sol"_s;
    c.anos = {2026};
    // The gate is closed first, so every write below waits.
    gated->open = false;
    f.shell()->addCliente(c);
    c.anos = {2026, 2025};
    f.shell()->updateCliente(c);
    c.anos = {2026, 2025, 2027};
    f.shell()->updateCliente(c);
    Cliente other = c;
    other.id = u"2"_s;
    // A different client, so its write has its own queue.
    f.shell()->addCliente(other); // another client's write need not wait
    // Waited for, then held a moment longer: a third write must not join them.
    ASSERT_TRUE(waitUntil([&] { return gated->inFlight == 2; }));
    // The wait gives a third write time to show up if writes of one client were not serialized.
    QTest::qWait(30);
    EXPECT_EQ(gated->inFlight, 2) << "one write of client 1 and one of client 2";
    gated->open = true;
    ASSERT_TRUE(waitUntil([&] { return gated->inFlight == 0; }));
    QTest::qWait(30);
    EXPECT_EQ(gated->inFlight, 0);
    // No more than one write per client was ever out at once.
    EXPECT_EQ(gated->mostInFlight, 2);

    const Json rows = QCoro::waitFor(f.backend->from(u"clientes"_s).select(u"id,anos"_s).eq(u"id"_s, "1").execute());
    ASSERT_EQ(rows.size(), 1u);
    // The last update's years are what remain, so client 1's writes went out in the order asked.
    EXPECT_EQ(rows[0]["anos"], Json::parse("[2026,2025,2027]"));

    // A delete asked while a save is held goes out after it, so the row does not come back.
    gated->open = false;
    c.anos = {2026};
    f.shell()->updateCliente(c);
    f.shell()->deleteClienteById(c.id);
    // Only the held update is out; the delete waits behind it.
    ASSERT_TRUE(waitUntil([&] { return gated->inFlight == 1; }));
    QTest::qWait(30);
    EXPECT_EQ(gated->inFlight, 1);
    gated->open = true;
    ASSERT_TRUE(waitUntil([&] { return gated->inFlight == 0; }));
    QTest::qWait(30);
    // The delete ran after the update, so the row stays gone.
    EXPECT_TRUE(QCoro::waitFor(f.backend->from(u"clientes"_s).select(u"id"_s).eq(u"id"_s, "1").execute()).empty());
}

TEST(Shell, LanguageFlipOnSignInScreensKeepsTypedInput)
{
    FrameFixture f;
    f.start();
    QTest::keyClicks(f.w<QLineEdit>(u"loginEmailEdit"_s), u"ana@x.pt"_s);
    QTest::mouseClick(f.w<QPushButton>(u"authModeLink"_s), Qt::LeftButton);
    QTest::keyClicks(f.w<QLineEdit>(u"signupFullNameEdit"_s), u"Ana"_s);
    // The flip happens on the sign-up screen with text typed on both screens.
    QTest::mouseClick(f.w<LanguagePill>(u"languagePill"_s), Qt::LeftButton);
    EXPECT_EQ(f.app->lang(), AppLang::en);
    EXPECT_EQ(f.w<QLabel>(u"authModeLine"_s)->text(), u"Create account"_s);
    EXPECT_EQ(f.w<QPushButton>(u"authModeLink"_s)->text(), u"Already have an account? Sign in"_s);
    // The sign-up button keeps its Portuguese text in both languages.
    EXPECT_EQ(f.w<QPushButton>(u"signupButton"_s)->text(), u"Criar conta"_s) << "the sign-up form is Portuguese in both";
    EXPECT_EQ(f.w<QLineEdit>(u"signupFullNameEdit"_s)->text(), u"Ana"_s);
    QTest::mouseClick(f.w<QPushButton>(u"authModeLink"_s), Qt::LeftButton);
    EXPECT_EQ(f.w<QPushButton>(u"loginButton"_s)->text(), u"Sign in"_s);
    // Text typed on the sign-in screen survives both the mode switch and the language flip.
    EXPECT_EQ(f.w<QLineEdit>(u"loginEmailEdit"_s)->text(), u"ana@x.pt"_s);
}
