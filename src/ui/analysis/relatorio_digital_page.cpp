// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "ui/analysis/relatorio_digital_page.h"

#include "core/analysis/agregacao.h"
#include "core/analysis/relatorio_impressao.h"
#include "core/analysis/relatorio_texto.h"
#include "core/files/exclusive_file.h"
#include "core/files/report_export.h"
#include "storage/backend.h"
#include "ui/analysis/analysis_widgets.h"
#include "ui/analysis/relatorio_drill_down_sheet.h"
#include "ui/analysis/tile_grid.h"
#include "ui/desktop/desktop_services.h"
#include "ui/kit/button_variant.h"
#include "ui/kit/card.h"
#include "ui/kit/icons.h"
#include "ui/kit/kpi_tile.h"
#include "ui/kit/page_frame.h"
#include "ui/kit/theme.h"
#include "ui/kit/top_bar.h"
#include "ui/shell/app_context.h"
#include "ui/shell/page_host.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

namespace {

// Columns by available width: 980 or more gives 4, 700 to 979 gives 3, anything narrower gives 2;
// for example, 800 px lays out 3 columns.
int reportColumns(int width)
{
    return width >= 980 ? 4 : width >= 700 ? 3 : 2;
}

// Example: danger and good both set yields bad; good and warn yields good; only warn yields
// warning; none set yields none.
KpiFlag flagOf(bool good, bool warn, bool danger)
{
    // Danger wins over good, good over warn.
    return danger ? KpiFlag::bad : good ? KpiFlag::good : warn ? KpiFlag::warning : KpiFlag::none;
}

// Each grid takes its column count from reportColumns and gives every tile the same aspect
// whatever the column, since the lambda ignores its argument. The tiles are returned in insertion
// order because fillTiles pairs them with data by index.
QList<KpiTile *> addGrid(QWidget *parent, QVBoxLayout *layout, const QString &name, int count, double aspect)
{
    auto *grid = new TileGrid(reportColumns, [aspect](int) { return aspect; }, parent);
    grid->setObjectName(name);
    QList<KpiTile *> tiles;
    for (int i = 0; i < count; ++i) {
        auto *t = new KpiTile;
        t->setTextSelectable(false);
        grid->addTile(t);
        tiles << t;
    }
    layout->addWidget(grid);
    return tiles;
}

} // namespace

// m_pedidoEm is fixed when the page is built and feeds the last month with data, the month table,
// the report text and the print data. m_ctx.now() supplies only the moments of refresh and
// printing.
RelatorioDigitalPage::RelatorioDigitalPage(AppContext &ctx, QList<Cliente> &clientes, QString clienteId, int ano,
                                           AppLang lang, PageHost &host, QWidget *parent)
    : Page(lang, ctx.theme, parent)
    , m_ctx(ctx)
    , m_clientes(clientes)
    , m_clienteId(std::move(clienteId))
    , m_ano(ano)
    , m_mesSel(1)
    , m_pedidoEm(ctx.now())
{
    setObjectName(u"relatorioDigitalPage"_s);
    setProperty("surface", true);
    setAttribute(Qt::WA_StyledBackground);
    // m_mesSel is replaced by the last month with data for this client and year before the month
    // combo is built, so the combo opens on that month rather than on January.
    m_mesSel = ultimoMesComDados(cliente(), m_ano, m_pedidoEm);

    m_bar = new TopBar(ctx.theme, this);
    m_bar->setBackVisible(true);
    // The host is captured by reference, so it must outlive this page for the back action to work.
    connect(m_bar, &TopBar::backRequested, this, [this, &host] { host.closePage(this); });
    m_emailButton = m_bar->addIconAction(IconName::upload, QString(), u"reportEmailButton"_s);
    m_printButton = m_bar->addIconAction(IconName::print, QString(), u"reportPrintButton"_s);
    connect(m_emailButton, &QToolButton::clicked, this, [this] { enviarEmail(); });
    connect(m_printButton, &QToolButton::clicked, this, [this] { imprimir(); });

    const PageFrame frame = addBarAndScroll(this, m_bar);
    frame.scroll->setObjectName(u"reportScroll"_s);
    QWidget *canvas = frame.canvas;
    auto *layout = new QVBoxLayout(canvas);
    layout->setContentsMargins(24, 20, 24, 24);
    layout->setSpacing(14);

    auto *controls = new Card(canvas);
    controls->setObjectName(u"reportControls"_s);
    auto *refRow = new QHBoxLayout;
    m_referencia = new QLabel(controls);
    m_referencia->setObjectName(u"reportReference"_s);
    m_mes = makeMonthCombo(u"reportMonthCombo"_s, controls);
    QStringList meses;
    // The combo texts are zero-padded, "01" to "12"; the selection is set by item data, and the
    // handler below reads it back through currentData().
    for (int m = 1; m <= 12; ++m)
        meses << QString::number(m).rightJustified(2, u'0');
    setItemTexts(m_mes, meses);
    selectData(m_mes, m_mesSel);
    refRow->addWidget(m_referencia, 1);
    refRow->addWidget(m_mes);
    controls->body()->addLayout(refRow);
    auto *switchRow = new QHBoxLayout;
    m_cumulativoLabel = new QLabel(controls);
    m_cumulativoSwitch = makeSwitch(u"reportCumulativeSwitch"_s, controls);
    switchRow->addWidget(m_cumulativoLabel);
    switchRow->addStretch(1);
    switchRow->addWidget(m_cumulativoSwitch);
    controls->body()->addLayout(switchRow);
    layout->addWidget(controls);
    // Month changes go through setMes, which ignores anything outside 1..12; for example, data
    // that converts to 0 changes nothing.
    connect(m_mes, &QComboBox::currentIndexChanged, this, [this] { setMes(m_mes->currentData().toInt()); });
    // The switch only stores the flag; refresh then shows or hides the month table and builds it
    // on first use.
    connect(m_cumulativoSwitch, &QCheckBox::toggled, this, [this](bool on) {
        m_cumulativo = on;
        refresh();
    });

    auto *beRow = new QHBoxLayout;
    m_breakEvenCard = new Card(canvas);
    m_breakEvenCard->setObjectName(u"reportBreakEvenCard"_s);
    m_breakEvenCard->setClickable(true);
    auto *beTitle = new QLabel(u"Break-even (YTD)"_s, m_breakEvenCard);
    beTitle->setProperty("role", u"muted"_s);
    m_breakEvenValor = new QLabel(m_breakEvenCard);
    m_breakEvenValor->setObjectName(u"reportBreakEvenValue"_s);
    QFont bf = m_breakEvenValor->font();
    bf.setPointSizeF(bf.pointSizeF() * 1.8);
    bf.setBold(true);
    m_breakEvenValor->setFont(bf);
    m_breakEvenLegenda = new QLabel(m_breakEvenCard);
    m_breakEvenLegenda->setProperty("role", u"muted"_s);
    m_breakEvenCard->body()->addWidget(beTitle);
    m_breakEvenCard->body()->addWidget(m_breakEvenValor);
    m_breakEvenCard->body()->addWidget(m_breakEvenLegenda);
    // Clicking the break-even card opens the drill-down for the selected month with the current
    // type filter.
    connect(m_breakEvenCard, &Card::clicked, this, &RelatorioDigitalPage::abrirDrillDown);
    auto *distCard = new Card(canvas);
    distCard->setObjectName(u"reportDistanceCard"_s);
    m_distanciaTitulo = makeHeading(u"reportDistanceTitle"_s, distCard);
    m_distancia = new QProgressBar(distCard);
    m_distancia->setObjectName(u"reportDistanceBar"_s);
    // A range of 0 to 1000 gives the gauge a resolution of 0.1%; refresh scales the break-even
    // progress fraction by 1000 to match.
    m_distancia->setRange(0, 1000);
    m_distancia->setTextVisible(false);
    m_distanciaTexto = makeNote(u"reportDistanceText"_s, distCard);
    distCard->body()->addWidget(m_distanciaTitulo);
    distCard->body()->addWidget(m_distancia);
    distCard->body()->addWidget(m_distanciaTexto);
    beRow->addWidget(m_breakEvenCard, 1);
    beRow->addWidget(distCard, 2);
    layout->addLayout(beRow);

    m_painelTitulo = makeHeading(u"reportKpiTitle"_s, canvas);
    layout->addWidget(m_painelTitulo);
    // The indicator panel has 12 tiles at aspect 2.35, and the people and risk grids below have 6
    // tiles each at 1.75; fillTiles fills only as many tiles as there are data items.
    m_painel = addGrid(canvas, layout, u"reportKpiGrid"_s, 12, 2.35);

    m_tabelaCard = new Card(canvas);
    m_tabelaCard->setObjectName(u"reportMonthCard"_s);
    m_tabelaTitulo = makeHeading(u"reportMonthTitle"_s, m_tabelaCard);
    m_tabelaSub = makeNote(u"reportMonthSubtitle"_s, m_tabelaCard);
    m_tabelaCard->body()->addWidget(m_tabelaTitulo);
    m_tabelaCard->body()->addWidget(m_tabelaSub);
    // The month card stays hidden until the cumulative switch is on, and its table is created only
    // by tabela().
    m_tabelaCard->hide();
    layout->addWidget(m_tabelaCard);

    m_pessoasTitulo = makeHeading(u"reportPeopleTitle"_s, canvas);
    layout->addWidget(m_pessoasTitulo);
    m_pessoas = addGrid(canvas, layout, u"reportPeopleGrid"_s, 6, 1.75);
    m_riscoTitulo = makeHeading(u"reportRiskTitle"_s, canvas);
    layout->addWidget(m_riscoTitulo);
    m_risco = addGrid(canvas, layout, u"reportRiskGrid"_s, 6, 1.75);

    m_opinioesTitulo = makeHeading(u"reportOpinionsTitle"_s, canvas);
    layout->addWidget(m_opinioesTitulo);
    auto *listasRow = new QHBoxLayout;
    listasRow->setSpacing(12);
    // Three list cards are built, one each for positives, risks and advice; retranslate and
    // refresh address them by index 0, 1 and 2 in that order.
    for (int i = 0; i < 3; ++i) {
        auto *card = new Card(canvas);
        card->setObjectName(u"reportList_%1"_s.arg(i));
        auto *titulo = new QLabel(card);
        QFont tf = titulo->font();
        tf.setBold(true);
        titulo->setFont(tf);
        auto *lista = new QVBoxLayout;
        card->body()->addWidget(titulo);
        card->body()->addLayout(lista);
        card->body()->addStretch(1);
        listasRow->addWidget(card, 1);
        m_listaTitulos << titulo;
        m_listas << lista;
    }
    layout->addLayout(listasRow);

    auto *textoCard = new Card(canvas);
    textoCard->setObjectName(u"reportTextCard"_s);
    auto *textoHeader = new QHBoxLayout;
    m_textoTitulo = makeHeading(u"reportTextTitle"_s, textoCard);
    m_copiar = new QPushButton(textoCard);
    m_copiar->setObjectName(u"reportCopyButton"_s);
    setButtonVariant(m_copiar, ButtonVariant::tonal);
    m_mostrar = new QToolButton(textoCard);
    m_mostrar->setObjectName(u"reportShowTextButton"_s);
    textoHeader->addWidget(m_textoTitulo, 1);
    textoHeader->addWidget(m_copiar);
    textoHeader->addWidget(m_mostrar);
    textoCard->body()->addLayout(textoHeader);
    m_textoView = new QPlainTextEdit(textoCard);
    m_textoView->setObjectName(u"reportText"_s);
    m_textoView->setReadOnly(true);
    m_textoView->setMinimumHeight(420);
    QFont mono(u"monospace"_s);
    mono.setStyleHint(QFont::Monospace);
    mono.setPixelSize(12);
    m_textoView->setFont(mono);
    m_textoView->hide();
    textoCard->body()->addWidget(m_textoView);
    layout->addWidget(textoCard);
    layout->addStretch(1);
    // Copy places the text from the last refresh on the clipboard, even while the text block is
    // hidden.
    connect(m_copiar, &QPushButton::clicked, this, [this] {
        QGuiApplication::clipboard()->setText(m_texto);
        m_ctx.desktop->toast(this, _t(u"Copiado."_s, u"Copied."_s));
    });
    // The text is loaded into the view only when it is shown and differs from what is already
    // there, so toggling with unchanged text leaves the view as it was.
    connect(m_mostrar, &QToolButton::clicked, this, [this] {
        m_mostrarTexto = !m_mostrarTexto;
        if (m_mostrarTexto && m_textoView->toPlainText() != m_texto)
            m_textoView->setPlainText(m_texto);
        m_textoView->setVisible(m_mostrarTexto);
    });

    // A filter chosen in the sheet goes through setFiltro into refresh, which refills the sheet
    // while it is visible.
    m_sheet = new RelatorioDrillDownSheet(ctx.theme, this);
    connect(m_sheet, &RelatorioDrillDownSheet::filterChosen, this, &RelatorioDigitalPage::setFiltro);

    // Both calls end in refresh, so every label, tile and list is filled before the page is first
    // shown.
    retranslate();
    themeChanged();
}

QTableWidget *RelatorioDigitalPage::tabela()
{
    // Made when the switch is first turned on: a table is among the costliest widgets to create.
    if (!m_tabela) {
        m_tabela = makeRowTable(u"reportMonthTable"_s, m_tabelaCard);
        m_tabelaCard->body()->addWidget(m_tabela);
        m_tabela->show();
        // A clicked row is mapped to that row's month through m_tabelaLinhas; the month becomes
        // the selection and the drill-down opens on it. Rows outside the list are ignored.
        connect(m_tabela, &QTableWidget::cellClicked, this, [this](int r, int) {
            if (r < 0 || r >= m_tabelaLinhas.size())
                return;
            setMes(m_tabelaLinhas[r].mes);
            abrirDrillDown();
        });
    }
    return m_tabela;
}

const Cliente &RelatorioDigitalPage::cliente() const
{
    // If the client has left the list since the page opened, the empty m_vazio client is used, so
    // the page still renders instead of dereferencing null.
    const Cliente *c = findCliente(m_clientes, m_clienteId);
    return c ? *c : m_vazio;
}

void RelatorioDigitalPage::retranslate()
{
    m_bar->setBackToolTip(_t(u"Voltar"_s, u"Back"_s));
    m_emailButton->setToolTip(_t(u"Enviar email"_s, u"Send email"_s));
    m_printButton->setToolTip(_t(u"Imprimir"_s, u"Print"_s));
    // The icon buttons have no text, so their accessible names are copied from the tooltips just
    // set.
    m_emailButton->setAccessibleName(m_emailButton->toolTip());
    m_printButton->setAccessibleName(m_printButton->toolTip());
    m_cumulativoLabel->setText(_t(u"Todos os meses (acumulado)"_s, u"All months (cumulative)"_s));
    m_cumulativoSwitch->setAccessibleName(m_cumulativoLabel->text());
    m_breakEvenLegenda->setText(_t(u"Receita atual vs. break-even"_s, u"Current revenue vs. break-even"_s));
    m_distanciaTitulo->setText(_t(u"Distância ao break-even"_s, u"Distance to break-even"_s));
    m_painelTitulo->setText(_t(u"Painel de indicadores"_s, u"KPI dashboard"_s));
    m_tabelaTitulo->setText(_t(u"Todos os meses (acumulado)"_s, u"All months (cumulative)"_s));
    m_tabelaSub->setText(_t(u"Tabela com YTD por mês (acumulado) + semáforo de risco."_s,
                            u"Table with month-by-month YTD (cumulative) + risk traffic light."_s));
    m_pessoasTitulo->setText(_t(u"Funcionários e produtividade"_s, u"People & productivity"_s));
    m_riscoTitulo->setText(_t(u"Risco e pesos"_s, u"Risk & weights"_s));
    m_opinioesTitulo->setText(_t(u"Opiniões e próximos passos"_s, u"Opinions & next steps"_s));
    m_listaTitulos[0]->setText(_t(u"Sinais positivos"_s, u"Positives"_s));
    m_listaTitulos[1]->setText(_t(u"Riscos / alertas"_s, u"Risks / alerts"_s));
    m_listaTitulos[2]->setText(_t(u"Conselhos práticos"_s, u"Practical advice"_s));
    m_textoTitulo->setText(_t(u"Relatório completo (texto)"_s, u"Full report (text)"_s));
    m_copiar->setText(_t(u"Copiar"_s, u"Copy"_s));
    m_mostrar->setToolTip(_t(u"Mostrar/ocultar"_s, u"Show/hide"_s));
    m_mostrar->setAccessibleName(m_mostrar->toolTip());
    // The sheet follows the page language; the closing refresh rebuilds the figures' texts, which
    // are produced in the current language.
    m_sheet->setLang(lang());
    refresh();
}

void RelatorioDigitalPage::themeChanged()
{
    // Without a theme, the eye icon falls back to the palette's window text colour.
    const QColor c = theme() ? theme()->color(ColorRole::onSurface) : palette().color(QPalette::WindowText);
    m_mostrar->setIcon(themedIcon(IconName::eye, c));
    refresh();
}

void RelatorioDigitalPage::setMes(int mes)
{
    // Months outside 1..12 are rejected without touching the selection or refreshing.
    if (mes < 1 || mes > 12)
        return;
    m_mesSel = mes;
    selectData(m_mes, mes);
    refresh();
}

void RelatorioDigitalPage::setFiltro(std::optional<PressupostoTipo> tipo)
{
    m_filtro = tipo;
    refresh();
}

void RelatorioDigitalPage::abrirDrillDown()
{
    preencherDrillDown();
    m_sheet->open();
}

void RelatorioDigitalPage::fillTiles(const QList<KpiTile *> &tiles, const QList<RelatorioTile> &data)
{
    // Filling stops at the shorter of the two lists; tiles beyond the data keep whatever they
    // showed before. Each tile's object name follows its data key, not its position.
    for (int i = 0; i < tiles.size() && i < data.size(); ++i) {
        const RelatorioTile &t = data[i];
        KpiTile *tile = tiles[i];
        tile->setObjectName(u"reportTile_"_s + t.chave);
        tile->setTitle(t.titulo);
        tile->setValue(t.valor);
        tile->setSubtitle(t.subtitulo);
        const KpiFlag flag = flagOf(t.good, t.warn, t.danger);
        tile->setFlag(flag);
        tile->setChange(t.variacao, flag);
    }
}

void RelatorioDigitalPage::fillList(QVBoxLayout *layout, const QStringList &items, const QString &objectPrefix)
{
    // The previous labels are passed to takeOutWidgetsLater before new ones are added. An empty
    // list shows a single "—" without a bullet; for example, {"a","b"} becomes "• a" and "• b",
    // named prefix0 and prefix1.
    takeOutWidgetsLater(layout);
    QWidget *parent = layout->parentWidget();
    const QStringList shown = items.isEmpty() ? QStringList{u"—"_s} : items;
    for (int i = 0; i < shown.size(); ++i) {
        auto *l = new QLabel(items.isEmpty() ? shown[i] : u"• "_s + shown[i], parent);
        l->setObjectName(objectPrefix + QString::number(i));
        l->setTextFormat(Qt::PlainText);
        l->setWordWrap(true);
        layout->addWidget(l);
    }
}

void RelatorioDigitalPage::refresh()
{
    const Cliente &c = cliente();
    const QDateTime now = m_ctx.now();
    const AppLang l = lang();
    // Every panel, list and gauge below derives from these figures for the client, year and
    // selected month; the month table and the report text are computed separately from the client
    // and m_pedidoEm.
    const RelatorioFiguras f = relatorio::calcularFiguras(c, m_ano, m_mesSel);

    m_bar->setTitle(c.nome + u" • "_s + QString::number(m_ano) + u" • "_s + _t(u"Relatório"_s, u"Report"_s));
    m_referencia->setText(_t(u"Relatório digital (read‑only). Referência: "_s,
                             u"Digital report (read‑only). Reference: "_s)
                          + QString::number(m_ano) + u'-' + QString::number(m_mesSel).rightJustified(2, u'0'));
    selectData(m_mes, m_mesSel);

    const RelatorioBreakEven be = relatorio::breakEvenCard(f, l);
    m_breakEvenValor->setText(be.valor);
    // Example: a progress of 0.4567 becomes 456 on the 0 to 1000 bar; the cast truncates toward
    // zero.
    m_distancia->setValue(static_cast<int>(be.progresso * 1000));
    m_distanciaTexto->setText(be.texto);

    fillTiles(m_painel, relatorio::painelIndicadores(f, l));
    fillTiles(m_pessoas, relatorio::painelPessoas(f, l));
    fillTiles(m_risco, relatorio::painelRisco(f, l));

    const RelatorioListas listas = relatorio::listasPagina(f, l);
    fillList(m_listas[0], listas.positivos, u"reportPositive_"_s);
    fillList(m_listas[1], listas.riscos, u"reportRisk_"_s);
    fillList(m_listas[2], listas.conselhos, u"reportAdvice_"_s);

    // The month rows are built only while the switch is on; the highlighted row is the one whose
    // month equals the selection, or -1 when no row has that month.
    m_tabelaCard->setVisible(m_cumulativo);
    if (m_cumulativo) {
        m_tabelaLinhas = relatorio::tabelaMeses(c, m_ano, m_pedidoEm);
        QList<QStringList> rows;
        int selected = -1;
        for (int i = 0; i < m_tabelaLinhas.size(); ++i) {
            rows << relatorio::tabelaCelulas(m_tabelaLinhas[i], l);
            if (m_tabelaLinhas[i].mes == m_mesSel)
                selected = i;
        }
        const QStringList cols = relatorio::tabelaColunas(l);
        setTableRows(tabela(), cols, rows, selected);
        // The traffic light sits in the last column: level 0 paints tertiary, 1 paints secondary,
        // and any other level paints error. m_tabela is non-null here because tabela() was called
        // just above.
        const int luz = static_cast<int>(cols.size()) - 1;
        for (int i = 0; i < m_tabelaLinhas.size(); ++i) {
            const int n = m_tabelaLinhas[i].nivel;
            paintChipCell(m_tabela->item(i, luz),
                          n == 0 ? ChipTone::tertiary : n == 1 ? ChipTone::secondary : ChipTone::error, theme());
        }
    }

    // The sheet and the text block are filled while they are shown: opening the page stays quick.
    if (m_sheet->isVisible())
        preencherDrillDown();
    // The report text is rebuilt on every refresh, using the request time for the data and now for
    // its timestamp; the view is updated only when it is shown and its text differs.
    m_texto = relatorio::buildReportText(c, m_ano, m_mesSel, m_pedidoEm, now, l);
    if (m_mostrarTexto && m_textoView->toPlainText() != m_texto)
        m_textoView->setPlainText(m_texto);
}

void RelatorioDigitalPage::preencherDrillDown()
{
    // The sheet receives the current filter and the drill-down lines for the selected month, using
    // the same filter.
    m_sheet->setFiltro(m_filtro);
    m_sheet->setLinhas(relatorio::drillDown(cliente(), m_ano, m_mesSel, m_filtro));
}

QCoro::Task<> RelatorioDigitalPage::imprimir()
{
    DesktopServices &desktop = *m_ctx.desktop;
    // Without a backend the e-mail is empty when the export identity is made.
    const QString email = m_ctx.backend ? m_ctx.backend->currentUserEmail() : QString();
    const ExportIdentity identity = ExportIdentity::make(email, m_ctx.config.ownerEmail);
    // The refresh runs first so that the printed text matches the current month, switch and
    // filter.
    refresh();
    relatorio::ImpressaoDados dados;
    dados.nomeCliente = cliente().nome;
    dados.ano = m_ano;
    dados.identidade = identity;
    dados.pedidoEm = m_pedidoEm;
    dados.impressoEm = m_ctx.now();
    dados.texto = m_texto;
    // The logo is embedded only for the owner identity; if the resource cannot be opened, logoPng
    // stays empty and the page is still printed.
    if (identity.isOwner) {
        QFile logo(u":/assets/logo.png"_s);
        if (logo.open(QIODevice::ReadOnly))
            dados.logoPng = logo.readAll();
    }
    const QByteArray html = relatorio::htmlImpressao(dados).toUtf8();

    // The temporary folder is shared: the page is created under a name nobody holds yet, and a
    // name that exists (a file or a link planted there) is skipped, never written through.
    const qint64 ms = dados.impressoEm.toMSecsSinceEpoch();
    QString path;
    NewFileResult written;
    // Up to five names are tried, each built with ms plus the attempt number (for example 1000 to
    // 1004); the loop stops at the first result other than "exists". If the last attempt still
    // meets an existing name, or writing fails, a toast shows written.error and nothing is opened.
    for (int attempt = 0; attempt < 5; ++attempt) {
        path = QDir(QDir::tempPath()).filePath(relatorio::nomeFicheiroImpressao(identity, ms + attempt));
        written = writeNewFile(path, html);
        if (written.status != NewFileResult::Status::exists)
            break;
    }
    if (!written.ok()) {
        desktop.toast(this, _t(u"Não foi possível criar a página de impressão: "_s,
                               u"Could not create the print page: "_s)
                                + written.error);
        co_return;
    }
    // The path is recorded before opening, so ultimaImpressao names the written file even if
    // opening it throws.
    m_ultimaImpressao = path;
    try {
        co_await desktop.openFile(path);
    } catch (const std::exception &) {
        // As the e-mail link: a missing handler leaves nothing more to do.
    }
}

QCoro::Task<> RelatorioDigitalPage::enviarEmail()
{
    // The page can be destroyed while the link opens; self turns null in that case, and the final
    // toast is then skipped.
    QPointer<RelatorioDigitalPage> self(this);
    DesktopServices &desktop = *m_ctx.desktop;
    refresh();
    // The clipboard is filled before the mail program is asked to open, so the report can be
    // pasted even if opening the link fails.
    QGuiApplication::clipboard()->setText(m_texto);
    const QString email = m_ctx.backend ? m_ctx.backend->currentUserEmail() : QString();
    const ExportIdentity identity = ExportIdentity::make(email, m_ctx.config.ownerEmail);
    // The mailto link is built from the export identity, the client's name, the year and the page
    // language.
    const QString link = relatorio::mailtoRelatorio(identity, cliente().nome, m_ano, lang());
    const QString done = _t(u"Relatório copiado. Abra o email e cole (Ctrl+V)."_s,
                            u"Report copied. Open email and paste (Ctrl+V)."_s);
    try {
        co_await desktop.openFile(link);
    } catch (const std::exception &) {
        // No mail program: the report is on the clipboard all the same.
    }
    if (self)
        desktop.toast(this, done);
}

} // namespace lumedra
