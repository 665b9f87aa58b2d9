// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "ui/analysis/tile_grid.h"

#include <QGridLayout>
#include <QResizeEvent>

#include <algorithm>

namespace lumedra {

// The size policy with height-for-width makes enclosing layouts ask heightForWidth. The grid
// starts with the default m_spacing of 12.
TileGrid::TileGrid(std::function<int(int)> columnsFor, std::function<double(int)> aspectFor, QWidget *parent)
    : QWidget(parent)
    , m_columnsFor(std::move(columnsFor))
    , m_aspectFor(std::move(aspectFor))
    , m_grid(new QGridLayout(this))
{
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setSpacing(m_spacing);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void TileGrid::setSpacing(int spacing)
{
    m_spacing = spacing;
    m_grid->setSpacing(spacing);
    // m_columnsFor results are clamped to at least 1, so a count of 0 never matches. Resetting it
    // forces relayout to place every tile again.
    m_columns = 0;
    relayout(width());
}

void TileGrid::setTileAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment;
    m_columns = 0;
    relayout(width());
}

void TileGrid::addTile(QWidget *tile)
{
    // The grid takes each tile as its child, so tiles are deleted with it.
    tile->setParent(this);
    m_tiles.append(tile);
    m_columns = 0; // place it at the next layout
    relayout(width());
}

int TileGrid::tileHeight(int width, int columns) const
{
    // -1 means "no aspect": tiles keep their own height.
    if (!m_aspectFor || columns < 1)
        return -1;
    const double aspect = m_aspectFor(columns);
    // For example, a width of 600, 3 columns and spacing 12 give (600 - 24) / 3 = 192. With an
    // aspect of 1.6 that is a height of 120. Heights never go below 40.
    const int tileWidth = (width - (columns - 1) * m_spacing) / columns;
    return aspect > 0 ? std::max(40, static_cast<int>(tileWidth / aspect)) : -1;
}

int TileGrid::heightForWidth(int width) const
{
    const int columns = std::max(1, m_columnsFor(width));
    // The row count rounds up: 7 tiles in 3 columns need 3 rows.
    const int rows = (count() + columns - 1) / columns;
    if (rows == 0)
        return 0;
    int h = tileHeight(width, columns);
    if (h < 0) {
        h = 0;
        for (QWidget *t : m_tiles)
            h = std::max(h, t->sizeHint().height());
    }
    // Continuing the example: 3 rows of 120 plus 2 gaps of 12 gives 384. Without an aspect, the
    // tallest tile's sizeHint is used as the row height.
    return rows * h + (rows - 1) * m_spacing;
}

void TileGrid::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    relayout(event->size().width());
}

void TileGrid::relayout(int width)
{
    const int columns = std::max(1, m_columnsFor(width));
    const int h = tileHeight(width, columns);
    // Heights are set again only when the width really changes, because repeated calls at the same
    // width would give the same value.
    if (h > 0 && width != m_lastWidth) {
        for (QWidget *t : std::as_const(m_tiles))
            t->setFixedHeight(h);
    }
    m_lastWidth = width;
    // Tiles move only when the column count changes. Text updates that trigger a relayout at the
    // same count leave them where they are.
    if (columns == m_columns)
        return;
    m_columns = columns;
    for (QWidget *t : std::as_const(m_tiles))
        m_grid->removeWidget(t);
    // Clears stretches left from a wider or aligned layout. Without this, going from 3 to 2
    // columns would leave a stretch on column 2.
    for (int c = 0; c < m_grid->columnCount(); ++c)
        m_grid->setColumnStretch(c, 0);
    // Tiles aligned left or right keep their width and the space goes to a last empty column;
    // otherwise the columns share the width.
    const bool keepWidth = (m_alignment & Qt::AlignHorizontal_Mask) != Qt::Alignment();
    for (int i = 0; i < m_tiles.size(); ++i)
        m_grid->addWidget(m_tiles[i], i / columns, i % columns, m_alignment);
    for (int c = 0; c < columns; ++c)
        m_grid->setColumnStretch(c, keepWidth ? 0 : 1);
    if (keepWidth)
        m_grid->setColumnStretch(columns, 1);
    // Makes the parent ask heightForWidth again, because the row count may have changed.
    updateGeometry();
}

} // namespace lumedra
