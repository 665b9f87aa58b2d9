// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
// The analysis pages in the screenshot tour, over three clients with a full year each (one with
// a wallet). The year is put into the shell's list as the data pages would load it, and the
// list is given back as it was afterwards.
#include "app/tour_steps.h"

#include "core/clients/cliente.h"
#include "ui/analysis/balanco_page.h"
#include "ui/analysis/demonstracoes_financeiras_page.h"
#include "ui/analysis/relatorio_digital_page.h"
#include "ui/clients/cliente_hub_page.h"
#include "ui/shell/app_shell.h"

#include <QCheckBox>
#include <QScrollArea>
#include <QScrollBar>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace lumedra {

namespace {

// Every seeded line, staff list and wallet is keyed to this year, and tourAnalysis opens the hub
// on the same year, so the pages show the seeded data.
constexpr int kAno = 2026;

// Per-client scale: mercadorias is multiplied by each month's revenue, fse is a flat monthly
// amount, pessoas is the head count and salario is the first employee's base pay.
struct Perfil
{
    double receita;   ///< monthly revenue
    double mercadorias; ///< share of revenue
    double fse;
    int pessoas;
    double salario;
};

// Builds employee k from k alone, so the same k always gives the same person. Names cycle every
// ten indices and roles every five, so k=12 takes name 2 and role 2. Entry month is 1+(5k)%12: for
// example k=3 joins in month 4.
Funcionario pessoa(int k, const Perfil &p)
{
    static const char16_t *const nomes[] = {u"Rita Almeida", u"João Pires",  u"Marta Costa", u"Luís Faria",
                                            u"Sofia Nunes",  u"Pedro Lima",  u"Inês Rocha",  u"Tiago Matos",
                                            u"Ana Moreira",  u"Carlos Reis"};
    static const char16_t *const funcoes[] = {u"Gerente", u"Técnico", u"Comercial", u"Administrativo", u"Operador"};
    Funcionario f;
    f.id = u"tour-f%1"_s.arg(k);
    f.nome = QString::fromUtf16(nomes[k % 10]);
    f.funcao = QString::fromUtf16(funcoes[k % 5]);
    // The first two employees joined three years before kAno, and all others the year before.
    f.entradaAno = k < 2 ? kAno - 3 : kAno - 1;
    f.entradaMes = 1 + (k * 5) % 12;
    f.precoBase = p.salario + 85.0 * k;
    f.subsidioRefeicaoMensal = 167.86;
    f.seguroVidaMensal = 9.5;
    for (int m = 1; m <= 12; ++m) {
        // Attributed revenue is an even share of the monthly revenue, scaled from 0.90 to 1.02.
        // With receita 52000, 8 people, m=1 and k=0, this gives 6500×0.92=5980.
        f.faturacaoAtribuidaPorMes.insert({kAno, m}, p.receita / p.pessoas * (0.9 + 0.02 * ((m + k) % 7)));
        f.projetosPorMes.insert({kAno, m}, 1 + (m + k) % 3);
    }
    return f;
}

// operator[] creates the year and month entries when absent. Both the id and the creation time
// come from the list's current size, so ids stay unique within a month. The third March line, for
// example, is tour-3-2, created at 09:02 on the 3rd.
void linha(Cliente &c, int mes, PressupostoTipo tipo, double valor, const QString &descricao)
{
    QList<PressupostoItem> &l = c.pressupostosPorAnoMes[kAno][mes];
    PressupostoItem it;
    it.id = u"tour-%1-%2"_s.arg(mes).arg(l.size());
    it.tipo = tipo;
    it.descricao = descricao;
    it.valor = valor;
    it.criadoEm = QDateTime(QDate(kAno, mes, 3), QTime(9, 0).addSecs(60 * l.size()));
    l.append(it);
}

// A full year: seasonal revenue, costs that follow it, collections a month behind, some
// investment and a loan.
void preencher(Cliente &c, const Perfil &p)
{
    using T = PressupostoTipo;
    // The year is added only when missing, so seeding twice does not list it twice.
    if (!c.anos.contains(kAno))
        c.anos.append(kAno);
    QList<Funcionario> staff;
    for (int k = 0; k < p.pessoas; ++k)
        staff << pessoa(k, p);
    // insert replaces any staff list the year already had.
    c.pessoalPorAno.insert(kAno, staff);
    for (int m = 1; m <= 12; ++m) {
        // m%6 runs from 0 to 5, so the factor spans 0.82 to 1.18 twice a year. Month 6 gives 0.82
        // and month 5 gives 1.18.
        const double sazonal = 1.0 + 0.18 * ((m % 6) - 2.5) / 2.5;
        const double receita = p.receita * sazonal;
        linha(c, m, T::receita, receita, u"Vendas e serviços"_s);
        linha(c, m, T::outroProveito, 0.02 * receita, u"Subsídios e outros"_s);
        linha(c, m, T::mercadorias, p.mercadorias * receita, u"Compras de mercadoria"_s);
        linha(c, m, T::fse, p.fse, u"Renda, energia e comunicações"_s);
        linha(c, m, T::fse, 0.03 * receita, u"Subcontratos"_s);
        linha(c, m, T::depreciacao, 650, u"Equipamento"_s);
        linha(c, m, T::outroGasto, 120, u"Taxas bancárias"_s);
        // January collects 70% of its revenue and every other month 95%, so receivables build up
        // from the first month.
        linha(c, m, T::recebimentoClientes, receita * (m == 1 ? 0.7 : 0.95), u"Cobranças"_s);
        linha(c, m, T::dividaFornecedores, p.mercadorias * receita, u"Faturas de fornecedores"_s);
        linha(c, m, T::pagamentoFornecedores, p.mercadorias * receita * 0.9, u"Pagamentos a fornecedores"_s);
        linha(c, m, T::pagamentoOutros, p.fse, u"Pagamentos diversos"_s);
        // The asset and the loan both enter in March, and repayments of 420 run from April, nine
        // payments in all.
        if (m == 3)
            linha(c, m, T::ativo, 18000, u"Viatura comercial"_s);
        if (m == 3)
            linha(c, m, T::financiamentoEntrada, 15000, u"Leasing"_s);
        if (m >= 4)
            linha(c, m, T::financiamentoSaida, 420, u"Prestação do leasing"_s);
    }
}

// Seeds two stock positions and one coin position. The second stock copies the first, including
// its trade date, then clears its estimated sale price so it has none.
void carteira(Cliente &c)
{
    CarteiraDigitalAno w;
    AcaoPosicao a;
    a.id = u"tour-a1"_s;
    a.ticker = u"EDP.LS"_s;
    a.quantidade = 1200;
    a.precoCompra = 3.85;
    a.precoVendaEstimado = 4.60;
    a.dataUltimoTrade = QDateTime(QDate(kAno, 2, 12), QTime(10, 0));
    w.acoes << a;
    AcaoPosicao b = a;
    b.id = u"tour-a2"_s;
    b.ticker = u"GALP.LS"_s;
    b.quantidade = 300;
    b.precoCompra = 14.2;
    b.precoVendaEstimado.reset();
    w.acoes << b;
    CryptoPosicao btc;
    btc.id = u"tour-c1"_s;
    btc.simbolo = u"BTC"_s;
    btc.quantidade = 0.12;
    btc.precoCompra = 52000;
    btc.precoVendaEstimado = 75000;
    btc.dataUltimoTrade = QDateTime(QDate(kAno, 1, 20), QTime(18, 0));
    w.cripto << btc;
    w.valorAtualEur = 19450.0;
    w.valorAtualAt = QDateTime(QDate(kAno, 5, 30), QTime(17, 0));
    c.carteiraPorAno.insert(kAno, w);
}

QCoro::Task<> scrollTo(TourContext &tour, QWidget *page, const QString &scrollName, double fraction)
{
    if (auto *scroll = page->findChild<QScrollArea *>(scrollName)) {
        QScrollBar *bar = scroll->verticalScrollBar();
        bar->setValue(static_cast<int>(bar->maximum() * fraction));
    }
    co_await tour.settle(200ms);
}

} // namespace

QCoro::Task<> tourAnalysis(TourContext &tour)
{
    AppShell *shell = tour.shell;
    // A copy taken before seeding, written back at the end. The reference taken below edits the
    // shell's live list.
    const QList<Cliente> antes = shell->clientes();
    const Perfil perfis[] = {{52000, 0.30, 2800, 8, 1050},
                             {26000, 0.22, 2100, 6, 980},
                             {61000, 0.12, 5400, 10, 1500}};
    QList<Cliente> &clientes = shell->clientes();
    const QString ids[] = {u"1735689600001"_s, u"1735689600002"_s, u"1735689600003"_s};
    for (int i = 0; i < 3; ++i) {
        // A client whose id is not in the list is skipped and gets no data.
        if (Cliente *c = findCliente(clientes, ids[i])) {
            // The year's lines are cleared first, because preencher only appends. Without this a
            // rerun would double every line and ids would not restart at 0.
            c->pressupostosPorAnoMes.remove(kAno);
            preencher(*c, perfis[i]);
            if (i == 0)
                carteira(*c);
        }
    }
    // Pages read the client list only when told, so the seeded data must be announced before any
    // shot.
    Q_EMIT shell->clientesChanged();
    const QString id = ids[0];
    const AppLang lang = shell->lang();
    // The selected entry is remembered so the shell returns to it after the dashboard shots.
    const int entrada = shell->selectedEntry();

    shell->selectEntry(AppShell::home);
    co_await tour.settle(600ms);
    tour.shoot(u"analysis_home"_s);
    shell->selectEntry(AppShell::dashboard);
    co_await tour.settle(600ms);
    tour.shoot(u"analysis_dashboard"_s);
    if (Page *dash = shell->currentEntryPage()) {
        co_await scrollTo(tour, dash, u"dashScroll"_s, 0.45);
        tour.shoot(u"analysis_dashboard_panels"_s);
        co_await scrollTo(tour, dash, u"dashScroll"_s, 1.0);
        tour.shoot(u"analysis_dashboard_trends"_s);
    }
    shell->selectEntry(entrada);

    shell->openCliente(id);
    Page *years = shell->topPage();
    // The hub is built directly on kAno over the live list, instead of through a year tile, and
    // pushed above the years page.
    auto *hub = new ClienteHubPage(*tour.ctx, clientes, id, kAno, lang, *shell);
    shell->pushPage(hub);
    co_await tour.settle(200ms);

    // Opening a tile pushes its page on top. Each block reads topPage and closes that page before
    // the next tile opens.
    hub->openTile(3);
    co_await tour.settle(300ms);
    if (Page *overview = shell->topPage()) {
        if (auto *sw = overview->findChild<QCheckBox *>(u"overviewCumulativeSwitch"_s))
            sw->setChecked(true);
        co_await tour.settle(200ms);
        tour.shoot(u"analysis_overview"_s);
        co_await scrollTo(tour, overview, u"overviewScroll"_s, 0.6);
        tour.shoot(u"analysis_overview_ratios"_s);
        shell->closePage(overview);
    }

    hub->openTile(4);
    co_await tour.settle(300ms);
    // When the top page is not of the expected type, the whole block is skipped and its shots are
    // not taken.
    if (auto *statements = qobject_cast<DemonstracoesFinanceirasPage *>(shell->topPage())) {
        tour.shoot(u"analysis_statements"_s);
        statements->open(0);
        co_await tour.settle(300ms);
        if (auto *balanco = qobject_cast<BalancoPage *>(shell->topPage())) {
            balanco->setMes(6);
            if (auto *sw = balanco->findChild<QCheckBox *>(u"balanceChangeSwitch"_s))
                sw->setChecked(true);
            if (auto *sw = balanco->findChild<QCheckBox *>(u"balanceHistorySwitch"_s))
                sw->setChecked(true);
            co_await tour.settle(300ms);
            tour.shoot(u"analysis_balance_sheet"_s);
        }
        statements->open(1);
        co_await tour.settle(300ms);
        tour.shoot(u"analysis_income_statement"_s);
        statements->open(2);
        co_await tour.settle(300ms);
        tour.shoot(u"analysis_cash_flow"_s);
        shell->closePage(statements);
    }

    hub->openTile(11);
    co_await tour.settle(400ms);
    if (Page *diag = shell->topPage()) {
        tour.shoot(u"analysis_diagnosis"_s);
        co_await scrollTo(tour, diag, u"diagScroll"_s, 0.55);
        tour.shoot(u"analysis_diagnosis_plan"_s);
        shell->closePage(diag);
    }

    hub->openTile(9);
    co_await tour.settle(400ms);
    if (auto *report = qobject_cast<RelatorioDigitalPage *>(shell->topPage())) {
        tour.shoot(u"analysis_report"_s);
        co_await scrollTo(tour, report, u"reportScroll"_s, 0.5);
        tour.shoot(u"analysis_report_people"_s);
        report->abrirDrillDown();
        co_await tour.settle(300ms);
        tour.shoot(u"analysis_report_drill_down"_s);
        shell->closePage(report);
    }

    // openCliente may push no page, so years can be null.
    if (years)
        shell->closePage(years);
    // The saved list is written back and announced, so later steps see the clients as they were
    // before this step.
    shell->clientes() = antes;
    Q_EMIT shell->clientesChanged();
    co_await tour.settle(200ms);
}

} // namespace lumedra
