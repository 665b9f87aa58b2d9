// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "ui/kit/card.h"

class QLabel;
class QToolButton;
class QWidget;

namespace lumedra {

class Theme;
class ThemeBinding;

/**
 * A card with a header (title, optional subtitle, chevron) that folds its content away.
 * The header is one button, "sectionToggle", reachable with Tab and toggled with Space/Enter.
 * Content goes into content()->layout() (a QVBoxLayout), "sectionContent".
 */
class SectionCard final : public Card
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SectionCard)

public:
    explicit SectionCard(Theme *theme, QWidget *parent = nullptr);

    void setTitle(const QString &title);
    QString title() const;
    void setSubtitle(const QString &subtitle);

    QWidget *content() const { return m_content; }
    QVBoxLayout *contentLayout() const;

    bool isExpanded() const { return m_expanded; }
    void setExpanded(bool expanded);

    /// Whether the header folds the card at all; a fixed section shows no chevron.
    void setCollapsible(bool collapsible);

Q_SIGNALS:
    void expandedChanged(bool expanded);

private:
    void applyTheme();

    QToolButton *m_toggle;
    QLabel *m_title;
    QLabel *m_chevron;
    QLabel *m_subtitle;
    QWidget *m_content;
    ThemeBinding *m_binding;
    bool m_expanded = true;
    bool m_collapsible = true;
};

} // namespace lumedra
