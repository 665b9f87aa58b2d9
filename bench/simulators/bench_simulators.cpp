// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
// The vehicle page's redraw after one keystroke (the comparison and the open advanced panel),
// and the sole trader versus company report written as its A4 PDF.
//
//   bench_simulators --benchmark_filter=Vehicle   (QT_QPA_PLATFORM=offscreen is set when unset)
#include "core/files/atomic_write.h"
#include "core/simulators/eni_lda_model.h"
#include "core/simulators/eni_lda_report.h"
#include "ui/kit/page.h"
#include "ui/kit/theme.h"
#include "ui/shell/app_context.h"
#include "ui/shell/page_host.h"
#include "ui/simulators/eni_lda_pdf.h"
#include "ui/simulators/simuladores_veiculos_page.h"

#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

using namespace Qt::Literals::StringLiterals;
using namespace lumedra;

namespace {

class NoHost final : public PageHost
{
public:
    void pushPage(Page *) override {}
    void closePage(Page *) override {}
};

struct VehiclePage {
    Theme theme;
    AppContext ctx;
    NoHost host;
    QList<Cliente> clientes;
    std::unique_ptr<SimuladoresVeiculosPage> page;
    QLineEdit *price = nullptr;

    VehiclePage()
    {
        ctx.theme = &theme;
        Cliente c;
        c.id = u"1"_s;
        c.nome = u"Oficina"_s;
        clientes << c;
        page = std::make_unique<SimuladoresVeiculosPage>(ctx, clientes, u"1"_s, 2026, AppLang::pt, host);
        VeiculoSimPar par(AppLang::pt);
        par.a.precoComIva = 36900;
        par.a.despesasAnuais = 6150;
        par.b.precoComIva = 36900;
        par.b.despesasAnuais = 2460;
        par.b.kmAno = 20000;
        page->setCenarios(par);
        page->setAdvancedOpen(true);
        page->resize(1280, 800);
        page->show();
        QApplication::setActiveWindow(page.get());
        price = page->findChild<QLineEdit *>(u"precoComIvaA"_s);
        price->setFocus();
        price->end(false);
        QCoreApplication::processEvents();
    }

    // One keystroke that changes the price: a digit, then taking it away again.
    void keystroke(bool add) { QTest::keyClick(price, add ? Qt::Key_7 : Qt::Key_Backspace); }
};

// From the key press to every figure of the page set again.
void BM_VehicleRedrawAfterOneInput(benchmark::State &state)
{
    VehiclePage v;
    bool add = true;
    for (auto _ : state) {
        v.keystroke(add);
        add = !add;
    }
}

// The same, plus the layout and the paint of what changed, as the event loop does next.
void BM_VehicleRedrawAndPaint(benchmark::State &state)
{
    VehiclePage v;
    bool add = true;
    for (auto _ : state) {
        v.keystroke(add);
        add = !add;
        QCoreApplication::processEvents();
    }
}

// The worst case: the whole 1280×800 window painted again after the keystroke.
void BM_VehicleRedrawAndFullRepaint(benchmark::State &state)
{
    VehiclePage v;
    bool add = true;
    for (auto _ : state) {
        v.keystroke(add);
        add = !add;
        QCoreApplication::processEvents();
        v.page->repaint();
    }
}

// The report of the default comparison, laid out, painted as PDF and written through a save file.
void BM_EniLdaPdfWritten(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"ENI_vs_LDA.pdf"_s);
    const EniLdaModel model;
    EniLdaReportIdentity id;
    id.empresa = u"Padaria São João, Lda"_s;
    id.responsavel = u"Ana Sá"_s;
    id.email = u"ana@example.pt"_s;
    id.autor = u"consultor@example.pt"_s;
    id.ano = 2026;
    const QDateTime now(QDate(2026, 5, 4), QTime(10, 30));
    for (auto _ : state) {
        EniLdaPdfInput in{id.ano, id.autor, id.email, id.empresa, id.responsavel, false,
                          buildReportText(model, id, now), now};
        const QByteArray bytes = styledPdfBytes(in);
        if (!writeFileAtomically(path, bytes).isEmpty())
            state.SkipWithError("the PDF could not be written");
        benchmark::DoNotOptimize(bytes.size());
    }
}

} // namespace

BENCHMARK(BM_VehicleRedrawAfterOneInput)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VehicleRedrawAndPaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VehicleRedrawAndFullRepaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EniLdaPdfWritten)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
