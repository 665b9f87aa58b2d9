// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
// libFuzzer target: arbitrary text pasted as a recovery link or code.
#include "core/app/auth_rules.h"
#include "fuzz_input.h"

using namespace lumedra;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString pasted = QString::fromUtf8(fuzz::bytes(data, size));
    (void)parseRecoveryLinkParams(pasted);
    (void)planRecovery(pasted);
    return 0;
}
