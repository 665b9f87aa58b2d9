// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "core/app/auth_rules.h"

#include <QRegularExpression>
#include <QUrl>

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

bool isInstitutionalEmail(const QString &email, const QStringList &listedDomains)
{
    const qsizetype at = email.lastIndexOf(u'@');
    if (at < 0)
        return false;
    const QString domain = email.mid(at + 1).trimmed().toLower();
    // Listed domains match only exactly after trimming and lower-casing; a subdomain of a listed
    // domain does not match here.
    for (const QString &listed : listedDomains) {
        if (domain == listed.trimmed().toLower())
            return true;
    }
    // Suffix rules catch domains such as "uni.edu", and the inner-part rules catch forms such as
    // "uni.edu.pt" or "district.k12.ny.us".
    for (const auto &suffix : {u".edu"_s, u".ac"_s, u".school"_s}) {
        if (domain.endsWith(suffix))
            return true;
    }
    for (const auto &part : {u".edu."_s, u".ac."_s, u".k12."_s}) {
        if (domain.contains(part))
            return true;
    }
    return false;
}

namespace {

bool readsAsWholeNumber(const QString &text)
{
    bool ok = false;
    // Any text that converts to a 64-bit integer passes, including one with a leading sign; empty
    // text fails.
    text.toLongLong(&ok);
    return ok;
}

} // namespace

std::optional<QString> checkSignup(const SignupInput &in, const QStringList &institutionalDomains)
{
    const QString email = in.email.trimmed();
    // Checks run in a fixed order and only the first failure is reported, so a short password
    // hides an incomplete form.
    if (!email.contains(u'@') || !email.contains(u'.') || email.size() < 6)
        return u"Email inválido."_s;
    if (in.password.size() < 6)
        return u"A palavra-passe deve ter pelo menos 6 caracteres."_s;
    // Institutional addresses are refused outright, before the remaining fields are checked.
    if (isInstitutionalEmail(email, institutionalDomains)) {
        return u"Email institucional detetado. Alguns domínios (ex.: universidades/empresas) podem bloquear a "
               u"confirmação. Usa Gmail/Outlook/MSN para garantir que recebes o email."_s;
    }
    // Blank after trimming counts as missing for every listed field.
    for (const QString *field : {&in.fullName, &in.locality, &in.companyName, &in.companyNif, &in.phone, &in.sector}) {
        if (field->trimmed().isEmpty())
            return u"Preenche todos os campos."_s;
    }
    // The employee count shares the incomplete-form message, so a non-numeric count reads as a
    // missing field.
    if (!readsAsWholeNumber(in.employeesCount.trimmed()))
        return u"Preenche todos os campos."_s;
    QString nif = in.companyNif;
    // Whitespace is stripped before the nine-digit test, so "123 456 789" is accepted.
    nif.remove(QRegularExpression(u"\\s"_s));
    static const QRegularExpression nineDigits(u"^[0-9]{9}$"_s);
    if (!nineDigits.match(nif).hasMatch())
        return u"NIF inválido (tem de ter 9 dígitos)."_s;
    return std::nullopt;
}

Json signupMetadata(const SignupInput &in)
{
    Json meta = Json::object();
    meta["full_name"] = toStd(in.fullName.trimmed());
    meta["locality"] = toStd(in.locality.trimmed());
    meta["company_name"] = toStd(in.companyName.trimmed());
    meta["company_nif"] = toStd(in.companyNif.trimmed());
    meta["phone"] = toStd(in.phone.trimmed());
    meta["sector"] = toStd(in.sector.trimmed());
    // Stored as a number; checkSignup is what ensures it parses, otherwise toLongLong yields 0.
    meta["employees_count"] = in.employeesCount.trimmed().toLongLong();
    meta["app"] = "lumedra";
    return meta;
}

std::optional<QString> checkRecoveryEmail(AppLang lang, const QString &email)
{
    const QString e = email.trimmed();
    if (e.isEmpty() || !e.contains(u'@'))
        return _t(lang, u"Introduz um email válido."_s, u"Enter a valid email."_s);
    return std::nullopt;
}

std::optional<QString> checkRecoveryApply(AppLang lang, const QString &email, const QString &linkOrCode,
                                          const QString &newPassword, const QString &confirmation)
{
    const QString e = email.trimmed();
    if (e.isEmpty() || !e.contains(u'@'))
        return _t(lang, u"Introduz o email associado à conta."_s, u"Enter the email linked to the account."_s);
    if (linkOrCode.trimmed().isEmpty())
        return _t(lang, u"Cola o link/código recebido no email."_s, u"Paste the link/code you received by email."_s);
    // Recovery requires 8 characters, more than the 6 required at sign-up.
    if (newPassword.size() < 8)
        return _t(lang, u"A palavra-passe deve ter pelo menos 8 caracteres."_s, u"Password must be at least 8 characters."_s);
    if (confirmation != newPassword)
        return _t(lang, u"As palavras-passe não coincidem."_s, u"Passwords don't match."_s);
    return std::nullopt;
}

namespace {

int hexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    // -1 marks a character that is not a hex digit, which the caller treats as a broken escape.
    return -1;
}

// One query component: "+" is a space, "%XX" a byte of UTF-8; a broken escape fails.
std::optional<QString> decodeComponent(QStringView text)
{
    QByteArray bytes;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'+') {
            bytes += ' ';
        } else if (c == u'%') {
            // A "%" needs two following characters: "%4" at the end of the text fails the whole
            // component.
            if (i + 2 >= text.size())
                return std::nullopt;
            const int hi = hexValue(text[i + 1]);
            const int lo = hexValue(text[i + 2]);
            if (hi < 0 || lo < 0)
                return std::nullopt;
            bytes += char(hi * 16 + lo);
            i += 2;
        } else {
            // Literal characters go in as UTF-8 so they combine with escaped bytes; "%C3%A9"
            // yields one "é" only once the whole byte array is decoded.
            bytes += QString(c).toUtf8();
        }
    }
    return QString::fromUtf8(bytes);
}

// "a=1&b=2": names and values decoded; pieces without "=" have an empty value.
std::optional<QMap<QString, QString>> splitQueryString(QStringView query)
{
    QMap<QString, QString> out;
    // Empty pieces from "&&" or a trailing "&" are skipped; a repeated name keeps its last value
    // because insert replaces.
    for (const QStringView piece : query.split(u'&', Qt::SkipEmptyParts)) {
        const qsizetype eq = piece.indexOf(u'=');
        const auto key = decodeComponent(eq < 0 ? piece : piece.left(eq));
        const auto value = decodeComponent(eq < 0 ? QStringView() : piece.mid(eq + 1));
        // One broken escape anywhere makes the whole string unreadable rather than dropping just
        // that pair.
        if (!key || !value)
            return std::nullopt;
        out.insert(*key, *value);
    }
    return out;
}

} // namespace

QMap<QString, QString> parseRecoveryLinkParams(const QString &pasted)
{
    QString text = pasted.trimmed();
    // A pasted fragment that starts with "#" is read without it.
    if (text.startsWith(u'#'))
        text.remove(0, 1);

    // Tolerant like a browser's address bar: a stray "%" stays a literal character.
    const QUrl url(text, QUrl::TolerantMode);
    if (!url.isValid()) {
        // Text QUrl rejects is still tried as a plain "a=1&b=2" list; if that also fails, no
        // parameters are returned.
        if (auto whole = splitQueryString(text))
            return *whole;
        return {};
    }

    // A fragment pasted on its own ("access_token=…&refresh_token=…") reads as a bare path.
    if (url.scheme().isEmpty() && url.authority().isEmpty() && !url.hasQuery() && !url.hasFragment()
        && text.contains(u'=')) {
        if (auto bare = splitQueryString(text))
            return *bare;
        return {};
    }

    QMap<QString, QString> params;
    if (url.hasQuery()) {
        // A query that fails to split is dropped without notice, leaving only the fragment's
        // parameters.
        if (auto q = splitQueryString(url.query(QUrl::FullyEncoded)))
            params = *q;
    }
    if (url.hasFragment()) {
        // Fragment parameters are merged after the query's, so a name in both keeps the fragment's
        // value.
        if (auto f = splitQueryString(url.fragment(QUrl::FullyEncoded))) {
            for (auto it = f->cbegin(); it != f->cend(); ++it)
                params.insert(it.key(), it.value());
        }
    }
    return params;
}

RecoveryPlan planRecovery(const QString &pasted)
{
    const QMap<QString, QString> params = parseRecoveryLinkParams(pasted);
    RecoveryPlan plan;
    const QString refresh = params.value(u"refresh_token"_s);
    // A refresh token wins over everything else, including error parameters in the same link.
    if (!refresh.isEmpty()) {
        plan.kind = RecoveryPlan::Kind::setSession;
        plan.refreshToken = refresh;
        return plan;
    }
    if (params.contains(u"error"_s) || params.contains(u"error_description"_s)) {
        // An expired or already used link says so itself; verifying it would only hide that.
        plan.kind = RecoveryPlan::Kind::linkError;
        const QString description = params.value(u"error_description"_s).trimmed();
        // The readable description is preferred; the bare error code is used only when the
        // description is blank.
        plan.error = description.isEmpty() ? params.value(u"error"_s).trimmed() : description;
        return plan;
    }
    plan.kind = RecoveryPlan::Kind::verifyToken;
    // Without a token parameter the whole pasted text is taken as the code, which covers a code
    // pasted on its own.
    plan.token = params.contains(u"token"_s) ? params.value(u"token"_s) : pasted.trimmed();
    if (params.contains(u"token_hash"_s))
        plan.tokenHash = params.value(u"token_hash"_s);
    return plan;
}

} // namespace lumedra
