// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
// libFuzzer target: arbitrary bytes as the user's configuration file.
#include "core/common/app_config.h"
#include "fuzz_input.h"

using namespace lumedra;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const AppConfig before;
    AppConfig config = before;
    const QString problem = applyUserConfig(config, fuzz::bytes(data, size));
    // A file with a problem changes nothing.
    if (!problem.isEmpty())
        fuzz::require(config.hostedUrl == before.hostedUrl && config.stockQuoteHost == before.stockQuoteHost);
    return 0;
}
