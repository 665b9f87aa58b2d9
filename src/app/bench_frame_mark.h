// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
// Header only: the start-up benchmark's floor program includes it too, so both write their
// mark the same way without the floor linking anything of ours.
#pragma once

#include <QByteArray>

#include <chrono>
#include <cstdio>

namespace lumedra {

/// Writes the moment of the first shown frame (steady clock, nanoseconds) to the file named by
/// LUMEDRA_BENCH_MARK_FILE, so the start-up benchmark can leave the program's exit out.
inline void writeBenchFrameMark()
{
    const QByteArray path = qgetenv("LUMEDRA_BENCH_MARK_FILE");
    if (path.isEmpty())
        return;
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
                        std::chrono::steady_clock::now().time_since_epoch())
                        .count();
    if (std::FILE *f = std::fopen(path.constData(), "w")) {
        std::fprintf(f, "%lld\n", static_cast<long long>(ns));
        std::fclose(f);
    }
}

} // namespace lumedra
