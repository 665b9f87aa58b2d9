// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "ui/kit/page.h"

class QLabel;
class QToolButton;

namespace lumedra {

class LanguagePill;
class LumedraApp;

/// A plain root screen for the root tests: title, language pill, theme button.
class StartScreen final : public Page
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(StartScreen)

public:
    StartScreen(LumedraApp &app, QWidget *parent = nullptr);

    void themeChanged() override;

protected:
    void retranslate() override;

private:
    LumedraApp &m_app;
    LanguagePill *m_langPill = nullptr;
    QToolButton *m_themeButton = nullptr;
    QLabel *m_title = nullptr;
    QLabel *m_subtitle = nullptr;
};

} // namespace lumedra
