// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
// What the fuzz targets share: the input as bytes, and as JSON when it parses.
#pragma once

#include "core/common/json_read.h"

#include <QByteArray>
#include <QDateTime>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>

namespace lumedra::fuzz {

inline QByteArray bytes(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}

inline std::optional<Json> json(const uint8_t *data, size_t size)
{
    return parseJson(bytes(data, size));
}

/// A fixed "now", so that a run repeats exactly.
inline QDateTime now()
{
    return QDateTime(QDate(2026, 6, 15), QTime(12, 0));
}

/// A property every reader promises; its failure is a crash libFuzzer keeps.
inline void require(bool holds)
{
    if (!holds)
        std::abort();
}

} // namespace lumedra::fuzz
