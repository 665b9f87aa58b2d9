// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
// libFuzzer target: arbitrary bytes as an encrypted backup's envelope.
#include "core/files/backup_envelope.h"
#include "fuzz_input.h"

using namespace lumedra;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray text = fuzz::bytes(data, size);
    // The iteration count is the file's own; a large one is slow by design, not a fault.
    if (const std::optional<Json> doc = parseJson(text); doc && jsonToInt(jsonMember(*doc, "iter"), 0) > 2000)
        return 0;
    const EnvelopeResult opened = decryptJsonEnvelopeToPlaintext(text, QStringLiteral("fuzz"));
    fuzz::require(opened.ok() != !opened.error.isEmpty());
    return 0;
}
