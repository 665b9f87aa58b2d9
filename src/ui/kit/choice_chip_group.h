// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include <QList>
#include <QWidget>

class QButtonGroup;
class QHBoxLayout;

namespace lumedra {

class ChoiceChip;
class Theme;

/**
 * A row of choice chips of which exactly one is chosen (once any is). Left/Right arrows move
 * the choice; currentChanged fires on every change, by the user or by setCurrentIndex.
 */
class ChoiceChipGroup final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ChoiceChipGroup)

public:
    explicit ChoiceChipGroup(Theme *theme, QWidget *parent = nullptr);

    /// Appends a chip named @p objectName; returns its index.
    int addChip(const QString &text, const QString &objectName);
    void setChipText(int index, const QString &text);
    ChoiceChip *chip(int index) const;
    int count() const { return static_cast<int>(m_chips.size()); }

    int currentIndex() const { return m_current; }
    void setCurrentIndex(int index);

Q_SIGNALS:
    void currentChanged(int index);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Theme *m_theme;
    QHBoxLayout *m_layout;
    QButtonGroup *m_group;
    QList<ChoiceChip *> m_chips;
    int m_current = -1;
};

} // namespace lumedra
