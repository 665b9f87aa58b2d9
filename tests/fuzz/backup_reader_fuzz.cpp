// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
// libFuzzer target: arbitrary bytes as a backup file, through the whole reader and the envelope.
#include "core/files/backup_envelope.h"
#include "core/files/backup_reader.h"

#include <cstddef>
#include <cstdint>

using namespace lumedra;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray text(reinterpret_cast<const char *>(data), qsizetype(size));
    const BackupFileOpen opened = openBackupFile(text, AppLang::en);
    if (!opened.ok())
        return 0;
    if (opened.isProtected) {
        // The count is the file's own; a huge one is slow by design, not a fault.
        if (jsonToInt(jsonMember(opened.root, "iter"), 0) > 2000)
            return 0;
        const BackupFileOpen plain = decryptBackupFile(text, QStringLiteral("fuzz"), AppLang::en);
        if (plain.ok())
            (void)readBackupContents(plain.root, AppLang::en);
        return 0;
    }
    (void)readBackupContents(opened.root, AppLang::en);
    return 0;
}
