// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
// The account area over the hosted client and the stand-in server: the password change and the
// deletion request, which files a row for the operator and signs out.
#include "account_gui_support.h"
#include "hosted_test_support.h"

#include <gtest/gtest.h>

using namespace lumedra;
using namespace lumedra::test;
using namespace Qt::Literals::StringLiterals;

namespace {

// The address is mixed case, and the deletion test expects the filed request row to hold it
// lowercased.
const QString kEmail = u"Marta@Contas-Norte.pt"_s;
const QString kPassword = u"senha-da-marta"_s;

struct HostedAccount {
    // Declared before f so that it is constructed first, because f's initialiser builds its client
    // from this server.
    DevServerInstance server{{.autoConfirm = true}};
    FrameFixture f;
    QString uid;

    // Creates the account through the backend API and records its user id, then signs out and
    // starts the GUI, so the session the pages use is opened by the sign-in form; the last step
    // lands on the account page.
    HostedAccount()
        : f(hostedClient(server))
    {
        await(f.backend->signUp(kEmail, kPassword, Json::object(), {}));
        // When signUp leaves no session, an explicit sign-in supplies one so that currentUserId
        // below has a user.
        if (!f.backend->currentSession())
            await(f.backend->signInWithPassword(kEmail, kPassword));
        uid = f.backend->currentUserId();
        // Signing out before start means the shell opens on the sign-in form that
        // signInThroughForm fills.
        await(f.backend->signOut());
        f.start();
        EXPECT_TRUE(f.signInThroughForm(kEmail, kPassword));
        f.shell()->selectEntry(AppShell::account);
    }

    // Tries the password on a second, separate client so the GUI's own session is left alone; only
    // BackendError counts as a refusal, and any other exception still propagates.
    bool canSignIn(const QString &password)
    {
        auto other = hostedClient(server);
        try {
            await(other->signInWithPassword(kEmail, password));
            return true;
        } catch (const BackendError &) {
            return false;
        }
    }
};

} // namespace

TEST(HostedClientAreaPage, ChangingThePasswordRefusesTheOldOneAfterwards)
{
    HostedAccount h;
    // The first change gives the right current password, so it succeeds and the old password stops
    // working.
    changePasswordThroughDialog(h.f, kPassword, u"senha-nova-1"_s, u"senha-nova-1"_s);
    ASSERT_TRUE(waitUntil([&] { return !h.f.desktop.noticeTexts().isEmpty(); }, 30000));
    EXPECT_EQ(h.f.desktop.noticeTexts().last(), u"Password atualizada com sucesso."_s);
    EXPECT_FALSE(h.canSignIn(kPassword));
    EXPECT_TRUE(h.canSignIn(u"senha-nova-1"_s));

    // The second change passes the original password as the current one, which is already wrong,
    // so it fails and leaves senha-nova-1 in place.
    changePasswordThroughDialog(h.f, kPassword, u"senha-nova-2"_s, u"senha-nova-2"_s);
    // Waits for exactly two notices, so the check reads the failure notice and not the earlier
    // success.
    ASSERT_TRUE(waitUntil([&] { return h.f.desktop.noticeTexts().size() == 2; }, 30000));
    EXPECT_EQ(h.f.desktop.noticeTexts().last(), u"Não foi possível atualizar a password. Confirma a password atual."_s);
    EXPECT_TRUE(h.canSignIn(u"senha-nova-1"_s));
}

TEST(HostedClientAreaPage, TheDeletionRequestFilesItsRowAndSignsOut)
{
    HostedAccount h;
    // The confirm answer is queued before the click because the button asks for confirmation
    // before the password dialog.
    h.f.desktop.answerNextConfirm(true);
    QTest::mouseClick(h.f.w<QPushButton>(u"deleteAccountButton"_s), Qt::LeftButton);
    answerAccountPasswordDialog(h.f.window(), kPassword);
    ASSERT_TRUE(waitUntil([&] { return onSignInScreen(h.f); }, 30000));
    // coalesce turns a null reason into a fixed text so the whole row can be compared as strings.
    const auto rows = h.server.sql(u"select email, user_id, type, coalesce(reason, '<null>') from public.lumedra_requests"_s);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.front(), (QStringList{u"marta@contas-norte.pt"_s, h.uid, u"account_delete"_s, u"<null>"_s}));
    EXPECT_TRUE(h.f.desktop.noticeTexts().contains(u"Pedido enviado. Vamos tratar por email."_s));
    // The request only files a row; the account and its password still work after the sign-out.
    EXPECT_TRUE(h.canSignIn(kPassword)) << "the program itself deletes nothing on a hosted project";
}
