// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "common/app_lang.h"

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

Q_SIGNALS:
    void langRequested(lumedra::AppLang lang);

private:
    AppLang m_lang;
};

} // namespace lumedra
