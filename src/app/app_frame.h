// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

class QWidget;

namespace lumedra {

struct AppContext;
class AuthGate;
class LumedraApp;

/**
 * The root's one screen: the sign-in gate over @p ctx, showing the shell once someone is
 * signed in. The gate and the shell follow the root's language and theme.
 */
AuthGate *makeAuthGate(LumedraApp &app, AppContext &ctx, QWidget *parent);

/// Points the context's staff flush at the save cycle's flush over @p ctx's back end.
void useSaveCycleFlush(AppContext &ctx);

} // namespace lumedra
