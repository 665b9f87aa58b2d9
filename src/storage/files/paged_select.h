// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "storage/backend.h"

#include <functional>

namespace lumedra {

/// Rows per request of a paged read.
inline constexpr int kRowsPerPage = 250;

/**
 * Every row of a select, read in pages of @p pageSize ordered by @p key and then @p secondKey,
 * each page starting at the last key read (rows read already are skipped), with a return to the
 * event loop between pages. @p base makes the select with its filters; it is called once per
 * page. A hosted project caps the rows of one answer, and the embedded store reads on the UI
 * thread: neither one large read stops short nor holds the window. (key, secondKey) must be
 * unique, and no more than @p pageSize rows may share one key. Throws BackendError.
 */
QCoro::Task<Json> selectInPages(std::function<TableQuery()> base, QString key, QString secondKey = {},
                                int pageSize = kRowsPerPage);

} // namespace lumedra
