// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "core/entry/pressupostos_rules.h"

#include <QWidget>

namespace lumedra {

class Theme;
class ThemeBinding;

/**
 * The lines of one kind in one month, painted in one widget so that a month of a thousand lines
 * draws at once: the description, the amount, and edit and delete buttons (both disabled on the
 * wallet's automatic line). Up and Down move between lines, Return edits, Delete deletes.
 */
class PressupostoLinhasView final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PressupostoLinhasView)

public:
    static constexpr int kRowHeight = 36;

    explicit PressupostoLinhasView(Theme *theme, QWidget *parent = nullptr);

    void setLinhas(QList<LinhaVista> linhas);
    const QList<LinhaVista> &linhas() const { return m_linhas; }
    void setTooltips(const QString &edit, const QString &remove);

    QRect rowRect(int i) const;
    QRect editRect(int i) const;
    QRect deleteRect(int i) const;

    QSize sizeHint() const override;

Q_SIGNALS:
    void editRequested(const QString &id);
    void deleteRequested(const QString &id);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool event(QEvent *event) override;

private:
    int indexAt(const QPoint &pos) const;

    ThemeBinding *m_binding;
    QList<LinhaVista> m_linhas;
    QString m_editTip;
    QString m_deleteTip;
    int m_current = -1;
};

} // namespace lumedra
