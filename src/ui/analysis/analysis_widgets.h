// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "ui/kit/chip.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QLabel;
class QTableWidget;
class QTableWidgetItem;
class QWidget;

namespace lumedra {

enum class Semaforo;
enum class SemaforoBalanco;
enum class EstadoMes;
class Theme;

/// Chip colours of the traffic lights: the diagnosis (ok tertiary, warn secondary, risk error),
/// the balance sheet (ok primary, attention tertiary, risk error) and the overview's month rows.
ChipTone chipTone(Semaforo s);
ChipTone chipTone(SemaforoBalanco s);
ChipTone chipTone(EstadoMes e);

/// Colours whose meaning does not change with the theme: the dashboard's signals (red, amber,
/// green) and its cost and wallet categories.
namespace fixedColor {
QColor red();
QColor amber();
QColor green();
QColor orange();
QColor blue();
QColor purple();
QColor teal();
QColor lightGreen();
} // namespace fixedColor

/// Gives a table cell the container colours of a chip of @p tone.
void paintChipCell(QTableWidgetItem *item, ChipTone tone, const Theme *theme);

/// A bold heading between cards.
QLabel *makeHeading(const QString &objectName, QWidget *parent);
/// A muted line of small print.
QLabel *makeNote(const QString &objectName, QWidget *parent);
/// An on/off switch.
QCheckBox *makeSwitch(const QString &objectName, QWidget *parent);

/// A picker of the months 1..12 (item data: the month number).
QComboBox *makeMonthCombo(const QString &objectName, QWidget *parent);
/// Replaces the item texts of @p combo, keeping the current item.
void setItemTexts(QComboBox *combo, const QStringList &texts);
/// Selects the item whose data is @p value without emitting a change.
void selectData(QComboBox *combo, int value);

/**
 * A read-only table whose rows are picked with a click (the month tables). It is as tall as
 * its rows, so the page scrolls instead of the table; it scrolls sideways when narrow.
 */
QTableWidget *makeRowTable(const QString &objectName, QWidget *parent);
/// Fills @p table; @p selected (-1: none) is the row shown selected.
void setTableRows(QTableWidget *table, const QStringList &headers, const QList<QStringList> &rows, int selected);

} // namespace lumedra
