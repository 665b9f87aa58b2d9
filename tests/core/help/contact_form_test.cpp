// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "core/help/contact_form.h"
#include "core/help/manual_tree.h"

#include <QUrl>
#include <QUrlQuery>

#include <gtest/gtest.h>

using namespace lumedra;
using namespace Qt::Literals::StringLiterals;

namespace {

// This form passes every check. Each case changes one thing, so any error must come from that
// change. The nif, phone and locality fields are left as constructed.
ContactFormInput filled()
{
    ContactFormInput in;
    in.company = u"Café Aurora"_s;
    in.name = u"Inês"_s;
    in.email = u"ines@aurora.pt"_s;
    in.subject = u"Dúvida"_s;
    in.message = u"Olá"_s;
    return in;
}

// Keys are collected in iteration order. The non-alphabetical dump below shows that Json keeps
// insertion order, which lets the key order be compared.
QStringList keysOf(const Json &object)
{
    QStringList out;
    for (auto it = object.begin(); it != object.end(); ++it)
        out << toQ(it.key());
    return out;
}

} // namespace

// field is a pointer to the ContactFormErrors member that should carry message, and nullptr means
// no field may be flagged. From the cases: blank means whitespace only, "\n" included. The tax id
// is optional but must have exactly 9 digits once spaces are dropped. The e-mail is trimmed before
// it is checked. The e-mail is refused with no dot after "@", with two "@", with an inner space,
// or with nothing before "@".
TEST(ContactForm, EachCheckRefusesItsFieldOnly)
{
    struct Case {
        const char *what;
        std::function<void(ContactFormInput &)> change;
        std::optional<QString> ContactFormErrors::*field;
        QString message; // empty: the form passes
    };
    const Case cases[] = {
        {"blank company", [](auto &in) { in.company = u"   "_s; }, &ContactFormErrors::company, u"Obrigatório."_s},
        {"8-digit tax id", [](auto &in) { in.nif = u"12345678"_s; }, &ContactFormErrors::nif, u"NIF deve ter 9 dígitos."_s},
        {"10-digit tax id", [](auto &in) { in.nif = u"1234567890"_s; }, &ContactFormErrors::nif, u"NIF deve ter 9 dígitos."_s},
        {"tax id in groups", [](auto &in) { in.nif = u"123 456 789"_s; }, nullptr, {}},
        {"blank tax id", [](auto &in) { in.nif = u"  "_s; }, nullptr, {}},
        {"blank name", [](auto &in) { in.name.clear(); }, &ContactFormErrors::name, u"Obrigatório."_s},
        {"blank e-mail", [](auto &in) { in.email = u" "_s; }, &ContactFormErrors::email, u"Obrigatório."_s},
        {"e-mail without dot", [](auto &in) { in.email = u"ines@aurora"_s; }, &ContactFormErrors::email, u"Email inválido."_s},
        {"e-mail with two @", [](auto &in) { in.email = u"a@b@c.pt"_s; }, &ContactFormErrors::email, u"Email inválido."_s},
        {"e-mail with a space", [](auto &in) { in.email = u"in es@a.pt"_s; }, &ContactFormErrors::email, u"Email inválido."_s},
        {"e-mail with nothing before @", [](auto &in) { in.email = u"@a.pt"_s; }, &ContactFormErrors::email, u"Email inválido."_s},
        {"e-mail padded", [](auto &in) { in.email = u"  ines@aurora.pt "_s; }, nullptr, {}},
        {"blank subject", [](auto &in) { in.subject.clear(); }, &ContactFormErrors::subject, u"Obrigatório."_s},
        {"blank message", [](auto &in) { in.message = u"\n"_s; }, &ContactFormErrors::message, u"Obrigatório."_s},
        {"no phone or locality", [](auto &in) { in.phone.clear(); in.locality.clear(); }, nullptr, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ContactFormInput in = filled();
        c.change(in);
        const ContactFormErrors e = checkContactForm(AppLang::pt, in);
        ContactFormErrors expected;
        // Only the expected member is set through the pointer to member. All others stay empty, so
        // the six comparisons also prove that no other field was flagged.
        if (c.field)
            expected.*(c.field) = c.message;
        EXPECT_EQ(e.company, expected.company);
        EXPECT_EQ(e.nif, expected.nif);
        EXPECT_EQ(e.name, expected.name);
        EXPECT_EQ(e.email, expected.email);
        EXPECT_EQ(e.subject, expected.subject);
        EXPECT_EQ(e.message, expected.message);
        EXPECT_EQ(e.ok(), c.field == nullptr);
    }
    // A default-constructed input gives the English messages. The lambda makes both the e-mail and
    // the tax id invalid and checks that the e-mail text is still its own.
    const ContactFormErrors en = checkContactForm(AppLang::en, ContactFormInput{});
    EXPECT_EQ(en.company, u"Required."_s);
    EXPECT_EQ(checkContactForm(AppLang::en, [] { auto in = filled(); in.email = u"x"_s; in.nif = u"1"_s; return in; }()).email,
              u"Invalid email."_s);
}

// Every value is trimmed at both ends, leading and trailing newlines of the message included.
// Inner spaces of the tax id and inner newlines are kept. The body repeats subject, message,
// company, phone (as "contacto"), locality and name under Portuguese keys after the English ones,
// and ends with an empty "website".
TEST(ContactForm, RequestBodyKeepsItsKeyOrderAndTrimsEveryValue)
{
    ContactFormInput in;
    in.tipo = u"help"_s;
    in.company = u" Café Aurora "_s;
    in.nif = u" 509 876 543"_s;
    in.name = u"Inês "_s;
    in.phone = u" 912345678"_s;
    in.locality = u"Porto "_s;
    in.email = u"  ines@aurora.pt "_s;
    in.subject = u" Faturas"_s;
    in.message = u"\nLinha 1\nLinha 2\n"_s;

    const Json body = contactRequestBody(AppLang::en, in);
    EXPECT_EQ(keysOf(body), (QStringList{u"category"_s, u"company"_s, u"nif"_s, u"name"_s, u"phone"_s, u"locality"_s,
                                         u"email"_s, u"subject"_s, u"message"_s, u"assunto"_s, u"mensagem"_s,
                                         u"empresa"_s, u"contacto"_s, u"localidade"_s, u"nome"_s, u"website"_s}));
    EXPECT_EQ(dumpJson(body),
              QByteArray(R"({"category":"Help","company":"Café Aurora","nif":"509 876 543","name":"Inês",)"
                         R"("phone":"912345678","locality":"Porto","email":"ines@aurora.pt","subject":"Faturas",)"
                         R"("message":"Linha 1\nLinha 2","assunto":"Faturas","mensagem":"Linha 1\nLinha 2",)"
                         R"("empresa":"Café Aurora","contacto":"912345678","localidade":"Porto","nome":"Inês",)"
                         R"("website":""})"));
    // The category label follows tipo and the language. For example, "help" gives "Ajuda" in
    // Portuguese, and "info" gives "Informações" or "Information".
    EXPECT_EQ(jsonToText(contactRequestBody(AppLang::pt, in)["category"]), u"Ajuda"_s);
    in.tipo = u"info"_s;
    EXPECT_EQ(jsonToText(contactRequestBody(AppLang::pt, in)["category"]), u"Informações"_s);
    EXPECT_EQ(jsonToText(contactRequestBody(AppLang::en, in)["category"]), u"Information"_s);
}

// The cases show these rules. Only status 200 can mean sent, and then only for a body of true or
// an object whose ok is the boolean true; the string "true" does not count. The failure reason
// prefers message over details and details over provider. A whitespace-only reason is left out. A
// status other than 200 quotes the status and raw body. An unparseable 200 body gets the
// unreadable-reply text.
TEST(ContactForm, AnswersAreReadAsSentRefusedOrFailed)
{
    struct Case {
        int status;
        QByteArray body;
        bool sent;
        QString notice;
    };
    const Case cases[] = {
        {200, "true", true, u"Mensagem enviada com sucesso."_s},
        {200, R"({"ok": true, "id": 7})", true, u"Mensagem enviada com sucesso."_s},
        {200, R"({"ok": false, "error": "smtp down"})", false, u"Não foi possível enviar. Tente novamente. (smtp down)"_s},
        {200, R"({"ok": false, "message": "quota", "details": "x"})", false, u"Não foi possível enviar. Tente novamente. (quota)"_s},
        {200, R"({"ok": false, "details": "d", "provider": "p"})", false, u"Não foi possível enviar. Tente novamente. (d)"_s},
        {200, R"({"provider": "smtp-relay"})", false, u"Não foi possível enviar. Tente novamente. (smtp-relay)"_s},
        {200, R"({"ok": false, "error": "  "})", false, u"Não foi possível enviar. Tente novamente."_s},
        {200, R"({"ok": "true"})", false, u"Não foi possível enviar. Tente novamente."_s},
        {200, "false", false, u"Não foi possível enviar. Tente novamente."_s},
        {502, R"({"ok":false})", false, u"Erro ao enviar. Tente novamente. (HTTP 502: {\"ok\":false})"_s},
        {201, "true", false, u"Erro ao enviar. Tente novamente. (HTTP 201: true)"_s},
        {200, "<html>", false, u"Erro ao enviar. Tente novamente. (resposta ilegível do servidor)"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.body.toStdString());
        const ContactSendOutcome out = contactSendOutcome(AppLang::pt, c.status, c.body);
        EXPECT_EQ(out.sent, c.sent);
        EXPECT_EQ(out.notice, c.notice);
    }
    EXPECT_EQ(contactSendOutcome(AppLang::en, 200, R"({"ok": false, "error": "x"})").notice,
              u"Could not send. Please try again. (x)"_s);
    // contactFailureNotice wraps a transport-level reason in the same "error sending" wording that
    // a status other than 200 gets.
    EXPECT_EQ(contactFailureNotice(AppLang::en, u"timeout"_s), u"Error sending. Please try again. (timeout)"_s);
}

TEST(ContactForm, MailtoLinkCarriesTheFormWithoutAddingHeaders)
{
    ContactFormInput in = filled();
    // The subject contains "&", "?" and "cc=". These must be percent-encoded so they stay inside
    // the subject value instead of starting new query items.
    in.subject = u"IVA & IRC?cc=x@y.pt"_s;
    in.message = u"Linha 1\nLinha 2 100%"_s;
    in.phone = u"912345678"_s;
    const QString link = contactMailtoLink(AppLang::pt, u" suporte@lumedra.pt "_s, in);
    const QUrl url(link, QUrl::StrictMode);
    ASSERT_TRUE(url.isValid()) << link.toStdString();
    EXPECT_EQ(url.scheme(), u"mailto"_s);
    EXPECT_EQ(url.path(), u"suporte@lumedra.pt"_s);
    const QUrlQuery query(url);
    EXPECT_EQ(query.queryItems(QUrl::FullyDecoded).size(), 2) << "no cc or other header slips in";
    EXPECT_EQ(query.queryItemValue(u"subject"_s, QUrl::FullyDecoded), u"IVA & IRC?cc=x@y.pt"_s);
    // The body lists request type, company, name, contact and e-mail on CRLF-separated lines, then
    // a blank line, then the message with its LF turned into CRLF. With tipo left as constructed,
    // the type reads "Informações".
    EXPECT_EQ(query.queryItemValue(u"body"_s, QUrl::FullyDecoded),
              u"Tipo de pedido: Informações\r\nEmpresa: Café Aurora\r\nNome: Inês\r\nContacto: 912345678\r\n"
              u"Email: ines@aurora.pt\r\n\r\nLinha 1\r\nLinha 2 100%"_s);
    // The recipient is trimmed, as the path check above shows. A blank recipient yields an empty
    // link rather than a mailto with no address.
    EXPECT_TRUE(contactMailtoLink(AppLang::pt, u"  "_s, in).isEmpty());
}

// From the cases: "assets/logo.png", with or without a leading "../", maps to the packaged logo.
// Other "assets/" paths get the ":/" resource prefix. http and https are recognised in any case
// and kept unchanged. file: URLs, other relative paths and an empty address give none with an
// empty location.
TEST(ManualImages, AddressesResolveToTheLogoPackagedImagesOrTheNetwork)
{
    struct Case {
        QString address;
        ManualImageKind kind;
        QString location;
    };
    const Case cases[] = {
        {u"assets/logo.png"_s, ManualImageKind::logo, u":/assets/logo.png"_s},
        {u"../assets/logo.png"_s, ManualImageKind::logo, u":/assets/logo.png"_s},
        {u"assets/images/logo.png"_s, ManualImageKind::resource, u":/assets/images/logo.png"_s},
        {u"https://lumedra.pt/a.png"_s, ManualImageKind::network, u"https://lumedra.pt/a.png"_s},
        {u"HTTP://lumedra.pt/a.png"_s, ManualImageKind::network, u"HTTP://lumedra.pt/a.png"_s},
        {u"file:///etc/passwd"_s, ManualImageKind::none, QString()},
        {u"images/x.png"_s, ManualImageKind::none, QString()},
        {QString(), ManualImageKind::none, QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.address.toStdString());
        const ManualImageSource s = manualImageSource(c.address);
        EXPECT_EQ(s.kind, c.kind);
        EXPECT_EQ(s.location, c.location);
    }
}
