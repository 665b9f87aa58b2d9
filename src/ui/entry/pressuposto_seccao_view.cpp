// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "ui/entry/pressuposto_seccao_view.h"

#include "ui/kit/icons.h"
#include "ui/kit/theme_binding.h"

#include <QFontMetrics>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmapCache>
#include <QToolTip>

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

namespace {
// Paints every kind of a section as a block. Each block has a header with the bold label, the
// total, the movement text and add and fold buttons. When expanded, the block also shows either
// the no-items text or one row per line. m_tipos holds the data and m_blocks, parallel by index,
// holds each block's fold state and top y. relayout recomputes the tops and fixes the widget
// height after any change, and every hit rectangle is derived from those tops so painting, clicks
// and tooltips agree. m_current is a (block, row) pair that setTipos resets and the keys move
// through shown lines only.
constexpr int kButton = 28;
constexpr int kAmountWidth = 150;
} // namespace

PressupostoSeccaoView::PressupostoSeccaoView(Theme *theme, QWidget *parent)
    : QWidget(parent)
    , m_binding(new ThemeBinding(this, theme, [this] {
        makeIcons();
        update();
    }))
{
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    makeIcons();
}

void PressupostoSeccaoView::makeIcons()
{
    const qreal dpr = devicePixelRatioF();
    // Six sections draw the same seven icons: each is drawn from its SVG once per colour.
    const auto pix = [dpr](IconName name, const QColor &c) {
        // The key combines the icon, the colour and the pixel ratio, so a theme or screen change
        // gets fresh entries instead of reusing pixmaps drawn for other settings.
        const QString key = u"seccaoView/%1/%2/%3"_s.arg(int(name)).arg(c.rgba()).arg(dpr);
        QPixmap p;
        if (!QPixmapCache::find(key, &p)) {
            p = themedIcon(name, c).pixmap(QSize(18, 18) * dpr);
            // Setting the ratio makes the pixmap draw at 18 logical pixels whatever its device
            // size.
            p.setDevicePixelRatio(dpr);
            QPixmapCache::insert(key, p);
        }
        return p;
    };
    const QColor muted = m_binding->color(ColorRole::onSurfaceVariant);
    const QColor off = m_binding->color(ColorRole::outline);
    // Brace initialisation fills m_icons in member declaration order, and paintEvent reads the
    // members by name as edit, editOff, remove, removeOff, add, folded and unfolded, so this order
    // must match that declaration.
    m_icons = {pix(IconName::edit, muted),    pix(IconName::edit, off),
               pix(IconName::trash, m_binding->color(ColorRole::error)), pix(IconName::trash, off),
               pix(IconName::plus, m_binding->color(ColorRole::primary)), pix(IconName::chevronRight, muted),
               pix(IconName::chevronDown, muted)};
}

void PressupostoSeccaoView::setTipos(QList<TipoVista> tipos, bool openAsNew)
{
    // Fold states carry over by index only when the number of kinds is unchanged; otherwise each
    // block opens if it has lines.
    const bool sameKinds = tipos.size() == m_tipos.size();
    QList<Block> blocks(tipos.size());
    for (int i = 0; i < tipos.size(); ++i) {
        // A kind keeps its fold, except that one gaining its first line opens to show it.
        const bool hadLines = sameKinds && !m_tipos[i].linhas.isEmpty();
        const bool hasLines = !tipos[i].linhas.isEmpty();
        // Examples: with the same kinds, a folded block that had no lines and now has one gives
        // false or (true and not false), which is expanded. A folded block that already had lines
        // stays folded. With openAsNew, a block is expanded exactly when it has lines.
        blocks[i].expanded = openAsNew || !sameKinds ? hasLines : m_blocks[i].expanded || (hasLines && !hadLines);
    }
    m_tipos = std::move(tipos);
    m_blocks = std::move(blocks);
    // The selection is cleared because the old (block, row) could point at a different line now.
    m_current = {-1, -1};
    relayout();
    update();
}

void PressupostoSeccaoView::setTexts(const QString &addToType, const QString &edit, const QString &remove,
                                     const QString &noItems)
{
    m_addTip = addToType;
    m_editTip = edit;
    m_deleteTip = remove;
    m_noItems = noItems;
    update();
}

int PressupostoSeccaoView::indexOf(PressupostoTipo tipo) const
{
    for (int i = 0; i < m_tipos.size(); ++i) {
        if (m_tipos[i].tipo == tipo)
            return i;
    }
    return -1;
}

const TipoVista *PressupostoSeccaoView::tipo(PressupostoTipo tipo) const
{
    const int i = indexOf(tipo);
    return i < 0 ? nullptr : &m_tipos[i];
}

bool PressupostoSeccaoView::isExpanded(PressupostoTipo tipo) const
{
    const int i = indexOf(tipo);
    return i >= 0 && m_blocks[i].expanded;
}

void PressupostoSeccaoView::setExpanded(PressupostoTipo tipo, bool expanded)
{
    const int i = indexOf(tipo);
    // The call does nothing when the kind is absent or already in the requested state, which skips
    // a needless relayout.
    if (i < 0 || m_blocks[i].expanded == expanded)
        return;
    m_blocks[i].expanded = expanded;
    relayout();
    update();
}

int PressupostoSeccaoView::blockHeight(int b) const
{
    if (!m_blocks[b].expanded)
        return kHeaderHeight;
    const qsizetype n = m_tipos[b].linhas.size();
    // An expanded block with no lines reserves kEmptyHeight for the message; with 3 lines it is
    // kHeaderHeight plus 3 times kRowHeight.
    return kHeaderHeight + (n == 0 ? kEmptyHeight : int(n) * kRowHeight);
}

void PressupostoSeccaoView::relayout()
{
    int y = 0;
    for (int b = 0; b < m_blocks.size(); ++b) {
        m_blocks[b].top = y;
        // kGap is added after every block, and the last one is taken off below; with no blocks, y
        // is 0 and the height stays 0.
        y += blockHeight(b) + kGap;
    }
    setFixedHeight(std::max(y - kGap, 0));
}

QSize PressupostoSeccaoView::sizeHint() const
{
    // The width hint is 480, and the height is whatever relayout last fixed.
    return {480, height()};
}

void PressupostoSeccaoView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    update();
}

QRect PressupostoSeccaoView::foldRect(PressupostoTipo tipo) const
{
    const int b = indexOf(tipo);
    if (b < 0)
        return {};
    // The fold button sits at the right edge, centred vertically in the block's header; addRect
    // places the add button 32 pixels left of it.
    return {width() - kButton, m_blocks[b].top + (kHeaderHeight - kButton) / 2, kButton, kButton};
}

QRect PressupostoSeccaoView::addRect(PressupostoTipo tipo) const
{
    return foldRect(tipo).translated(-kButton - 4, 0);
}

QRect PressupostoSeccaoView::rowRect(PressupostoTipo tipo, int row) const
{
    const int b = indexOf(tipo);
    // A folded block or an out-of-range row yields a null rectangle, which contains no point, so
    // hit tests on it quietly miss; deleteRect and editRect pass the null through.
    if (b < 0 || !m_blocks[b].expanded || row < 0 || row >= m_tipos[b].linhas.size())
        return {};
    return {0, m_blocks[b].top + kHeaderHeight + row * kRowHeight, width(), kRowHeight};
}

QRect PressupostoSeccaoView::deleteRect(PressupostoTipo tipo, int row) const
{
    const QRect r = rowRect(tipo, row);
    return r.isNull() ? QRect() : QRect(r.right() - kButton, r.center().y() - kButton / 2, kButton, kButton);
}

QRect PressupostoSeccaoView::editRect(PressupostoTipo tipo, int row) const
{
    const QRect d = deleteRect(tipo, row);
    return d.isNull() ? QRect() : d.translated(-kButton - 4, 0);
}

std::pair<int, int> PressupostoSeccaoView::lineAt(const QPoint &pos) const
{
    // Blocks are scanned top to bottom. A point above a block's rows is skipped, and a point below
    // its last row falls through to later blocks, which start lower, so headers, gaps and the
    // no-items text all give (-1, -1).
    for (int b = 0; b < m_blocks.size(); ++b) {
        const int top = m_blocks[b].top + kHeaderHeight;
        if (!m_blocks[b].expanded || pos.y() < top)
            continue;
        const int row = (pos.y() - top) / kRowHeight;
        if (row < m_tipos[b].linhas.size())
            return {b, row};
    }
    return {-1, -1};
}

const LinhaVista *PressupostoSeccaoView::currentLine() const
{
    const auto [b, row] = m_current;
    // The bounds check makes the initial (-1, -1), or any pair outside the data, give nullptr.
    if (b < 0 || b >= m_tipos.size() || row < 0 || row >= m_tipos[b].linhas.size())
        return nullptr;
    return &m_tipos[b].linhas[row];
}

void PressupostoSeccaoView::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QFont bold = font();
    bold.setBold(true);
    const QFontMetrics fm(font());
    const QFontMetrics bfm(bold);
    const QColor text = m_binding->color(ColorRole::onSurface);
    const QColor muted = m_binding->color(ColorRole::onSurfaceVariant);
    const QColor divider = m_binding->color(ColorRole::outlineVariant);
    const QRect exposed = event->rect();
    // The icon pixmaps are 18 logical pixels; a 28-pixel button's centre is 13 pixels in, so the
    // icon starts 5 pixels in and ends up roughly centred.
    const auto centred = [](const QRect &r) { return r.center() - QPoint(8, 8); };

    for (int b = 0; b < m_blocks.size(); ++b) {
        const TipoVista &t = m_tipos[b];
        const QRect block(0, m_blocks[b].top, width(), blockHeight(b));
        // Blocks that miss the exposed area are skipped whole.
        if (!block.intersects(exposed))
            continue;
        const QRect header(0, block.top(), width(), kHeaderHeight);
        const QRect add = addRect(t.tipo);
        // The total column ends 12 pixels left of the add button, and the label and movement text
        // take the width to its left, minus a 12-pixel gap.
        const QRect totalRect(add.left() - 12 - kAmountWidth, header.top(), kAmountWidth, kHeaderHeight);
        const int textWidth = std::max(totalRect.left() - 12, 0);
        p.setFont(bold);
        p.setPen(text);
        // The header holds two text lines: the bold label 4 pixels below the top, and the movement
        // text in the normal font directly below it.
        p.drawText(QRect(0, header.top() + 4, textWidth, bfm.height()), Qt::AlignLeft | Qt::AlignVCenter,
                   bfm.elidedText(t.label, Qt::ElideRight, textWidth));
        p.drawText(totalRect, Qt::AlignRight | Qt::AlignVCenter, t.total);
        p.setFont(font());
        p.setPen(muted);
        p.drawText(QRect(0, header.top() + 4 + bfm.height(), textWidth, fm.height()), Qt::AlignLeft | Qt::AlignVCenter,
                   t.movimentos);
        p.drawPixmap(centred(add), m_icons.add);
        p.drawPixmap(centred(foldRect(t.tipo)), m_blocks[b].expanded ? m_icons.unfolded : m_icons.folded);
        if (!m_blocks[b].expanded)
            continue;
        if (t.linhas.isEmpty()) {
            p.drawText(QRect(8, header.bottom() + 1, width() - 8, kEmptyHeight), Qt::AlignLeft | Qt::AlignVCenter,
                       m_noItems);
            continue;
        }
        // Rows are counted from the first row's top at header.bottom() + 1. For example, if rows
        // start at y 60 and the exposed area is y 100 to 200, rows 1 through 3 are painted.
        const int firstRow = std::max(0, (exposed.top() - header.bottom() - 1) / kRowHeight);
        const int lastRow = std::min(int(t.linhas.size()) - 1, (exposed.bottom() - header.bottom() - 1) / kRowHeight);
        for (int row = firstRow; row <= lastRow; ++row) {
            const LinhaVista &l = t.linhas[row];
            const QRect r = rowRect(t.tipo, row);
            if (m_current == std::pair{b, row} && hasFocus()) {
                p.setPen(Qt::NoPen);
                p.setBrush(m_binding->color(ColorRole::surfaceContainerHigh));
                p.drawRoundedRect(r, 6, 6);
            }
            // A hairline on the pixel grid: filled, not stroked.
            p.fillRect(QRect(r.left() + 8, r.top(), r.width() - 16, 1), divider);
            const QRect edit = editRect(t.tipo, row);
            const QRect amount(edit.left() - 12 - kAmountWidth, r.top(), kAmountWidth, r.height());
            // The width is amount.left() minus 20, which is the 12-pixel gap before the amount
            // plus the 8-pixel left inset.
            const QRect desc(r.left() + 8, r.top(), std::max(amount.left() - 20, 0), r.height());
            p.setPen(l.automatica ? muted : text);
            p.drawText(desc, Qt::AlignLeft | Qt::AlignVCenter, fm.elidedText(l.descricao, Qt::ElideRight, desc.width()));
            p.drawText(amount, Qt::AlignRight | Qt::AlignVCenter, l.valor);
            p.drawPixmap(centred(edit), l.automatica ? m_icons.editOff : m_icons.edit);
            p.drawPixmap(centred(deleteRect(t.tipo, row)), l.automatica ? m_icons.removeOff : m_icons.remove);
        }
    }
}

void PressupostoSeccaoView::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    // Header buttons are tested before rows; they lie in the headers, where lineAt finds no line.
    for (int b = 0; b < m_blocks.size(); ++b) {
        const PressupostoTipo t = m_tipos[b].tipo;
        if (addRect(t).contains(pos)) {
            Q_EMIT addRequested(t);
            return;
        }
        if (foldRect(t).contains(pos)) {
            // Toggling goes through setExpanded, which relayouts, so the widget height and later
            // block tops shift at once.
            setExpanded(t, !m_blocks[b].expanded);
            return;
        }
    }
    const auto [b, row] = lineAt(pos);
    if (b < 0)
        return;
    // Any row that is hit becomes current, automatic ones included.
    m_current = {b, row};
    update();
    const LinhaVista &l = m_tipos[b].linhas[row];
    // The wallet's own line is neither edited nor deleted.
    if (l.automatica)
        return;
    const PressupostoTipo t = m_tipos[b].tipo;
    if (editRect(t, row).contains(pos))
        Q_EMIT editRequested(l.id);
    else if (deleteRect(t, row).contains(pos))
        Q_EMIT deleteRequested(l.id);
}

void PressupostoSeccaoView::keyPressEvent(QKeyEvent *event)
{
    // The shown lines in order, as (block, row).
    QList<std::pair<int, int>> lines;
    for (int b = 0; b < m_blocks.size(); ++b) {
        if (m_blocks[b].expanded) {
            for (int row = 0; row < m_tipos[b].linhas.size(); ++row)
                lines.append({b, row});
        }
    }
    if (lines.isEmpty()) {
        QWidget::keyPressEvent(event);
        return;
    }
    // at is -1 when nothing is current; Down then goes to the first shown line, and so does Up,
    // since max(-2, 0) is 0.
    const qsizetype at = lines.indexOf(m_current);
    switch (event->key()) {
    case Qt::Key_Down:
        m_current = lines[std::min<qsizetype>(at + 1, lines.size() - 1)];
        break;
    case Qt::Key_Up:
        m_current = lines[std::max<qsizetype>(at - 1, 0)];
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (const LinhaVista *l = currentLine(); l && !l->automatica)
            Q_EMIT editRequested(l->id);
        return;
    case Qt::Key_Delete:
        if (const LinhaVista *l = currentLine(); l && !l->automatica)
            Q_EMIT deleteRequested(l->id);
        return;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    // Only the arrow keys reach this point; Return and Delete have already returned, because they
    // do not move the highlight.
    update();
}

bool PressupostoSeccaoView::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const QPoint pos = help->pos();
        for (const TipoVista &t : std::as_const(m_tipos)) {
            // Add buttons get their own tip, while the fold buttons fall through to lineAt, find
            // no line and hide any tip.
            if (addRect(t.tipo).contains(pos)) {
                QToolTip::showText(help->globalPos(), m_addTip, this, addRect(t.tipo));
                return true;
            }
        }
        const auto [b, row] = lineAt(pos);
        if (b >= 0 && editRect(m_tipos[b].tipo, row).contains(pos))
            QToolTip::showText(help->globalPos(), m_editTip, this, editRect(m_tipos[b].tipo, row));
        else if (b >= 0 && deleteRect(m_tipos[b].tipo, row).contains(pos))
            QToolTip::showText(help->globalPos(), m_deleteTip, this, deleteRect(m_tipos[b].tipo, row));
        else
            QToolTip::hideText();
        return true;
    }
    // On focus with nothing current, the first row of the first expanded block that has lines
    // becomes current; the loop stops once one is found.
    if (event->type() == QEvent::FocusIn && m_current.first < 0) {
        for (int b = 0; b < m_blocks.size() && m_current.first < 0; ++b) {
            if (m_blocks[b].expanded && !m_tipos[b].linhas.isEmpty())
                m_current = {b, 0};
        }
    }
    // A repaint is needed on both focus changes because the row highlight depends on hasFocus.
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
        update();
    return QWidget::event(event);
}

} // namespace lumedra
