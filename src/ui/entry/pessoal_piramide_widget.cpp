// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "ui/entry/pessoal_piramide_widget.h"

#include "ui/kit/theme_binding.h"

#include <QFontMetricsF>
#include <QPaintEvent>
#include <QPainter>

namespace lumedra {

// Maps each traffic light to a theme container colour and its matching text colour. neutro, and
// any value not listed in the switch, falls through to the surface container colours.
SemaforoCores semaforoCores(const ThemeBinding &binding, SemaforoPessoal s)
{
    switch (s) {
    case SemaforoPessoal::verde:
        return {binding.color(ColorRole::tertiaryContainer), binding.color(ColorRole::onTertiaryContainer)};
    case SemaforoPessoal::amarelo:
        return {binding.color(ColorRole::secondaryContainer), binding.color(ColorRole::onSecondaryContainer)};
    case SemaforoPessoal::vermelho:
        return {binding.color(ColorRole::errorContainer), binding.color(ColorRole::onErrorContainer)};
    case SemaforoPessoal::neutro:
        break;
    }
    return {binding.color(ColorRole::surfaceContainerHighest), binding.color(ColorRole::onSurfaceVariant)};
}

// The binding only schedules a repaint when the theme changes, which is enough because paintEvent
// looks up the colours on every paint. The fixed vertical policy means the height comes from
// sizeHint alone.
PessoalPiramideWidget::PessoalPiramideWidget(Theme *theme, QWidget *parent)
    : QWidget(parent)
    , m_binding(new ThemeBinding(this, theme, [this] { update(); }))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// The bars depend on both the data and the width, so they are rebuilt here. updateGeometry is
// needed because the hinted height depends on the entry count.
void PessoalPiramideWidget::setData(const PessoalMesVista &vista, const QList<Funcionario> &lista)
{
    m_vista = vista;
    m_lista = lista;
    relayout();
    updateGeometry();
    update();
}

QSize PessoalPiramideWidget::sizeHint() const
{
    const int n = int(m_vista.piramideOrdem.size());
    // Height is the bar count times the bar height plus the gaps between bars. For example, 3
    // entries give 3*26 + 2*6 = 90 px. With no entries the inner max stops n-1 from going
    // negative, so the result is 0.
    return {400, std::max(n * kBarHeight + std::max(n - 1, 0) * kGap, 0)};
}

void PessoalPiramideWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Each bar's length is worked out from the width, so a resize has to rebuild the bars before
    // the next paint.
    relayout();
}

void PessoalPiramideWidget::relayout()
{
    m_barras = piramideBarras(m_vista, m_lista, width());
}

void PessoalPiramideWidget::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QFontMetricsF fm(font());
    for (int pos = 0; pos < m_barras.size(); ++pos) {
        const PiramideBarra &b = m_barras[pos];
        // Bars are stacked from the top and each is centred across the width. For example, the bar
        // at pos 2 starts at y = 2*(26+6) = 64.
        const QRectF bar((width() - b.largura) / 2.0, pos * (kBarHeight + kGap), b.largura, kBarHeight);
        // Only bars that touch the repainted area are drawn.
        if (!bar.intersects(event->rect()))
            continue;
        const SemaforoCores c = semaforoCores(*m_binding, b.semaforo);
        p.setPen(Qt::NoPen);
        p.setBrush(c.fundo);
        p.drawRoundedRect(bar, 8, 8);
        p.setPen(c.texto);
        const QRectF text = bar.adjusted(10, 0, -10, 0);
        // The ratio is right-aligned in its measured width plus 8 px. The name and function text
        // gets what is left, elided at the right. It is clamped to 0 when the bar is narrower than
        // the ratio.
        const double racioWidth = fm.horizontalAdvance(b.racio) + 8;
        p.drawText(QRectF(text.right() - racioWidth, text.top(), racioWidth, text.height()),
                   Qt::AlignRight | Qt::AlignVCenter, b.racio);
        p.drawText(QRectF(text.left(), text.top(), std::max(text.width() - racioWidth, 0.0), text.height()),
                   Qt::AlignLeft | Qt::AlignVCenter,
                   fm.elidedText(b.texto, Qt::ElideRight, std::max(text.width() - racioWidth, 0.0)));
    }
}

} // namespace lumedra
