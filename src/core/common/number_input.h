// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include <QStringView>

#include <optional>

namespace lumedra {

/**
 * Reads a number as a user types it in a money or percent field: white space (also
 * non-breaking), "€" and "%" are ignored; "-" or "−" may lead. A lone "," or "." is the decimal
 * separator; when both appear, the later one is the decimal separator and the other groups
 * thousands (1.234,56 and 1,234.56 both read 1234.56). Empty, malformed or non-finite text
 * gives nothing. Independent of the system locale.
 */
std::optional<double> parseDecimalInput(QStringView text);

} // namespace lumedra
