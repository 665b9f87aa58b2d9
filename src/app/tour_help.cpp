// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
// The help pages in the screenshot tour: the hub, the manual on a chapter with a search open,
// and the contact form.
#include "app/tour_steps.h"

#include "ui/help/ajuda_page.h"
#include "ui/help/manual_book_screen.h"
#include "ui/shell/app_context.h"
#include "ui/shell/app_shell.h"

#include <QLineEdit>
#include <QSettings>
#include <QTemporaryDir>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace lumedra {

QCoro::Task<> tourHelp(TourContext &tour)
{
    // The tour's bookmarks and last chapter stay out of the user's settings.
    QTemporaryDir dir;
    QSettings settings(dir.filePath(u"tour.ini"_s), QSettings::IniFormat);
    QSettings *before = tour.ctx->settings;
    tour.ctx->settings = &settings;
    // The throw-away store's contact form offers the operator's address, as the built program does.
    const QString operatorBefore = tour.ctx->config.operatorEmail;
    if (operatorBefore.isEmpty())
        tour.ctx->config.operatorEmail = u"suporte@lumedra.pt"_s;

    tour.shell->selectEntry(AppShell::help);
    co_await tour.settle(300ms);
    tour.shoot(u"help_hub"_s);

    if (auto *hub = tour.window->findChild<AjudaPage *>()) {
        ManualBookScreen *reader = hub->openManual(u"pressupostos"_s);
        reader->toggleBookmark();
        co_await tour.settle(300ms);
        if (auto *search = reader->findChild<QLineEdit *>(u"manualSearchEdit"_s))
            search->setText(tour.shell->lang() == AppLang::pt ? u"mês"_s : u"month"_s);
        co_await tour.settle(300ms);
        tour.shoot(u"manual_search"_s);
        tour.shell->closePage(reader);
        co_await tour.settle(100ms);
    }

    tour.shell->selectEntry(AppShell::contacts);
    co_await tour.settle(300ms);
    tour.shoot(u"contact_form"_s);

    tour.shell->selectEntry(AppShell::home);
    co_await tour.settle(100ms);
    tour.ctx->settings = before;
    tour.ctx->config.operatorEmail = operatorBefore;
}

} // namespace lumedra
