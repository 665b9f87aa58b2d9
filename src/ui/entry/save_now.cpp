// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "ui/entry/save_now.h"

#include "storage/backend.h"
#include "storage/year_save_cycle.h"
#include "ui/desktop/desktop_services.h"
#include "ui/kit/page.h"
#include "ui/shell/app_context.h"

#include <QPointer>

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

QCoro::Task<> saveCloudYearNow(Page *page, CloudYearSaveCycle *cycle, AppContext &ctx)
{
    // The page and its cycle can be destroyed while the save runs; the guard stops the function
    // once that happens.
    QPointer<Page> self(page);
    MessageOptions options;
    const auto cannotSave = [&] {
        options.durationMs = 3000;
        ctx.desktop->toast(page, _t(page->lang(), u"Não foi possível guardar agora."_s, u"Could not save now."_s),
                           options);
    };
    // With no cloud or no signed-in user, nothing is saved and the failure toast is shown.
    if (!cycle->cloudEnabled() || ctx.backend->currentUserId().isEmpty()) {
        cannotSave();
        co_return;
    }
    // Any scheduled save is cancelled first, so it does not repeat this save just afterwards.
    cycle->cancelPendingSave();
    co_await cycle->save();
    if (!self)
        co_return;
    // If cloud turned off during the save, the outcome is reported as a failure.
    if (!cycle->cloudEnabled()) {
        cannotSave();
        co_return;
    }
    options.durationMs = 2000;
    // The success toast appears only on a visible page.
    if (page->isVisible())
        ctx.desktop->toast(page, _t(page->lang(), u"Guardado."_s, u"Saved."_s), options);
}

} // namespace lumedra
