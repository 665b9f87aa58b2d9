// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
// The contact form over the real hosted client and the stand-in server on real PostgreSQL: the
// message is sent through "contact-email" and found in the server's table.
#include "hosted_test_support.h"
#include "support/fake_desktop_services.h"
#include "support/gui_test_helpers.h"

#include "ui/help/contactos_page.h"
#include "ui/kit/busy_button.h"
#include "ui/kit/theme.h"
#include "ui/shell/app_context.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <gtest/gtest.h>

using namespace lumedra;
using namespace lumedra::test;
using namespace Qt::Literals::StringLiterals;

TEST(ContactFormHosted, MessageIsSentThroughTheFunctionAndStoredByTheServer)
{
    // A fresh server per test; autoConfirm lets signUp return a session at once, which the next
    // line asserts.
    DevServerInstance server({.autoConfirm = true});
    auto client = hostedClient(server);
    await(client->signUp(u"ines@cafeaurora.pt"_s, u"segredo-forte"_s, Json::object(), {}));
    ASSERT_TRUE(client->currentSession());

    FakeDesktopServices desktop;
    Theme theme;
    AppContext ctx;
    // No operator address is set; over the hosted client the local notice stays hidden and the
    // page sends through the function.
    ctx.backend = client.get();
    ctx.desktop = &desktop;
    ctx.theme = &theme;
    ContactosPage page(ctx, AppLang::en);
    page.show();
    EXPECT_TRUE(child<QLabel>(&page, u"contactLocalNotice"_s)->isHidden()) << "the hosted service sends itself";

    // Index 1 is the type whose English text is "Help" and whose data is not "info".
    child<QComboBox>(&page, u"contactTipoCombo"_s)->setCurrentIndex(1);
    child<QLineEdit>(&page, u"contactCompanyEdit"_s)->setText(u"Café Aurora Lda."_s);
    child<QLineEdit>(&page, u"contactNifEdit"_s)->setText(u"509 876 543"_s);
    // A leading space on the name, a trailing space on the e-mail and quotes, accents and a
    // trailing line break in the message check trimming and escaping all the way to the server.
    child<QLineEdit>(&page, u"contactNameEdit"_s)->setText(u" Inês Carvalho"_s);
    child<QLineEdit>(&page, u"contactEmailEdit"_s)->setText(u"ines@cafeaurora.pt "_s);
    child<QLineEdit>(&page, u"contactSubjectEdit"_s)->setText(u"Faturas & recibos"_s);
    child<QPlainTextEdit>(&page, u"contactMessageEdit"_s)->setPlainText(u"Bom dia,\n\"aspas\" e acentos: ç ã é.\n"_s);
    QTest::mouseClick(child<BusyButton>(&page, u"contactSendButton"_s), Qt::LeftButton);

    // Waits up to 20 seconds for the real round trip to produce a notice.
    ASSERT_TRUE(waitUntil([&] { return !desktop.noticeTexts().isEmpty(); }, 20000));
    EXPECT_EQ(desktop.noticeTexts(), QStringList{u"Message sent successfully."_s});
    // Success clears the form and returns the type combo to "info".
    EXPECT_TRUE(child<QLineEdit>(&page, u"contactCompanyEdit"_s)->text().isEmpty());
    EXPECT_EQ(child<QComboBox>(&page, u"contactTipoCombo"_s)->currentData().toString(), u"info"_s);

    // Reads the stored rows straight from PostgreSQL: the owner, selected payload fields, and the
    // payload's key names joined with commas in the order json_object_keys yields them.
    const auto rows = server.sql(
        u"select user_id::text, payload->>'category', payload->>'name', payload->>'nome', payload->>'email', "
        u"payload->>'message', payload->>'website', "
        u"(select string_agg(k, ',') from json_object_keys(payload) k) from devserver.contact_messages"_s);
    // Exactly one message was stored for this send.
    ASSERT_EQ(rows.size(), 1);
    const QStringList &row = rows.front();
    // The row is tied to the signed-in user.
    EXPECT_EQ(row[0], client->currentUserId());
    EXPECT_EQ(row[1], u"Help"_s);
    // The name is sent under both "name" and "nome", trimmed in both.
    EXPECT_EQ(row[2], u"Inês Carvalho"_s);
    EXPECT_EQ(row[3], u"Inês Carvalho"_s);
    EXPECT_EQ(row[4], u"ines@cafeaurora.pt"_s);
    // The trailing line break of the message is gone.
    EXPECT_EQ(row[5], u"Bom dia,\n\"aspas\" e acentos: ç ã é."_s);
    // The "website" field carries no text.
    EXPECT_EQ(row[6], QString());
    // The full key list: the English fields, then the Portuguese duplicates, then website.
    EXPECT_EQ(row[7], u"category,company,nif,name,phone,locality,email,subject,message,assunto,mensagem,empresa,"
                      u"contacto,localidade,nome,website"_s);
}

TEST(ContactFormHosted, AnUnreachableServiceKeepsTheFormAndSaysWhy)
{
    DevServerInstance server({.autoConfirm = true});
    auto client = hostedClient(server);
    await(client->signUp(u"rui@oficina.pt"_s, u"segredo-forte"_s, Json::object(), {}));

    FakeDesktopServices desktop;
    Theme theme;
    AppContext ctx;
    ctx.backend = client.get();
    ctx.desktop = &desktop;
    ctx.theme = &theme;
    ContactosPage page(ctx, AppLang::pt);
    page.show();
    child<QLineEdit>(&page, u"contactCompanyEdit"_s)->setText(u"Oficina"_s);
    child<QLineEdit>(&page, u"contactNameEdit"_s)->setText(u"Rui"_s);
    child<QLineEdit>(&page, u"contactEmailEdit"_s)->setText(u"rui@oficina.pt"_s);
    child<QLineEdit>(&page, u"contactSubjectEdit"_s)->setText(u"Olá"_s);
    child<QPlainTextEdit>(&page, u"contactMessageEdit"_s)->setPlainText(u"Olá"_s);
    // The server is stopped after the form is filled, so the send fails at the transport level.
    server.stop();
    QTest::mouseClick(child<BusyButton>(&page, u"contactSendButton"_s), Qt::LeftButton);
    // Waits up to 25 seconds, longer than the function call's 20 000 ms limit.
    ASSERT_TRUE(waitUntil([&] { return !desktop.noticeTexts().isEmpty(); }, 25000));
    EXPECT_TRUE(desktop.noticeTexts().front().startsWith(u"Erro ao enviar. Tente novamente. ("_s))
        << desktop.noticeTexts().front().toStdString();
    // On failure the typed text stays in the form.
    EXPECT_EQ(child<QLineEdit>(&page, u"contactCompanyEdit"_s)->text(), u"Oficina"_s);
    // Nothing reached the server's message table.
    EXPECT_TRUE(server.sql(u"select 1 from devserver.contact_messages"_s).isEmpty());
}
