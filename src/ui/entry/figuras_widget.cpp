// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "ui/entry/figuras_widget.h"

#include "ui/kit/theme_binding.h"

#include <QFontMetrics>
#include <QPainter>

namespace lumedra {

// Columns are clamped to at least 1, so rows() and the tile width never divide by zero. The
// binding repaints whenever the theme changes.
FigurasWidget::FigurasWidget(int columns, Theme *theme, QWidget *parent)
    : QWidget(parent)
    , m_columns(std::max(columns, 1))
    , m_binding(new ThemeBinding(this, theme, [this] { update(); }))
{
    // The vertical policy is fixed because the height depends only on the number of figures.
    // setFiguras resets it whenever that count changes.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void FigurasWidget::setFiguras(QList<Figura> figuras)
{
    // grew is true for any change in count, including a shrink. Only then is the fixed height
    // recomputed. An equal list with equal key, title, value and sign returns without a repaint.
    const bool grew = figuras.size() != m_figuras.size();
    if (figuras.size() == m_figuras.size()) {
        bool same = true;
        for (int i = 0; same && i < figuras.size(); ++i)
            same = figuras[i].key == m_figuras[i].key && figuras[i].titulo == m_figuras[i].titulo
                && figuras[i].valor == m_figuras[i].valor && figuras[i].negativo == m_figuras[i].negativo;
        if (same)
            return;
    }
    m_figuras = std::move(figuras);
    if (grew) {
        setFixedHeight(sizeHint().height());
        updateGeometry();
    }
    update();
}

QString FigurasWidget::value(const QString &key) const
{
    for (const Figura &f : m_figuras) {
        if (f.key == key)
            return f.valor;
    }
    return {};
}

QString FigurasWidget::title(const QString &key) const
{
    for (const Figura &f : m_figuras) {
        if (f.key == key)
            return f.titulo;
    }
    return {};
}

int FigurasWidget::rows() const
{
    // This is ceiling division. For example, 5 figures in 2 columns gives (5 + 1) / 2 = 3 rows.
    return (int(m_figuras.size()) + m_columns - 1) / m_columns;
}

QSize FigurasWidget::sizeHint() const
{
    const int r = rows();
    // Three rows need 3 × 64 + 2 × 12 = 216 px. An empty list gives height 0, because the gap
    // count is clamped at zero.
    return {m_columns * 160, r * kTileHeight + std::max(r - 1, 0) * kGap};
}

QSize FigurasWidget::minimumSizeHint() const
{
    // The minimum width allows 100 px per column. The height equals the preferred height, because
    // the widget never grows or shrinks vertically.
    return {m_columns * 100, sizeHint().height()};
}

void FigurasWidget::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The gaps are taken out first and the rest is shared equally. For example, a width of 500
    // with 3 columns gives (500 − 24) / 3 ≈ 158.7 px per tile.
    const double tileWidth = (width() - (m_columns - 1) * kGap) / double(m_columns);
    QFont small = font();
    small.setPointSizeF(small.pointSizeF() * 0.9);
    QFont big = font();
    big.setPointSizeF(big.pointSizeF() * 1.3);
    big.setBold(true);
    const QFontMetrics sm(small);
    const QFontMetrics bm(big);
    for (int i = 0; i < m_figuras.size(); ++i) {
        const Figura &f = m_figuras[i];
        // Tiles fill row by row. For example, index 4 in 3 columns lands in column 1 of row 1, at
        // x = tileWidth + 12 and y = 76.
        const QRectF tile((i % m_columns) * (tileWidth + kGap), (i / m_columns) * (kTileHeight + kGap), tileWidth,
                          kTileHeight);
        // The border as a filled ring: two fills cost far less than one antialiased stroke.
        p.setPen(Qt::NoPen);
        p.setBrush(m_binding->color(ColorRole::outlineVariant));
        p.drawRoundedRect(tile, 10, 10);
        p.setBrush(m_binding->color(ColorRole::surfaceContainerHigh));
        // The 1 px inset with a radius one smaller leaves a 1 px outline-coloured ring that
        // follows the corner.
        p.drawRoundedRect(tile.adjusted(1, 1, -1, -1), 9, 9);
        // Padding is 14 px at the sides and 10 px at the top and bottom. The title sits at the top
        // of this rect and the value at its bottom.
        const QRect text = tile.adjusted(14, 10, -14, -10).toRect();
        p.setFont(small);
        p.setPen(m_binding->color(ColorRole::onSurfaceVariant));
        p.drawText(QRect(text.left(), text.top(), text.width(), sm.height()), Qt::AlignLeft | Qt::AlignVCenter,
                   sm.elidedText(f.titulo, Qt::ElideRight, text.width()));
        p.setFont(big);
        p.setPen(m_binding->color(f.negativo ? ColorRole::error : ColorRole::onSurface));
        // Both texts are elided at the right to the padded width, so a long value never spills
        // into the next tile.
        p.drawText(QRect(text.left(), text.bottom() - bm.height(), text.width(), bm.height()),
                   Qt::AlignLeft | Qt::AlignVCenter, bm.elidedText(f.valor, Qt::ElideRight, text.width()));
    }
}

} // namespace lumedra
