// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
// libFuzzer target: arbitrary bytes as the release feed.
#include "core/app/semver.h"
#include "fuzz_input.h"

using namespace lumedra;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::optional<Json> feed = fuzz::json(data, size);
    if (!feed)
        return 0;
    (void)latestVersionInFeed(*feed);
    return 0;
}
