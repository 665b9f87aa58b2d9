// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include <QPushButton>

namespace lumedra {

/**
 * The extended floating action of a data page ("+ Adicionar"): a filled button that keeps
 * itself at the bottom-right corner of its parent, above the page's content.
 */
class FloatingButton final : public QPushButton
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FloatingButton)

public:
    explicit FloatingButton(QWidget *parent);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void place();
};

} // namespace lumedra
