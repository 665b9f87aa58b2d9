// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "ui/analysis/dashboard_tile_widget.h"

#include "core/common/number_format.h"
#include "ui/charts/hover_sparkline.h"
#include "ui/kit/chip.h"
#include "ui/kit/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

namespace {

void setIfChanged(QLabel *label, const QString &text)
{
    // Skips setText when the label already shows the text, so each tick leaves unchanged labels
    // alone.
    if (label->text() != text)
        label->setText(text);
}

} // namespace

DashboardTileWidget::DashboardTileWidget(Theme *theme, QWidget *parent)
    : QFrame(parent)
    , m_theme(theme)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 12, 16, 12);
    layout->setSpacing(4);
    auto *top = new QHBoxLayout;
    m_title = new QLabel(this);
    m_title->setObjectName(u"dashTileTitle"_s);
    m_title->setProperty("role", u"muted"_s);
    m_trend = new Chip(theme, this);
    m_trend->setObjectName(u"dashTileTrend"_s);
    // The trend chip and the sparkline start hidden; setTile shows each only when the tile has
    // data for it.
    m_trend->hide();
    top->addWidget(m_title, 1);
    top->addWidget(m_trend);
    m_value = new QLabel(this);
    m_value->setObjectName(u"dashTileValue"_s);
    m_value->setTextFormat(Qt::PlainText);
    QFont vf = m_value->font();
    vf.setBold(true);
    // The value is bold at 1.7 times the inherited point size, and the subtitle below it is at 0.9
    // times.
    vf.setPointSizeF(vf.pointSizeF() * 1.7);
    m_value->setFont(vf);
    m_subtitle = new QLabel(this);
    m_subtitle->setObjectName(u"dashTileSubtitle"_s);
    m_subtitle->setTextFormat(Qt::PlainText);
    m_subtitle->setWordWrap(true);
    m_subtitle->setProperty("role", u"muted"_s);
    QFont sf = m_subtitle->font();
    sf.setPointSizeF(sf.pointSizeF() * 0.9);
    m_subtitle->setFont(sf);
    m_sparkline = new HoverSparkline(theme, this);
    m_sparkline->setObjectName(u"dashTileSparkline"_s);
    m_sparkline->setMinimumHeight(36);
    m_sparkline->hide();
    layout->addLayout(top);
    layout->addWidget(m_value);
    layout->addWidget(m_subtitle);
    // The stretch sits before the sparkline, so the sparkline stays at the bottom of the tile
    // whatever the height of the text above.
    layout->addStretch(1);
    layout->addWidget(m_sparkline);
}

void DashboardTileWidget::setTile(const DashboardTile &t, int ano, AppLang lang)
{
    setIfChanged(m_title, t.titulo);
    setIfChanged(m_value, t.valor);
    setIfChanged(m_subtitle, t.subtitulo);

    // A tile with no tendencia, or one whose text is empty, hides the chip.
    const QString trend = t.tendencia ? t.tendencia->texto : QString();
    if (trend.isEmpty()) {
        m_trend->hide();
    } else {
        // Up or down by the flag; a change without a base is neutral.
        const bool neutral = trend == u"—"_s || trend == u"-"_s || trend == u"–"_s;
        // Any of the three dash characters marks the neutral case, which gets a bullet and the
        // neutral tone. Otherwise up picks ▲ and the tertiary tone, and down picks ▼ and the error
        // tone: text 12% with up false reads ▼ 12% in the error tone.
        const QString mark = neutral ? u"•"_s : t.tendencia->up ? u"▲"_s : u"▼"_s;
        const QString text = mark + u' ' + trend;
        if (m_trend->text() != text)
            m_trend->setText(text);
        // A new tone restyles the chip: only when it changes, not on every tick.
        const ChipTone tone = neutral ? ChipTone::neutral : t.tendencia->up ? ChipTone::tertiary : ChipTone::error;
        if (m_trend->tone() != tone)
            m_trend->setTone(tone);
        // The tooltip is compared like the text and tone, so an unchanged tick sets nothing on the
        // chip.
        if (m_trend->toolTip() != t.tendencia->tooltip)
            m_trend->setToolTip(t.tendencia->tooltip);
        m_trend->show();
    }

    m_sparkline->setVisible(!t.sparkline.isEmpty());
    // A new series is given only when the values, the year or the language differ from the last
    // one given. m_shownLang starts empty, so the first non-empty series is always given. An empty
    // series only hides the sparkline and keeps the remembered values.
    if (!t.sparkline.isEmpty() && (t.sparkline != m_shownSeries || ano != m_shownYear || m_shownLang != lang)) {
        // The locale is Portuguese for AppLang::pt and English for any other language.
        m_sparkline->setLocale(QLocale(lang == AppLang::pt ? QLocale::Portuguese : QLocale::English));
        SparklineSeries s;
        s.values = t.sparkline;
        // Values the sparkline reads out are formatted with fmtEurPrefixed.
        s.valueFormatter = [](double x) { return fmtEurPrefixed(x); };
        s.tooltipYear = ano;
        m_sparkline->setSeries(s);
        m_shownSeries = t.sparkline;
        m_shownYear = ano;
        m_shownLang = lang;
        // Counts only series actually given, which is what sparklineUpdates() reports.
        ++m_sparklineUpdates;
    }
}

QString DashboardTileWidget::value() const
{
    return m_value->text();
}

QString DashboardTileWidget::subtitle() const
{
    return m_subtitle->text();
}

QString DashboardTileWidget::trend() const
{
    // isVisibleTo(this) asks whether the chip is shown within the tile, so the answer holds even
    // while the tile itself is hidden.
    return m_trend->isVisibleTo(this) ? m_trend->text() : QString();
}

void DashboardTileWidget::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    // Without a theme, only the frame's own painting happens.
    if (!m_theme)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The gradient runs diagonally from the top-left to the bottom-right corner.
    QLinearGradient g(rect().topLeft(), rect().bottomRight());
    g.setColorAt(0, m_theme->color(ColorRole::primaryContainer));
    g.setColorAt(1, m_theme->color(ColorRole::surfaceContainerHigh));
    QPainterPath path;
    // The rectangle is inset by half a pixel so the 1 px outline falls on whole pixels and is not
    // clipped at the edges.
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
    p.fillPath(path, g);
    p.setPen(QPen(m_theme->color(ColorRole::outlineVariant), 1));
    p.drawPath(path);
}

} // namespace lumedra
