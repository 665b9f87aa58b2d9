// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include <QList>
#include <QWidget>

#include <functional>

class QGridLayout;

namespace lumedra {

/**
 * Tiles in rows that wrap: the number of columns follows the available width, and each tile's
 * height follows its width when an aspect (width to height) is given. Tiles are only moved
 * when the column count changes, so a page that updates their texts keeps them in place.
 */
class TileGrid final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TileGrid)

public:
    /// @p columnsFor maps a width to a column count; @p aspectFor a column count to the tiles'
    /// width-to-height ratio (none: tiles keep their own height).
    explicit TileGrid(std::function<int(int width)> columnsFor, std::function<double(int columns)> aspectFor = {},
                      QWidget *parent = nullptr);

    void addTile(QWidget *tile);
    QWidget *tile(int index) const { return m_tiles.value(index); }
    int count() const { return static_cast<int>(m_tiles.size()); }
    int columns() const { return m_columns; }
    void setSpacing(int spacing);
    /// Where a tile narrower than its cell sits (default: it fills the cell).
    void setTileAlignment(Qt::Alignment alignment);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void relayout(int width);
    int tileHeight(int width, int columns) const;

    std::function<int(int)> m_columnsFor;
    std::function<double(int)> m_aspectFor;
    QGridLayout *m_grid;
    QList<QWidget *> m_tiles;
    int m_columns = 0;
    int m_spacing = 12;
    int m_lastWidth = -1;
    Qt::Alignment m_alignment;
};

} // namespace lumedra
