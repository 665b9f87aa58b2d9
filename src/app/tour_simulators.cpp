// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
// The screenshot tour's shots of the three simulators and of the sole trader versus company
// report's first PDF page.
#include "app/tour_steps.h"

#include "core/clients/cliente.h"
#include "storage/eni_lda_storage.h"
#include "ui/shell/app_context.h"
#include "ui/shell/app_shell.h"
#include "ui/kit/theme.h"
#include "ui/simulators/eni_lda_page.h"
#include "ui/simulators/future_planner_page.h"
#include "ui/simulators/simuladores_veiculos_page.h"

#include <QCoro/QCoroProcess>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPointer>
#include <QProcess>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace lumedra {

namespace {

const QString kClinic = u"1735689600003"_s;
constexpr int kYear = 2026;

// Appends one budget line to a month's list. The id is built from the month and the list's size
// before the append, so the third line of month 3 gets "tour-3-2", and ids stay distinct within a
// month. Every line is stamped 1 January of kYear at 09:00, whichever year its month belongs to.
void addLine(PressupostosMeses &months, int month, PressupostoTipo tipo, double valor)
{
    QList<PressupostoItem> &lines = months[month];
    lines.append({u"tour-%1-%2"_s.arg(month).arg(lines.size()), tipo, QString(), valor,
                  QDateTime(QDate(kYear, 1, 1), QTime(9, 0))});
}

// A dental clinic's two years, as its data pages would have loaded them.
void fillClinicYears(Cliente &c)
{
    // If kYear already has data, whether loaded by its pages or added by an earlier pass of the
    // tour, nothing is added, staff included, so lines are never appended twice.
    if (c.pressupostosPorAnoMes.contains(kYear))
        return;
    for (const int year : {kYear - 1, kYear}) {
        // Only the kYear lines for revenue, goods and customer receipts grow by 8%. For example,
        // monthly revenue of 31500 in kYear - 1 becomes 34020 in kYear. The other monthly amounts
        // are the same in both years.
        const double grow = year == kYear ? 1.08 : 1.0;
        // operator[] creates the year's month map when it is absent, so the loop works on a client
        // with no data at all.
        PressupostosMeses &months = c.pressupostosPorAnoMes[year];
        for (int m = 1; m <= 12; ++m) {
            addLine(months, m, PressupostoTipo::receita, 31500 * grow);
            addLine(months, m, PressupostoTipo::mercadorias, 5200 * grow);
            addLine(months, m, PressupostoTipo::fse, 6400);
            addLine(months, m, PressupostoTipo::depreciacao, 900);
            addLine(months, m, PressupostoTipo::outroGasto, 450);
            addLine(months, m, PressupostoTipo::recebimentoClientes, 29800 * grow);
            addLine(months, m, PressupostoTipo::pagamentoFornecedores, 5000);
        }
        // These four lines fall outside the monthly loop. Each lands in a single month, and each
        // is added for both years.
        addLine(months, 3, PressupostoTipo::ativo, 42000);
        addLine(months, 12, PressupostoTipo::ativoFinanceiro, 15000);
        addLine(months, 2, PressupostoTipo::financiamentoEntrada, 30000);
        addLine(months, 12, PressupostoTipo::financiamentoSaida, 6000);
    }
    // The same three employees, each entering in kYear - 1, are set for both years. They replace
    // any list already stored for those years.
    QList<Funcionario> staff;
    struct Person {
        const char16_t *id;
        const char16_t *nome;
        double salario;
    };
    // Each salary goes into precoBase, and each person also gets a monthly meal allowance of 176.
    const Person people[] = {{u"t1", u"Marta Reis", 1850}, {u"t2", u"Joana Pires", 1250}, {u"t3", u"Luís Neves", 1100}};
    for (const Person &p : people) {
        Funcionario f;
        f.id = QString::fromUtf16(p.id);
        f.nome = QString::fromUtf16(p.nome);
        f.entradaAno = kYear - 1;
        f.precoBase = p.salario;
        f.subsidioRefeicaoMensal = 176;
        staff << f;
    }
    c.pessoalPorAno[kYear - 1] = staff;
    c.pessoalPorAno[kYear] = staff;
}

// Both vehicles run the same yearly distance, so the comparison turns on price and yearly
// expenses. B costs 4400 more (52900 against 48500) but 4700 less a year (3100 against 7800).
// residualAuto is set on both.
VeiculoSimPar demoVehicles(AppLang lang)
{
    VeiculoSimPar par(lang);
    par.a.nome = u"Diesel SUV"_s;
    par.a.precoComIva = 48500;
    par.a.kmAno = 28000;
    par.a.despesasAnuais = 7800;
    par.b.nome = _t(lang, u"Elétrico SUV"_s, u"Electric SUV"_s);
    par.b.precoComIva = 52900;
    par.b.kmAno = 28000;
    par.b.despesasAnuais = 3100;
    par.a.residualAuto = true;
    par.b.residualAuto = true;
    return par;
}

// Pushes the page, gives it 400 ms to lay out and load, then grabs the whole window. Closing the
// page is left to the caller, after any further shots of it.
QCoro::Task<> shootPage(TourContext &tour, Page *page, QString name)
{
    tour.shell->pushPage(page);
    co_await tour.settle(400ms);
    tour.shoot(name);
}

// The report's first page as the PDF reader draws it.
QCoro::Task<> shootPdfFirstPage(TourContext &tour, QByteArray pdf)
{
    // The temporary directory and its files go when the coroutine ends, through whichever
    // co_return it takes. A failed or short write ends the step with no shot and no message.
    QTemporaryDir dir;
    const QString in = dir.filePath(u"report.pdf"_s);
    QFile f(in);
    if (!f.open(QIODevice::WriteOnly) || f.write(pdf) != pdf.size())
        co_return;
    f.close();
    // Held in a unique_ptr so the process object is deleted at every exit of the coroutine.
    auto process = std::make_unique<QProcess>();
    // pdftoppm with -singlefile writes out + ".png" with no page suffix, which is why the image is
    // read under that name below. -f 1 -l 1 limit it to the first page, and -r 110 sets the
    // resolution.
    const QString out = dir.filePath(u"page"_s);
    // Named first: GCC 12 cannot hold a braced list inside a co_await expression.
    const QStringList args = {u"-png"_s, u"-r"_s, u"110"_s, u"-f"_s, u"1"_s, u"-l"_s, u"1"_s, u"-singlefile"_s, in, out};
    // started is false when the program cannot be launched. The tour then reports it on stderr and
    // goes on without this shot.
    const bool started = co_await qCoro(process.get()).start(u"pdftoppm"_s, args);
    if (!started) {
        std::fprintf(stderr, "screenshot tour: pdftoppm is not installed; no PDF shot\n");
        co_return;
    }
    // The result of the wait is not checked. The exit code and whether the PNG loads decide below.
    co_await qCoro(process.get()).waitForFinished(60000);
    const QImage image(out + u".png"_s);
    if (process->exitCode() != 0 || image.isNull()) {
        std::fprintf(stderr, "screenshot tour: pdftoppm could not draw the report\n");
        co_return;
    }
    // save rather than shoot, because this image is the rendered page, not the window.
    tour.save(image, u"sim_eni_lda_pdf"_s);
}

} // namespace

QCoro::Task<> tourSimulators(TourContext &tour)
{
    AppShell *shell = tour.shell;
    // lang also drives the theme check below. For example, the light theme in Portuguese makes
    // isDark() false, which differs from true, so that pass returns with no shots.
    const AppLang lang = shell->lang();
    // Two looks tell the story: dark in Portuguese, light in English.
    if (tour.ctx->theme->isDark() != (lang == AppLang::pt))
        co_return;
    // Without this client the whole step is skipped, before any data is added or any page is
    // opened.
    Cliente *clinic = findCliente(shell->clientes(), kClinic);
    if (!clinic)
        co_return;
    // Filled before any page is built, so every simulator reads the demo years.
    fillClinicYears(*clinic);

    // Handed to the shell through shootPage and closed with closePage once its two shots are
    // taken.
    auto *vehicles = new SimuladoresVeiculosPage(*tour.ctx, shell->clientes(), kClinic, kYear, lang, *shell);
    vehicles->setCenarios(demoVehicles(lang));
    co_await shootPage(tour, vehicles, u"sim_vehicles"_s);
    // Opens the advanced part. The 300 ms let it be laid out before its position is read.
    vehicles->setAdvancedOpen(true);
    co_await tour.settle(300ms);
    // The panel at the top of the view, with its metrics.
    auto *scroll = vehicles->findChild<QScrollArea *>(u"veiculosScroll"_s);
    auto *panel = vehicles->findChild<QWidget *>(u"avancadoPanel"_s);
    // Scrolls so the panel sits 12 px below the top of the view. If either child is not found by
    // its object name, the shot is taken at the current scroll.
    if (scroll && panel)
        scroll->verticalScrollBar()->setValue(panel->y() - 12);
    co_await tour.settle(200ms);
    tour.shoot(u"sim_vehicles_advanced"_s);
    shell->closePage(vehicles);

    // The planner opens with 4200 of extra monthly revenue at a 0.45 contribution margin.
    FuturePlannerPrefill prefill;
    prefill.receitaExtraMensal = 4200;
    prefill.margemContribuicao = 0.45;
    auto *planner = new FuturePlannerPage(*tour.ctx, shell->clientes(), kClinic, kYear, lang, *shell, prefill);
    co_await shootPage(tour, planner, u"sim_planner"_s);
    shell->closePage(planner);

    auto *eni = new EniLdaPage(*tour.ctx, shell->clientes(), kClinic, kYear, lang, *shell);
    // The QPointer becomes null if the page is destroyed while the tour waits. The loop and the
    // check below then stop instead of touching a dead page.
    QPointer<EniLdaPage> eniAlive(eni);
    shell->pushPage(eni);
    // Polls every 100 ms while the page's storage is still loading, at most 50 times (about 5 s).
    // After that it shoots whatever is shown.
    for (int i = 0; i < 50 && eniAlive && eni->storage().loading(); ++i)
        co_await tour.settle(100ms);
    if (!eniAlive)
        co_return;
    co_await tour.settle(400ms);
    tour.shoot(u"sim_eni_lda"_s);
    // The PDF is taken while the page is still open.
    const QByteArray pdf = eni->reportPdf();
    shell->closePage(eni);
    // The conversion runs after the page is closed, so the shell is back as it was even while
    // pdftoppm works.
    co_await shootPdfFirstPage(tour, pdf);
}

} // namespace lumedra
