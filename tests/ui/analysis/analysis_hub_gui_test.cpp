// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
// The hub's tiles open the analysis pages on the shell's own client list.
#include "support/frame_fixture.h"

#include "core/analysis/analysis_builders.h"
#include "ui/analysis/demonstracoes_financeiras_page.h"
#include "ui/analysis/diagnostico_page.h"
#include "ui/simulators/future_planner_page.h"
#include "ui/analysis/relatorio_digital_page.h"
#include "ui/analysis/visao_geral_page.h"
#include "ui/clients/cliente_hub_page.h"
#include "ui/kit/card.h"

#include <gtest/gtest.h>

using namespace lumedra;
using namespace lumedra::test;
using namespace lumedra::testing;
using namespace Qt::Literals::StringLiterals;
using T = PressupostoTipo;

TEST(AnalysisHub, TilesOpenTheAnalysisPagesAndAnActionOpensThePlannerWithItsPrefill)
{
    // The account and its client are written straight through the backend before start, and the
    // sign-out below makes the shell begin at the sign-in form.
    FrameFixture f;
    f.createAccount(u"ana@contas.pt"_s, u"password-certa"_s);
    QCoro::waitFor(f.backend->signInWithPassword(u"ana@contas.pt"_s, u"password-certa"_s));
    Cliente c;
    c.id = u"77"_s;
    c.nome = u"Padaria"_s;
    c.nif = u"123456789"_s;
    c.anos = {2026};
    f.insertCliente(c);
    QCoro::waitFor(f.backend->signOut());
    f.start();
    ASSERT_TRUE(f.signInThroughForm(u"ana@contas.pt"_s, u"password-certa"_s));

    // The analyses read the in-memory maps the data pages fill.
    Cliente &mine = *findCliente(f.shell()->clientes(), u"77"_s);
    // The lines go into the shell's own in-memory client for month 5, the month the fixture's
    // clock is in, so the analyses see them without a save.
    linha(mine, 2026, 5, T::receita, 1000);
    linha(mine, 2026, 5, T::fse, 300);
    linha(mine, 2026, 5, T::recebimentoClientes, 1000);

    f.shell()->openCliente(u"77"_s);
    // The hub is pushed by hand on top of the opened client, and the cast below checks that it
    // really became the top page.
    f.shell()->pushPage(new ClienteHubPage(f.ctx, f.shell()->clientes(), u"77"_s, 2026, AppLang::pt, *f.shell()));
    auto *hub = qobject_cast<ClienteHubPage *>(f.shell()->topPage());
    ASSERT_TRUE(hub);

    // Opens one tile and checks the new top page by its qualified class name; the page is returned
    // even on a mismatch so the caller can still close it, and the tile number goes into the
    // failure message.
    const auto opens = [&](int tile, const char *type) {
        hub->openTile(tile);
        Page *top = f.shell()->topPage();
        EXPECT_TRUE(top && top->inherits(type)) << tile;
        return top;
    };
    // Each page is closed before the next tile opens, so topPage always gives the page just
    // opened.
    f.shell()->closePage(opens(3, "lumedra::VisaoGeralPage"));
    f.shell()->closePage(opens(4, "lumedra::DemonstracoesFinanceirasPage"));
    f.shell()->closePage(opens(9, "lumedra::RelatorioDigitalPage"));
    // The diagnosis page stays open because its actions are clicked next.
    auto *diag = qobject_cast<DiagnosticoPage *>(opens(11, "lumedra::DiagnosticoPage"));
    ASSERT_TRUE(diag);
    EXPECT_EQ(diag->mes(), 5) << "the fixture's clock is in May";
    ASSERT_FALSE(diag->diagnostico().plano.isEmpty());
    // The first action that suggests planner figures.
    int action = -1;
    std::optional<FuturePlannerPrefill> prefill;
    // Stops at the first action that yields a prefill; action keeps that index because it is set
    // before the loop tests prefill again, so if action 0 gives none and action 1 does, action
    // ends at 1.
    for (int i = 0; i < diag->diagnostico().plano.size() && !prefill; ++i) {
        prefill = diagnostico::prefillParaAcao(diag->diagnostico().plano[i], diag->diagnostico().fig);
        action = i;
    }
    ASSERT_TRUE(prefill) << "the fixture's plan holds an action with planner figures";
    QTest::mouseClick(child<Card>(diag, u"diagAction_%1"_s.arg(action)), Qt::LeftButton);
    auto *planner = qobject_cast<FuturePlannerPage *>(f.shell()->topPage());
    ASSERT_TRUE(planner) << "the action opens the future planner";
    // The planner starts from the action's figures wherever the action gives one.
    const FuturePlannerInputs defaults;
    const FuturePlannerPrefill &p = *prefill;
    EXPECT_EQ(planner->inputs().receitaExtraMensal, p.receitaExtraMensal.value_or(defaults.receitaExtraMensal));
    EXPECT_EQ(planner->inputs().outrosCustosFixos, p.outrosCustosFixos.value_or(defaults.outrosCustosFixos));
    EXPECT_EQ(planner->inputs().margemContribuicao, p.margemContribuicao.value_or(defaults.margemContribuicao));
}
