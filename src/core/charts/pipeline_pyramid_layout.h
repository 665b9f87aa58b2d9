// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace lumedra {

/// One row of a pipeline pyramid: a stage, its count and its share of the base.
struct PyramidRow
{
    QString label;
    int count = 0;
    double share = 0;     ///< count / base clamped into 0..1; 0 without a base
    QString percentText;  ///< "40%", or "—" without a base
    QString tooltip;      ///< "{stage}: {count} de {base} clientes ({percent}%)" or "{stage}: {count}"
    int colorSlot = 0;    ///< 0..4: primary, secondary, tertiary, error, on-surface-variant
};

/// The rows of a pyramid (up to the shorter list) and the base they are measured against.
struct PipelinePyramidLayout
{
    static constexpr double kMinBar = 6;
    int base = 0; ///< the first count when above 0, else the largest count, 0 without counts
    QList<PyramidRow> rows;
};

PipelinePyramidLayout pipelinePyramidLayout(const QStringList &labels, const QList<int> &counts);

/// Width of a row's filled bar: share × @p available, at least 6 while the share is above 0.
double pyramidBarWidth(double share, double available);

} // namespace lumedra
