// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include <QByteArray>
#include <QString>

namespace lumedra {

/// Lines printed before the truncation note.
inline constexpr int kSimplePdfMaxLines = 60;

/**
 * Latin-1 form of @p text for the one-page PDF: line ends become LF; every other character below
 * 32 or above 255 (a surrogate pair counting as one) becomes "?".
 */
QString simplePdfSanitize(const QString &text);

/**
 * A one-page A4 PDF 1.4 of @p text in 10-point Helvetica (WinAnsi encoding, so Latin-1 letters
 * show as themselves), 12-point leading, first baseline at (50, 800). At most 60 lines; a longer text ends with a note that it was cut. Lines are not
 * wrapped. The bytes, including the cross-reference offsets, are produced here directly.
 */
QByteArray simplePdfFromText(const QString &text);

} // namespace lumedra
