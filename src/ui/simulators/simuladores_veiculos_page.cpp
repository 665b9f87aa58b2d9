// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "ui/simulators/simuladores_veiculos_page.h"

#include "core/simulators/sim_csv.h"
#include "ui/desktop/desktop_services.h"
#include "ui/kit/card.h"
#include "ui/kit/icons.h"
#include "ui/kit/overflow_menu.h"
#include "ui/kit/page_frame.h"
#include "ui/kit/theme.h"
#include "ui/kit/top_bar.h"
#include "ui/shell/app_context.h"
#include "ui/shell/page_host.h"
#include "ui/simulators/veiculo_avancado_panel.h"
#include "ui/simulators/veiculo_cenario_card.h"

#include <QAction>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

namespace {

// Portuguese and English captions of the four company-versus-personal rows. Their order has to
// match kCompareNames and the values array built in redraw(), because retranslate() and redraw()
// both index the rows 0 to 3 and hard-code the count 4.
constexpr std::pair<const char16_t *, const char16_t *> kCompareLines[] = {
    {u"Vantagem fiscal líquida (ano)", u"Net tax advantage (year)"},
    {u"IVA dedutível (compra)", u"Deductible VAT (purchase)"},
    {u"IVA dedutível (despesas/ano)", u"Deductible VAT (expenses/year)"},
    {u"Vantagem fiscal total (horizonte)", u"Net tax advantage (horizon)"},
};
// Object names of the value labels in each compare column; the column's suffix is appended, so
// "cmpIvaCompra" in column B becomes "cmpIvaCompraB".
constexpr const char16_t *kCompareNames[] = {u"cmpVantagemAnual", u"cmpIvaCompra", u"cmpIvaDespesas",
                                             u"cmpVantagemHorizonte"};

// Builds a word-wrapping label owned by @p parent. The "role" property is set only when a role is
// given, so a plain label carries no role at all.
QLabel *wrapped(QWidget *parent, const QString &role = {})
{
    auto *l = new QLabel(parent);
    l->setWordWrap(true);
    if (!role.isEmpty())
        l->setProperty("role", role);
    return l;
}

} // namespace

// Builds every widget first and fills them only at the end. m_par is initialised in the member
// list, before the two cards and the panel are constructed, because all three are handed m_par.
SimuladoresVeiculosPage::SimuladoresVeiculosPage(AppContext &ctx, QList<Cliente> &clientes, QString clienteId, int ano,
                                                 AppLang lang, PageHost &host, QWidget *parent)
    : Page(lang, ctx.theme, parent)
    , m_ctx(ctx)
    , m_clientes(clientes)
    , m_clienteId(std::move(clienteId))
    , m_ano(ano)
    , m_host(host)
    , m_par(lang)
{
    setObjectName(u"simuladoresVeiculosPage"_s);
    setProperty("surface", true);
    setAttribute(Qt::WA_StyledBackground);

    m_bar = new TopBar(ctx.theme, this);
    m_bar->setBackVisible(true);
    // Going back does not hide the page; it asks the host to close it.
    connect(m_bar, &TopBar::backRequested, this, [this] { m_host.closePage(this); });
    // The advanced toggle is created with empty text; retranslate() later gives it its text and
    // tooltip.
    m_advancedButton = m_bar->addIconAction(IconName::chevronRight, QString(), u"advancedToggle"_s);
    m_advancedButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // Flips the current state; setAdvancedOpen() then updates the icon, both cards and the panel
    // together.
    connect(m_advancedButton, &QToolButton::clicked, this, [this] { setAdvancedOpen(!m_advancedOpen); });
    m_menuButton = addOverflowMenu(m_bar, u"optionsMenu"_s);
    // Each menu entry only forwards to the public method of the same role, so tests can call
    // clear(), exportCsv() and print() directly.
    m_clearAction = addMenuAction(m_menuButton, u"clearAction"_s, this, [this] { clear(); });
    m_exportAction = addMenuAction(m_menuButton, u"exportAction"_s, this, [this] { exportCsv(); });
    m_printAction = addMenuAction(m_menuButton, u"printAction"_s, this, [this] { print(); });

    const PageFrame frame = addBarAndScroll(this, m_bar);
    frame.scroll->setObjectName(u"veiculosScroll"_s);
    QWidget *canvas = frame.canvas;
    auto *layout = new QVBoxLayout(canvas);
    layout->setContentsMargins(24, 20, 24, 24);
    layout->setSpacing(16);

    auto *goal = new Card(canvas);
    goal->setObjectName(u"objetivoCard"_s);
    // A fixed vertical policy keeps each card at its content height, so the stretch added at the
    // end takes any spare space.
    goal->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_goalTitle = wrapped(goal, u"sectionTitle"_s);
    m_goalText = wrapped(goal);
    goal->body()->addWidget(m_goalTitle);
    goal->body()->addWidget(m_goalText);
    layout->addWidget(goal);

    auto *scenarios = new QHBoxLayout;
    scenarios->setSpacing(16);
    m_cardA = new VeiculoCenarioCard(ctx.theme, m_par, VeiculoCenario::A, canvas);
    m_cardB = new VeiculoCenarioCard(ctx.theme, m_par, VeiculoCenario::B, canvas);
    // Equal stretch gives both scenario cards the same width. AlignTop keeps the shorter card from
    // being stretched to the height of the taller one.
    scenarios->addWidget(m_cardA, 1, Qt::AlignTop);
    scenarios->addWidget(m_cardB, 1, Qt::AlignTop);
    layout->addLayout(scenarios);

    auto *best = new Card(canvas);
    best->setObjectName(u"melhorCard"_s);
    best->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // The primary tone sets the best-cost card apart from the others.
    best->setTone(CardTone::primary);
    m_best = wrapped(best, u"sectionTitle"_s);
    m_best->setObjectName(u"melhorCenario"_s);
    best->body()->addWidget(m_best);
    layout->addWidget(best);

    auto *compare = new Card(canvas);
    compare->setObjectName(u"empresaVsPessoalCard"_s);
    compare->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_compareTitle = wrapped(compare, u"sectionTitle"_s);
    m_compareText = wrapped(compare, u"muted"_s);
    compare->body()->addWidget(m_compareTitle);
    compare->body()->addWidget(m_compareText);
    auto *columns = new QHBoxLayout;
    columns->setSpacing(24);
    // Builds two identical grids, one per scenario. Row 0 holds the bold title across both
    // columns, and rows 1 to 4 hold a caption on the left with a right-aligned value.
    for (auto [column, suffix] : {std::pair{&m_compareA, u"A"_s}, std::pair{&m_compareB, u"B"_s}}) {
        auto *grid = new QGridLayout;
        grid->setVerticalSpacing(4);
        column->title = new QLabel(compare);
        QFont bold = column->title->font();
        bold.setBold(true);
        column->title->setFont(bold);
        grid->addWidget(column->title, 0, 0, 1, 2);
        // The count 4 is the length of kCompareLines and kCompareNames and of the values array in
        // redraw().
        for (int i = 0; i < 4; ++i) {
            auto *label = new QLabel(compare);
            auto *value = new QLabel(compare);
            value->setObjectName(QString::fromUtf16(kCompareNames[i]) + suffix);
            value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            grid->addWidget(label, i + 1, 0);
            grid->addWidget(value, i + 1, 1);
            // labels and values stay index-aligned with kCompareLines; retranslate() fills
            // labels[i] and redraw() fills values[i].
            column->labels << label;
            column->values << value;
        }
        columns->addLayout(grid, 1);
    }
    compare->body()->addLayout(columns);
    m_compareNote = wrapped(compare, u"muted"_s);
    compare->body()->addWidget(m_compareNote);
    layout->addWidget(compare);

    // The panel starts hidden to match m_advancedOpen being false. While it stays closed, redraw()
    // skips it entirely.
    m_advanced = new VeiculoAvancadoPanel(ctx.theme, m_par, canvas);
    m_advanced->hide();
    layout->addWidget(m_advanced);
    layout->addStretch(1);

    // Each edit recomputes the whole view without force. Inside the panel, showText then leaves
    // alone any field the user is still typing in.
    connect(m_cardA, &VeiculoCenarioCard::edited, this, [this] { redraw(); });
    connect(m_cardB, &VeiculoCenarioCard::edited, this, [this] { redraw(); });
    connect(m_advanced, &VeiculoAvancadoPanel::edited, this, [this] { redraw(); });

    // retranslate() sets the texts and already calls redraw(). The final redraw(true) then makes
    // every field show the current inputs, whether or not one has focus.
    retranslate();
    themeChanged();
    redraw(true);
}

// Replaces both scenarios and forces a full redraw, so typed text still on screen is overwritten
// as well.
void SimuladoresVeiculosPage::setCenarios(const VeiculoSimPar &par)
{
    m_par = par;
    redraw(true);
}

// When opening, the panel is rendered before it becomes visible, so it never shows stale figures.
// Closing skips the redraw, and the panel then stops following edits until it is opened again.
void SimuladoresVeiculosPage::setAdvancedOpen(bool open)
{
    m_advancedOpen = open;
    m_bar->setActionIcon(m_advancedButton, open ? IconName::chevronDown : IconName::chevronRight);
    m_cardA->setAdvancedOpen(open);
    m_cardB->setAdvancedOpen(open);
    if (open)
        redraw(true);
    m_advanced->setVisible(open);
}

// Recomputes everything from m_par in the page language through veiculoVista(); @p force is handed
// on to the cards and, when open, to the panel.
void SimuladoresVeiculosPage::redraw(bool force)
{
    const VeiculoSimVista v = veiculoVista(m_par, lang());
    m_cardA->render(v.a, force);
    m_cardB->render(v.b, force);
    // Any value of melhor other than A shows scenario B's name.
    m_best->setText(_t(u"Melhor custo total (horizonte): "_s, u"Best total cost (horizon): "_s)
                    + (v.melhor == VeiculoCenario::A ? v.a.nome : v.b.nome));
    // Fills both compare columns from the matching scenario view; the four values follow the order
    // of kCompareLines.
    for (auto [column, c] : {std::pair{&m_compareA, &v.a}, std::pair{&m_compareB, &v.b}}) {
        column->title->setText(c->nome);
        const QString values[] = {c->vantagemFiscalAnual, c->ivaCompraDedutivel, c->ivaDespesasDedutivel,
                                  c->vantagemFiscalHorizonte};
        for (int i = 0; i < 4; ++i)
            column->values[i]->setText(values[i]);
    }
    // The panel's figures are only worked out while it shows; opening it redraws.
    if (m_advancedOpen)
        m_advanced->render(v, force);
}

// The panel is closed first, so the reset inputs are not rendered into it. Then m_par goes back to
// the defaults for the current language, and a forced redraw replaces any text still typed into a
// field.
void SimuladoresVeiculosPage::clear()
{
    setAdvancedOpen(false);
    m_par = VeiculoSimPar(lang());
    redraw(true);
    m_ctx.desktop->toast(this, _t(u"Parâmetros limpos."_s, u"Parameters cleared."_s));
}

// The client's name is inserted as it is. With no matching client that part is empty, which leaves
// two underscores in a row before the year.
QString SimuladoresVeiculosPage::baseName() const
{
    const Cliente *c = cliente();
    return u"simulador_veiculos_%1_%2"_s.arg(c ? c->nome : QString()).arg(m_ano);
}

// m_exporting blocks a second export while the first one is still awaiting the file manager, and a
// second click returns at once. The QPointer shows whether the page still exists once the await
// resumes.
QCoro::Task<> SimuladoresVeiculosPage::exportCsv()
{
    if (m_exporting)
        co_return;
    m_exporting = true;
    QPointer<SimuladoresVeiculosPage> self(this);
    DesktopServices &desktop = *m_ctx.desktop;
    // The rows come from both scenarios' inputs, in the current language, at the moment of the
    // click.
    const auto lines = veiculoCsvRows(m_par.a, m_par.b, lang());
    PathResult written;
    // A failure can come back in the result or be thrown as DesktopServicesError, for example
    // while resolving the export folder. Both end up in written.error.
    try {
        written = writeSimCsv(baseName(), lines, desktop.resolveExportDir(), m_ctx.now());
    } catch (const DesktopServicesError &e) {
        written.error = QString::fromStdString(e.what());
    }
    // The flag is cleared before returning on failure, so the user can try again.
    if (!written.ok()) {
        desktop.toast(this, _t(u"Não foi possível exportar o CSV: "_s, u"Could not export the CSV: "_s) + written.error);
        m_exporting = false;
        co_return;
    }
    // The path is announced before the folder is opened, so it is still shown if opening the
    // folder fails.
    desktop.toast(this, _t(u"Exportado para CSV (Excel): "_s, u"Exported to CSV (Excel): "_s) + written.path);
    try {
        co_await desktop.openFolderSelect(written.path);
    } catch (const DesktopServicesError &) {
        // The file is written and its path shown; a missing file manager changes nothing.
    }
    // After the await the page may be gone, and then its member must not be touched.
    if (self)
        m_exporting = false;
}

// Unlike export, printing has no re-entry flag. It writes a "_print" copy to the system temp
// folder, and that step reports failure only through its result.
QCoro::Task<> SimuladoresVeiculosPage::print()
{
    QPointer<SimuladoresVeiculosPage> self(this);
    DesktopServices &desktop = *m_ctx.desktop;
    const auto lines = veiculoCsvRows(m_par.a, m_par.b, lang());
    const PathResult written = writeSimCsvForPrint(baseName() + u"_print"_s, lines, QDir::tempPath(), m_ctx.now());
    if (!written.ok()) {
        desktop.toast(this, _t(u"Não foi possível preparar a impressão: "_s, u"Could not prepare printing: "_s)
                                + written.error);
        co_return;
    }
    // Only the print step is guarded. The toast is skipped when the page has been destroyed while
    // waiting, because it is shown on this.
    try {
        co_await desktop.tryPrintFile(written.path);
    } catch (const DesktopServicesError &e) {
        if (self)
            desktop.toast(this, _t(u"Não foi possível imprimir: "_s, u"Could not print: "_s) + QString::fromUtf8(e.what()));
    }
}

// Ends with an unforced redraw(), because scenario names and formatted figures in the view depend
// on lang().
void SimuladoresVeiculosPage::retranslate()
{
    m_bar->setTitle(_t(u"Simuladores Veículos"_s, u"Vehicle Simulators"_s));
    m_bar->setBackToolTip(_t(u"Voltar"_s, u"Back"_s));
    m_advancedButton->setText(_t(u"Avançado"_s, u"Advanced"_s));
    // The tooltip repeats the button text. Below, the menu's accessible name is read from its
    // tooltip, so the tooltip has to be set first.
    m_advancedButton->setToolTip(m_advancedButton->text());
    m_menuButton->setToolTip(_t(u"Opções"_s, u"Options"_s));
    m_menuButton->setAccessibleName(m_menuButton->toolTip());
    m_clearAction->setText(_t(u"Limpar"_s, u"Clear"_s));
    m_exportAction->setText(_t(u"Exportar (Excel)"_s, u"Export (Excel)"_s));
    m_printAction->setText(_t(u"Imprimir"_s, u"Print"_s));
    m_goalTitle->setText(_t(u"Objetivo"_s, u"Goal"_s));
    m_goalText->setText(_t(
        u"Comparar dois cenários (ex.: Diesel vs Elétrico) e perceber impacto fiscal: IVA, IRC (amortizações/despesas) e Tributação Autónoma (TA). As taxas/limites podem variar — usa o modo Avançado para ajustar."_s,
        u"Compare two scenarios (e.g., Diesel vs Electric) and estimate tax impact: VAT, CIT (depreciation/expenses) and Autonomous Tax (TA). Rates/limits vary — use Advanced to adjust."_s));
    m_cardA->retranslate(lang());
    m_cardB->retranslate(lang());
    m_compareTitle->setText(_t(u"Veículo na empresa vs pessoal"_s, u"Company vehicle vs personal"_s));
    m_compareText->setText(_t(
        u"Vantagem fiscal líquida (ano) = Poupança IRC − Tributação Autónoma (TA). O IVA dedutível entra como benefício imediato."_s,
        u"Net tax advantage (year) = CIT savings − Autonomous Tax (TA). Deductible VAT is an immediate benefit."_s));
    // Both columns get the same captions, taken from kCompareLines by index.
    for (CompareColumn *column : {&m_compareA, &m_compareB}) {
        for (int i = 0; i < 4; ++i)
            column->labels[i]->setText(_t(QString::fromUtf16(kCompareLines[i].first),
                                          QString::fromUtf16(kCompareLines[i].second)));
    }
    m_compareNote->setText(_t(u"Se for veículo pessoal: não há dedução de IVA nem custos na empresa, e não existe TA."_s,
                              u"If personal vehicle: no VAT/expense deductions in the company and no TA."_s));
    // The panel is given the language explicitly; it keeps its own copy, which render() uses for
    // prefixes and table headers.
    m_advanced->retranslate(lang());
    redraw();
}

// Restyles the two cards and repaints the page.
void SimuladoresVeiculosPage::themeChanged()
{
    m_cardA->themeChanged();
    m_cardB->themeChanged();
    update();
}

} // namespace lumedra
