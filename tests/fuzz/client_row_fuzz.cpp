// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
// libFuzzer target: arbitrary bytes as a `clientes` row from a back end.
#include "core/clients/cliente.h"
#include "fuzz_input.h"

using namespace lumedra;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::optional<Json> row = fuzz::json(data, size);
    if (!row)
        return 0;
    const Cliente c = Cliente::fromDb(*row, 2026);
    // A client read from any row can be written back.
    (void)c.toDb(QStringLiteral("owner"));
    return 0;
}
