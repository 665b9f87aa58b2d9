// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "ui/analysis/dashboard_page.h"

#include "core/common/number_format.h"
#include "ui/analysis/analysis_widgets.h"
#include "ui/analysis/dashboard_alerts_widget.h"
#include "ui/analysis/dashboard_heatmap_widget.h"
#include "ui/analysis/dashboard_ranking_widget.h"
#include "ui/analysis/dashboard_tile_widget.h"
#include "ui/analysis/tile_grid.h"
#include "ui/charts/donut_chart.h"
#include "ui/charts/line_chart.h"
#include "ui/charts/pipeline_pyramid.h"
#include "ui/kit/card.h"
#include "ui/kit/choice_chip.h"
#include "ui/kit/choice_chip_group.h"
#include "ui/kit/theme.h"
#include "ui/shell/app_context.h"

#include <QComboBox>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

namespace {

// The KPI entry animation lasts 260 ms. Its tiles start kSlide pixels lower and slide up as they
// fade in.
constexpr int kEntradaMs = 260;
constexpr int kSlide = 14;

// Picks 3 KPI columns from 1100 px, 2 from 720 px, and 1 below that. At 900 px that gives 2
// columns, which kpiAspect pairs with a 1.5 aspect ratio.
int kpiColumns(int w)
{
    return w >= 1100 ? 3 : w >= 720 ? 2 : 1;
}

double kpiAspect(int columns)
{
    return columns >= 3 ? 1.6 : columns == 2 ? 1.5 : 1.3;
}

// The text is set only when it differs. This spares the label a redundant setText on each
// one-second tick.
void setIfChanged(QLabel *label, const QString &text)
{
    if (label->text() != text)
        label->setText(text);
}

// AppLang::pt maps to Portuguese and every other language to English, for the trend charts' number
// and month formatting.
QLocale chartLocale(AppLang lang)
{
    return QLocale(lang == AppLang::pt ? QLocale::Portuguese : QLocale::English);
}

} // namespace

DashboardPage::DashboardPage(AppContext &ctx, QList<Cliente> &clientes, AppLang lang, QWidget *parent)
    : Page(lang, ctx.theme, parent)
    , m_ctx(ctx)
    , m_clientes(clientes)
    , m_clock(new QTimer(this))
{
    setObjectName(u"dashboardPage"_s);
    const QDateTime now = ctx.now();
    // The starting year comes from the core. QDate::month() is 0 for an invalid date, which the
    // clamp turns into 1.
    m_filtro.ano = dashboard::anoInicial(clientes, now);
    m_filtro.mes = std::clamp(now.date().month(), 1, 12);

    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(u"dashScroll"_s);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *canvas = new QWidget(scroll);
    canvas->setProperty("surface", true);
    scroll->setWidget(canvas);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);
    auto *layout = new QVBoxLayout(canvas);
    layout->setContentsMargins(24, 20, 24, 24);
    layout->setSpacing(16);

    // Header.
    auto *header = new QHBoxLayout;
    auto *titles = new QVBoxLayout;
    m_titulo = new QLabel(canvas);
    m_titulo->setObjectName(u"dashTitle"_s);
    m_titulo->setProperty("role", u"topBarTitle"_s);
    m_subtitulo = makeNote(u"dashSubtitle"_s, canvas);
    titles->addWidget(m_titulo);
    titles->addWidget(m_subtitulo);
    m_relogio = new QLabel(canvas);
    m_relogio->setObjectName(u"dashClock"_s);
    m_relogio->setProperty("role", u"muted"_s);
    header->addLayout(titles, 1);
    header->addWidget(m_relogio, 0, Qt::AlignTop);
    layout->addLayout(header);

    // Filters.
    auto *filtros = new Card(canvas);
    filtros->setObjectName(u"dashFilters"_s);
    auto *row = new QHBoxLayout;
    row->setSpacing(10);
    // Each filter gets a label and a combo parented to the card and appended to the row. The label
    // is the combo's buddy, so its mnemonic focuses the combo.
    const auto picker = [&](QLabel *&label, QComboBox *&combo, const QString &name) {
        label = new QLabel(filtros);
        combo = new QComboBox(filtros);
        combo->setObjectName(name);
        label->setBuddy(combo);
        row->addWidget(label);
        row->addWidget(combo);
    };
    picker(m_clienteLabel, m_cliente, u"dashClientCombo"_s);
    m_cliente->setMinimumWidth(200);
    picker(m_anoLabel, m_ano, u"dashYearCombo"_s);
    picker(m_mesLabel, m_mes, u"dashMonthCombo"_s);
    // The items show "01" to "12", and each one's data holds the month number that the combo
    // handler copies into m_filtro.mes.
    for (int m = 1; m <= 12; ++m)
        m_mes->addItem(QString::number(m).rightJustified(2, u'0'), m);
    selectData(m_mes, m_filtro.mes);
    row->addSpacing(12);
    m_tendenciaChip = new ChoiceChip(QString(), ctx.theme, filtros);
    m_tendenciaChip->setObjectName(u"dashTrendChip"_s);
    m_tendenciaChip->setCheckable(true);
    m_tendenciaChip->setChecked(true);
    m_carteiraChip = new ChoiceChip(QString(), ctx.theme, filtros);
    m_carteiraChip->setObjectName(u"dashWalletChip"_s);
    m_carteiraChip->setCheckable(true);
    m_carteiraChip->setChecked(true);
    row->addWidget(m_tendenciaChip);
    row->addWidget(m_carteiraChip);
    row->addStretch(1);
    filtros->body()->addLayout(row);
    layout->addWidget(filtros);
    // Each picker writes its value into m_filtro and recomputes. Client, year, month and the trend
    // chip replay the KPI entry animation; the wallet chip and the metric chips do not.
    connect(m_cliente, &QComboBox::currentIndexChanged, this, [this] {
        m_filtro.cliente = m_cliente->currentData().toString();
        filterChanged(true);
    });
    connect(m_ano, &QComboBox::currentIndexChanged, this, [this] {
        m_filtro.ano = m_ano->currentData().toInt();
        filterChanged(true);
    });
    connect(m_mes, &QComboBox::currentIndexChanged, this, [this] {
        m_filtro.mes = m_mes->currentData().toInt();
        filterChanged(true);
    });
    connect(m_tendenciaChip, &ChoiceChip::toggled, this, [this](bool on) {
        m_tendencias = on;
        filterChanged(true);
    });
    connect(m_carteiraChip, &ChoiceChip::toggled, this, [this](bool on) {
        m_carteira = on;
        filterChanged(false);
    });

    // Headline tiles.
    m_kpiTitulo = makeHeading(u"dashKpiTitle"_s, canvas);
    layout->addWidget(m_kpiTitulo);
    m_kpiHost = new QWidget(canvas);
    auto *kpiLayout = new QVBoxLayout(m_kpiHost);
    kpiLayout->setContentsMargins(0, 0, 0, 0);
    m_kpis = new TileGrid(kpiColumns, kpiAspect, m_kpiHost);
    m_kpis->setObjectName(u"dashKpis"_s);
    for (int i = 0; i < 8; ++i) {
        auto *t = new DashboardTileWidget(ctx.theme);
        t->setObjectName(u"dashTile_%1"_s.arg(i));
        m_kpis->addTile(t);
        m_tiles << t;
    }
    kpiLayout->addWidget(m_kpis);
    layout->addWidget(m_kpiHost);
    // The opacity effect starts fully opaque, so the tiles are visible before the animation first
    // runs.
    auto *fade = new QGraphicsOpacityEffect(m_kpiHost);
    fade->setOpacity(1.0);
    m_kpiHost->setGraphicsEffect(fade);
    m_entrada = new QVariantAnimation(this);
    m_entrada->setDuration(kEntradaMs);
    m_entrada->setStartValue(0.0);
    m_entrada->setEndValue(1.0);
    m_entrada->setEasingCurve(QEasingCurve::OutCubic);
    // The eased value x moves from 0 to 1 and drives both the opacity and the top margin. At x = 0
    // the tiles are transparent and 14 px lower; at x = 0.5 they are half opaque and 7 px lower.
    connect(m_entrada, &QVariantAnimation::valueChanged, this, [fade, kpiLayout](const QVariant &v) {
        const double x = v.toDouble();
        fade->setOpacity(x);
        kpiLayout->setContentsMargins(0, static_cast<int>((1 - x) * kSlide), 0, 0);
    });

    // Visualisations.
    m_visTitulo = makeHeading(u"dashVisTitle"_s, canvas);
    layout->addWidget(m_visTitulo);
    // The panels sit two per row from 980 px wide and one per row below that.
    auto *panels = new TileGrid([](int w) { return w >= 980 ? 2 : 1; }, {}, canvas);
    panels->setObjectName(u"dashPanels"_s);
    panels->setTileAlignment(Qt::AlignTop);
    // t and s are reused scratch outputs. panel() appends each title and subtitle to
    // m_panelTitulos and m_panelSubtitulos, so call order sets their indices: costs 0, pipeline 1,
    // alerts 2, top 3, heatmap 4, trends 5–7, wallet 8.
    QLabel *t = nullptr;
    QLabel *s = nullptr;

    Card *custos = panel(u"dashCostPanel"_s, &t, &s);
    m_custos = new DonutChart(ctx.theme, custos);
    m_custos->setObjectName(u"dashCostDonut"_s);
    custos->body()->addWidget(m_custos);
    panels->addTile(custos);

    Card *pipeline = panel(u"dashPipelinePanel"_s, &t, &s);
    m_pipeline = new PipelinePyramid(ctx.theme, pipeline);
    m_pipeline->setObjectName(u"dashPipeline"_s);
    pipeline->body()->addWidget(m_pipeline);
    panels->addTile(pipeline);

    Card *alertas = panel(u"dashAlertsPanel"_s, &t, &s);
    m_alertas = new DashboardAlertsWidget(ctx.theme, alertas);
    m_alertas->setObjectName(u"dashAlerts"_s);
    alertas->body()->addWidget(m_alertas);
    panels->addTile(alertas);

    Card *top = panel(u"dashTopPanel"_s, &t, &s);
    m_metrica = new ChoiceChipGroup(ctx.theme, top);
    m_metrica->setObjectName(u"dashMetric"_s);
    m_metrica->addChip(QString(), u"dashMetricRevenue"_s);
    m_metrica->addChip(QString(), u"dashMetricEbitda"_s);
    m_metrica->addChip(QString(), u"dashMetricCash"_s);
    m_metrica->setCurrentIndex(0);
    m_topTitulo = new QLabel(top);
    m_topTitulo->setObjectName(u"dashTopTitle"_s);
    QFont bf = m_topTitulo->font();
    bf.setBold(true);
    m_topTitulo->setFont(bf);
    m_top = new DashboardRankingWidget(top);
    m_top->setObjectName(u"dashTop"_s);
    top->body()->addWidget(m_metrica);
    top->body()->addWidget(m_topTitulo);
    top->body()->addWidget(m_top);
    panels->addTile(top);
    // The metric chips were added in revenue, EBITDA, cash order, so the index stored in
    // m_filtro.metrica follows that order.
    connect(m_metrica, &ChoiceChipGroup::currentChanged, this, [this](int i) {
        m_filtro.metrica = i;
        filterChanged(false);
    });

    Card *heat = panel(u"dashHeatmapPanel"_s, &t, &s);
    m_heatLabel = new QLabel(u"EBITDA"_s, heat);
    m_heatLabel->setProperty("role", u"muted"_s);
    m_heatmap = new DashboardHeatmapWidget(heat);
    m_heatmap->setObjectName(u"dashHeatmap"_s);
    heat->body()->addWidget(m_heatLabel);
    heat->body()->addWidget(m_heatmap);
    panels->addTile(heat);
    layout->addWidget(panels);

    // The trend charts sit three per row from 1280 px wide, two from 980 px, and one below that.
    m_tendenciasGrid = new TileGrid([](int w) { return w >= 1280 ? 3 : w >= 980 ? 2 : 1; }, {}, canvas);
    m_tendenciasGrid->setObjectName(u"dashTrends"_s);
    m_tendenciasGrid->setTileAlignment(Qt::AlignTop);
    for (int i = 0; i < 3; ++i) {
        Card *c = panel(u"dashTrendPanel_%1"_s.arg(i), &t, &s);
        auto *chart = new LineChart(ctx.theme, c);
        chart->setObjectName(u"dashTrend_%1"_s.arg(i));
        c->body()->addWidget(chart);
        m_tendenciasGrid->addTile(c);
        m_linhas << chart;
    }
    layout->addWidget(m_tendenciasGrid);

    m_carteiraCard = panel(u"dashWalletPanel"_s, &t, &s);
    auto *carteiraRow = new QHBoxLayout;
    auto *carteiraTexto = new QVBoxLayout;
    // Four wallet text lines are created here. render fills them by index from d.carteiraLinhas.
    for (int i = 0; i < 4; ++i) {
        auto *l = new QLabel(m_carteiraCard);
        l->setObjectName(u"dashWalletLine_%1"_s.arg(i));
        carteiraTexto->addWidget(l);
        m_carteiraLinhas << l;
    }
    carteiraTexto->addStretch(1);
    m_carteiraDonut = new DonutChart(ctx.theme, m_carteiraCard);
    m_carteiraDonut->setObjectName(u"dashWalletDonut"_s);
    carteiraRow->addLayout(carteiraTexto, 1);
    carteiraRow->addWidget(m_carteiraDonut, 2);
    m_carteiraCard->body()->addLayout(carteiraRow);
    layout->addWidget(m_carteiraCard);
    layout->addStretch(1);

    m_clock->setObjectName(u"dashClockTimer"_s);
    // Each one-second timeout calls tick, which recomputes every figure, including the clock text.
    m_clock->setInterval(1000);
    connect(m_clock, &QTimer::timeout, this, &DashboardPage::tick);
    m_clock->start();

    // Runs last because it needs every label and chart built above. It fills the texts, computes
    // the figures and makes the first forced render.
    retranslate();
}

Card *DashboardPage::panel(const QString &objectName, QLabel **title, QLabel **subtitle)
{
    // The card has no parent until its caller adds it to a grid or layout.
    auto *card = new Card;
    card->setObjectName(objectName);
    *title = new QLabel(card);
    QFont f = (*title)->font();
    f.setBold(true);
    (*title)->setFont(f);
    *subtitle = makeNote(objectName + u"Subtitle"_s, card);
    card->body()->addWidget(*title);
    card->body()->addWidget(*subtitle);
    // The append order here is the index that retranslate and filterChanged use to address each
    // panel's title and subtitle.
    m_panelTitulos << *title;
    m_panelSubtitulos << *subtitle;
    return card;
}

void DashboardPage::retranslate()
{
    m_titulo->setText(_t(u"Dashboard — visão geral"_s, u"Dashboard — overview"_s));
    m_subtitulo->setText(_t(u"Uma vista rápida estilo Power BI: KPIs, evolução mensal e carteira digital."_s,
                            u"A Power BI-style quick view: KPIs, monthly trend and digital wallet."_s));
    m_clienteLabel->setText(_t(u"Cliente"_s, u"Client"_s));
    m_anoLabel->setText(_t(u"Ano"_s, u"Year"_s));
    m_mesLabel->setText(_t(u"Mês"_s, u"Month"_s));
    m_tendenciaChip->setText(_t(u"Evolução (12 meses)"_s, u"Trend (12 months)"_s));
    m_carteiraChip->setText(_t(u"Carteira"_s, u"Wallet"_s));
    m_kpiTitulo->setText(_t(u"KPIs principais"_s, u"Key KPIs"_s));
    m_visTitulo->setText(_t(u"Visualizações"_s, u"Visualizations"_s));
    m_metrica->setChipText(0, _t(u"Receita"_s, u"Revenue"_s));
    m_metrica->setChipText(1, u"EBITDA"_s);
    m_metrica->setChipText(2, _t(u"Caixa"_s, u"Cash"_s));
    // The two monthly-trend subtitles name the selected year inside the "Jan–Dec (…)" text.
    const QString anos = _t(u"Jan–Dez ("_s, u"Jan–Dec ("_s) + QString::number(m_filtro.ano) + u')';
    const QList<QPair<QString, QString>> textos = {
        {_t(u"Estrutura de custos (mês)"_s, u"Cost structure (month)"_s),
         _t(u"Composição dos custos do mês selecionado"_s, u"Composition of selected month costs"_s)},
        {_t(u"Pipeline de dados"_s, u"Data pipeline"_s),
         _t(u"Qualidade/Completude por cliente"_s, u"Client data completeness"_s)},
        {_t(u"Alertas rápidos"_s, u"Quick alerts"_s),
         _t(u"Sinais de risco e recomendações (heurística)"_s, u"Risk signals and recommendations (heuristic)"_s)},
        {_t(u"Top 5 clientes"_s, u"Top 5 clients"_s), _t(u"Ranking por métrica (YTD)"_s, u"Ranking by metric (YTD)"_s)},
        {_t(u"Heatmap 12 meses"_s, u"12-month heatmap"_s),
         _t(u"Leitura rápida de performance mensal (EBITDA)"_s, u"Quick monthly performance view (EBITDA)"_s)},
        {_t(u"Receita — evolução mensal"_s, u"Revenue — monthly trend"_s), anos},
        {_t(u"EBITDA — evolução mensal"_s, u"EBITDA — monthly trend"_s), anos},
        {_t(u"Caixa acumulada (YTD)"_s, u"Cash (YTD)"_s),
         _t(u"Acumulado do cashflow operacional"_s, u"Cumulative operating cashflow"_s)},
        {_t(u"Carteira Digital"_s, u"Digital Wallet"_s),
         _t(u"Distribuição e resumo (ano)"_s, u"Distribution and summary (year)"_s)},
    };
    // Both list sizes bound the loop, so a text list longer than the panels built cannot index
    // past them.
    for (int i = 0; i < textos.size() && i < m_panelTitulos.size(); ++i) {
        m_panelTitulos[i]->setText(textos[i].first);
        m_panelSubtitulos[i]->setText(textos[i].second);
    }
    for (LineChart *c : std::as_const(m_linhas))
        c->setLocale(chartLocale(lang()));
    syncPickers();
    // The figures are recomputed because the core receives the language. render(true) then pushes
    // every part again, including donut captions and trend labels.
    m_figuras = dashboard::calcular(m_clientes, m_filtro, lang(), m_ctx.now());
    render(true);
}

void DashboardPage::themeChanged()
{
    // A forced render pushes the donut centres, the trend series and the heatmap's dark flag
    // again.
    render(true);
}

void DashboardPage::syncPickers()
{
    // The client and year lists follow the shell's list; the choice survives when it still exists.
    QList<QPair<QString, QString>> clientes = {{QString::fromUtf16(kTodosClientes), _t(u"Todos"_s, u"All"_s)}};
    for (const Cliente &c : m_clientes)
        clientes.append({c.id, c.nome});
    // The combo is rebuilt only when the list changed. The blocker stops clear() and addItem from
    // emitting currentIndexChanged, which would re-enter filterChanged.
    if (clientes != m_clientesNoPicker) {
        const QSignalBlocker block(m_cliente);
        m_cliente->clear();
        for (const auto &[id, nome] : clientes)
            m_cliente->addItem(nome, id);
        m_clientesNoPicker = clientes;
        // If the chosen client has gone, the filter falls back to all clients. std::max turns
        // findData's −1 into index 0, which is that entry.
        const int at = m_cliente->findData(m_filtro.cliente);
        if (at < 0)
            m_filtro.cliente = QString::fromUtf16(kTodosClientes);
        m_cliente->setCurrentIndex(std::max(0, at));
    }
    // The filter's year is added when no client has it, so findData below always finds it, and the
    // list is sorted ascending.
    QList<int> anos = anosDisponiveis(m_clientes);
    if (!anos.contains(m_filtro.ano))
        anos.append(m_filtro.ano);
    std::sort(anos.begin(), anos.end());
    if (anos != m_anosNoPicker) {
        const QSignalBlocker block(m_ano);
        m_ano->clear();
        for (int a : anos)
            m_ano->addItem(QString::number(a), a);
        m_anosNoPicker = anos;
        m_ano->setCurrentIndex(m_ano->findData(m_filtro.ano));
    }
}

void DashboardPage::filterChanged(bool animate)
{
    // syncPickers runs first so a vanished client is reset in m_filtro before the core computes.
    syncPickers();
    m_figuras = dashboard::calcular(m_clientes, m_filtro, lang(), m_ctx.now());
    // The subtitles of the two monthly trends name the year.
    const QString anos = _t(u"Jan–Dez ("_s, u"Jan–Dec ("_s) + QString::number(m_filtro.ano) + u')';
    // Indices 5 and 6 are the revenue and EBITDA trend subtitles, following the order of panel()
    // calls in the constructor.
    setIfChanged(m_panelSubtitulos[5], anos);
    setIfChanged(m_panelSubtitulos[6], anos);
    render(false);
    if (animate) {
        // Stopping first restarts the animation from 0 even when it is still running.
        m_entrada->stop();
        m_entrada->start();
    }
}

// The clock tick recomputes and renders without forcing and without animating, so only the parts
// whose values changed are touched.
void DashboardPage::tick()
{
    syncPickers();
    m_figuras = dashboard::calcular(m_clientes, m_filtro, lang(), m_ctx.now());
    render(false);
}

void DashboardPage::render(bool force)
{
    const DashboardFiguras &d = m_figuras;
    // old is null on a forced render or before anything was shown, which makes the donut centre
    // and caption updates unconditional.
    const DashboardFiguras *old = force || !m_shown ? nullptr : &*m_shown;
    setIfChanged(m_relogio, u"◷ "_s + d.relogio);

    // Tiles and figures are paired by index, and whichever list is longer has its extra entries
    // ignored.
    for (int i = 0; i < m_tiles.size() && i < d.tiles.size(); ++i)
        m_tiles[i]->setTile(d.tiles[i], d.ano, lang());

    QList<DonutSeg> custos;
    // Up to four cost segments are coloured by position, orange, blue, purple and teal, and any
    // further ones are dropped.
    const QColor cores[] = {fixedColor::orange(), fixedColor::blue(), fixedColor::purple(), fixedColor::teal()};
    for (int i = 0; i < d.estruturaCustos.size() && i < 4; ++i)
        custos.append({d.estruturaCustos[i].valor, cores[i], d.estruturaCustos[i].label});
    if (custos != m_custos->segments())
        m_custos->setSegments(custos);
    if (!old || old->estruturaCentro != d.estruturaCentro || force) {
        m_custos->setCenterValue(d.estruturaCentro);
        m_custos->setCaption(_t(u"Custos"_s, u"Costs"_s));
    }

    const DashboardCompletude &k = d.completude;
    // The five pipeline stages pair these counts with the labels below in the same order.
    const QList<int> counts = {k.clientes, k.comAno, k.comPessoal, k.comPressupostos, k.comCarteira};
    const QStringList etapas = {_t(u"Clientes"_s, u"Clients"_s), _t(u"Com ano"_s, u"With year"_s),
                                _t(u"Com pessoal"_s, u"With staff"_s), _t(u"Com pressupostos"_s, u"With assumptions"_s),
                                _t(u"Com carteira"_s, u"With wallet"_s)};
    QStringList shownLabels;
    QList<int> shownCounts;
    // The labels and counts currently drawn are read back from the pyramid to compare with the new
    // ones.
    for (const PyramidRow &r : m_pipeline->layoutData().rows) {
        shownLabels << r.label;
        shownCounts << r.count;
    }
    // A new data set restarts the bars' animation: only when a count or the language changed.
    if (shownCounts != counts || shownLabels != etapas)
        m_pipeline->setData(etapas, counts);

    m_alertas->setAlertas(d.alertas);
    setIfChanged(m_topTitulo, d.topTitulo);
    m_top->setRows(d.top5);
    // With no theme the heatmap is treated as dark.
    m_heatmap->setCells(d.heatmap, theme() ? theme()->isDark() : true);

    // While the trends are hidden their series are left stale. The next render after they reappear
    // compares them and updates the ones that differ.
    m_tendenciasGrid->setVisible(m_tendencias);
    if (m_tendencias) {
        const auto serie = [](const std::array<double, 12> &a) { return QList<double>(a.begin(), a.end()); };
        const QList<double> valores[] = {serie(d.series.receita), serie(d.series.ebitda),
                                         serie(d.series.caixaAcumulada)};
        const QString rotulos[] = {_t(u"Receita"_s, u"Revenue"_s), u"EBITDA"_s, _t(u"Caixa"_s, u"Cash"_s)};
        for (int i = 0; i < 3; ++i) {
            const LineChartSeries &shown = m_linhas[i]->series();
            // A chart is left alone, unless forced, when its values, year and range label all
            // match the new ones.
            if (!force && shown.values == valores[i] && shown.year == d.ano && shown.rangeLabel == rotulos[i])
                continue;
            LineChartSeries s;
            s.values = valores[i];
            s.rangeLabel = rotulos[i];
            s.startLabel = _t(u"mín"_s, u"min"_s);
            s.endLabel = _t(u"máx"_s, u"max"_s);
            s.year = d.ano;
            // Values and axis labels are formatted as euros by fmtEurPrefixed.
            s.valueFormatter = [](double x) { return fmtEurPrefixed(x); };
            m_linhas[i]->setSeries(s);
        }
    }

    m_carteiraCard->setVisible(m_carteira);
    if (m_carteira) {
        for (int i = 0; i < m_carteiraLinhas.size() && i < d.carteiraLinhas.size(); ++i)
            setIfChanged(m_carteiraLinhas[i], d.carteiraLinhas[i]);
        QList<DonutSeg> segs;
        // At most two wallet segments are shown, amber first and light green second.
        const QColor walletColors[] = {fixedColor::amber(), fixedColor::lightGreen()};
        for (int i = 0; i < d.carteiraSegmentos.size() && i < 2; ++i)
            segs.append({d.carteiraSegmentos[i].valor, walletColors[i], d.carteiraSegmentos[i].label});
        if (segs != m_carteiraDonut->segments())
            m_carteiraDonut->setSegments(segs);
        if (!old || force || old->carteiraCentro != d.carteiraCentro) {
            m_carteiraDonut->setCenterValue(d.carteiraCentro);
            m_carteiraDonut->setCaption(_t(u"Investido"_s, u"Invested"_s));
        }
    }
    // Keeps the figures just rendered, so the next unforced render can compare the donut centres
    // against them.
    m_shown = d;
}

} // namespace lumedra
