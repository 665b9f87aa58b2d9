// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "ui/kit/icons.h"

#include <QToolButton>

#include <optional>

namespace lumedra {

class Theme;
class ThemeBinding;

/// Colour of a chip: a framed neutral chip or a container of one of the theme's accents.
enum class ChipTone { outline, neutral, primary, secondary, tertiary, error };

/**
 * Small rounded label with an optional leading icon (a status, a tag, a traffic light).
 * A clickable chip takes focus and emits clicked() on a click, Space or Return.
 */
class Chip final : public QToolButton
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Chip)

public:
    explicit Chip(Theme *theme, QWidget *parent = nullptr);
    Chip(const QString &text, ChipTone tone, Theme *theme, QWidget *parent = nullptr);

    ChipTone tone() const { return m_tone; }
    void setTone(ChipTone tone);

    void setIconName(std::optional<IconName> icon);

    bool isClickable() const { return m_clickable; }
    void setClickable(bool clickable);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void applyTheme();

    ThemeBinding *m_binding;
    ChipTone m_tone = ChipTone::outline;
    std::optional<IconName> m_icon;
    bool m_clickable = false;
};

} // namespace lumedra
