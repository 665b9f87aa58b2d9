// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "core/clients/cliente_form_rules.h"

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

bool isNameCharacter(QChar c)
{
    // The test works on single UTF-16 units, so letters outside Latin-1 and anything needing a
    // surrogate pair fail.
    const char16_t u = c.unicode();
    if ((u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z'))
        return true;
    // Latin-1 letters: À–Ö, Ø–ö, ø–ÿ (× and ÷ are not letters).
    if ((u >= 0xC0 && u <= 0xD6) || (u >= 0xD8 && u <= 0xF6) || (u >= 0xF8 && u <= 0xFF))
        return true;
    // isSpace accepts any Unicode white space, tabs included.
    return c.isSpace() || u == u'\'' || u == u'.' || u == u'-';
}

bool passesLettersRule(const QString &text)
{
    // Text that is only white space fails, and spaces at either end are ignored.
    const QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    for (const QChar c : t) {
        if (!isNameCharacter(c))
            return false;
    }
    return true;
}

bool passesEmailRule(const QString &text)
{
    const QString t = text.trimmed();
    // White space anywhere inside the trimmed text rejects it.
    for (const QChar c : t) {
        if (c.isSpace())
            return false;
    }
    if (t.count(u'@') != 1)
        return false;
    const qsizetype at = t.indexOf(u'@');
    // at < 1 rejects text with nothing before the "@", such as "@x.pt".
    if (at < 1)
        return false;
    const QString domain = t.mid(at + 1);
    const qsizetype dot = domain.lastIndexOf(u'.');
    return dot > 0 && dot < domain.size() - 1;
}

namespace {

// _t chooses the Portuguese or English text for lang.
QString required(AppLang lang) { return _t(lang, u"Campo obrigatório"_s, u"Required field"_s); }

std::optional<QString> checkNif(AppLang lang, const QString &nif)
{
    const QString t = nif.trimmed();
    if (t.isEmpty())
        return required(lang);
    // Only the trimmed length is compared with kNifMaxDigits; the characters themselves are not
    // checked here.
    if (t.size() != kNifMaxDigits)
        return _t(lang, u"O NIF deve ter 9 dígitos"_s, u"Tax ID must have 9 digits"_s);
    return std::nullopt;
}

std::optional<QString> checkLetters(AppLang lang, const QString &text, bool isRequired)
{
    // Empty input is an error only for a required field; otherwise it passes.
    if (text.trimmed().isEmpty())
        return isRequired ? std::optional<QString>(required(lang)) : std::nullopt;
    if (!passesLettersRule(text))
        return _t(lang, u"Usa apenas letras"_s, u"Letters only"_s);
    return std::nullopt;
}

std::optional<QString> checkEmail(AppLang lang, const QString &text, bool isRequired)
{
    if (text.trimmed().isEmpty())
        return isRequired ? std::optional<QString>(required(lang)) : std::nullopt;
    if (!passesEmailRule(text))
        return _t(lang, u"Email inválido (falta @)"_s, u"Invalid email"_s);
    return std::nullopt;
}

std::optional<QString> checkTelemovel(AppLang lang, const QString &text, bool isRequired)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return isRequired ? std::optional<QString>(required(lang)) : std::nullopt;
    // Only a minimum of 9 characters after trimming is checked here.
    if (t.size() < 9)
        return _t(lang, u"Número muito curto"_s, u"Number too short"_s);
    return std::nullopt;
}

} // namespace

ClienteFormErrors checkCriarCliente(AppLang lang, const ClienteFormInput &in)
{
    ClienteFormErrors e;
    // Every field is checked on its own, so all failing fields get their messages in one pass.
    e.nif = checkNif(lang, in.nif);
    e.nome = checkLetters(lang, in.nome, true);
    e.responsavel = checkLetters(lang, in.responsavel, false);
    e.email = checkEmail(lang, in.email, false);
    e.telemovel = checkTelemovel(lang, in.telemovel, false);
    return e;
}

ClienteFormErrors checkEditarCliente(AppLang lang, const ClienteFormInput &in)
{
    ClienteFormErrors e;
    e.nif = checkNif(lang, in.nif);
    e.nome = checkLetters(lang, in.nome, true);
    e.responsavel = checkLetters(lang, in.responsavel, true);
    // Unlike the create form, the edit form makes responsavel, email and telemovel required too.
    e.email = checkEmail(lang, in.email, true);
    e.telemovel = checkTelemovel(lang, in.telemovel, true);
    return e;
}

QList<int> criarClienteYearOptions(int currentYear)
{
    QList<int> years;
    // The range always holds nine years; 2026 gives 2022 through 2030.
    for (int y = currentYear - 4; y <= currentYear + 4; ++y)
        years << y;
    return years;
}

Cliente withEditedFields(const Cliente &existing, const Cliente &edited)
{
    // Any other field that edited carries is ignored; only the five assignments below take from
    // it.
    Cliente c = existing;
    c.nif = edited.nif;
    c.nome = edited.nome;
    c.responsavel = edited.responsavel;
    c.email = edited.email;
    c.telemovel = edited.telemovel;
    return c;
}

} // namespace lumedra
