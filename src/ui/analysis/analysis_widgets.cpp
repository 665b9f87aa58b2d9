// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "ui/analysis/analysis_widgets.h"

#include "core/analysis/demonstracoes.h"
#include "core/analysis/diagnostico.h"
#include "core/analysis/visao_geral.h"
#include "ui/kit/theme.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTableWidget>

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

// Each switch covers every enumerator; the outline fallback after it is reached only by a value
// outside them.
ChipTone chipTone(Semaforo s)
{
    switch (s) {
    case Semaforo::ok: return ChipTone::tertiary;
    case Semaforo::warn: return ChipTone::secondary;
    case Semaforo::risk: return ChipTone::error;
    }
    return ChipTone::outline;
}

ChipTone chipTone(SemaforoBalanco s)
{
    switch (s) {
    case SemaforoBalanco::ok: return ChipTone::primary;
    case SemaforoBalanco::atencao: return ChipTone::tertiary;
    case SemaforoBalanco::risco: return ChipTone::error;
    }
    return ChipTone::outline;
}

ChipTone chipTone(EstadoMes e)
{
    switch (e) {
    case EstadoMes::ok: return ChipTone::primary;
    case EstadoMes::atencao: return ChipTone::tertiary;
    case EstadoMes::risco: return ChipTone::error;
    }
    return ChipTone::outline;
}

namespace fixedColor {
// Fixed RGB values, independent of the Theme, so these colours stay the same whatever theme is
// active.
QColor red() { return QColor(0xe5, 0x39, 0x35); }
QColor amber() { return QColor(0xff, 0xb3, 0x00); }
QColor green() { return QColor(0x43, 0xa0, 0x47); }
QColor orange() { return QColor(0xfb, 0x8c, 0x00); }
QColor blue() { return QColor(0x1e, 0x88, 0xe5); }
QColor purple() { return QColor(0x8e, 0x24, 0xaa); }
QColor teal() { return QColor(0x00, 0x89, 0x7b); }
QColor lightGreen() { return QColor(0x9c, 0xcc, 0x65); }
} // namespace fixedColor

void paintChipCell(QTableWidgetItem *item, ChipTone tone, const Theme *theme)
{
    // Outline and neutral keep these defaults; the other tones use the matching container and
    // on-container roles.
    ColorRole bg = ColorRole::surfaceContainerHighest;
    ColorRole fg = ColorRole::onSurface;
    switch (tone) {
    case ChipTone::outline:
    case ChipTone::neutral: break;
    case ChipTone::primary: bg = ColorRole::primaryContainer; fg = ColorRole::onPrimaryContainer; break;
    case ChipTone::secondary: bg = ColorRole::secondaryContainer; fg = ColorRole::onSecondaryContainer; break;
    case ChipTone::tertiary: bg = ColorRole::tertiaryContainer; fg = ColorRole::onTertiaryContainer; break;
    case ChipTone::error: bg = ColorRole::errorContainer; fg = ColorRole::onErrorContainer; break;
    }
    item->setBackground(theme->color(bg));
    item->setForeground(theme->color(fg));
    // Centred so the cell reads like a chip.
    item->setTextAlignment(Qt::AlignCenter);
}

QLabel *makeHeading(const QString &objectName, QWidget *parent)
{
    auto *l = new QLabel(parent);
    l->setObjectName(objectName);
    l->setProperty("role", u"sectionTitle"_s);
    // Plain text so the text is shown literally; word wrap lets long headings break instead of
    // widening the page.
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    return l;
}

QLabel *makeNote(const QString &objectName, QWidget *parent)
{
    auto *l = new QLabel(parent);
    l->setObjectName(objectName);
    l->setProperty("role", u"muted"_s);
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    return l;
}

QCheckBox *makeSwitch(const QString &objectName, QWidget *parent)
{
    auto *s = new QCheckBox(parent);
    s->setObjectName(objectName);
    return s;
}

QComboBox *makeMonthCombo(const QString &objectName, QWidget *parent)
{
    auto *combo = new QComboBox(parent);
    combo->setObjectName(objectName);
    // Item i holds month i+1 as its data, so index order matches the month names later passed to
    // setItemTexts.
    for (int m = 1; m <= 12; ++m)
        combo->addItem(QString::number(m), m);
    return combo;
}

void setItemTexts(QComboBox *combo, const QStringList &texts)
{
    // Stops at the shorter of the two: extra texts are ignored and extra items keep their text.
    for (int i = 0; i < combo->count() && i < texts.size(); ++i)
        combo->setItemText(i, texts[i]);
}

void selectData(QComboBox *combo, int value)
{
    // Blocking the combo's signals keeps currentIndexChanged from firing, so a page calling this
    // from its own month handler does not loop; a value not found selects index -1, leaving the
    // combo empty.
    const QSignalBlocker block(combo);
    combo->setCurrentIndex(combo->findData(value));
}

QTableWidget *makeRowTable(const QString &objectName, QWidget *parent)
{
    auto *t = new QTableWidget(parent);
    t->setObjectName(objectName);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    // No vertical bar because setTableRows sizes the table to all its rows; columns fit their
    // contents and the last does not stretch, so a narrow table scrolls sideways.
    t->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    t->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    t->verticalHeader()->hide();
    t->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    t->horizontalHeader()->setStretchLastSection(false);
    t->setFocusPolicy(Qt::StrongFocus);
    return t;
}

void setTableRows(QTableWidget *table, const QStringList &headers, const QList<QStringList> &rows, int selected)
{
    // The table's own signals stay silent while it is refilled and its selection reset.
    const QSignalBlocker block(table);
    table->setColumnCount(static_cast<int>(headers.size()));
    table->setHorizontalHeaderLabels(headers);
    table->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < rows[r].size() && c < headers.size(); ++c) {
            // Existing items are reused and only missing cells are created; values beyond the
            // header count are dropped.
            QTableWidgetItem *item = table->item(r, c);
            if (!item) {
                item = new QTableWidgetItem;
                table->setItem(r, c, item);
            }
            item->setText(rows[r][c]);
            // The first column is centred, the others right-aligned.
            item->setTextAlignment(c == 0 ? Qt::AlignCenter : (Qt::AlignRight | Qt::AlignVCenter));
        }
    }
    table->clearSelection();
    // -1 or any index past the last row leaves nothing selected.
    if (selected >= 0 && selected < rows.size())
        table->selectRow(selected);
    // Height is header plus both frame edges plus every row plus the horizontal bar, e.g. header
    // 30, frame 1, three rows of 28 and a 12-pixel bar give 30 + 2 + 84 + 12 = 128.
    int h = table->horizontalHeader()->sizeHint().height() + 2 * table->frameWidth();
    for (int r = 0; r < rows.size(); ++r)
        h += table->rowHeight(r);
    // Room for the sideways scroll bar when the columns do not fit.
    h += table->horizontalScrollBar()->sizeHint().height();
    table->setFixedHeight(h);
}

} // namespace lumedra
