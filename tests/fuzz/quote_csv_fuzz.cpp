// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
// libFuzzer target: arbitrary bytes as a quote CSV answer.
#include "core/entry/quote_readers.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::optional<double> close =
        lumedra::readQuoteCsvClose(QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)));
    // A price that reaches the wallet is always a finite number.
    if (close && !std::isfinite(*close))
        std::abort();
    return 0;
}
