// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "core/common/app_lang.h"

#include <QWidget>

namespace lumedra {

class Theme;

/**
 * Base of every screen: holds the current language and theme, offers the text choice
 * _t(pt, en), and rebuilds its texts in retranslate() whenever the language changes.
 */
class Page : public QWidget
{
    Q_OBJECT

public:
    Page(AppLang lang, Theme *theme, QWidget *parent = nullptr);

    AppLang lang() const { return m_lang; }
    Theme *theme() const { return m_theme; }

    /// Sets the language and rebuilds the texts (no-op when unchanged).
    void setLang(AppLang lang);

    /// Re-reads colours from the theme; the default repaints.
    virtual void themeChanged() { update(); }

protected:
    QString _t(const QString &pt, const QString &en) const { return lumedra::_t(m_lang, pt, en); }

    /// Sets every visible text from the current language. Called by subclasses at the end of
    /// their constructor and on each language change.
    virtual void retranslate() = 0;

private:
    AppLang m_lang;
    Theme *m_theme;
};

} // namespace lumedra
