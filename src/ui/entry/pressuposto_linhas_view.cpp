// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "ui/entry/pressuposto_linhas_view.h"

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
// Paints one list of lines as fixed rows in a single widget: the description elided on the left,
// the amount in a 150-pixel column, and edit and delete buttons at the right edge. rowRect,
// editRect and deleteRect give the geometry that painting, clicks and tooltips all share, so the
// three stay in agreement. m_current is the keyboard row: clicks set it, arrows move it, setLinhas
// clamps it and focus-in seeds it, and it is highlighted only while the widget has focus. Edit and
// delete requests leave as signals carrying the line id, and never for an automatica line.
constexpr int kButton = 28;
constexpr int kAmountWidth = 150;
} // namespace

PressupostoLinhasView::PressupostoLinhasView(Theme *theme, QWidget *parent)
    : QWidget(parent)
    , m_binding(new ThemeBinding(this, theme, [this] { update(); }))
{
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void PressupostoLinhasView::setLinhas(QList<LinhaVista> linhas)
{
    m_linhas = std::move(linhas);
    // When the list shrinks, the current row is clamped to the new last row; for example, row 5
    // with 3 lines becomes row 2. An empty list gives -1, which the key handler treats as no row.
    if (m_current >= m_linhas.size())
        m_current = int(m_linhas.size()) - 1;
    // The height follows the row count; for example, 10 lines make the widget 360 pixels high.
    setFixedHeight(int(m_linhas.size()) * kRowHeight);
    update();
}

void PressupostoLinhasView::setTooltips(const QString &edit, const QString &remove)
{
    m_editTip = edit;
    m_deleteTip = remove;
}

QSize PressupostoLinhasView::sizeHint() const
{
    return {480, int(m_linhas.size()) * kRowHeight};
}

QRect PressupostoLinhasView::rowRect(int i) const
{
    return {0, i * kRowHeight, width(), kRowHeight};
}

QRect PressupostoLinhasView::deleteRect(int i) const
{
    const QRect r = rowRect(i);
    // The delete button is a 28-pixel square flush with the row's right edge and centred
    // vertically in the row.
    return {r.right() - kButton, r.center().y() - kButton / 2, kButton, kButton};
}

QRect PressupostoLinhasView::editRect(int i) const
{
    // The edit button sits 4 pixels left of delete, so its left edge is 32 pixels left of
    // delete's.
    return deleteRect(i).translated(-kButton - 4, 0);
}

int PressupostoLinhasView::indexAt(const QPoint &pos) const
{
    // Negative y is rejected before the division because integer division truncates toward zero,
    // so y = -10 would otherwise map to row 0.
    if (pos.y() < 0 || pos.x() < 0 || pos.x() > width())
        return -1;
    const int i = pos.y() / kRowHeight;
    return i < m_linhas.size() ? i : -1;
}

void PressupostoLinhasView::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QFontMetrics fm(font());
    const QColor text = m_binding->color(ColorRole::onSurface);
    const QColor muted = m_binding->color(ColorRole::onSurfaceVariant);
    const QColor divider = m_binding->color(ColorRole::outlineVariant);
    // Only the rows touched by the exposed area are painted, so a long list costs only what is
    // visible; for example, exposed y 100 to 250 paints rows 2 through 6.
    const int first = std::max(0, event->rect().top() / kRowHeight);
    // With no lines, last is -1 and the loop does not run.
    const int last = std::min(int(m_linhas.size()) - 1, event->rect().bottom() / kRowHeight);
    for (int i = first; i <= last; ++i) {
        const LinhaVista &l = m_linhas[i];
        const QRect r = rowRect(i);
        if (i == m_current && hasFocus()) {
            p.setPen(Qt::NoPen);
            p.setBrush(m_binding->color(ColorRole::surfaceContainerHigh));
            p.drawRoundedRect(r, 6, 6);
        }
        p.setPen(divider);
        // Every row except the first gets a divider along its top, inset 8 pixels on each side.
        if (i > 0)
            p.drawLine(r.left() + 8, r.top(), r.right() - 8, r.top());
        const QRect edit = editRect(i);
        // The amount column ends 12 pixels left of the edit button, and the description takes the
        // rest of the width from x 8, clamped to zero on a narrow widget.
        const QRect amount(edit.left() - 12 - kAmountWidth, r.top(), kAmountWidth, r.height());
        const QRect desc(r.left() + 8, r.top(), std::max(amount.left() - 12 - r.left() - 8, 0), r.height());
        // Automatic lines use muted text, and their icons use the outline colour instead of the
        // normal and error colours.
        p.setPen(l.automatica ? muted : text);
        p.drawText(desc, Qt::AlignLeft | Qt::AlignVCenter, fm.elidedText(l.descricao, Qt::ElideRight, desc.width()));
        p.drawText(amount, Qt::AlignRight | Qt::AlignVCenter, l.valor);
        const QColor icon = l.automatica ? m_binding->color(ColorRole::outline) : muted;
        themedIcon(IconName::edit, icon).paint(&p, edit.adjusted(5, 5, -5, -5));
        themedIcon(IconName::trash, l.automatica ? icon : m_binding->color(ColorRole::error))
            .paint(&p, deleteRect(i).adjusted(5, 5, -5, -5));
    }
}

void PressupostoLinhasView::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    const int i = indexAt(pos);
    // Only a left-button release over a row is handled here; anything else goes to the base class.
    if (event->button() != Qt::LeftButton || i < 0) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    // A click selects the row even when the row is automatic.
    m_current = i;
    update();
    // The wallet's own line is neither edited nor deleted.
    if (m_linhas[i].automatica)
        return;
    // A click elsewhere in the row only moves the selection.
    if (editRect(i).contains(pos))
        Q_EMIT editRequested(m_linhas[i].id);
    else if (deleteRect(i).contains(pos))
        Q_EMIT deleteRequested(m_linhas[i].id);
}

void PressupostoLinhasView::keyPressEvent(QKeyEvent *event)
{
    const int n = int(m_linhas.size());
    if (n == 0) {
        QWidget::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Down:
        // From -1 (no row yet), both Down and Up land on row 0.
        m_current = std::min(m_current + 1, n - 1);
        update();
        return;
    case Qt::Key_Up:
        m_current = std::max(m_current - 1, 0);
        update();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // m_current stays -1 until a click, a focus-in or an arrow key sets it, hence the check
        // here and at Delete.
        if (m_current >= 0 && !m_linhas[m_current].automatica)
            Q_EMIT editRequested(m_linhas[m_current].id);
        return;
    case Qt::Key_Delete:
        if (m_current >= 0 && !m_linhas[m_current].automatica)
            Q_EMIT deleteRequested(m_linhas[m_current].id);
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

bool PressupostoLinhasView::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const int i = indexAt(help->pos());
        if (i >= 0 && editRect(i).contains(help->pos()))
            QToolTip::showText(help->globalPos(), m_editTip, this, editRect(i));
        else if (i >= 0 && deleteRect(i).contains(help->pos()))
            QToolTip::showText(help->globalPos(), m_deleteTip, this, deleteRect(i));
        else
            QToolTip::hideText();
        // Returning true handles every tooltip event here, so the base class never shows a tooltip
        // for the whole widget.
        return true;
    }
    // On focus, if no row is chosen yet, the first row becomes current so the arrow keys have a
    // starting point.
    if (event->type() == QEvent::FocusIn && m_current < 0 && !m_linhas.isEmpty())
        m_current = 0;
    // A repaint is needed on both focus changes because the row highlight depends on hasFocus.
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
        update();
    return QWidget::event(event);
}

} // namespace lumedra
