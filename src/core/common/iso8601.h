// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringView>

#include <optional>

namespace lumedra {

/**
 * The ISO-8601 text used in stored rows: "2026-03-07T14:05:09.123" for a local time (no
 * suffix), with "Z" appended for a UTC time. Milliseconds are always written; @p microseconds
 * (0..999, below the millisecond) are appended when not zero: "…09.123456".
 * Years beyond 9999 use the extended six-digit form with a sign.
 */
QString toIsoString(const QDateTime &dt, int microseconds = 0);

/**
 * Tolerant reader for the forms found in stored rows: a date alone ("2026-03-07"), a date and
 * time with "T" or a space, with or without seconds and a fraction of any length, and with no
 * zone (local time), "Z" or an offset ("+01:00", "+0100", "-05"). Returns nothing for any
 * other text. A time with a zone is returned in UTC; one without a zone in local time.
 */
std::optional<QDateTime> parseIsoDateTime(QStringView text);

} // namespace lumedra
