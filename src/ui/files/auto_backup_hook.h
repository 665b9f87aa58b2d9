// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include <QCoro/QCoroTask>

#include <functional>

namespace lumedra {

struct AppContext;
class AppShell;

/**
 * The body of the shell's automatic-backup check: the weekly backup over @p ctx. It runs
 * silently, except that an encrypted setting it had to skip (no remembered password, or no
 * secure store to read it from) says so once per sign-in, since nothing is written then.
 */
std::function<QCoro::Task<>(AppShell &)> makeAutoBackupHook(AppContext &ctx);

} // namespace lumedra
