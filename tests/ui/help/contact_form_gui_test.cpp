// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
// The contact form through its widgets: the checks, the sending state, each kind of answer, and
// the embedded store, which writes through the e-mail program instead.
#include "support/frame_fixture.h"

#include "ui/help/contact_email_form.h"
#include "ui/help/contactos_page.h"
#include "ui/kit/busy_button.h"
#include "ui/kit/theme.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QUrl>
#include <QUrlQuery>

#include <QCoro/QCoroTimer>

#include <gtest/gtest.h>

using namespace lumedra;
using namespace lumedra::test;
using namespace Qt::Literals::StringLiterals;

namespace {

/// The hosted service's function as a test scripts it: each call is recorded and answered with
/// the next scripted answer once the test lets it through.
class ScriptedFunctions final : public Backend
{
public:
    // One scripted reply: a status and body to return, or a failure that is thrown instead.
    struct Answer {
        int status = 200;
        QByteArray body;
        std::optional<BackendError> failure;
    };

    // Reports a hosted back end, so the page sends through invokeFunction instead of offering to
    // write by e-mail.
    bool isLocal() const override { return false; }
    std::optional<AuthSession> currentSession() const override { return std::nullopt; }
    QCoro::Task<bool> restoreSession() override { co_return false; }
    // Each method the form does not need throws the unused error, so an unexpected call shows up
    // as a 500 BackendError.
    QCoro::Task<AuthSession> signInWithPassword(QString, QString) override { throw unused(); }
    QCoro::Task<SignUpResult> signUp(QString, QString, Json, QString) override { throw unused(); }
    QCoro::Task<> resendSignupConfirmation(QString, QString) override { throw unused(); }
    QCoro::Task<> resetPasswordForEmail(QString, QString) override { throw unused(); }
    QCoro::Task<AuthSession> setSession(QString) override { throw unused(); }
    QCoro::Task<AuthSession> verifyOtp(OtpVerification) override { throw unused(); }
    QCoro::Task<AuthUser> updatePassword(QString) override { throw unused(); }
    QCoro::Task<> signOut() override { co_return; }
    QCoro::Task<AuthUser> getUser() override { throw unused(); }

    // The name, body and timeout are recorded before waiting, so a test can see the call while it
    // is still held; the coroutine then polls held every 2 ms and only then takes its answer.
    QCoro::Task<FunctionResponse> invokeFunction(QString name, Json body, std::chrono::milliseconds timeout) override
    {
        calls << name;
        bodies << body;
        timeouts << timeout;
        while (held)
            co_await QCoro::sleepFor(std::chrono::milliseconds(2));
        // Once no scripted answers are left, the reply is 200 with body true, which the form
        // treats as success (the "true" case below).
        const Answer a = answers.isEmpty() ? Answer{200, "true", {}} : answers.takeFirst();
        // A scripted failure is thrown rather than returned, the same way a transport error or
        // time-out reaches the form.
        if (a.failure)
            throw *a.failure;
        co_return FunctionResponse{a.status, a.body, u"application/json"_s};
    }

    // The three lists grow together, one entry per call, in call order.
    QStringList calls;
    QList<Json> bodies;
    QList<std::chrono::milliseconds> timeouts;
    QList<Answer> answers;
    // While true, every pending invokeFunction call keeps waiting; tests set it to false to let
    // the answer through.
    bool held = false;

protected:
    QCoro::Task<Json> executeTable(TableRequest) override { throw unused(); }

private:
    static BackendError unused() { return BackendError(500, u"unused"_s, u"not part of this test"_s); }
};

/// The contacts page over a back end of the test's choosing.
struct ContactPage {
    // Owns the back end that ctx.backend points into.
    std::unique_ptr<Backend> backend;
    FakeDesktopServices desktop;
    Theme theme;
    AppContext ctx;
    // Declared last, so it is destroyed first, before the back end, desktop services and theme it
    // reaches through ctx.
    std::unique_ptr<ContactosPage> page;

    explicit ContactPage(std::unique_ptr<Backend> b, AppLang lang = AppLang::pt)
        : backend(std::move(b))
    {
        ctx.backend = backend.get();
        ctx.desktop = &desktop;
        ctx.theme = &theme;
        // Set here as well, although with ScriptedFunctions the page takes the hosted path.
        ctx.config.operatorEmail = u"suporte@lumedra.pt"_s;
        page = std::make_unique<ContactosPage>(ctx, lang);
        page->resize(1000, 900);
        page->show();
        // Lets the show and layout finish before the test looks up widgets.
        QCoreApplication::processEvents();
    }

    template<typename T>
    T *w(const QString &name) const
    {
        return child<T>(page.get(), name);
    }
    // The message field is the only plain-text editor; every other field is a line edit.
    void set(const QString &field, const QString &text) const
    {
        if (field == u"contactMessageEdit"_s)
            w<QPlainTextEdit>(field)->setPlainText(text);
        else
            w<QLineEdit>(field)->setText(text);
    }
    // Company and e-mail carry surrounding spaces so the trimming is exercised; the NIF's nine
    // digits are split by spaces, which still passes the check.
    void fillValid() const
    {
        set(u"contactCompanyEdit"_s, u" Café Aurora Lda. "_s);
        set(u"contactNifEdit"_s, u"509 876 543"_s);
        set(u"contactNameEdit"_s, u"Inês Carvalho"_s);
        set(u"contactPhoneEdit"_s, u"912 345 678"_s);
        set(u"contactLocalityEdit"_s, u"Porto"_s);
        set(u"contactEmailEdit"_s, u"  ines@cafeaurora.pt "_s);
        set(u"contactSubjectEdit"_s, u"Faturas de março"_s);
        set(u"contactMessageEdit"_s, u"Bom dia,\nprecisamos de ajuda."_s);
    }
    BusyButton *sendButton() const { return w<BusyButton>(u"contactSendButton"_s); }
    void send() const { QTest::mouseClick(sendButton(), Qt::LeftButton); }

    /// The fields whose message is shown, with the message.
    QStringList errors() const
    {
        // Walks the fields in the form's order, so the returned list is in that order too.
        QStringList out;
        for (const char16_t *f : {u"contactCompanyEdit", u"contactNifEdit", u"contactNameEdit", u"contactPhoneEdit",
                                  u"contactLocalityEdit", u"contactEmailEdit", u"contactSubjectEdit",
                                  u"contactMessageEdit"}) {
            auto *label = w<QLabel>(QString::fromUtf16(f) + u"Error"_s);
            if (label && !label->isHidden())
                out << QString::fromUtf16(f).mid(7).chopped(4) + u": "_s + label->text();
        }
        return out;
    }
    // Valid only when the page was built over a ScriptedFunctions back end, as every ContactPage
    // in this file is.
    ScriptedFunctions &functions() const { return static_cast<ScriptedFunctions &>(*backend); }
};

} // namespace

TEST(ContactForm, ChecksRunInTheFormsOrderAndNothingIsSentUntilAllPass)
{
    ContactPage p(std::make_unique<ScriptedFunctions>());
    struct Step {
        QString field;
        QString text;
        QStringList errors;
    };
    // Each step changes at most one field and then sends: required fields drop out as they are
    // filled, an optional NIF adds an error only while it has the wrong number of digits, a
    // malformed e-mail gets its own message, and a message of only blanks still counts as empty.
    const Step steps[] = {
        {{}, {}, {u"Company: Obrigatório."_s, u"Name: Obrigatório."_s, u"Email: Obrigatório."_s, u"Subject: Obrigatório."_s, u"Message: Obrigatório."_s}},
        {u"contactCompanyEdit"_s, u"Café Aurora"_s, {u"Name: Obrigatório."_s, u"Email: Obrigatório."_s, u"Subject: Obrigatório."_s, u"Message: Obrigatório."_s}},
        {u"contactNifEdit"_s, u"1234 5678"_s, {u"Nif: NIF deve ter 9 dígitos."_s, u"Name: Obrigatório."_s, u"Email: Obrigatório."_s, u"Subject: Obrigatório."_s, u"Message: Obrigatório."_s}},
        {u"contactNifEdit"_s, u"123 456 789"_s, {u"Name: Obrigatório."_s, u"Email: Obrigatório."_s, u"Subject: Obrigatório."_s, u"Message: Obrigatório."_s}},
        {u"contactNameEdit"_s, u"Inês"_s, {u"Email: Obrigatório."_s, u"Subject: Obrigatório."_s, u"Message: Obrigatório."_s}},
        {u"contactEmailEdit"_s, u"ines@aurora"_s, {u"Email: Email inválido."_s, u"Subject: Obrigatório."_s, u"Message: Obrigatório."_s}},
        {u"contactEmailEdit"_s, u" ines@aurora.pt "_s, {u"Subject: Obrigatório."_s, u"Message: Obrigatório."_s}},
        {u"contactSubjectEdit"_s, u"Dúvida"_s, {u"Message: Obrigatório."_s}},
        {u"contactMessageEdit"_s, u"   \n "_s, {u"Message: Obrigatório."_s}},
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.text.toStdString());
        if (!s.field.isEmpty())
            p.set(s.field, s.text);
        p.send();
        EXPECT_EQ(p.errors(), s.errors);
        // No step reaches the function while any check fails.
        EXPECT_TRUE(p.functions().calls.isEmpty());
    }
    p.set(u"contactMessageEdit"_s, u"Olá"_s);
    p.send();
    // The page posts a notice only after the answer arrives, so waiting for one waits for the
    // whole send.
    ASSERT_TRUE(waitUntil([&] { return !p.desktop.noticeTexts().isEmpty(); }));
    EXPECT_TRUE(p.errors().isEmpty());
    EXPECT_EQ(p.functions().calls, QStringList{u"contact-email"_s});
    EXPECT_EQ(jsonToText(p.functions().bodies.front()["email"]), u"ines@aurora.pt"_s) << "trimmed before sending";
    // The form asks for a 20 000 ms limit on the call.
    EXPECT_EQ(p.functions().timeouts.front(), std::chrono::milliseconds(20000));
}

TEST(ContactForm, SendingStateAllowsOneRequestAndEachAnswerIsShown)
{
    struct Case {
        const char *what;
        ScriptedFunctions::Answer answer;
        QString notice;
        bool reset;
    };
    // Both true and {"ok": true} count as success and reset the form; ok false shows the server's
    // error in parentheses; a non-2xx status shows the status and raw body; a thrown error shows
    // its message. Only on success is the form cleared.
    const Case cases[] = {
        {"true", {200, "true", {}}, u"Mensagem enviada com sucesso."_s, true},
        {"ok true", {200, R"({"ok": true})", {}}, u"Mensagem enviada com sucesso."_s, true},
        {"refused", {200, R"({"ok": false, "error": "caixa cheia"})", {}},
         u"Não foi possível enviar. Tente novamente. (caixa cheia)"_s, false},
        {"server error", {503, R"({"message":"down"})", {}},
         u"Erro ao enviar. Tente novamente. (HTTP 503: {\"message\":\"down\"})"_s, false},
        {"time-out", {0, {}, BackendError(0, u"timeout"_s, u"The request timed out after 20000 ms"_s)},
         u"Erro ao enviar. Tente novamente. (The request timed out after 20000 ms)"_s, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh page per case, so the calls and notices start empty.
        ContactPage p(std::make_unique<ScriptedFunctions>());
        p.functions().answers = {c.answer};
        // Holding the call keeps the request in flight while the sending state is checked.
        p.functions().held = true;
        // Index 1 carries the data "help"; after a reset the combo is back on "info".
        p.w<QComboBox>(u"contactTipoCombo"_s)->setCurrentIndex(1);
        p.fillValid();
        p.send();
        ASSERT_TRUE(waitUntil([&] { return !p.functions().calls.isEmpty(); }));
        EXPECT_TRUE(p.sendButton()->isBusy());
        EXPECT_FALSE(p.sendButton()->isEnabled());
        EXPECT_EQ(p.sendButton()->text(), u"A enviar..."_s);
        // A second click and a direct form()->send() while busy must not start another request.
        p.send();
        p.page->form()->send();
        QCoreApplication::processEvents();
        // Releases the held call so the scripted answer is delivered.
        p.functions().held = false;
        ASSERT_TRUE(waitUntil([&] { return !p.desktop.noticeTexts().isEmpty(); }));
        EXPECT_EQ(p.functions().calls.size(), 1) << "one request while sending";
        EXPECT_EQ(p.desktop.noticeTexts(), QStringList{c.notice});
        EXPECT_FALSE(p.sendButton()->isBusy());
        EXPECT_EQ(p.sendButton()->text(), u"Enviar"_s);
        // The company, message and type are cleared only in the cases marked reset.
        EXPECT_EQ(p.w<QLineEdit>(u"contactCompanyEdit"_s)->text().isEmpty(), c.reset);
        EXPECT_EQ(p.w<QPlainTextEdit>(u"contactMessageEdit"_s)->toPlainText().isEmpty(), c.reset);
        EXPECT_EQ(p.w<QComboBox>(u"contactTipoCombo"_s)->currentData().toString(), c.reset ? u"info"_s : u"help"_s);
    }
}

TEST(ContactForm, LanguageChangeKeepsTheTypedTextAndSendsTheCategoryInThatLanguage)
{
    ContactPage p(std::make_unique<ScriptedFunctions>());
    p.fillValid();
    p.w<QComboBox>(u"contactTipoCombo"_s)->setCurrentIndex(1);
    // Switching to English re-labels the page but keeps what was typed and keeps the selected type
    // at the same index.
    p.page->setLang(AppLang::en);
    EXPECT_EQ(p.w<QLabel>(u"contactosTitle"_s)->text(), u"Contacts"_s);
    EXPECT_EQ(p.w<QLabel>(u"contactCompanyEditLabel"_s)->text(), u"Company"_s);
    EXPECT_EQ(p.w<QComboBox>(u"contactTipoCombo"_s)->currentText(), u"Help"_s);
    EXPECT_EQ(p.w<QLineEdit>(u"contactSubjectEdit"_s)->text(), u"Faturas de março"_s);
    p.send();
    ASSERT_TRUE(waitUntil([&] { return !p.desktop.noticeTexts().isEmpty(); }));
    // The category is sent as the combo's text in the current language, so "Help" rather than the
    // Portuguese label.
    EXPECT_EQ(jsonToText(p.functions().bodies.front()["category"]), u"Help"_s);
    EXPECT_EQ(p.desktop.noticeTexts(), QStringList{u"Message sent successfully."_s});
}

TEST(ContactForm, EmbeddedStoreOffersTheOperatorsAddressInsteadOfSending)
{
    // This test runs over the fixture's own account back end, which takes the mailto path instead
    // of the hosted function.
    FrameFixture f;
    f.ctx.config.operatorEmail = u"suporte@lumedra.pt"_s;
    f.createAccount(u"rui@oficina.pt"_s, u"segredo-forte"_s);
    f.start();
    ASSERT_TRUE(f.signInThroughForm(u"rui@oficina.pt"_s, u"segredo-forte"_s));
    f.shell()->selectEntry(AppShell::contacts);
    auto *page = f.window()->findChild<ContactosPage *>();
    ASSERT_TRUE(page);
    auto *notice = f.w<QLabel>(u"contactLocalNotice"_s);
    EXPECT_TRUE(notice->isVisible());
    // The notice explains that sending needs the hosted service and links to the operator's
    // address.
    EXPECT_TRUE(notice->text().contains(u"serviço alojado"_s));
    EXPECT_TRUE(notice->text().contains(u"href=\"mailto:suporte@lumedra.pt\""_s));
    auto *button = f.w<BusyButton>(u"contactSendButton"_s);
    EXPECT_EQ(button->text(), u"Escrever por email"_s);

    // With the form still empty, the click opens nothing, because the field checks run before the
    // mail link.
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(f.desktop.openedFiles().isEmpty()) << "the checks still run first";

    f.w<QLineEdit>(u"contactCompanyEdit"_s)->setText(u"Oficina Sousa"_s);
    f.w<QLineEdit>(u"contactNameEdit"_s)->setText(u"Rui"_s);
    f.w<QLineEdit>(u"contactEmailEdit"_s)->setText(u"rui@oficina.pt"_s);
    f.w<QLineEdit>(u"contactSubjectEdit"_s)->setText(u"IVA & IRC"_s);
    f.w<QPlainTextEdit>(u"contactMessageEdit"_s)->setPlainText(u"Olá"_s);
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !f.desktop.openedFiles().isEmpty(); }));
    // The opened "file" is the mailto URL given to desktop services; its path is the operator
    // address and the subject survives URL encoding, "&" included.
    const QUrl link(f.desktop.openedFiles().front());
    EXPECT_EQ(link.scheme(), u"mailto"_s);
    EXPECT_EQ(link.path(), u"suporte@lumedra.pt"_s);
    EXPECT_EQ(QUrlQuery(link).queryItemValue(u"subject"_s, QUrl::FullyDecoded), u"IVA & IRC"_s);
    // No notice is shown and the form is kept, because nothing was sent.
    EXPECT_TRUE(f.desktop.noticeTexts().isEmpty()) << "nothing failed: nothing was sent";
    EXPECT_EQ(f.w<QLineEdit>(u"contactCompanyEdit"_s)->text(), u"Oficina Sousa"_s);

    // The app-wide language switch re-words the notice but keeps the typed subject.
    f.app->setLang(AppLang::en);
    EXPECT_TRUE(f.w<QLabel>(u"contactLocalNotice"_s)->text().contains(u"hosted service"_s));
    EXPECT_EQ(f.w<QLineEdit>(u"contactSubjectEdit"_s)->text(), u"IVA & IRC"_s);
}
