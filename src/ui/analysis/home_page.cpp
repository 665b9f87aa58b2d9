// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "ui/analysis/home_page.h"

#include "ui/analysis/analysis_widgets.h"
#include "ui/analysis/tile_grid.h"
#include "ui/charts/donut_chart.h"
#include "ui/charts/line_chart.h"
#include "ui/charts/pipeline_pyramid.h"
#include "ui/kit/button_variant.h"
#include "ui/kit/card.h"
#include "ui/kit/kpi_tile.h"
#include "ui/kit/theme.h"
#include "ui/shell/app_context.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

namespace {

// Every chart card gets this fixed width. The chart grid's column count is derived from it and
// from kGap.
constexpr int kCardWidth = 410;
constexpr int kGap = 12;

// Maps the colour a donut segment asks for to a theme role, so the segment follows the current
// theme. The outline fallback is only reached for a value outside the four listed cases.
ColorRole donutRole(HomeDonutCor c)
{
    switch (c) {
    case HomeDonutCor::outlineVariant: return ColorRole::outlineVariant;
    case HomeDonutCor::primary: return ColorRole::primary;
    case HomeDonutCor::secondary: return ColorRole::secondary;
    case HomeDonutCor::tertiary: return ColorRole::tertiary;
    }
    return ColorRole::outline;
}

// Writes only when the text differs. This matters because render runs every second from tick, and
// unchanged labels then cause no relayout or repaint.
void setText(QLabel *label, const QString &text)
{
    if (label->text() != text)
        label->setText(text);
}

} // namespace

// Builds the scrolling canvas: a header with a date and time pill, the KPI tiles, the chart cards,
// the shortcuts card and the tip. It then starts the clock. retranslate is called last, so the
// first figures are computed and rendered only after every widget exists.
HomePage::HomePage(AppContext &ctx, QList<Cliente> &clientes, AppLang lang, std::function<void(int)> selectEntry,
                   QWidget *parent)
    : Page(lang, ctx.theme, parent)
    , m_ctx(ctx)
    , m_clientes(clientes)
    , m_selectEntry(std::move(selectEntry))
    , m_clock(new QTimer(this))
{
    setObjectName(u"homePage"_s);
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(u"homeScroll"_s);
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

    auto *header = new QHBoxLayout;
    auto *titles = new QVBoxLayout;
    m_titulo = new QLabel(canvas);
    m_titulo->setObjectName(u"homeTitle"_s);
    m_titulo->setProperty("role", u"topBarTitle"_s);
    m_subtitulo = makeNote(u"homeSubtitle"_s, canvas);
    titles->addWidget(m_titulo);
    titles->addWidget(m_subtitulo);
    auto *pill = new Card(canvas);
    pill->setObjectName(u"homeClockPill"_s);
    pill->setTone(CardTone::high);
    m_data = new QLabel(pill);
    m_data->setObjectName(u"homeDate"_s);
    m_hora = new QLabel(pill);
    m_hora->setObjectName(u"homeTime"_s);
    QFont hf = m_hora->font();
    hf.setBold(true);
    // The time is bold and 1.3 times the date's size.
    hf.setPointSizeF(hf.pointSizeF() * 1.3);
    m_hora->setFont(hf);
    m_data->setAlignment(Qt::AlignCenter);
    m_hora->setAlignment(Qt::AlignCenter);
    pill->body()->setContentsMargins(18, 8, 18, 8);
    pill->body()->setSpacing(0);
    pill->body()->addWidget(m_data);
    pill->body()->addWidget(m_hora);
    header->addLayout(titles, 1);
    header->addWidget(pill, 0, Qt::AlignTop);
    layout->addLayout(header);

    auto *tiles = new TileGrid(homeGridColumns, homeTileAspect, canvas);
    tiles->setObjectName(u"homeTiles"_s);
    tiles->setSpacing(kGap);
    // Four tiles are created. render fills only as many as both this list and the computed figures
    // hold.
    for (int i = 0; i < 4; ++i) {
        auto *t = new KpiTile;
        t->setObjectName(u"homeTile_%1"_s.arg(i));
        tiles->addTile(t);
        m_tiles << t;
    }
    layout->addWidget(tiles);

    // Columns are max(1, (w + 12) / 422). For example, w = 1300 gives 1312 / 422 = 3 columns, and
    // w = 800 gives 1. The max keeps one column on a width narrower than a card.
    auto *charts = new TileGrid([](int w) { return std::max(1, (w + kGap) / (kCardWidth + kGap)); }, {}, canvas);
    charts->setObjectName(u"homeCharts"_s);
    charts->setTileAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_pipeline = new PipelinePyramid(ctx.theme);
    m_pipeline->setObjectName(u"homePipeline"_s);
    m_maturidade = new DonutChart(ctx.theme);
    m_maturidade->setObjectName(u"homeMaturity"_s);
    m_tendencia = new LineChart(ctx.theme);
    m_tendencia->setObjectName(u"homeTrend"_s);
    // The order here (pipeline, maturity, trend) must match the order of the card texts in render,
    // because titles and subtitles are addressed by the same index.
    const QList<QWidget *> chartWidgets = {m_pipeline, m_maturidade, m_tendencia};
    for (int i = 0; i < chartWidgets.size(); ++i) {
        auto *card = new Card;
        card->setObjectName(u"homeChartCard_%1"_s.arg(i));
        card->setFixedWidth(kCardWidth);
        auto *title = new QLabel(card);
        title->setProperty("role", u"sectionTitle"_s);
        auto *subtitle = makeNote(u"homeChartSubtitle_%1"_s.arg(i), card);
        card->body()->addWidget(title);
        card->body()->addWidget(subtitle);
        card->body()->addWidget(chartWidgets[i]);
        card->body()->addStretch(1);
        charts->addTile(card);
        m_cartaoTitulos << title;
        m_cartaoSubtitulos << subtitle;
    }
    layout->addWidget(charts);

    auto *atalhos = new Card(canvas);
    atalhos->setObjectName(u"homeShortcuts"_s);
    m_atalhosTitulo = new QLabel(atalhos);
    m_atalhosTitulo->setProperty("role", u"sectionTitle"_s);
    m_atalhosTexto = makeNote(u"homeShortcutsText"_s, atalhos);
    auto *buttons = new QHBoxLayout;
    m_abrirClientes = new QPushButton(atalhos);
    m_abrirClientes->setObjectName(u"homeOpenClients"_s);
    m_abrirDashboard = new QPushButton(atalhos);
    m_abrirDashboard->setObjectName(u"homeOpenDashboard"_s);
    setButtonVariant(m_abrirDashboard, ButtonVariant::tonal);
    buttons->addWidget(m_abrirClientes);
    buttons->addWidget(m_abrirDashboard);
    buttons->addStretch(1);
    atalhos->body()->addWidget(m_atalhosTitulo);
    atalhos->body()->addWidget(m_atalhosTexto);
    atalhos->body()->addLayout(buttons);
    layout->addWidget(atalhos);
    // The callback may be empty; the click then does nothing.
    connect(m_abrirClientes, &QPushButton::clicked, this, [this] {
        if (m_selectEntry)
            m_selectEntry(2);
    });
    connect(m_abrirDashboard, &QPushButton::clicked, this, [this] {
        if (m_selectEntry)
            m_selectEntry(1);
    });

    m_dica = makeNote(u"homeTip"_s, canvas);
    QFont tf = m_dica->font();
    tf.setPointSizeF(tf.pointSizeF() * 0.9);
    m_dica->setFont(tf);
    layout->addWidget(m_dica);
    layout->addStretch(1);

    m_clock->setObjectName(u"homeClock"_s);
    // Fires once a second. Each timeout recomputes the figures and redraws only what changed.
    m_clock->setInterval(1000);
    connect(m_clock, &QTimer::timeout, this, &HomePage::tick);
    m_clock->start();

    retranslate();
}

void HomePage::retranslate()
{
    m_titulo->setText(_t(u"Visão geral"_s, u"Overview"_s));
    m_subtitulo->setText(_t(u"Resumo instantâneo do programa — indicadores + gráficos."_s,
                            u"Instant snapshot — KPIs + charts."_s));
    m_atalhosTitulo->setText(_t(u"Atalhos"_s, u"Shortcuts"_s));
    m_atalhosTexto->setText(_t(u"Ações rápidas para acelerar o trabalho (sem complicações)."_s,
                               u"Quick actions to speed things up."_s));
    m_abrirClientes->setText(_t(u"Abrir Clientes"_s, u"Open Clients"_s));
    m_abrirDashboard->setText(_t(u"Abrir Dashboard"_s, u"Open Dashboard"_s));
    m_dica->setText(_t(u"Dica: se o “resultado do mês” estiver negativo, valida primeiro o peso de Pessoal e a "
                       "faturação atribuída."_s,
                       u"Tip: if monthly result is negative, check payroll weight and assigned revenue first."_s));
    // Month names of the trend's read-out follow the interface language.
    m_tendencia->setLocale(QLocale(lang() == AppLang::pt ? QLocale::Portuguese : QLocale::English));
    // The figures hold language-dependent texts, so they are recomputed here. render(true) then
    // pushes everything, including the new chart locale.
    m_figures = homeFigures(m_clientes, m_ctx.now(), lang());
    render(true);
}

void HomePage::themeChanged()
{
    // Forced, so every tile, chart and label is pushed again after a theme change instead of being
    // skipped as unchanged.
    render(true);
}

void HomePage::tick()
{
    // Figures come from the context's current time. The unforced render compares them with the
    // last shown figures and skips the unchanged parts.
    m_figures = homeFigures(m_clientes, m_ctx.now(), lang());
    render(false);
}

void HomePage::render(bool force)
{
    const HomeFigures &h = m_figures;
    // With no previous figures (forced, or the first render), old is null. Each comparison below
    // then counts as changed.
    const HomeFigures *old = force || !m_shown ? nullptr : &*m_shown;
    setText(m_data, h.data);
    setText(m_hora, h.hora);
    // The index is bounded by both lists, so a size mismatch between tiles and figures never goes
    // out of range.
    for (int i = 0; i < m_tiles.size() && i < h.tiles.size(); ++i) {
        const HomeTile &t = h.tiles[i];
        // A tile is skipped only when its title, value, caption and negative flag all equal what
        // was last shown.
        if (old && i < old->tiles.size() && old->tiles[i].titulo == t.titulo && old->tiles[i].valor == t.valor
            && old->tiles[i].legenda == t.legenda && old->tiles[i].valorNegativo == t.valorNegativo)
            continue;
        m_tiles[i]->setTitle(t.titulo);
        m_tiles[i]->setValue(t.valor);
        m_tiles[i]->setSubtitle(t.legenda);
        m_tiles[i]->setFlag(t.valorNegativo ? KpiFlag::bad : KpiFlag::none);
    }
    // The card texts are not compared with old. setText already ignores equal text.
    const HomeCartao cartoes[] = {h.pipelineCartao, h.maturidadeCartao, h.tendenciaCartao};
    for (int i = 0; i < 3; ++i) {
        setText(m_cartaoTitulos[i], cartoes[i].titulo);
        setText(m_cartaoSubtitulos[i], cartoes[i].subtitulo);
    }

    // Equal only when a previous pipeline exists, has the same length, and matches label and count
    // at every position. Any difference rebuilds the whole pyramid.
    const auto pipelineIgual = [&] {
        if (!old || old->pipeline.size() != h.pipeline.size())
            return false;
        for (int i = 0; i < h.pipeline.size(); ++i)
            if (old->pipeline[i].label != h.pipeline[i].label || old->pipeline[i].count != h.pipeline[i].count)
                return false;
        return true;
    };
    if (!pipelineIgual()) {
        QStringList labels;
        QList<int> counts;
        for (const HomeContagem &c : h.pipeline) {
            labels << c.label;
            counts << c.count;
        }
        m_pipeline->setData(labels, counts);
    }

    // Segments are rebuilt each time with colours from the current theme. They are compared with
    // what the chart holds rather than with old, so a colour change from the theme is pushed even
    // without force.
    QList<DonutSeg> segs;
    for (const HomeDonutSegmento &s : h.maturidade)
        segs.append({static_cast<double>(s.count), theme()->color(donutRole(s.cor)), s.label});
    if (segs != m_maturidade->segments())
        m_maturidade->setSegments(segs);
    // The caption and centre value are set on every render, without a comparison.
    m_maturidade->setCaption(h.maturidadeLegenda);
    m_maturidade->setCenterValue(QString::number(h.maturidadeCentro));

    // The series is rebuilt when there are no previous figures, or when the values, range label,
    // end label or year differ.
    if (!old || old->tendencia != h.tendencia || old->tendenciaIntervalo != h.tendenciaIntervalo
        || old->tendenciaFim != h.tendenciaFim || old->ano != h.ano) {
        LineChartSeries s;
        s.values = h.tendencia;
        s.rangeLabel = h.tendenciaIntervalo;
        s.startLabel = h.tendenciaInicio;
        s.endLabel = h.tendenciaFim;
        s.year = h.ano;
        m_tendencia->setSeries(s);
    }
    // Keeps a copy of what was just drawn. The next unforced render compares against it.
    m_shown = h;
}

} // namespace lumedra
