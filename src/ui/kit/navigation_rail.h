// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "ui/kit/icons.h"

#include <QFrame>
#include <QList>

class QToolButton;
class QVBoxLayout;

namespace lumedra {

class Theme;
class ThemeBinding;

/**
 * The vertical navigation of the shell: entries with an icon above an always-visible label.
 * The chosen entry is highlighted and its icon filled. Up/Down (and Home/End) move the choice
 * from the keyboard; currentChanged fires on every change, by the user or by setCurrentIndex.
 */
class NavigationRail final : public QFrame
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(NavigationRail)

public:
    explicit NavigationRail(Theme *theme, QWidget *parent = nullptr);

    /// Appends an entry whose button is named @p objectName; returns its index.
    int addEntry(IconName icon, const QString &label, const QString &objectName);
    void setEntryLabel(int index, const QString &label);
    QToolButton *entryButton(int index) const;
    int count() const { return static_cast<int>(m_entries.size()); }

    int currentIndex() const { return m_current; }
    void setCurrentIndex(int index);

Q_SIGNALS:
    void currentChanged(int index);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Entry {
        QToolButton *button;
        IconName icon;
    };

    void applyTheme();

    ThemeBinding *m_binding;
    QVBoxLayout *m_layout;
    QList<Entry> m_entries;
    int m_current = -1;
};

} // namespace lumedra
