// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "ui/kit/icons.h"

#include <QFrame>
#include <QList>

class QHBoxLayout;
class QLabel;
class QToolButton;

namespace lumedra {

class Theme;
class ThemeBinding;

/**
 * The bar across the top of the shell and of full-window pages (58 high): an optional back
 * button ("backButton", also Alt+Left), the title ("topBarTitle"), widgets placed after the
 * title, a flexible gap and the action widgets at the right.
 */
class TopBar final : public QFrame
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TopBar)

public:
    static constexpr int kHeight = 58;

    explicit TopBar(Theme *theme, QWidget *parent = nullptr);

    void setTitle(const QString &title);
    QString title() const;
    QLabel *titleLabel() const { return m_title; }

    void setBackVisible(bool visible);
    void setBackToolTip(const QString &toolTip);
    QToolButton *backButton() const { return m_back; }

    /// Places @p widget right after the title (for example a chip).
    void addLeading(QWidget *widget);
    /// Appends @p widget to the actions at the right.
    void addTrailing(QWidget *widget);
    /// Appends an icon button named @p objectName to the right; its icon follows the theme.
    QToolButton *addIconAction(IconName icon, const QString &toolTip, const QString &objectName);
    /// Changes the icon of an action made by addIconAction (a moon that becomes a sun).
    void setActionIcon(QToolButton *action, IconName icon);

Q_SIGNALS:
    void backRequested();

private:
    void applyTheme();

    ThemeBinding *m_binding;
    QHBoxLayout *m_layout;
    QToolButton *m_back;
    QLabel *m_title;
    int m_leadingEnd; // index after the last leading widget
    QList<QPair<QToolButton *, IconName>> m_iconActions;
};

} // namespace lumedra
