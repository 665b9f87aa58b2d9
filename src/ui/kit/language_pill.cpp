// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "ui/kit/language_pill.h"

#include "ui/kit/icons.h"

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

LanguagePill::LanguagePill(AppLang lang, QWidget *parent)
    : QToolButton(parent)
    , m_lang(lang)
{
    setObjectName(u"languagePill"_s);
    setProperty("pill", true);
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    setCursor(Qt::PointingHandCursor);
    // A click only asks for otherLang of the current language; the pill's own text changes only
    // when setLang is later called.
    connect(this, &QToolButton::clicked, this, [this] { Q_EMIT langRequested(otherLang(m_lang)); });
    // setLang fills in the text and tooltip, so the constructor needs no separate setup for them.
    setLang(lang);
}

void LanguagePill::setLang(AppLang lang)
{
    m_lang = lang;
    // Every language other than pt shows "EN" and the English tooltip.
    setText(lang == AppLang::pt ? u"PT"_s : u"EN"_s);
    setToolTip(lang == AppLang::pt ? u"Mudar idioma"_s : u"Change language"_s);
}

void LanguagePill::setIconColor(const QColor &color)
{
    // The colour is stored and the globe icon is rebuilt in it on each call.
    m_iconColor = color;
    setIcon(themedIcon(IconName::globe, color));
}

} // namespace lumedra
