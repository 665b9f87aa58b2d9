// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "core/analysis/dashboard_figures.h"

#include <QList>
#include <QWidget>

class QGridLayout;
class QLabel;

namespace lumedra {

class Theme;

/// The top-5 rows: the client's name on one line, a bar (green for v ≥ 0, red otherwise) as
/// long as the core's share, and the value. Rows are reused; labels "dashRankName_i", "dashRankValue_i".
class DashboardRankingWidget final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DashboardRankingWidget)

public:
    explicit DashboardRankingWidget(QWidget *parent = nullptr);

    void setRows(const QList<DashboardTopCliente> &rows);
    int rowCount() const { return m_count; }

private:
    QGridLayout *m_grid;
    QList<QLabel *> m_names;
    QList<QWidget *> m_bars;
    QList<QLabel *> m_values;
    int m_count = 0;
};

} // namespace lumedra
