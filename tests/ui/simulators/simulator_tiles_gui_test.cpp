// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
// The client hub's tiles 6, 7 and 8 open the simulators for the hub's client and year.
#include "storage/eni_lda_storage.h"
#include "support/page_test_context.h"
#include "ui/clients/cliente_hub_page.h"
#include "ui/kit/card.h"
#include "ui/kit/top_bar.h"
#include "ui/simulators/eni_lda_page.h"
#include "ui/simulators/future_planner_page.h"
#include "ui/simulators/simuladores_veiculos_page.h"

#include <QLabel>

#include <gtest/gtest.h>

using namespace lumedra;
using namespace lumedra::test;
using namespace Qt::Literals::StringLiterals;

// Builds a hub page for one stored client in English, clicks tiles 6, 7 and 8 in that order and
// expects three pages pushed in click order: the vehicle simulators, the future planner and the
// ENI/LDA page, the last two titled with the client's name and the year, all in the hub's
// language; back on the last page must then close it through the host.
TEST(SimulatorTiles, OpenTheirPagesForTheHubsClientAndYear)
{
    PageTestContext t;
    Cliente c;
    c.id = u"42"_s;
    c.nome = u"Atelier Luz"_s;
    t.clientes << c;
    t.storeCliente(c);
    ClienteHubPage hub(t.ctx, t.clientes, u"42"_s, 2025, AppLang::en, t.host);
    PageTestContext::show(&hub);

    for (const int tile : {6, 7, 8})
        QTest::mouseClick(child<Card>(&hub, u"hubTile_%1"_s.arg(tile)), Qt::LeftButton);
    ASSERT_EQ(t.host.pushed.size(), 3);
    EXPECT_TRUE(qobject_cast<SimuladoresVeiculosPage *>(t.host.pushed[0]));
    auto *planner = qobject_cast<FuturePlannerPage *>(t.host.pushed[1]);
    ASSERT_TRUE(planner);
    EXPECT_EQ(planner->findChild<QLabel *>(u"topBarTitle"_s)->text(), u"Atelier Luz • 2025 • Future Planner"_s);
    auto *eni = qobject_cast<EniLdaPage *>(t.host.pushed[2]);
    ASSERT_TRUE(eni);
    EXPECT_EQ(eni->findChild<QLabel *>(u"topBarTitle"_s)->text(), u"ENI vs LDA • Atelier Luz • 2025"_s);
    for (Page *page : t.host.pushed)
        EXPECT_EQ(page->lang(), AppLang::en);

    // Back closes each page through the host.
    QTest::mouseClick(child<QWidget>(eni, u"backButton"_s), Qt::LeftButton);
    EXPECT_EQ(t.host.closed, QList<Page *>{eni});
    // The ENI/LDA page's storage may still be loading, so the test waits for it to finish before
    // qDeleteAll frees the pushed pages.
    ASSERT_TRUE(waitUntil([&] { return !eni->storage().loading(); }));
    qDeleteAll(t.host.pushed);
}
