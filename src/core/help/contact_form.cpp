// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "core/help/contact_form.h"

#include "core/clients/cliente_form_rules.h"

#include <QUrl>

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

namespace {

// Text made only of white space counts as empty. The message is in the language passed.
std::optional<QString> required(AppLang lang, const QString &text)
{
    if (text.trimmed().isEmpty())
        return _t(lang, u"Obrigatório."_s, u"Required."_s);
    return std::nullopt;
}

qsizetype digitCount(const QString &text)
{
    // Counts ASCII digits only: "PT 123 456 789" gives 9 and passes.
    qsizetype n = 0;
    for (const QChar c : text) {
        if (c >= u'0' && c <= u'9')
            ++n;
    }
    return n;
}

} // namespace

ContactFormErrors checkContactForm(AppLang lang, const ContactFormInput &in)
{
    ContactFormErrors e;
    e.company = required(lang, in.company);
    // The tax number is optional and is checked only when something other than white space was
    // typed.
    if (!in.nif.trimmed().isEmpty() && digitCount(in.nif) != 9)
        e.nif = _t(lang, u"NIF deve ter 9 dígitos."_s, u"Tax ID must have 9 digits."_s);
    e.name = required(lang, in.name);
    e.email = required(lang, in.email);
    // The format is checked only when the field is not empty, so an empty e-mail gets only the
    // "required" message.
    if (!e.email && !passesEmailRule(in.email))
        e.email = _t(lang, u"Email inválido."_s, u"Invalid email."_s);
    e.subject = required(lang, in.subject);
    e.message = required(lang, in.message);
    return e;
}

QString contactCategoryLabel(AppLang lang, const QString &tipo)
{
    // Any value other than "help", an empty or unknown one included, gets the information label.
    if (tipo == u"help"_s)
        return _t(lang, u"Ajuda"_s, u"Help"_s);
    return _t(lang, u"Informações"_s, u"Information"_s);
}

Json contactRequestBody(AppLang lang, const ContactFormInput &in)
{
    // Each value is trimmed once and reused under the English and the Portuguese key, so both keys
    // always carry the same text.
    const std::string company = toStd(in.company.trimmed());
    const std::string name = toStd(in.name.trimmed());
    const std::string phone = toStd(in.phone.trimmed());
    const std::string locality = toStd(in.locality.trimmed());
    const std::string subject = toStd(in.subject.trimmed());
    const std::string message = toStd(in.message.trimmed());
    Json body = Json::object();
    // The label follows @p lang, so the same request sends a different category text in each
    // language.
    body["category"] = toStd(contactCategoryLabel(lang, in.tipo).trimmed());
    body["company"] = company;
    body["nif"] = toStd(in.nif.trimmed());
    body["name"] = name;
    body["phone"] = phone;
    body["locality"] = locality;
    body["email"] = toStd(in.email.trimmed());
    body["subject"] = subject;
    body["message"] = message;
    body["assunto"] = subject;
    body["mensagem"] = message;
    body["empresa"] = company;
    body["contacto"] = phone;
    body["localidade"] = locality;
    body["nome"] = name;
    // Sent as an empty string on every call.
    body["website"] = "";
    return body;
}

ContactSendOutcome contactSendOutcome(AppLang lang, int httpStatus, const QByteArray &body)
{
    // Any status other than 200, another 2xx included, is a failure. The raw body is shown in the
    // notice.
    if (httpStatus != 200)
        return {false, contactFailureNotice(lang, u"HTTP %1: %2"_s.arg(httpStatus).arg(QString::fromUtf8(body)))};
    const std::optional<Json> json = parseJson(body);
    if (!json)
        return {false, contactFailureNotice(lang, _t(lang, u"resposta ilegível do servidor"_s,
                                                     u"unreadable answer from the server"_s))};
    // Only a literal true, or an object whose "ok" is the boolean true, counts as sent. "ok": 1 or
    // "ok": "true" is a refusal.
    const bool sent = (json->is_boolean() && json->get<bool>())
                      || (json->is_object() && jsonMember(*json, "ok").is_boolean() && jsonMember(*json, "ok").get<bool>());
    if (sent)
        return {true, _t(lang, u"Mensagem enviada com sucesso."_s, u"Message sent successfully."_s)};
    QString notice = _t(lang, u"Não foi possível enviar. Tente novamente."_s, u"Could not send. Please try again."_s);
    // The first key whose value is not null decides the reason. The loop stops there even if its
    // text is empty, so later keys are never read.
    for (const char *key : {"error", "message", "details", "provider"}) {
        const Json &value = jsonMember(*json, key);
        if (value.is_null())
            continue;
        const QString reason = jsonToText(value).trimmed();
        if (!reason.isEmpty())
            notice += u" ("_s + reason + u')';
        break;
    }
    return {false, notice};
}

QString contactFailureNotice(AppLang lang, const QString &errorText)
{
    // The generic text comes first, then the specific error in parentheses.
    return _t(lang, u"Erro ao enviar. Tente novamente."_s, u"Error sending. Please try again."_s) + u" ("_s
           + errorText + u')';
}

QString contactMailtoLink(AppLang lang, const QString &operatorEmail, const ContactFormInput &in)
{
    const QString to = operatorEmail.trimmed();
    if (to.isEmpty())
        return {};
    QStringList lines;
    // Empty fields are left out, so the body has no lines with a label and no value.
    const auto add = [&lines](const QString &label, const QString &value) {
        if (!value.trimmed().isEmpty())
            lines << label + u": "_s + value.trimmed();
    };
    // The category label is never empty, so it is always the first line.
    add(_t(lang, u"Tipo de pedido"_s, u"Request type"_s), contactCategoryLabel(lang, in.tipo));
    add(_t(lang, u"Empresa"_s, u"Company"_s), in.company);
    add(_t(lang, u"NIF"_s, u"Tax ID"_s), in.nif);
    add(_t(lang, u"Nome"_s, u"Name"_s), in.name);
    add(_t(lang, u"Contacto"_s, u"Phone"_s), in.phone);
    add(_t(lang, u"Localidade"_s, u"City"_s), in.locality);
    add(u"Email"_s, in.email);
    // The labelled lines are joined with CRLF, and the message follows after one blank line.
    QString text = lines.join(u"\r\n"_s);
    if (!in.message.trimmed().isEmpty())
        text += u"\r\n\r\n"_s + in.message.trimmed();
    // Line breaks travel as %0D%0A in a mailto: body.
    text.replace(u"\r\n"_s, u"\n"_s).replace(u'\n', u"\r\n"_s);
    // Only '@' stays unencoded in the address. Subject and body are encoded completely, including
    // '&', '=' and '?', so they cannot start another parameter.
    return u"mailto:"_s + QString::fromLatin1(QUrl::toPercentEncoding(to, "@")) + u"?subject="_s
           + QString::fromLatin1(QUrl::toPercentEncoding(in.subject.trimmed())) + u"&body="_s
           + QString::fromLatin1(QUrl::toPercentEncoding(text));
}

} // namespace lumedra
