// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
// libFuzzer target: arbitrary bytes as a stored assumption-lines row's `data`.
#include "core/entry/per_year_data.h"
#include "fuzz_input.h"

using namespace lumedra;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::optional<Json> doc = fuzz::json(data, size);
    if (!doc)
        return 0;
    const YearData<PressupostosMeses> read = pressupostosFromData(*doc, fuzz::now());
    fuzz::require(!(read.value && read.failed()));
    return 0;
}
