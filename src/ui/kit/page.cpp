// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "ui/kit/page.h"

namespace lumedra {

Page::Page(AppLang lang, Theme *theme, QWidget *parent)
    : QWidget(parent)
    , m_lang(lang)
    , m_theme(theme)
{
}

void Page::setLang(AppLang lang)
{
    // An unchanged language returns at once, so retranslate never rebuilds texts needlessly.
    if (lang == m_lang)
        return;
    m_lang = lang;
    retranslate();
}

} // namespace lumedra
