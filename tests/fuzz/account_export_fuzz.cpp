// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
// libFuzzer target: arbitrary bytes as an account export file.
#include "core/clients/account_export.h"
#include "fuzz_input.h"

using namespace lumedra;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::optional<Json> doc = fuzz::json(data, size);
    if (!doc)
        return 0;
    (void)readAccountExport(*doc, fuzz::now());
    return 0;
}
