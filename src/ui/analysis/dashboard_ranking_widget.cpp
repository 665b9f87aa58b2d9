// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "ui/analysis/dashboard_ranking_widget.h"

#include "ui/analysis/analysis_widgets.h"

#include <QGridLayout>
#include <QLabel>
#include <QPainter>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

namespace {

// A bar of a given share of its width.
class RankBar final : public QWidget
{
public:
    explicit RankBar(QWidget *parent)
        : QWidget(parent)
    {
        // The height is fixed at 10 px so that the radius-5 corners drawn in paintEvent round both
        // ends fully.
        setMinimumHeight(10);
        setMaximumHeight(10);
    }
    // Stores the share and sign and repaints only when either differs, so the one-second refresh
    // does not repaint five unchanged bars.
    void set(double share, bool positive)
    {
        if (share == m_share && positive == m_positive)
            return;
        m_share = share;
        m_positive = positive;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The track is the text colour at 12% opacity, so it follows the palette in light and dark
        // themes.
        QColor track = palette().color(QPalette::WindowText);
        track.setAlphaF(0.12f);
        p.setPen(Qt::NoPen);
        p.setBrush(track);
        p.drawRoundedRect(rect(), 5, 5);
        p.setBrush(m_positive ? fixedColor::green() : fixedColor::red());
        // The fill is clamped to [0, 1] of the width: a share of 0.4 on a 200 px bar paints 80 px,
        // and a share of 1.3 paints the full 200 px.
        p.drawRoundedRect(QRectF(0, 0, width() * std::clamp(m_share, 0.0, 1.0), height()), 5, 5);
    }

private:
    // A bar starts at zero and positive, so a bar never given a row paints only its track.
    double m_share = 0;
    bool m_positive = true;
};

} // namespace

DashboardRankingWidget::DashboardRankingWidget(QWidget *parent)
    : QWidget(parent)
    , m_grid(new QGridLayout(this))
{
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setHorizontalSpacing(10);
    m_grid->setVerticalSpacing(8);
    // The name and bar columns split spare width 2:3; the value column has no stretch and keeps
    // its text width.
    m_grid->setColumnStretch(0, 2);
    m_grid->setColumnStretch(1, 3);
    // All five rows are made once here; setRows only shows, hides and retexts them.
    for (int i = 0; i < 5; ++i) {
        auto *name = new QLabel(this);
        name->setObjectName(u"dashRankName_%1"_s.arg(i));
        name->setTextFormat(Qt::PlainText);
        name->setMinimumWidth(60);
        // An Ignored horizontal policy stops a long name from widening the grid; setRows elides
        // the text to the label's width instead.
        name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        auto *bar = new RankBar(this);
        auto *value = new QLabel(this);
        value->setObjectName(u"dashRankValue_%1"_s.arg(i));
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_grid->addWidget(name, i, 0);
        m_grid->addWidget(bar, i, 1, Qt::AlignVCenter);
        m_grid->addWidget(value, i, 2);
        m_names << name;
        m_bars << bar;
        m_values << value;
    }
}

void DashboardRankingWidget::setRows(const QList<DashboardTopCliente> &rows)
{
    // At most five rows are shown: with three entries, rows 3 and 4 are hidden and keep their old
    // text until they are shown again.
    m_count = static_cast<int>(std::min<qsizetype>(rows.size(), 5));
    for (int i = 0; i < 5; ++i) {
        const bool on = i < m_count;
        m_names[i]->setVisible(on);
        m_bars[i]->setVisible(on);
        m_values[i]->setVisible(on);
        if (!on)
            continue;
        const DashboardTopCliente &r = rows[i];
        // One line: a long name is cut with an ellipsis at the label's width. Eliding shapes the
        // text, so it is redone only when the name or the width changed.
        const int width = std::max(60, m_names[i]->width());
        // The tooltip holds the full name and the elidedAt property holds the width last elided
        // at. On the first call the property is unset and reads 0, below the 60 minimum, so each
        // row is elided at least once.
        if (m_names[i]->toolTip() != r.nome || m_names[i]->property("elidedAt").toInt() != width) {
            m_names[i]->setText(m_names[i]->fontMetrics().elidedText(r.nome, Qt::ElideRight, width));
            m_names[i]->setToolTip(r.nome);
            m_names[i]->setProperty("elidedAt", width);
        }
        // m_bars holds the RankBar objects made in the constructor, typed as QWidget. A value of
        // exactly 0 counts as positive and gets the green fill.
        static_cast<RankBar *>(m_bars[i])->set(r.barra, r.v >= 0);
        if (m_values[i]->text() != r.valor)
            m_values[i]->setText(r.valor);
    }
}

} // namespace lumedra
