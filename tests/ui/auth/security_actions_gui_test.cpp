// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "ui/auth/security_actions.h"
#include "ui/kit/password_field.h"
#include "fake_desktop_services.h"
#include "gui_test_helpers.h"
#include "storage/local/local_backend.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace lumedra {
namespace {

using test::child;
using test::FakeDesktopServices;
using test::waitUntil;

/// A real local store underneath, with the password sign-ins it receives recorded.
class RecordingBackend final : public Backend
{
public:
    // Takes ownership of the store it wraps. Every Backend call is forwarded to it unchanged.
    explicit RecordingBackend(std::unique_ptr<Backend> inner)
        : m_inner(std::move(inner))
    {
    }

    bool isLocal() const override { return m_inner->isLocal(); }
    std::optional<AuthSession> currentSession() const override { return m_inner->currentSession(); }
    QCoro::Task<bool> restoreSession() override { return m_inner->restoreSession(); }
    // Each email and password pair is recorded before forwarding, so tests can count sign-in
    // attempts and see the password exactly as it arrived.
    QCoro::Task<AuthSession> signInWithPassword(QString email, QString password) override
    {
        signIns.append({email, password});
        return m_inner->signInWithPassword(email, password);
    }
    QCoro::Task<SignUpResult> signUp(QString email, QString password, Json metadata, QString redirect) override
    {
        return m_inner->signUp(email, password, metadata, redirect);
    }
    QCoro::Task<> resendSignupConfirmation(QString email, QString redirect) override
    {
        return m_inner->resendSignupConfirmation(email, redirect);
    }
    QCoro::Task<> resetPasswordForEmail(QString email, QString redirectTo) override
    {
        return m_inner->resetPasswordForEmail(email, redirectTo);
    }
    QCoro::Task<AuthSession> setSession(QString refreshToken) override { return m_inner->setSession(refreshToken); }
    QCoro::Task<AuthSession> verifyOtp(OtpVerification v) override { return m_inner->verifyOtp(v); }
    QCoro::Task<AuthUser> updatePassword(QString p) override { return m_inner->updatePassword(p); }
    QCoro::Task<> signOut() override { return m_inner->signOut(); }
    QCoro::Task<AuthUser> getUser() override { return m_inner->getUser(); }
    QCoro::Task<FunctionResponse> invokeFunction(QString name, Json body, std::chrono::milliseconds t) override
    {
        return m_inner->invokeFunction(name, body, t);
    }

    // Setup calls the wrapped store through inner(), so its own sign-up and sign-in are not
    // recorded in signIns.
    Backend &inner() { return *m_inner; }
    QList<std::pair<QString, QString>> signIns;

protected:
    // Table requests go straight to the wrapped store's run().
    QCoro::Task<Json> executeTable(TableRequest request) override { return m_inner->run(request); }

private:
    std::unique_ptr<Backend> m_inner;
};

// Lets synchronous test code wait for a task. A coroutine awaits the task and stores its value,
// while waitUntil spins the event loop for up to 30000 ms until a value appears.
template<typename T>
T await(QCoro::Task<T> task)
{
    std::optional<T> result;
    auto runner = [&]() -> QCoro::Task<> { result = co_await std::move(task); };
    auto started = runner();
    waitUntil([&] { return result.has_value(); }, 30000);
    return *result;
}

class PasswordConfirmationTest : public ::testing::Test
{
protected:
    static constexpr auto kEmail = u"ana@example.pt";
    // The password begins with a space, so any trimming on the way to the backend would make the
    // right password fail.
    static constexpr auto kPassword = u" correct horse";

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        LocalBackend::Options options;
        options.databasePath = dir.filePath(u"store.sqlite"_s);
        options.passwordIterations = 1000; // the rule is tested in storage; here speed matters
        backend = std::make_unique<RecordingBackend>(std::make_unique<LocalBackend>(options));
        // A password with a leading space: it must arrive as typed.
        await(backend->inner().signUp(QString::fromUtf16(kEmail), QString::fromUtf16(kPassword), Json::object(), {}));
        // If sign-up did not leave a session, the test signs in explicitly. Either way, a session
        // must exist before any test starts.
        if (!backend->currentSession())
            await(backend->inner().signInWithPassword(QString::fromUtf16(kEmail), QString::fromUtf16(kPassword)));
        ASSERT_TRUE(backend->currentSession().has_value());
        // The dialog is parented to this shown and exposed window, which is where start() looks
        // for it.
        screen.resize(700, 500);
        screen.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen));
    }

    /// Starts the confirmation; the dialog it opens, or nullptr.
    QDialog *start(bool isPt = true)
    {
        // The task is kept in running so it outlives this call. The wait ends when the dialog
        // appears, or when an answer arrives without one, as happens with no session.
        running = confirm(isPt);
        QDialog *dialog = nullptr;
        (void)QTest::qWaitFor([&] { return (dialog = screen.findChild<QDialog *>(u"passwordConfirmDialog"_s)) != nullptr || answer; });
        return dialog;
    }

    // A member, not a lambda: a lambda coroutine's captures die with the closure.
    QCoro::Task<> confirm(bool isPt)
    {
        // isPt chooses between the two messages, English first and Portuguese second.
        answer = co_await requirePasswordConfirmation(
            &screen, *backend, desktop, isPt, u"To delete this client, confirm the password for: ana@example.pt"_s,
            u"Para apagar este cliente, confirma a password da conta: ana@example.pt"_s);
    }

    void typeAndConfirm(QDialog *dialog, const QString &password)
    {
        QTest::keyClicks(child<PasswordField>(dialog, u"passwordConfirmEdit"_s), password);
        QTest::mouseClick(child<QPushButton>(dialog, u"passwordConfirmAcceptButton"_s), Qt::LeftButton);
    }

    // If no answer arrives, value_or(true) makes it read as true, so a test expecting a refusal
    // fails instead of passing by accident.
    bool finalAnswer()
    {
        waitUntil([&] { return answer.has_value(); }, 30000);
        return answer.value_or(true);
    }

    // Members are destroyed in reverse order, so the backend and its store go before dir removes
    // their folder.
    QTemporaryDir dir;
    std::unique_ptr<RecordingBackend> backend;
    FakeDesktopServices desktop;
    QWidget screen;
    // Set when confirm() finishes. Loops reset it before each round, so start() does not return at
    // once.
    std::optional<bool> answer;
    std::optional<QCoro::Task<>> running;
};

TEST_F(PasswordConfirmationTest, showsTheDialogInTheChosenLanguage)
{
    // Each language is checked in turn, and every round ends with cancel, which must answer no.
    for (bool isPt : {true, false}) {
        answer.reset();
        QDialog *dialog = start(isPt);
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->windowTitle(), isPt ? u"Confirmação de segurança"_s : u"Security confirmation"_s);
        EXPECT_TRUE(child<QLabel>(dialog, u"passwordConfirmMessage"_s)->text().startsWith(isPt ? u"Para apagar"_s : u"To delete"_s));
        EXPECT_EQ(child<QPushButton>(dialog, u"passwordConfirmCancelButton"_s)->text(), isPt ? u"Cancelar"_s : u"Cancel"_s);
        EXPECT_EQ(child<QPushButton>(dialog, u"passwordConfirmAcceptButton"_s)->text(), isPt ? u"Confirmar"_s : u"Confirm"_s);
        auto *field = child<PasswordField>(dialog, u"passwordConfirmEdit"_s);
        EXPECT_EQ(field->echoMode(), QLineEdit::Password);
        QTest::mouseClick(child<QToolButton>(dialog, u"passwordEyeButton"_s), Qt::LeftButton);
        EXPECT_EQ(field->echoMode(), QLineEdit::Normal);
        QTest::mouseClick(child<QPushButton>(dialog, u"passwordConfirmCancelButton"_s), Qt::LeftButton);
        EXPECT_FALSE(finalAnswer());
    }
    // Cancelling never reaches sign-in in either language.
    EXPECT_TRUE(backend->signIns.isEmpty());
}

TEST_F(PasswordConfirmationTest, theRightPasswordAsTypedConfirms)
{
    QDialog *dialog = start();
    ASSERT_TRUE(dialog);
    // The password is typed in full, including its leading space.
    typeAndConfirm(dialog, QString::fromUtf16(kPassword));
    EXPECT_TRUE(finalAnswer());
    ASSERT_EQ(backend->signIns.size(), 1);
    EXPECT_EQ(backend->signIns.front().first, QString::fromUtf16(kEmail));
    EXPECT_EQ(backend->signIns.front().second, QString::fromUtf16(kPassword)); // leading space kept
    EXPECT_TRUE(desktop.notices().isEmpty());
    // A correct confirmation keeps the session and shows no notice.
    EXPECT_TRUE(backend->currentSession().has_value());
}

TEST_F(PasswordConfirmationTest, aWrongPasswordShowsTheNoticeAndKeepsTheSession)
{
    const QString userBefore = backend->currentUserId();
    QDialog *dialog = start(false);
    ASSERT_TRUE(dialog);
    // Even the wrong password is one recorded sign-in attempt.
    typeAndConfirm(dialog, u"correct horse"_s); // without the leading space: wrong
    EXPECT_FALSE(finalAnswer());
    EXPECT_EQ(backend->signIns.size(), 1);
    EXPECT_EQ(desktop.noticeTexts(), QStringList{u"Invalid password."_s});
    // The failed attempt leaves the same user signed in.
    EXPECT_EQ(backend->currentUserId(), userBefore);
}

TEST_F(PasswordConfirmationTest, blankPasswordOrCancelAnswersNoWithoutTheBackend)
{
    // Four ways to decline: only spaces, an empty field, cancel with the right password typed, and
    // the Escape key.
    enum class How { spaces, empty, cancel, escape };
    for (How how : {How::spaces, How::empty, How::cancel, How::escape}) {
        answer.reset();
        QDialog *dialog = start();
        ASSERT_TRUE(dialog);
        switch (how) {
        case How::spaces: typeAndConfirm(dialog, u"   "_s); break;
        case How::empty: typeAndConfirm(dialog, {}); break;
        case How::cancel:
            QTest::keyClicks(child<PasswordField>(dialog, u"passwordConfirmEdit"_s), QString::fromUtf16(kPassword));
            QTest::mouseClick(child<QPushButton>(dialog, u"passwordConfirmCancelButton"_s), Qt::LeftButton);
            break;
        case How::escape: QTest::keyClick(dialog, Qt::Key_Escape); break;
        }
        // The message carries the round number, so a failure shows which way of declining broke.
        EXPECT_FALSE(finalAnswer()) << int(how);
    }
    // None of the four reached the backend or showed a notice.
    EXPECT_TRUE(backend->signIns.isEmpty());
    EXPECT_TRUE(desktop.notices().isEmpty());
}

TEST_F(PasswordConfirmationTest, returnInTheFieldConfirms)
{
    QDialog *dialog = start();
    ASSERT_TRUE(dialog);
    auto *field = child<PasswordField>(dialog, u"passwordConfirmEdit"_s);
    QTest::keyClicks(field, QString::fromUtf16(kPassword));
    // Return in the field confirms just as the accept button does.
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_TRUE(finalAnswer());
}

TEST_F(PasswordConfirmationTest, withoutASessionItAnswersNoAndShowsNothing)
{
    // signOut() yields no value. then() maps it to a bool, so await can hold the result in an
    // optional.
    await(backend->inner().signOut().then([] { return true; }));
    QDialog *dialog = start();
    // With no session, no dialog is opened and the answer is no.
    EXPECT_EQ(dialog, nullptr);
    EXPECT_FALSE(finalAnswer());
    EXPECT_TRUE(desktop.notices().isEmpty());
}

} // namespace
} // namespace lumedra
