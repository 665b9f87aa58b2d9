// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
// The data-entry pages in the screenshot tour: staff, a staff member, assumptions and the wallet
// of the demo clients.
#include "app/tour_steps.h"

#include "ui/clients/cliente_anos_page.h"
#include "ui/clients/cliente_hub_page.h"
#include "ui/entry/carteira_page.h"
#include "ui/entry/pessoal_page.h"
#include "ui/entry/pressupostos_page.h"
#include "ui/kit/card.h"
#include "ui/shell/app_shell.h"

#include <QPointer>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace lumedra {

namespace {

/// Opens the hub of @p clienteId's @p ano; null when it does not open.
ClienteHubPage *openHub(TourContext &tour, const QString &clienteId, int ano)
{
    tour.shell->openCliente(clienteId);
    auto *anos = qobject_cast<ClienteAnosPage *>(tour.shell->topPage());
    Card *tile = anos ? anos->findChild<Card *>(u"anoTile_%1"_s.arg(ano)) : nullptr;
    if (!tile)
        return nullptr;
    Q_EMIT tile->clicked();
    return qobject_cast<ClienteHubPage *>(tour.shell->topPage());
}

void closeAll(TourContext &tour)
{
    // The year page is the first over the shell; closing it closes everything above.
    while (Page *top = tour.shell->topPage()) {
        if (qobject_cast<ClienteAnosPage *>(top)) {
            tour.shell->closePage(top);
            break;
        }
        tour.shell->closePage(top);
    }
}

} // namespace

QCoro::Task<> tourEntry(TourContext &tour)
{
    // The café: eight employees and a full year of lines.
    if (QPointer<ClienteHubPage> hub = openHub(tour, u"1735689600001"_s, 2026)) {
        hub->openTile(1);
        co_await tour.settle(900ms);
        if (auto *staff = qobject_cast<PessoalPage *>(tour.shell->topPage())) {
            tour.shoot(u"entry_staff"_s);
            staff->openFuncionario(0);
            co_await tour.settle(500ms);
            tour.shoot(u"entry_staff_member"_s);
            tour.shell->closePage(staff);
            co_await tour.settle(200ms);
        }
        if (hub) {
            hub->openTile(2);
            co_await tour.settle(900ms);
            if (auto *lines = qobject_cast<PressupostosPage *>(tour.shell->topPage())) {
                lines->setMes(3);
                co_await tour.settle(300ms);
                tour.shoot(u"entry_assumptions"_s);
                tour.shell->closePage(lines);
                co_await tour.settle(200ms);
            }
        }
    }
    closeAll(tour);
    co_await tour.settle(200ms);

    // The clinic keeps a wallet of stocks and coins.
    if (QPointer<ClienteHubPage> hub = openHub(tour, u"1735689600003"_s, 2026)) {
        hub->openTile(5);
        co_await tour.settle(1200ms);
        if (auto *wallet = qobject_cast<CarteiraPage *>(tour.shell->topPage())) {
            tour.shoot(u"entry_wallet_crypto"_s);
            wallet->setTab(1);
            co_await tour.settle(300ms);
            tour.shoot(u"entry_wallet_stocks"_s);
        }
    }
    closeAll(tour);
    co_await tour.settle(200ms);
}

} // namespace lumedra
