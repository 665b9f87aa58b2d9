// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "core/entry/pessoal_rules.h"

#include <QPixmap>
#include <QWidget>

namespace lumedra {

class Theme;
class ThemeBinding;

/**
 * The staff page's employee tiles, painted in one widget so that a long list opens at once:
 * per tile the title, two lines, the traffic-light chip and an options button. A click on the
 * tile opens it, on the chip explains the light, on the button asks for the options menu. Up
 * and Down move between tiles, Return opens, the menu key asks for the options.
 */
class FuncionariosListWidget final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FuncionariosListWidget)

public:
    static constexpr int kTileHeight = 92;
    static constexpr int kGap = 10;

    explicit FuncionariosListWidget(Theme *theme, QWidget *parent = nullptr);

    void setLinhas(QList<PessoalLinhaVista> linhas);
    const QList<PessoalLinhaVista> &linhas() const { return m_linhas; }
    int count() const { return int(m_linhas.size()); }
    /// Tooltips of the chip and of the options button.
    void setTooltips(const QString &chip, const QString &menu);

    QRect tileRect(int i) const;
    QRect chipRect(int i) const;
    QRect menuRect(int i) const;
    int currentIndex() const { return m_current; }

    QSize sizeHint() const override;

Q_SIGNALS:
    void openRequested(int index);
    void chipClicked(int index);
    void menuRequested(int index, const QPoint &globalPos);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool event(QEvent *event) override;

private:
    int indexAt(const QPoint &pos) const;
    int chipWidth(int i) const;

    ThemeBinding *m_binding;
    QPixmap m_menuIcon; // drawn once per theme rather than once per tile
    QList<PessoalLinhaVista> m_linhas;
    QString m_chipTip;
    QString m_menuTip;
    int m_current = -1;
    int m_hovered = -1;
};

} // namespace lumedra
