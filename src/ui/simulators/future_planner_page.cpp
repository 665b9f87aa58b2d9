// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "ui/simulators/future_planner_page.h"

#include "core/simulators/future_planner_base.h"
#include "core/simulators/sim_csv.h"
#include "core/simulators/veiculo_sim.h"
#include "ui/desktop/desktop_services.h"
#include "ui/kit/card.h"
#include "ui/kit/choice_chip_group.h"
#include "ui/kit/icons.h"
#include "ui/kit/kpi_tile.h"
#include "ui/kit/overflow_menu.h"
#include "ui/kit/page_frame.h"
#include "ui/kit/top_bar.h"
#include "ui/shell/app_context.h"
#include "ui/shell/page_host.h"
#include "ui/simulators/sim_number_field.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSlider>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

namespace {

// Builds the future planner page: KPI tiles and four cards (hiring, growth, year on year, DCF)
// whose editors all write into one `FuturePlannerInputs` held in `m_in`. Each edit stores its
// value and calls `redraw`. `redraw` computes a `FuturePlannerVista` from `m_in` and the client's
// data for this year and the previous one, then pushes every shown text back into the widgets,
// blocking their signals so that writing back does not loop. Translatable texts are registered in
// lists while the widgets are built and are set in `retranslate`; the constructor then calls
// `retranslate` followed by a forced `redraw`. Export and print turn the same view into CSV rows.
constexpr int kDayStep = 15;
constexpr int kDayMax = 180;

using Texts = std::pair<QString, QString>;

struct YoyRow {
    const char16_t *name;
    const char16_t *pt;
    const char16_t *en;
};
// Six rows, matching the hard-coded loop count in the constructor. The order must match `v.yoy`,
// because `redraw` fills row i from entry i. The name is the base of each row's value object
// names.
constexpr YoyRow kYoy[] = {
    {u"yoyProveitos", u"Proveitos", u"Revenue"},         {u"yoyCmvmc", u"CMVMC", u"COGS"},
    {u"yoyFse", u"FSE", u"External services"},            {u"yoyPessoal", u"Pessoal", u"Payroll"},
    {u"yoyDepreciacoes", u"Depreciações", u"Depreciation"}, {u"yoyOutros", u"Outros gastos", u"Other expenses"},
};

struct KpiSpec {
    const char16_t *name;
    const char16_t *pt;
    const char16_t *en;
};
// Six entries, matching the six tiles. The order must match the `kpis` array in `redraw`, which
// sets tile i's value.
constexpr KpiSpec kKpis[] = {
    {u"kpiFaturacao", u"Faturação (ano)", u"Revenue (year)"},
    {u"kpiCustos", u"Custos (ano)", u"Costs (year)"},
    {u"kpiRentabilidade", u"Rentabilidade", u"Profit"},
    {u"kpiMargem", u"Margem", u"Margin"},
    {u"kpiReceitaFuncionario", u"Receita / Funcionário", u"Revenue / Employee"},
    {u"kpiSolvabilidade", u"Solvabilidade (CP/Ativo)", u"Solvency (Eq/Assets)"},
};

// A word-wrapped label. The "role" property is set only when a role is given.
QLabel *label(QWidget *parent, const QString &role = {})
{
    auto *l = new QLabel(parent);
    l->setWordWrap(true);
    if (!role.isEmpty())
        l->setProperty("role", role);
    return l;
}

} // namespace

FuturePlannerPage::FuturePlannerPage(AppContext &ctx, QList<Cliente> &clientes, QString clienteId, int ano,
                                     AppLang lang, PageHost &host, std::optional<FuturePlannerPrefill> prefill,
                                     QWidget *parent)
    : Page(lang, ctx.theme, parent)
    , m_ctx(ctx)
    , m_clientes(clientes)
    , m_clienteId(std::move(clienteId))
    , m_ano(ano)
    , m_host(host)
{
    setObjectName(u"futurePlannerPage"_s);
    setProperty("surface", true);
    setAttribute(Qt::WA_StyledBackground);
    // The prefill lands in `m_in` before any widget exists; the forced `redraw` at the end of the
    // constructor shows it.
    if (prefill)
        m_in.aplicarPrefill(*prefill);

    m_bar = new TopBar(ctx.theme, this);
    m_bar->setBackVisible(true);
    connect(m_bar, &TopBar::backRequested, this, [this] { m_host.closePage(this); });
    m_menuButton = addOverflowMenu(m_bar, u"optionsMenu"_s);
    m_clearAction = addMenuAction(m_menuButton, u"clearAction"_s, this, [this] { clear(); });
    m_exportAction = addMenuAction(m_menuButton, u"exportAction"_s, this, [this] { exportCsv(); });
    m_printAction = addMenuAction(m_menuButton, u"printAction"_s, this, [this] { print(); });

    const PageFrame frame = addBarAndScroll(this, m_bar);
    frame.scroll->setObjectName(u"plannerScroll"_s);
    QWidget *canvas = frame.canvas;
    auto *layout = new QVBoxLayout(canvas);
    layout->setContentsMargins(24, 20, 24, 24);
    layout->setSpacing(16);

    auto *intro = new Card(canvas);
    intro->setObjectName(u"plannerIntro"_s);
    // Inside a scroll area a card keeps its natural height; the page scrolls instead.
    intro->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    intro->setTone(CardTone::secondary);
    m_intro = label(intro);
    intro->body()->addWidget(m_intro);
    layout->addWidget(intro);

    auto *kpis = new QGridLayout;
    kpis->setSpacing(12);
    // One row of six tiles with equal column stretch, so they share the width evenly.
    for (int i = 0; i < 6; ++i) {
        auto *tile = new KpiTile(canvas);
        tile->setObjectName(QString::fromUtf16(kKpis[i].name));
        tile->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        kpis->addWidget(tile, 0, i);
        kpis->setColumnStretch(i, 1);
        m_kpis << tile;
    }
    layout->addLayout(kpis);

    // Makes a section card with a title and a note. Both are registered in `m_texts`, so they stay
    // empty until `retranslate` runs.
    const auto card = [this, canvas](const QString &name, const Texts &title, const Texts &note) {
        auto *c = new Card(canvas);
        c->setObjectName(name);
        c->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        QLabel *t = label(c, u"sectionTitle"_s);
        QLabel *n = label(c, u"muted"_s);
        c->body()->addWidget(t);
        c->body()->addWidget(n);
        m_texts.emplaceBack(t, title);
        m_texts.emplaceBack(n, note);
        return c;
    };
    const auto lineRow = [](Card *c, const QList<Line> &lines) {
        auto *grid = new QGridLayout;
        grid->setVerticalSpacing(4);
        for (int i = 0; i < lines.size(); ++i) {
            grid->addWidget(lines[i].label, i, 0);
            grid->addWidget(lines[i].value, i, 1);
        }
        c->body()->addLayout(grid);
    };
    // Places fields two per row: field i goes to row i/2, column i%2. Four fields make a 2×2 grid;
    // with three fields, the third sits at row 1, column 0.
    const auto fieldGrid = [](Card *c, const QList<SimNumberField *> &fields) {
        auto *grid = new QGridLayout;
        grid->setHorizontalSpacing(14);
        grid->setVerticalSpacing(8);
        for (int i = 0; i < fields.size(); ++i)
            grid->addWidget(fields[i], i / 2, i % 2);
        grid->setColumnStretch(0, 1);
        grid->setColumnStretch(1, 1);
        c->body()->addLayout(grid);
    };
    // Turns a money member into a setter that stores the typed value as is, and a formatter that
    // shows it through `plannerCampoTexto`.
    const auto money = [](double FuturePlannerInputs::*member) {
        return std::pair{[member](FuturePlannerInputs &in, double v) { in.*member = v; },
                         [member](const FuturePlannerInputs &in) { return plannerCampoTexto(in.*member); }};
    };
    const auto moneyField = [&](Card *c, const QString &name, double FuturePlannerInputs::*member, const Texts &caption) {
        auto [set, shown] = money(member);
        SimNumberField *f = addField(c, name, set, shown);
        m_captions.emplaceBack(f, caption);
        return f;
    };
    // A caption label above a row holding the slider and its value text. Each call appends to
    // `m_sliders`, so the call order matters in `redraw`.
    const auto sliderBlock = [&](Card *c, const QString &name, double FuturePlannerInputs::*member, const Texts &caption) {
        QLabel *title = label(c);
        m_sliderCaptions.emplaceBack(title, caption);
        const Slider s = addSlider(c, name, member);
        auto *row = new QHBoxLayout;
        row->addWidget(s.slider, 1);
        row->addWidget(s.value);
        c->body()->addWidget(title);
        c->body()->addLayout(row);
    };

    // 1) Hiring.
    Card *hire = card(u"plannerContratacao"_s,
                      {u"1) Contratação de Novos Funcionários"_s, u"1) Hiring New Employees"_s},
                      {u"Objetivo: saber se o custo total do colaborador se paga a si próprio e qual o payback."_s,
                       u"Goal: check if the total employee cost pays for itself and the payback time."_s});
    SimNumberField *salario = moneyField(hire, u"salarioMensal"_s, &FuturePlannerInputs::salarioMensal,
                                         {u"Salário mensal"_s, u"Monthly salary"_s});
    SimNumberField *subsidio = moneyField(hire, u"subsidioRefeicao"_s, &FuturePlannerInputs::subsidioRefeicao,
                                          {u"Subsídio refeição (mês)"_s, u"Meal subsidy (month)"_s});
    SimNumberField *outros = moneyField(hire, u"outrosCustosFixos"_s, &FuturePlannerInputs::outrosCustosFixos,
                                        {u"Outros custos fixos (mês)"_s, u"Other fixed costs (month)"_s});
    SimNumberField *extra = moneyField(hire, u"receitaExtraMensal"_s, &FuturePlannerInputs::receitaExtraMensal,
                                       {u"Receita extra estimada (mês)"_s, u"Estimated extra revenue (month)"_s});
    fieldGrid(hire, {salario, subsidio, outros, extra});
    // The three `sliderBlock` calls (contribution margin, revenue growth, variable
    // external-services share) set the order that `redraw`'s `sliderTexts` array must follow.
    sliderBlock(hire, u"margemContribuicao"_s, &FuturePlannerInputs::margemContribuicao,
                {u"Margem de contribuição da receita extra"_s, u"Contribution margin of extra revenue"_s});
    // `addLine` only creates the label/value pair; `lineRow` places it, and `retranslate` gives
    // the label its text.
    m_custo = addLine(hire, u"custoColaborador"_s);
    m_payback = addLine(hire, u"payback"_s);
    lineRow(hire, {m_custo, m_payback});
    QLabel *hireNote = label(hire, u"muted"_s);
    m_texts.emplaceBack(hireNote,
                        Texts{u"Indicador: Receita por Funcionário. Se contratar e este indicador baixar, a empresa está menos eficiente."_s,
                              u"Indicator: Revenue per FTE. If you hire and this drops, the company is becoming less efficient."_s});
    hire->body()->addWidget(hireNote);
    hire->body()->addStretch(1);

    // 2) Growth.
    Card *growth = card(u"plannerCrescimento"_s,
                        {u"2) Projetar +% de Faturação (Escalabilidade)"_s, u"2) Project Revenue Growth (Scalability)"_s},
                        {u"Crescer custa dinheiro. O foco é a relação entre investimento e retorno."_s,
                         u"Growth costs money. Focus on investment vs return."_s});
    sliderBlock(growth, u"crescimentoFaturacao"_s, &FuturePlannerInputs::crescimentoFaturacao,
                {u"Crescimento de faturação"_s, u"Revenue growth"_s});
    sliderBlock(growth, u"fseVariavelPct"_s, &FuturePlannerInputs::fseVariavelPct,
                {u"Percentagem de FSE variável"_s, u"Variable share of external services"_s});
    m_receitaProj = addLine(growth, u"receitaProjetada"_s);
    m_breakEven = addLine(growth, u"breakEven"_s);
    lineRow(growth, {m_receitaProj, m_breakEven});
    QLabel *cacTitle = label(growth, u"sectionTitle"_s);
    m_texts.emplaceBack(cacTitle, Texts{u"CAC e Marketing"_s, u"CAC & Marketing"_s});
    growth->body()->addWidget(cacTitle);
    SimNumberField *cac = moneyField(growth, u"cac"_s, &FuturePlannerInputs::cac, {u"CAC (€)"_s, u"CAC (€)"_s});
    SimNumberField *media = moneyField(growth, u"receitaMediaCliente"_s, &FuturePlannerInputs::receitaMediaCliente,
                                       {u"Receita média/cliente (ano)"_s, u"Avg revenue/client (year)"_s});
    SimNumberField *marketing =
        moneyField(growth, u"investimentoMarketing"_s, &FuturePlannerInputs::investimentoMarketing,
                   {u"Investimento marketing (ano)"_s, u"Marketing investment (year)"_s});
    fieldGrid(growth, {cac, media, marketing});
    m_clientesNovos = addLine(growth, u"clientesNovos"_s);
    m_cac = addLine(growth, u"investimentoCac"_s);
    m_diferenca = addLine(growth, u"diferencaMarketing"_s);
    lineRow(growth, {m_clientesNovos, m_cac, m_diferenca});
    growth->body()->addStretch(1);

    // 3) Year on year.
    Card *yoy = card(u"plannerYoy"_s, {u"3) Ano Passado vs Ano Presente (YoY)"_s, u"3) Last Year vs This Year (YoY)"_s},
                     {u"Não basta vender mais; é preciso saber se vendeu melhor. Inclui análise horizontal (variação) e vertical (% da receita)."_s,
                      u"Not just selling more; selling better. Includes horizontal change and vertical (% of revenue) analysis."_s});
    auto *yoyGrid = new QGridLayout;
    yoyGrid->setHorizontalSpacing(14);
    yoyGrid->setVerticalSpacing(6);
    m_yoyHeadPrev = label(yoy, u"muted"_s);
    m_yoyHeadCur = label(yoy, u"muted"_s);
    m_yoyHeadChange = label(yoy, u"muted"_s);
    yoyGrid->addWidget(m_yoyHeadPrev, 0, 1, Qt::AlignRight);
    yoyGrid->addWidget(m_yoyHeadCur, 0, 2, Qt::AlignRight);
    yoyGrid->addWidget(m_yoyHeadChange, 0, 3, Qt::AlignRight);
    for (int i = 0; i < 6; ++i) {
        // Column 0 is the translated row caption. Columns 1–3 hold the previous-year, current-year
        // and change values, which `redraw` fills. Data rows start at 1 because row 0 holds the
        // headers.
        std::array<QLabel *, 4> row{label(yoy), new QLabel(yoy), new QLabel(yoy), new QLabel(yoy)};
        const QString base = QString::fromUtf16(kYoy[i].name);
        row[1]->setObjectName(base + u"Anterior"_s);
        row[2]->setObjectName(base + u"Atual"_s);
        row[3]->setObjectName(base + u"Variacao"_s);
        for (int c = 0; c < 4; ++c) {
            if (c > 0)
                row[c]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            yoyGrid->addWidget(row[c], i + 1, c);
        }
        m_texts.emplaceBack(row[0], Texts{QString::fromUtf16(kYoy[i].pt), QString::fromUtf16(kYoy[i].en)});
        m_yoy << row;
    }
    yoyGrid->setColumnStretch(0, 1);
    yoy->body()->addLayout(yoyGrid);
    yoy->body()->addStretch(1);

    // 4) DCF.
    Card *dcf = card(u"plannerDcf"_s, {u"4) Projetar o Futuro (1 a 3 anos)"_s, u"4) Project the Future (1 to 3 years)"_s},
                     {u"Inclui solvabilidade projetada (simples) e um DCF para estimar valor com base nas projeções."_s,
                      u"Includes projected solvency (simple) and a DCF to estimate value from projections."_s});
    QLabel *horizonTitle = label(dcf);
    m_texts.emplaceBack(horizonTitle, Texts{u"Horizonte (anos)"_s, u"Horizon (years)"_s});
    m_horizonte = new ChoiceChipGroup(ctx.theme, dcf);
    m_horizonte->setObjectName(u"horizonteAnos"_s);
    for (int years = 1; years <= 3; ++years)
        m_horizonte->addChip(QString::number(years), u"horizonte%1"_s.arg(years));
    // Chip index 0–2 stands for a horizon of 1–3 years.
    connect(m_horizonte, &ChoiceChipGroup::currentChanged, this, [this](int index) {
        m_in.horizonteAnos = index + 1;
        redraw();
    });
    dcf->body()->addWidget(horizonTitle);
    dcf->body()->addWidget(m_horizonte);
    SimNumberField *capex = moneyField(dcf, u"capexAnual"_s, &FuturePlannerInputs::capexAnual,
                                       {u"Capex anual"_s, u"Annual capex"_s});
    // Percentage fields store through the inputs' `set…Pct` member function rather than a plain
    // member write, and display through `plannerCampoPctTexto`.
    const auto pctField = [&](const QString &name, void (FuturePlannerInputs::*set)(double),
                              double FuturePlannerInputs::*member, const Texts &caption) {
        SimNumberField *f = addField(
            dcf, name, [set](FuturePlannerInputs &in, double v) { (in.*set)(v); },
            [member](const FuturePlannerInputs &in) { return plannerCampoPctTexto(in.*member); });
        m_captions.emplaceBack(f, caption);
        return f;
    };
    SimNumberField *irc = pctField(u"taxaIrcEfetiva"_s, &FuturePlannerInputs::setTaxaIrcEfetivaPct,
                                   &FuturePlannerInputs::taxaIrcEfetiva,
                                   {u"Taxa IRC efetiva (%)"_s, u"Effective tax rate (%)"_s});
    SimNumberField *desconto = pctField(u"taxaDesconto"_s, &FuturePlannerInputs::setTaxaDescontoPct,
                                        &FuturePlannerInputs::taxaDesconto,
                                        {u"Taxa desconto (%)"_s, u"Discount rate (%)"_s});
    SimNumberField *terminal = pctField(u"crescimentoTerminal"_s, &FuturePlannerInputs::setCrescimentoTerminalPct,
                                        &FuturePlannerInputs::crescimentoTerminal,
                                        {u"Crescimento terminal (%)"_s, u"Terminal growth (%)"_s});
    fieldGrid(dcf, {capex, irc, desconto, terminal});
    QLabel *wcTitle = label(dcf, u"sectionTitle"_s);
    m_texts.emplaceBack(wcTitle, Texts{u"Working Capital (dias)"_s, u"Working Capital (days)"_s});
    dcf->body()->addWidget(wcTitle);
    auto *days = new QGridLayout;
    days->setHorizontalSpacing(14);
    const std::tuple<const char16_t *, int FuturePlannerInputs::*, Texts> dayFields[] = {
        {u"diasRecebimento", &FuturePlannerInputs::diasRecebimento, {u"AR"_s, u"AR"_s}},
        {u"diasPagamento", &FuturePlannerInputs::diasPagamento, {u"AP"_s, u"AP"_s}},
        {u"diasInventario", &FuturePlannerInputs::diasInventario, {u"Inventário"_s, u"Inventory"_s}},
    };
    int column = 0;
    for (const auto &[name, member, caption] : dayFields) {
        QLabel *title = label(dcf);
        m_texts.emplaceBack(title, caption);
        // Each day picker writes an int member; its caption label is its buddy so the caption's
        // shortcut focuses it.
        QComboBox *box = addDays(dcf, QString::fromUtf16(name), member);
        title->setBuddy(box);
        days->addWidget(title, 0, column);
        days->addWidget(box, 1, column);
        ++column;
    }
    dcf->body()->addLayout(days);
    m_valor = addLine(dcf, u"valorDcf"_s);
    QFont strong = m_valor.value->font();
    strong.setBold(true);
    m_valor.value->setFont(strong);
    lineRow(dcf, {m_valor});
    QLabel *tableTitle = label(dcf, u"sectionTitle"_s);
    m_texts.emplaceBack(tableTitle, Texts{u"Projeção (simplificada)"_s, u"Projection (simplified)"_s});
    dcf->body()->addWidget(tableTitle);
    // A read-only four-column projection table with no vertical scroll bar. `redraw` sets its
    // height to fit every row, so the page scrolls instead of the table.
    m_table = new QTableWidget(dcf);
    m_table->setObjectName(u"projecaoTabela"_s);
    m_table->setColumnCount(4);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    dcf->body()->addWidget(m_table);

    auto *cards = new QGridLayout;
    cards->setSpacing(16);
    cards->addWidget(hire, 0, 0, Qt::AlignTop);
    cards->addWidget(growth, 0, 1, Qt::AlignTop);
    cards->addWidget(yoy, 1, 0, Qt::AlignTop);
    cards->addWidget(dcf, 1, 1, Qt::AlignTop);
    cards->setColumnStretch(0, 1);
    cards->setColumnStretch(1, 1);
    layout->addLayout(cards);
    layout->addStretch(1);

    // `retranslate` fills the registered labels first. The forced `redraw` then writes every
    // value, including the field texts.
    retranslate();
    redraw(true);
}

// The field parses input with `lerNumeroCampoValido`. Each typed value goes through `set` into
// `m_in` and triggers a `redraw`. When editing ends, the field is reformatted from `m_in` through
// `shown`, so typed text is replaced by its canonical form. `m_fields` keeps `shown` so that
// `redraw` can refresh the field.
SimNumberField *FuturePlannerPage::addField(QWidget *parent, const QString &name,
                                            std::function<void(FuturePlannerInputs &, double)> set,
                                            std::function<QString(const FuturePlannerInputs &)> shown)
{
    auto *f = new SimNumberField(name, lerNumeroCampoValido, true, parent);
    m_fields.append({f, shown});
    connect(f, &SimNumberField::valueTyped, this, [this, set](double value) {
        set(m_in, value);
        redraw();
    });
    connect(f, &SimNumberField::editingDone, this, [this, f, shown] { f->showText(shown(m_in), true); });
    return f;
}

FuturePlannerPage::Slider FuturePlannerPage::addSlider(QWidget *parent, const QString &name,
                                                       double FuturePlannerInputs::*member)
{
    // The slider works in whole percent, 0–100. A value of 35 stores 0.35 in the member.
    Slider s{new QSlider(Qt::Horizontal, parent), new QLabel(parent), member};
    s.slider->setObjectName(name);
    s.slider->setRange(0, 100);
    s.value->setObjectName(name + u"Valor"_s);
    s.value->setMinimumWidth(44);
    s.value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    connect(s.slider, &QSlider::valueChanged, this, [this, member](int percent) {
        m_in.*member = percent / 100.0;
        redraw();
    });
    m_sliders.append(s);
    return s;
}

FuturePlannerPage::Line FuturePlannerPage::addLine(QWidget *parent, const QString &name)
{
    // The value is right-aligned and selectable so it can be copied. The label is word-wrapped and
    // left for `retranslate`.
    Line l{label(parent), new QLabel(parent)};
    l.value->setObjectName(name);
    l.value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l.value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return l;
}

QComboBox *FuturePlannerPage::addDays(QWidget *parent, const QString &name, int FuturePlannerInputs::*member)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(name);
    for (int d = 0; d <= kDayMax; d += kDayStep)
        box->addItem(QString::number(d), d);
    // `activated` fires only on user choice, so `redraw`'s programmatic `setCurrentIndex` never
    // writes back into `m_in`.
    connect(box, &QComboBox::activated, this, [this, box, member](int index) {
        m_in.*member = box->itemData(index).toInt();
        redraw();
    });
    m_days.emplaceBack(box, member);
    return box;
}

// Replaces all inputs at once; the forced `redraw` rewrites every field, even one being edited.
void FuturePlannerPage::setInputs(const FuturePlannerInputs &in)
{
    m_in = in;
    redraw(true);
}

FuturePlannerVista FuturePlannerPage::vista() const
{
    // Reading a year's months leaves empty month entries in the client's map, as every analysis does.
    Cliente none;
    Cliente &c = cliente() ? *cliente() : none;
    const FuturePlannerBase base = futurePlannerBase(c, m_ano);
    const FuturePlannerBase anterior = futurePlannerBase(c, m_ano - 1);
    return futurePlannerVista(m_in, base, anterior, solvabilidadeAtual(c, m_ano));
}

// `force` reaches only the number fields' `showText`. Sliders, chips, day pickers and value labels
// are always rewritten.
void FuturePlannerPage::redraw(bool force)
{
    const FuturePlannerVista v = vista();
    // Same order as `kKpis`; tile i gets entry i.
    const QString kpis[] = {v.faturacao, v.custos, v.rentabilidade, v.margem, v.receitaPorFuncionario, v.solvabilidade};
    for (int i = 0; i < m_kpis.size(); ++i)
        m_kpis[i]->setValue(kpis[i]);

    for (const Field &f : std::as_const(m_fields))
        f.widget->showText(f.shown(m_in), force);
    const QString sliderTexts[] = {v.margemContribuicao, v.crescimentoFaturacao, v.fseVariavel};
    for (int i = 0; i < m_sliders.size(); ++i) {
        const Slider &s = m_sliders[i];
        // Without the blocker, setting the slider would store the rounded percent back into
        // `m_in`: 0.333 shows as 33 and would become 0.33.
        const QSignalBlocker block(s.slider);
        // Values outside 0–1 pin the slider at an end, while `m_in` keeps the real value.
        s.slider->setValue(qRound(std::clamp(m_in.*s.member, 0.0, 1.0) * 100));
        s.value->setText(sliderTexts[i]);
    }
    {
        const QSignalBlocker block(m_horizonte);
        m_horizonte->setCurrentIndex(std::clamp(m_in.horizonteAnos, 1, 3) - 1);
    }
    for (const auto &[box, member] : std::as_const(m_days)) {
        // A prefilled count that is not offered is still used; the choice then shows none.
        const QSignalBlocker block(box);
        box->setCurrentIndex(box->findData(m_in.*member));
    }

    m_custo.value->setText(v.custoColaborador);
    m_payback.value->setText(v.payback);
    m_receitaProj.value->setText(v.receitaProjetada);
    m_breakEven.value->setText(v.breakEven);
    m_clientesNovos.value->setText(v.clientesNovos);
    m_cac.value->setText(v.investimentoCac);
    m_diferenca.value->setText(v.diferencaMarketing);
    m_valor.value->setText(v.valorDcf);
    for (int i = 0; i < m_yoy.size(); ++i) {
        m_yoy[i][1]->setText(v.yoy[static_cast<std::size_t>(i)].anterior);
        m_yoy[i][2]->setText(v.yoy[static_cast<std::size_t>(i)].atual);
        m_yoy[i][3]->setText(v.yoy[static_cast<std::size_t>(i)].variacao);
    }

    // Rows follow the projection's length. Items are created once per cell and reused, so later
    // redraws only change their text.
    m_table->setRowCount(static_cast<int>(v.projecao.size()));
    for (int r = 0; r < m_table->rowCount(); ++r) {
        const PlannerProjecaoLinha &l = v.projecao[static_cast<std::size_t>(r)];
        const QString cells[] = {l.ano, l.receita, l.fcf, l.pv};
        for (int c = 0; c < 4; ++c) {
            QTableWidgetItem *item = m_table->item(r, c);
            if (!item) {
                item = new QTableWidgetItem;
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                m_table->setItem(r, c, item);
            }
            item->setText(cells[c]);
        }
    }
    // Header height, both frame edges and every row height; this is the table's exact height with
    // no scrolling.
    int height = m_table->horizontalHeader()->sizeHint().height() + 2 * m_table->frameWidth();
    for (int r = 0; r < m_table->rowCount(); ++r)
        height += m_table->rowHeight(r);
    m_table->setFixedHeight(height);
}

void FuturePlannerPage::clear()
{
    // Resets every input to the zeroed set and shows all of it at once.
    m_in = FuturePlannerInputs::zerados();
    redraw(true);
    m_ctx.desktop->toast(this, _t(u"Parâmetros a zero."_s, u"Parameters set to zero."_s));
}

// For example, `projetar_futuro_<nome>_2024`; if the client is missing, the name part is empty,
// giving `projetar_futuro__2024`.
QString FuturePlannerPage::baseName() const
{
    const Cliente *c = cliente();
    return u"projetar_futuro_%1_%2"_s.arg(c ? c->nome : QString()).arg(m_ano);
}

QCoro::Task<> FuturePlannerPage::exportCsv()
{
    // `m_exporting` blocks a second export while this one awaits. It is reset on each early
    // failure before any await.
    if (m_exporting)
        co_return;
    DesktopServices &desktop = *m_ctx.desktop;
    const auto lines = plannerCsvRows(vista().linhas, lang());
    if (lines.empty()) {
        desktop.toast(this, _t(u"Sem dados para exportar."_s, u"No data to export."_s));
        co_return;
    }
    m_exporting = true;
    QPointer<FuturePlannerPage> self(this);
    PathResult written;
    // A `DesktopServicesError` thrown while resolving the folder or writing the file becomes the
    // result's error text, so both cases reach the same toast.
    try {
        written = writeSimCsv(baseName(), lines, desktop.resolveExportDir(), m_ctx.now());
    } catch (const DesktopServicesError &e) {
        written.error = QString::fromStdString(e.what());
    }
    if (!written.ok()) {
        desktop.toast(this, _t(u"Não foi possível exportar o CSV: "_s, u"Could not export the CSV: "_s) + written.error);
        m_exporting = false;
        co_return;
    }
    desktop.toast(this, _t(u"Exportado para CSV (Excel): "_s, u"Exported to CSV (Excel): "_s) + written.path);
    try {
        co_await desktop.openFolderSelect(written.path);
    } catch (const DesktopServicesError &) {
        // The file is written and its path shown; a missing file manager changes nothing.
    }
    // The page may have been destroyed during the await; the flag is touched only if it still
    // exists.
    if (self)
        m_exporting = false;
}

// Writes a print-formatted CSV into the temporary folder and hands it to the desktop print
// service. Unlike export, it has no busy guard.
QCoro::Task<> FuturePlannerPage::print()
{
    QPointer<FuturePlannerPage> self(this);
    DesktopServices &desktop = *m_ctx.desktop;
    const auto lines = plannerCsvRows(vista().linhas, lang());
    if (lines.empty()) {
        desktop.toast(this, _t(u"Sem dados para imprimir."_s, u"No data to print."_s));
        co_return;
    }
    const PathResult written = writeSimCsvForPrint(baseName() + u"_print"_s, lines, QDir::tempPath(), m_ctx.now());
    if (!written.ok()) {
        desktop.toast(this, _t(u"Não foi possível preparar a impressão: "_s, u"Could not prepare printing: "_s)
                                + written.error);
        co_return;
    }
    try {
        co_await desktop.tryPrintFile(written.path);
    } catch (const DesktopServicesError &e) {
        // The error is shown only if the page survived the await.
        if (self)
            desktop.toast(this, _t(u"Não foi possível imprimir: "_s, u"Could not print: "_s) + QString::fromUtf8(e.what()));
    }
}

void FuturePlannerPage::retranslate()
{
    const Cliente *c = cliente();
    // The title reads client name, year and page name, for example "<nome> • 2024 • Projetar o
    // Futuro". The name part is empty if the client is missing.
    m_bar->setTitle(u"%1 • %2 • %3"_s.arg(c ? c->nome : QString()).arg(m_ano).arg(_t(u"Projetar o Futuro"_s, u"Future Planner"_s)));
    m_bar->setBackToolTip(_t(u"Voltar"_s, u"Back"_s));
    m_menuButton->setToolTip(_t(u"Opções"_s, u"Options"_s));
    m_menuButton->setAccessibleName(m_menuButton->toolTip());
    m_clearAction->setText(_t(u"Limpar"_s, u"Clear"_s));
    m_exportAction->setText(_t(u"Exportar (Excel)"_s, u"Export (Excel)"_s));
    m_printAction->setText(_t(u"Imprimir"_s, u"Print"_s));
    m_intro->setText(_t(
        u"Este relatório muda a pergunta de “o que aconteceu” para “o que aconteceria se…”. Os cálculos são aproximações e servem para decisão rápida; ajusta os inputs conforme a realidade."_s,
        u"This report shifts from “what happened” to “what would happen if…”. Calculations are approximations for quick decisions; adjust inputs to your reality."_s));
    for (int i = 0; i < m_kpis.size(); ++i)
        m_kpis[i]->setTitle(_t(QString::fromUtf16(kKpis[i].pt), QString::fromUtf16(kKpis[i].en)));
    for (const auto &[l, texts] : std::as_const(m_texts))
        l->setText(_t(texts.first, texts.second));
    // Fields also receive the language, not just a caption.
    for (const auto &[f, texts] : std::as_const(m_captions)) {
        f->setLang(lang());
        f->setCaption(_t(texts.first, texts.second));
    }
    for (const auto &[l, texts] : std::as_const(m_sliderCaptions))
        l->setText(_t(texts.first, texts.second));
    const std::pair<Line *, Texts> lines[] = {
        {&m_custo, {u"Custo total do colaborador (mês)"_s, u"Total employee cost (month)"_s}},
        {&m_payback, {u"Payback (meses)"_s, u"Payback (months)"_s}},
        {&m_receitaProj, {u"Faturação projetada (ano)"_s, u"Projected revenue (year)"_s}},
        {&m_breakEven, {u"Ponto de equilíbrio projetado"_s, u"Projected break-even"_s}},
        {&m_clientesNovos, {u"Clientes novos necessários (aprox.)"_s, u"New clients needed (approx.)"_s}},
        {&m_cac, {u"Investimento estimado pelo CAC"_s, u"Estimated spend by CAC"_s}},
        {&m_diferenca, {u"Diferença vs investimento indicado"_s, u"Delta vs stated investment"_s}},
        {&m_valor, {u"Valor estimado (DCF)"_s, u"Estimated value (DCF)"_s}},
    };
    for (const auto &[line, texts] : lines)
        line->label->setText(_t(texts.first, texts.second));
    // The YoY headers are the plain year numbers, for example 2023 and 2024 for year 2024; only
    // the change column is translated.
    m_yoyHeadPrev->setText(QString::number(m_ano - 1));
    m_yoyHeadCur->setText(QString::number(m_ano));
    m_yoyHeadChange->setText(_t(u"Variação"_s, u"Change"_s));
    m_table->setHorizontalHeaderLabels({_t(u"Ano"_s, u"Year"_s), _t(u"Receita"_s, u"Revenue"_s), u"FCF"_s, u"PV"_s});
}

} // namespace lumedra
