// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "storage/remote_build_info.h"

namespace lumedra {

/// A FeedGetter over Qt Network: a plain GET that bypasses the cache, aborted after @p timeout.
QCoro::Task<FeedReply> getFeedOverHttp(QUrl url, std::chrono::milliseconds timeout);

} // namespace lumedra
