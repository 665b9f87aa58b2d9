// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "ui/entry/funcionarios_list_widget.h"

#include "ui/entry/pessoal_piramide_widget.h"
#include "ui/kit/icons.h"
#include "ui/kit/theme_binding.h"

#include <QFontMetrics>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QToolTip>

namespace lumedra {

namespace {
constexpr int kPad = 16;
constexpr int kMenu = 32;
constexpr int kChipHeight = 28;
} // namespace

// The ThemeBinding callback re-renders the options icon in the new onSurfaceVariant colour and
// repaints, so theme changes reach every tile through the one cached pixmap.
FuncionariosListWidget::FuncionariosListWidget(Theme *theme, QWidget *parent)
    : QWidget(parent)
    , m_binding(new ThemeBinding(this, theme, [this] {
        m_menuIcon = themedIcon(IconName::moreVert, m_binding->color(ColorRole::onSurfaceVariant)).pixmap(20, 20);
        update();
    }))
{
    // The pixmap is rendered here as well, so it is set from construction whenever the binding
    // first runs its callback.
    m_menuIcon = themedIcon(IconName::moreVert, m_binding->color(ColorRole::onSurfaceVariant)).pixmap(20, 20);
    // StrongFocus lets the widget take focus by Tab or click, which keyPressEvent needs. Mouse
    // tracking makes mouseMoveEvent fire with no button held, which drives the hover highlight.
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    // The height is fixed because setLinhas pins it to sizeHint. Any scrolling is left to the
    // enclosing scroll area.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void FuncionariosListWidget::setLinhas(QList<PessoalLinhaVista> linhas)
{
    m_linhas = std::move(linhas);
    // The current index is clamped so it never points past the new list. For an empty list count()
    // - 1 is -1, which means no current tile.
    if (m_current >= count())
        m_current = count() - 1;
    // The height is n tiles plus n - 1 gaps. For example, 3 tiles give 3 * 92 + 2 * 10 = 296 px.
    setFixedHeight(sizeHint().height());
    update();
}

void FuncionariosListWidget::setTooltips(const QString &chip, const QString &menu)
{
    m_chipTip = chip;
    m_menuTip = menu;
}

QSize FuncionariosListWidget::sizeHint() const
{
    const int n = count();
    // The std::max keeps the height at 0 for an empty list instead of -kGap.
    return {480, n * kTileHeight + std::max(n - 1, 0) * kGap};
}

QRect FuncionariosListWidget::tileRect(int i) const
{
    // Tiles span the full width and repeat every kTileHeight + kGap = 102 px, so tile 2 starts at
    // y 204.
    return {0, i * (kTileHeight + kGap), width(), kTileHeight};
}

int FuncionariosListWidget::chipWidth(int i) const
{
    // The chip is its text width plus 24 px of horizontal padding, 12 px on each side.
    return QFontMetrics(font()).horizontalAdvance(m_linhas[i].chip) + 24;
}

QRect FuncionariosListWidget::menuRect(int i) const
{
    const QRect t = tileRect(i);
    // The button square sits 8 px in from the tile's right edge and is vertically centred. For
    // tile 0 in a 480 px wide widget, x = 479 - 8 - 32 = 439 and y = 45 - 16 = 29.
    return {t.right() - kPad / 2 - kMenu, t.center().y() - kMenu / 2, kMenu, kMenu};
}

QRect FuncionariosListWidget::chipRect(int i) const
{
    const QRect m = menuRect(i);
    const int w = chipWidth(i);
    // The chip ends 8 px left of the options button. Its left edge also limits the text column in
    // paintEvent.
    return {m.left() - 8 - w, tileRect(i).center().y() - kChipHeight / 2, w, kChipHeight};
}

int FuncionariosListWidget::indexAt(const QPoint &pos) const
{
    if (pos.y() < 0)
        return -1;
    // Dividing by the stride picks the candidate tile, and contains() then rejects the 10 px gap
    // below it. For example, y 95 gives i 0 but lies in the gap, so the result is -1.
    const int i = pos.y() / (kTileHeight + kGap);
    return i < count() && tileRect(i).contains(pos) ? i : -1;
}

void FuncionariosListWidget::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QFont bold = font();
    bold.setBold(true);
    const QFontMetrics fm(font());
    const QFontMetrics bfm(bold);
    const int first = std::max(0, event->rect().top() / (kTileHeight + kGap));
    // Only tiles that meet the dirty rectangle are painted. With an empty list, last is -1 and the
    // loop does not run.
    const int last = std::min(count() - 1, event->rect().bottom() / (kTileHeight + kGap));
    for (int i = first; i <= last; ++i) {
        const PessoalLinhaVista &l = m_linhas[i];
        const QRect t = tileRect(i);
        // The focused current tile gets a 2 px primary outline; every other tile gets a 1 px
        // outlineVariant one.
        p.setPen(QPen(m_binding->color(i == m_current && hasFocus() ? ColorRole::primary : ColorRole::outlineVariant),
                      i == m_current && hasFocus() ? 2 : 1));
        p.setBrush(m_binding->color(i == m_hovered ? ColorRole::surfaceContainer : ColorRole::surfaceContainerLow));
        // The half-pixel inset keeps the antialiased stroke inside the tile rectangle.
        p.drawRoundedRect(QRectF(t).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);

        const QRect chip = chipRect(i);
        // The text runs from kPad to 12 px short of the chip. It is clamped at 0 when the chip
        // crowds a narrow tile.
        const int textWidth = std::max(chip.left() - 12 - (t.left() + kPad), 0);
        int y = t.top() + 12;
        p.setFont(bold);
        p.setPen(m_binding->color(ColorRole::onSurface));
        p.drawText(QRect(t.left() + kPad, y, textWidth, bfm.height()), Qt::AlignLeft | Qt::AlignVCenter,
                   bfm.elidedText(l.titulo, Qt::ElideRight, textWidth));
        y += bfm.height() + 6;
        p.setFont(font());
        p.setPen(m_binding->color(ColorRole::onSurfaceVariant));
        for (const QString &line : {l.linha1, l.linha2}) {
            p.drawText(QRect(t.left() + kPad, y, textWidth, fm.height()), Qt::AlignLeft | Qt::AlignVCenter,
                       fm.elidedText(line, Qt::ElideRight, textWidth));
            y += fm.height() + 4;
        }

        const SemaforoCores c = semaforoCores(*m_binding, l.semaforo);
        p.setPen(Qt::NoPen);
        p.setBrush(c.fundo);
        p.drawRoundedRect(chip, kChipHeight / 2.0, kChipHeight / 2.0);
        p.setPen(c.texto);
        p.drawText(chip, Qt::AlignCenter, l.chip);

        const QRect m = menuRect(i);
        // The icon is 20 x 20 px, so shifting by 10 px centres it in the button square.
        p.drawPixmap(m.center() - QPoint(10, 10), m_menuIcon);
    }
}

void FuncionariosListWidget::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    const int i = indexAt(pos);
    if (event->button() != Qt::LeftButton || i < 0) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    // Any tile click, even on the chip or the button, makes that tile current, so keyboard
    // navigation continues from there.
    m_current = i;
    update();
    // The menu is tested before the chip, and the chip before the tile, because both lie inside
    // the tile rectangle.
    if (menuRect(i).contains(pos))
        Q_EMIT menuRequested(i, mapToGlobal(menuRect(i).bottomLeft()));
    else if (chipRect(i).contains(pos))
        Q_EMIT chipClicked(i);
    else
        Q_EMIT openRequested(i);
}

void FuncionariosListWidget::mouseMoveEvent(QMouseEvent *event)
{
    const int i = indexAt(event->position().toPoint());
    // The widget repaints only when the hovered tile actually changes.
    if (i != m_hovered) {
        m_hovered = i;
        update();
    }
    setCursor(i >= 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
    QWidget::mouseMoveEvent(event);
}

void FuncionariosListWidget::leaveEvent(QEvent *event)
{
    m_hovered = -1;
    update();
    QWidget::leaveEvent(event);
}

void FuncionariosListWidget::keyPressEvent(QKeyEvent *event)
{
    // With no tiles every key goes to the base class, so m_current stays -1.
    if (count() == 0) {
        QWidget::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Down:
        // Down from -1 lands on 0 and stops at the last tile. Up stops at 0, so Up with no current
        // tile selects the first one.
        m_current = std::min(m_current + 1, count() - 1);
        break;
    case Qt::Key_Up:
        m_current = std::max(m_current - 1, 0);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        // The activation and menu keys return before update() because they do not move the
        // selection, and they need a current tile.
        if (m_current >= 0)
            Q_EMIT openRequested(m_current);
        return;
    case Qt::Key_Menu:
        if (m_current >= 0)
            Q_EMIT menuRequested(m_current, mapToGlobal(menuRect(m_current).bottomLeft()));
        return;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    update();
}

bool FuncionariosListWidget::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const int i = indexAt(help->pos());
        // The chip and the button each show their own tip. Passing the rectangle lets Qt drop the
        // tip once the cursor leaves it. Anywhere else the tip is hidden.
        if (i >= 0 && chipRect(i).contains(help->pos()))
            QToolTip::showText(help->globalPos(), m_chipTip, this, chipRect(i));
        else if (i >= 0 && menuRect(i).contains(help->pos()))
            QToolTip::showText(help->globalPos(), m_menuTip, this, menuRect(i));
        else
            QToolTip::hideText();
        // The tooltip event is consumed, so the base class never shows a widget-wide tooltip.
        return true;
    }
    // The outline depends on hasFocus, so focus changes repaint. Gaining focus with no current
    // tile selects the first one, so focus is visible.
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        if (event->type() == QEvent::FocusIn && m_current < 0 && count() > 0)
            m_current = 0;
        update();
    }
    return QWidget::event(event);
}

} // namespace lumedra
