// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
// The data-entry pages' speed targets, each measured a number of times and reported as a median:
//   - the assumptions page opening on a month of 1,000 lines, to its first painted frame (16 ms);
//   - the same page redrawn after one edit, to the painted frame (16 ms);
//   - the staff page with 300 employees opening, to its first painted frame (50 ms);
//   - one price refresh of 40 symbols against a stand-in quote server on loopback, in CPU time of
//     this process (the server runs as a child process), 100 ms.
//
//   QT_QPA_PLATFORM=offscreen bench_entry [--runs N]
#include "core/entry/carteira_cotacoes.h"
#include "core/entry/pressupostos_rules.h"
#include "storage/local/local_backend.h"
#include "storage/quote_client.h"
#include "support/fake_quote_server.h"
#include "ui/desktop/desktop_services_qt.h"
#include "ui/entry/pessoal_page.h"
#include "ui/entry/pressupostos_page.h"
#include "ui/kit/theme.h"
#include "ui/shell/app_context.h"
#include "ui/shell/page_host.h"

#include <QApplication>
#include <QCoro/QCoroTask>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

using namespace lumedra;
using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace {

constexpr int kClienteAno = 2026;

class NoHost final : public PageHost
{
public:
    void pushPage(Page *page) override { delete page; }
    void closePage(Page *) override {}
};

/// Records when a widget has finished painting.
class PaintWatch final : public QObject
{
public:
    explicit PaintWatch(QWidget *w) { w->installEventFilter(this); }
    bool painted = false;

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::Paint) {
            const bool r = QObject::eventFilter(o, e);
            painted = true;
            return r;
        }
        return QObject::eventFilter(o, e);
    }
};

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double cpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

/// Shows @p page in a 1280 × 800 window and answers the milliseconds from @p started to the
/// end of its first paint.
double untilPainted(QWidget *page, const QElapsedTimer &started)
{
    PaintWatch watch(page);
    page->resize(1280, 800);
    page->show();
    while (!watch.painted)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return double(started.nsecsElapsed()) / 1e6;
}

Cliente clienteCom(int linhas, int funcionarios)
{
    Cliente c;
    c.id = u"bench"_s;
    c.nome = u"Bench Lda."_s;
    c.anos = {kClienteAno};
    const QDateTime base(QDate(kClienteAno, 5, 1), QTime(9, 0));
    const QList<PressupostoTipo> tipos = tiposDoDialogo();
    QList<PressupostoItem> &mes = c.pressupostosPorAnoMes[kClienteAno][5];
    for (int i = 0; i < linhas; ++i)
        mes.append({QString::number(i), tipos[i % tipos.size()], u"Linha %1"_s.arg(i), 10.0 + i, base.addSecs(i)});
    for (int i = 0; i < funcionarios; ++i) {
        Funcionario f;
        f.id = u"F-%1"_s.arg(i);
        f.nome = u"Pessoa %1"_s.arg(i);
        f.funcao = u"Técnico"_s;
        f.entradaAno = 2024;
        f.precoBase = 900 + i;
        f.faturacaoAtribuidaPorMes.insert({kClienteAno, 5}, 1000.0 + 7 * i);
        c.pessoalPorAno[kClienteAno].append(f);
    }
    return c;
}

int serveQuotes()
{
    // The child: a stand-in quote server that prints its URL and runs until killed.
    test::FakeQuoteServer server;
    server.setTickerPrice(u"EURUSDT"_s, u"1.08"_s);
    for (int i = 0; i < 20; ++i) {
        server.setTickerPrice(u"C%1USDT"_s.arg(i), QString::number(10 + i));
        server.setCsvClose(u"s%1.us"_s.arg(i), QString::number(100 + i));
    }
    std::printf("%s\n", qPrintable(server.url()));
    std::fflush(stdout);
    return QCoreApplication::exec();
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.contains(u"--serve"_s))
        return serveQuotes();
    const qsizetype runsAt = args.indexOf(u"--runs"_s);
    const int runs = runsAt >= 0 && runsAt + 1 < args.size() ? std::max(1, args[runsAt + 1].toInt()) : 15;

    QTemporaryDir dir;
    LocalBackend::Options options;
    options.databasePath = QDir(dir.path()).filePath(u"bench.sqlite3"_s);
    options.passwordIterations = 1000;
    LocalBackend backend(std::move(options));
    QCoro::waitFor(backend.signUp(u"bench@lumedra.pt"_s, u"bench-entry-1"_s, Json::object(), QString()));
    QCoro::waitFor(backend.signInWithPassword(u"bench@lumedra.pt"_s, u"bench-entry-1"_s));
    Theme theme;
    // As the program shows its pages: the theme's palette and style sheet on the application.
    app.setPalette(theme.palette());
    app.setStyleSheet(compactStyleSheet(theme.styleSheet()));
    DesktopServicesQt desktop([&backend] { return backend.currentUserEmail(); });
    AppContext ctx;
    ctx.backend = &backend;
    ctx.desktop = &desktop;
    ctx.theme = &theme;
    ctx.clock = [] { return QDateTime(QDate(kClienteAno, 5, 4), QTime(10, 30)); };
    NoHost host;

    // Wall-clock milliseconds, and CPU milliseconds of this process beside them: on a shared
    // machine the second says what the work costs when the first waits for the processor.
    std::vector<double> openLines, redraw, openStaff, refreshCpu;
    std::vector<double> openLinesCpu, redrawCpu, openStaffCpu;
    for (int r = 0; r < runs; ++r) {
        QList<Cliente> clientes{clienteCom(1000, 0)};
        QElapsedTimer t;
        t.start();
        double cpu = cpuMs();
        auto *page = new PressupostosPage(ctx, clientes, u"bench"_s, kClienteAno, AppLang::pt, host, {});
        openLines.push_back(untilPainted(page, t));
        openLinesCpu.push_back(cpuMs() - cpu);

        // One edit, as the dialog stores it, then the page redrawn and painted.
        QList<PressupostoItem> &mes = clientes[0].pressupostosPorAnoMes[kClienteAno][5];
        PressupostoItem editada = mes[mes.size() / 2];
        editada.valor += 1;
        PaintWatch watch(page);
        t.restart();
        cpu = cpuMs();
        guardarLinha(mes, editada, true);
        page->refresh();
        page->update();
        while (!watch.painted)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        redraw.push_back(double(t.nsecsElapsed()) / 1e6);
        redrawCpu.push_back(cpuMs() - cpu);
        delete page;

        QList<Cliente> staff{clienteCom(0, 300)};
        t.restart();
        cpu = cpuMs();
        auto *pessoal = new PessoalPage(ctx, staff, u"bench"_s, kClienteAno, AppLang::pt, host);
        openStaff.push_back(untilPainted(pessoal, t));
        openStaffCpu.push_back(cpuMs() - cpu);
        delete pessoal;
    }

    // The quote server runs as a child, so that its work is not counted as ours.
    QProcess server;
    server.start(QCoreApplication::applicationFilePath(), {u"--serve"_s});
    server.waitForReadyRead(10000);
    const QString url = QString::fromUtf8(server.readLine()).trimmed();
    QStringList coins, tickers;
    for (int i = 0; i < 20; ++i) {
        coins << u"C%1"_s.arg(i);
        tickers << u"S%1"_s.arg(i);
    }
    Cliente wallet = clienteCom(0, 0);
    for (int i = 0; i < 20; ++i) {
        CryptoPosicao c;
        c.id = coins[i];
        c.simbolo = coins[i];
        c.quantidade = 1;
        wallet.carteiraPorAno[kClienteAno].cripto << c;
        AcaoPosicao a;
        a.id = tickers[i];
        a.ticker = tickers[i];
        a.quantidade = 2;
        wallet.carteiraPorAno[kClienteAno].acoes << a;
    }
    for (int r = 0; r < runs; ++r) {
        QuoteClient client(url, url, 5000ms);
        CotacoesCarteira cotacoes;
        const double c0 = cpuMs();
        const CotacoesLidas lidas = QCoro::waitFor(client.fetchAll(coins, tickers));
        cotacoes.aplicar(lidas);
        concluirAtualizacao(wallet, kClienteAno, cotacoes, ctx.now());
        refreshCpu.push_back(cpuMs() - c0);
        if (lidas.criptoUsdt.size() != 20 || lidas.acoesUltimo.size() != 20) {
            std::fprintf(stderr, "bench_entry: the stand-in server did not price every symbol\n");
            return 1;
        }
    }
    server.kill();
    server.waitForFinished();

    std::printf("medians of %d runs, wall ms / CPU ms\n", runs);
    std::printf("assumptions page, open on 1000 lines:   %7.2f / %6.2f\n", median(openLines), median(openLinesCpu));
    std::printf("assumptions page, redraw after an edit: %7.2f / %6.2f\n", median(redraw), median(redrawCpu));
    std::printf("staff page, open with 300 employees:    %7.2f / %6.2f\n", median(openStaff), median(openStaffCpu));
    std::printf("refreshQuotes, 40 symbols on loopback:        CPU %6.2f\n", median(refreshCpu));
    return 0;
}
