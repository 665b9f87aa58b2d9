// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "core/common/app_lang.h"

#include <QColor>
#include <QToolButton>

namespace lumedra {

/// Small rounded chip with a globe and "PT"/"EN"; a click asks for the other language.
class LanguagePill final : public QToolButton
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LanguagePill)

public:
    explicit LanguagePill(AppLang lang, QWidget *parent = nullptr);

    void setLang(AppLang lang);

    /// The globe follows the theme's text colour.
    void setIconColor(const QColor &color);

Q_SIGNALS:
    void langRequested(lumedra::AppLang lang);

private:
    AppLang m_lang;
    QColor m_iconColor;
};

} // namespace lumedra
