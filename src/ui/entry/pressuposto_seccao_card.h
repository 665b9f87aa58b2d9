// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "core/entry/pressupostos_rules.h"
#include "ui/kit/card.h"
#include "ui/kit/icons.h"

#include <QList>

class QLabel;
class QToolButton;

namespace lumedra {

class PressupostoSeccaoView;
class Theme;
class ThemeBinding;

/**
 * One section of the assumptions page ("seccao_{name}"): a header with its icon, title, total,
 * an add button and a fold button, and inside its kinds with their lines ("seccaoView_{name}").
 */
class PressupostoSeccaoCard final : public Card
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PressupostoSeccaoCard)

public:
    PressupostoSeccaoCard(PressSection seccao, Theme *theme, QWidget *parent = nullptr);

    PressSection seccao() const { return m_seccao; }
    /// Shows @p vista; @p openAsNew sets the fold of the section and its blocks as for a month
    /// just opened (expanded when there is something in it).
    void setVista(const SeccaoVista &vista, bool openAsNew);
    void setTexts(const QString &add, const QString &addToType, const QString &edit, const QString &remove,
                  const QString &noItems);

    bool isExpanded() const { return m_expanded; }
    void setExpanded(bool expanded);
    PressupostoSeccaoView *view() const { return m_view; }

Q_SIGNALS:
    void addRequested(lumedra::PressupostoTipo tipo);
    void editRequested(const QString &id);
    void deleteRequested(const QString &id);

private:
    void applyTheme();

    PressSection m_seccao;
    ThemeBinding *m_binding;
    QLabel *m_icon;
    QLabel *m_title;
    QLabel *m_total;
    QToolButton *m_add;
    QToolButton *m_fold;
    PressupostoSeccaoView *m_view;
    bool m_expanded = true;
};

/// The icon of a section: insights, currency exchange, briefcase, wallet, receipt, dots.
IconName seccaoIcon(PressSection seccao);

} // namespace lumedra
