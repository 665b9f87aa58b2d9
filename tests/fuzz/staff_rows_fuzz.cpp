// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
// libFuzzer target: arbitrary bytes as a stored staff row's `data`.
#include "core/entry/per_year_data.h"
#include "fuzz_input.h"

using namespace lumedra;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::optional<Json> doc = fuzz::json(data, size);
    if (!doc)
        return 0;
    const YearData<QList<Funcionario>> read = pessoalFromData(*doc);
    // Either a list or an error, never a list the caller would take for good alongside one.
    fuzz::require(!(read.value && read.failed()));
    if (read.value) {
        // What was read writes back and reads again to the same list.
        const YearData<QList<Funcionario>> again = pessoalFromData(pessoalToData(*read.value));
        fuzz::require(again.value && again.value->size() == read.value->size());
    }
    return 0;
}
