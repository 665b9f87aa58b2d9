// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "ui/kit/theme.h"

#include <QObject>
#include <QPointer>

#include <functional>

class QWidget;

namespace lumedra {

/**
 * Ties a kit widget to the theme: color(role) answers from the Theme when one was given, else
 * from the scheme matching the application palette (which the root builds from the theme), and
 * the apply callback runs again on every theme or palette change.
 */
class ThemeBinding final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ThemeBinding)

public:
    ThemeBinding(QWidget *owner, Theme *theme, std::function<void()> apply);

    Theme *theme() const { return m_theme; }
    void setTheme(Theme *theme);
    QColor color(ColorRole role) const;

    /// Runs the apply callback now.
    void reapply();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_owner;
    QPointer<Theme> m_theme;
    QMetaObject::Connection m_themeConnection;
    std::function<void()> m_apply;
    bool m_applying = false;
};

/// Re-evaluates the style sheet of @p w after one of its dynamic properties changed.
void repolish(QWidget *w);

} // namespace lumedra
