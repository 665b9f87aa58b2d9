// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "core/common/app_lang.h"

#include <QLineEdit>

class QToolButton;

namespace lumedra {

class Theme;
class ThemeBinding;

/**
 * A masked line edit with an eye button at its end ("passwordEyeButton") that shows and hides
 * the text: an open eye while masked, a crossed eye while shown. The button is reachable with
 * Tab right after the field; Alt+F8 toggles from inside the field. The edit itself is named
 * "passwordEdit" unless the caller renames it. The button's property "eyeState" names the icon shown
 * ("eye" or "eyeOff").
 */
class PasswordField final : public QLineEdit
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PasswordField)

public:
    explicit PasswordField(Theme *theme, AppLang lang = AppLang::pt, QWidget *parent = nullptr);

    bool isRevealed() const { return m_revealed; }
    void setRevealed(bool revealed);

    /// Language of the eye button's tooltip.
    void setLang(AppLang lang);

    QToolButton *eyeButton() const { return m_eye; }

Q_SIGNALS:
    void revealedChanged(bool revealed);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void applyTheme();
    void placeEye();

    QToolButton *m_eye;
    ThemeBinding *m_binding;
    AppLang m_lang;
    bool m_revealed = false;
};

} // namespace lumedra
