// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "ui/analysis/dashboard_alerts_widget.h"

#include "ui/analysis/analysis_widgets.h"
#include "ui/kit/icons.h"
#include "ui/kit/page_frame.h"
#include "ui/kit/theme.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

// Margins are zeroed so the alert boxes fill the widget's full width.
DashboardAlertsWidget::DashboardAlertsWidget(Theme *theme, QWidget *parent)
    : QWidget(parent)
    , m_theme(theme)
    , m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(8);
}

void DashboardAlertsWidget::setAlertas(const QList<DashboardAlerta> &alertas)
{
    // Equal lists skip the rebuild. m_built makes the first call build even when it passes an
    // empty list, which equals the default empty m_alertas.
    if (m_built && alertas == m_alertas)
        return;
    m_built = true;
    m_alertas = alertas;
    // The previous boxes are handed to takeOutWidgetsLater before the new ones are appended to the
    // same layout.
    takeOutWidgetsLater(m_layout);
    for (int i = 0; i < alertas.size(); ++i) {
        const DashboardAlerta &a = alertas[i];
        // Level 2 or higher is red, exactly 1 is amber, and anything lower, including 0 or
        // negative, is green. A level of 3 is therefore red.
        const QColor c = a.level >= 2 ? fixedColor::red() : a.level == 1 ? fixedColor::amber() : fixedColor::green();
        auto *box = new QFrame(this);
        // The per-index object name lets the stylesheet selector match only this box. Otherwise
        // the rule would also reach the title and detail QLabels, which are QFrame subclasses.
        box->setObjectName(u"dashAlert_%1"_s.arg(i));
        box->setProperty("level", a.level);
        QColor fill = c;
        // The fill is the level colour at 14% alpha. It is written with HexArgb so the alpha
        // survives, while the border uses the opaque HexRgb form.
        fill.setAlphaF(0.14f);
        box->setStyleSheet(u"QFrame#dashAlert_%1 { border: 1px solid %2; border-radius: 10px; background: %3; }"_s
                               .arg(i)
                               .arg(c.name(QColor::HexRgb), fill.name(QColor::HexArgb)));
        auto *row = new QHBoxLayout(box);
        row->setContentsMargins(12, 8, 12, 8);
        auto *icon = new QLabel(box);
        const IconName name = a.level >= 2 ? IconName::warning : a.level == 1 ? IconName::info : IconName::check;
        // The pixmap is requested at 20×20 logical pixels scaled by the device pixel ratio, so it
        // is 40×40 at ratio 2.
        icon->setPixmap(themedIcon(name, c).pixmap(QSize(20, 20) * devicePixelRatioF()));
        auto *texts = new QVBoxLayout;
        texts->setSpacing(2);
        auto *title = new QLabel(a.title, box);
        title->setObjectName(u"dashAlertTitle"_s);
        QFont tf = title->font();
        tf.setBold(true);
        title->setFont(tf);
        auto *detail = new QLabel(a.detail, box);
        detail->setObjectName(u"dashAlertDetail"_s);
        detail->setWordWrap(true);
        texts->addWidget(title);
        texts->addWidget(detail);
        // The icon is top-aligned so it stays level with the bold title when the detail wraps onto
        // several lines. The texts take stretch 1 and get the remaining width.
        row->addWidget(icon, 0, Qt::AlignTop);
        row->addLayout(texts, 1);
        m_layout->addWidget(box);
    }
}

} // namespace lumedra
