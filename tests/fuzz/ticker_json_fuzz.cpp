// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
// libFuzzer target: arbitrary bytes as a price-ticker JSON answer.
#include "core/entry/quote_readers.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::optional<double> price =
        lumedra::readTickerPrice(QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)));
    if (price && !std::isfinite(*price))
        std::abort();
    return 0;
}
