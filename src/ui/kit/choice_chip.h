// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include <QToolButton>

namespace lumedra {

class Theme;
class ThemeBinding;

/// A checkable chip: one option of a choice; shows a check mark while chosen.
class ChoiceChip final : public QToolButton
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ChoiceChip)

public:
    explicit ChoiceChip(const QString &text, Theme *theme, QWidget *parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void applyTheme();

    ThemeBinding *m_binding;
};

} // namespace lumedra
