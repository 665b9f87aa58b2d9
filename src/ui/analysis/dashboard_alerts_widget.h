// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "core/analysis/dashboard_figures.h"

#include <QList>
#include <QWidget>

class QVBoxLayout;

namespace lumedra {

class Theme;

/// The dashboard's quick alerts: one box per alert, red, amber or green by level, with the
/// title in bold over the detail. Rebuilt only when the alerts change. Boxes: "dashAlert_i".
class DashboardAlertsWidget final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DashboardAlertsWidget)

public:
    explicit DashboardAlertsWidget(Theme *theme, QWidget *parent = nullptr);

    void setAlertas(const QList<DashboardAlerta> &alertas);
    const QList<DashboardAlerta> &alertas() const { return m_alertas; }

private:
    Theme *m_theme;
    QVBoxLayout *m_layout;
    QList<DashboardAlerta> m_alertas;
    bool m_built = false;
};

} // namespace lumedra
