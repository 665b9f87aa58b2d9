// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "ui/account/legal_documents.h"

#include <QFile>

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

namespace {

// Base name of the document's resource file; legalDocumentMarkdown adds the language suffix and
// extension.
QString resourceName(LegalDocument doc)
{
    switch (doc) {
    case LegalDocument::privacy: return u"privacy"_s;
    case LegalDocument::terms: return u"terms"_s;
    case LegalDocument::dpa: return u"dpa"_s;
    }
    return {};
}

/// The operator's setting, or a neutral stand-in when the build left it empty.
QString orDash(const QString &value)
{
    // Trimming first means a value of only spaces also gets the dash.
    const QString v = value.trimmed();
    return v.isEmpty() ? u"—"_s : v;
}

} // namespace

QString legalDocumentTitle(LegalDocument doc, AppLang lang)
{
    switch (doc) {
    case LegalDocument::privacy: return _t(lang, u"Política de Privacidade"_s, u"Privacy Policy"_s);
    case LegalDocument::terms: return _t(lang, u"Termos de Utilização"_s, u"Terms of Service"_s);
    // The DPA title is the same in both languages.
    case LegalDocument::dpa: return u"DPA (B2B)"_s;
    }
    return {};
}

QString legalDocumentDescription(LegalDocument doc, AppLang lang)
{
    switch (doc) {
    case LegalDocument::privacy: return _t(lang, u"Versão completa na app"_s, u"Full version in-app"_s);
    case LegalDocument::terms:
        return _t(lang, u"Regras de utilização da app e da tua conta"_s, u"Rules for using the app and your account"_s);
    case LegalDocument::dpa:
        return _t(lang, u"Para clientes empresariais (responsável/subcontratante)"_s,
                  u"For business customers (controller/processor)"_s);
    }
    return {};
}

QString legalDocumentMarkdown(LegalDocument doc, AppLang lang, const AppConfig &config)
{
    // Portuguese uses the bare name and English adds "_en", e.g. terms reads
    // ":/assets/legal/terms_en.md" in English and ":/assets/legal/terms.md" in Portuguese.
    const QString path = u":/assets/legal/"_s + resourceName(doc) + (lang == AppLang::en ? u"_en"_s : QString()) + u".md"_s;
    QFile file(path);
    // A resource that cannot be opened gives an empty document rather than an error.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QString text = QString::fromUtf8(file.readAll());
    // Every occurrence of each placeholder is replaced; text with none is returned unchanged.
    text.replace(u"{{operator_name}}"_s, orDash(config.operatorName));
    text.replace(u"{{operator_email}}"_s, orDash(config.operatorEmail));
    text.replace(u"{{operator_site}}"_s, orDash(config.operatorSite));
    return text;
}

} // namespace lumedra
