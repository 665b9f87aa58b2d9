// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "ui/analysis/diagnostico_page.h"

#include "core/analysis/diagnostico_pagina.h"
#include "core/files/report_export.h"
#include "storage/backend.h"
#include "ui/analysis/analysis_widgets.h"
#include "ui/analysis/label_value_list.h"
#include "ui/desktop/desktop_services.h"
#include "ui/kit/button_variant.h"
#include "ui/kit/card.h"
#include "ui/kit/chip.h"
#include "ui/kit/dialog_await.h"
#include "ui/kit/icons.h"
#include "ui/kit/page_frame.h"
#include "ui/kit/theme.h"
#include "ui/kit/top_bar.h"
#include "ui/shell/app_context.h"
#include "ui/shell/page_host.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

namespace {

// Result codes for the export dialog's buttons. Starting at 10 keeps them apart from QDialog's
// Rejected (0) and Accepted (1), so a dialog rejected without a button reaches the switch's
// default branch.
enum ExportChoice { escolhaFechar = 10, escolhaCopiar, escolhaTxt, escolhaPdf };

// Builds a card whose first body row holds a heading named objectName + "Title". The row is
// returned through header when asked, so callers can put chips or buttons to the right of the
// title.
Card *titledCard(const QString &objectName, QWidget *parent, QLabel **title, QHBoxLayout **header = nullptr)
{
    auto *card = new Card(parent);
    card->setObjectName(objectName);
    auto *row = new QHBoxLayout;
    *title = makeHeading(objectName + u"Title"_s, card);
    row->addWidget(*title, 1);
    card->body()->addLayout(row);
    if (header)
        *header = row;
    return card;
}

// Plain text keeps client names and computed lines from being read as rich text; long lines wrap.
QLabel *plainLabel(const QString &text, const QString &objectName, QWidget *parent)
{
    auto *l = new QLabel(parent);
    l->setObjectName(objectName);
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    l->setText(text);
    return l;
}

} // namespace

// m_mesSel starts at the current month, clamped to 1–12. m_pedidoEm records the time the page was
// built and stays fixed, while each refresh also passes ctx.now(). The environment is captured
// once, for the export folder.
DiagnosticoPage::DiagnosticoPage(AppContext &ctx, QList<Cliente> &clientes, QString clienteId, int ano, AppLang lang,
                                 PageHost &host, OpenPlanner openPlanner, QWidget *parent)
    : Page(lang, ctx.theme, parent)
    , m_ctx(ctx)
    , m_clientes(clientes)
    , m_clienteId(std::move(clienteId))
    , m_ano(ano)
    , m_openPlanner(std::move(openPlanner))
    , m_env(QProcessEnvironment::systemEnvironment())
    , m_mesSel(std::clamp(ctx.now().date().month(), 1, 12))
    , m_pedidoEm(ctx.now())
{
    setObjectName(u"diagnosticoPage"_s);
    setProperty("surface", true);
    setAttribute(Qt::WA_StyledBackground);

    m_bar = new TopBar(ctx.theme, this);
    m_bar->setBackVisible(true);
    // The tooltip is fixed Portuguese text and is not changed by retranslate.
    m_bar->setBackToolTip(u"Voltar"_s);
    // host is captured by reference and must outlive the page.
    connect(m_bar, &TopBar::backRequested, this, [this, &host] { host.closePage(this); });

    const PageFrame frame = addBarAndScroll(this, m_bar);
    frame.scroll->setObjectName(u"diagScroll"_s);
    QWidget *canvas = frame.canvas;
    auto *layout = new QVBoxLayout(canvas);
    layout->setContentsMargins(24, 20, 24, 24);
    layout->setSpacing(14);

    // Controls.
    auto *controls = new Card(canvas);
    controls->setObjectName(u"diagControls"_s);
    m_cabecalho = plainLabel({}, u"diagHeader"_s, controls);
    QFont hf = m_cabecalho->font();
    hf.setBold(true);
    m_cabecalho->setFont(hf);
    auto *row = new QHBoxLayout;
    m_tipoCombo = new QComboBox(controls);
    m_tipoCombo->setObjectName(u"diagTypeCombo"_s);
    for (const auto t : {DiagnosticoTipoNegocio::servicos, DiagnosticoTipoNegocio::comercio,
                         DiagnosticoTipoNegocio::industria})
        m_tipoCombo->addItem(diagnosticoTipoNegocioLabel(t), static_cast<int>(t));
    m_mes = makeMonthCombo(u"diagMonthCombo"_s, controls);
    QStringList meses;
    // Months are shown as zero-padded numbers, 01 to 12, not as names.
    for (int m = 1; m <= 12; ++m)
        meses << QString::number(m).rightJustified(2, u'0');
    setItemTexts(m_mes, meses);
    // The month is selected before any signal is connected, so building the page runs no refresh
    // before the cards below exist.
    selectData(m_mes, m_mesSel);
    m_exportButton = new QToolButton(controls);
    m_exportButton->setObjectName(u"diagExportButton"_s);
    m_exportButton->setToolTip(u"Gerar (texto/.txt/PDF)"_s);
    m_exportButton->setAccessibleName(m_exportButton->toolTip());
    m_printButton = new QToolButton(controls);
    m_printButton->setObjectName(u"diagPrintButton"_s);
    m_printButton->setToolTip(u"Imprimir"_s);
    m_printButton->setAccessibleName(m_printButton->toolTip());
    row->addWidget(m_cabecalho, 1);
    row->addWidget(m_tipoCombo);
    row->addWidget(m_mes);
    row->addWidget(m_exportButton);
    row->addWidget(m_printButton);
    controls->body()->addLayout(row);
    auto *switchRow = new QHBoxLayout;
    auto *switchLabel = new QLabel(u"Todos os meses (acumulado)"_s, controls);
    m_cumulativoSwitch = makeSwitch(u"diagCumulativeSwitch"_s, controls);
    m_cumulativoSwitch->setAccessibleName(switchLabel->text());
    switchRow->addWidget(switchLabel);
    switchRow->addStretch(1);
    switchRow->addWidget(m_cumulativoSwitch);
    controls->body()->addLayout(switchRow);
    layout->addWidget(controls);
    connect(m_tipoCombo, &QComboBox::currentIndexChanged, this, [this] {
        // The combo's item data holds the enum as an int, which is read back here.
        m_tipo = static_cast<DiagnosticoTipoNegocio>(m_tipoCombo->currentData().toInt());
        refresh();
    });
    connect(m_mes, &QComboBox::currentIndexChanged, this, [this] { setMes(m_mes->currentData().toInt()); });
    connect(m_cumulativoSwitch, &QCheckBox::toggled, this, [this](bool on) {
        m_cumulativo = on;
        refresh();
    });
    connect(m_exportButton, &QToolButton::clicked, this, [this] { exportar(); });
    connect(m_printButton, &QToolButton::clicked, this, [this] { imprimir(); });

    // Month table.
    QLabel *tabelaTitulo = nullptr;
    // The month-table card stays hidden until the cumulative switch is on; the table inside it is
    // created later by tabela().
    m_tabelaCard = titledCard(u"diagMonthCard"_s, canvas, &tabelaTitulo);
    tabelaTitulo->setText(u"Todos os meses (acumulado YTD)"_s);
    m_tabelaCard->body()->addWidget(
        plainLabel(u"Dica: clique num mês para ver o diagnóstico detalhado desse período."_s, u"diagMonthHint"_s,
                   m_tabelaCard));
    m_tabelaCard->hide();
    layout->addWidget(m_tabelaCard);

    // Alerts.
    QHBoxLayout *alertHeader = nullptr;
    m_alertasCard = titledCard(u"diagAlertsCard"_s, canvas, &m_alertasTitulo, &alertHeader);
    m_alertasIcon = new QLabel(m_alertasCard);
    // The icon goes before the title at index 0, and the chip goes after it.
    alertHeader->insertWidget(0, m_alertasIcon);
    m_alertasChip = new Chip(ctx.theme, m_alertasCard);
    m_alertasChip->setObjectName(u"diagAlertsChip"_s);
    alertHeader->addWidget(m_alertasChip);
    m_alertasLinhas = new QVBoxLayout;
    m_alertasCard->body()->addLayout(m_alertasLinhas);
    layout->addWidget(m_alertasCard);

    // Year on year.
    m_yoyCard = titledCard(u"diagYoyCard"_s, canvas, &m_yoyTitulo);
    auto *boxes = new QHBoxLayout;
    for (int i = 0; i < 3; ++i) {
        auto *box = new Card(m_yoyCard);
        box->setTone(CardTone::high);
        auto *label = plainLabel({}, u"diagYoyLabel_%1"_s.arg(i), box);
        label->setProperty("role", u"muted"_s);
        auto *valor = plainLabel({}, u"diagYoyValue_%1"_s.arg(i), box);
        QFont vf = valor->font();
        vf.setBold(true);
        vf.setPointSizeF(vf.pointSizeF() * 1.2);
        valor->setFont(vf);
        box->body()->addWidget(label);
        box->body()->addWidget(valor);
        boxes->addWidget(box);
        m_yoyLabels << label;
        m_yoyValores << valor;
    }
    m_yoyCard->body()->addLayout(boxes);
    m_yoyCard->body()->addWidget(plainLabel(
        u"Nota: comparação baseada no acumulado até ao mês selecionado (YTD)."_s, u"diagYoyNote"_s, m_yoyCard));
    layout->addWidget(m_yoyCard);

    // Score and pillars.
    auto *scoreCard = new Card(canvas);
    scoreCard->setObjectName(u"diagScoreCard"_s);
    auto *scoreRow = new QHBoxLayout;
    auto *scoreCol = new QVBoxLayout;
    QLabel *scoreTitulo = makeHeading(u"diagScoreTitle"_s, scoreCard);
    scoreTitulo->setText(u"Score global"_s);
    scoreCol->addWidget(scoreTitulo);
    auto *scoreLine = new QHBoxLayout;
    m_score = plainLabel({}, u"diagScore"_s, scoreCard);
    QFont sf = m_score->font();
    sf.setPointSizeF(sf.pointSizeF() * 2.2);
    sf.setBold(true);
    m_score->setFont(sf);
    m_scoreChip = new Chip(ctx.theme, scoreCard);
    m_scoreChip->setObjectName(u"diagScoreChip"_s);
    scoreLine->addWidget(m_score);
    scoreLine->addWidget(m_scoreChip);
    scoreLine->addStretch(1);
    scoreCol->addLayout(scoreLine);
    m_referencia = plainLabel({}, u"diagReference"_s, scoreCard);
    m_referencia->setProperty("role", u"muted"_s);
    scoreCol->addWidget(m_referencia);
    auto *pilaresCol = new QVBoxLayout;
    QLabel *pilaresTitulo = makeHeading(u"diagPillarsTitle"_s, scoreCard);
    pilaresTitulo->setText(u"Pilares"_s);
    pilaresCol->addWidget(pilaresTitulo);
    auto *pilaresRow = new QHBoxLayout;
    // The order of these five names must match the order of the luzes array in refresh, which sets
    // each chip's tone by index.
    const QStringList nomesPilares = {u"Rentabilidade"_s, u"Liquidez"_s, u"Tesouraria"_s, u"Cobranças"_s,
                                      u"Pessoas"_s};
    for (int i = 0; i < nomesPilares.size(); ++i) {
        auto *chip = new Chip(nomesPilares[i], ChipTone::outline, ctx.theme, scoreCard);
        chip->setObjectName(u"diagPillar_%1"_s.arg(i));
        chip->setIconName(IconName::check);
        pilaresRow->addWidget(chip);
        m_pilares << chip;
    }
    pilaresRow->addStretch(1);
    pilaresCol->addLayout(pilaresRow);
    pilaresCol->addStretch(1);
    scoreRow->addLayout(scoreCol, 1);
    scoreRow->addLayout(pilaresCol, 1);
    scoreCard->body()->addLayout(scoreRow);
    layout->addWidget(scoreCard);

    // Indicators.
    QLabel *indTitulo = nullptr;
    auto *indCard = titledCard(u"diagIndicatorsCard"_s, canvas, &indTitulo);
    indTitulo->setText(u"Indicadores (mês + YTD)"_s);
    m_indicadores = new LabelValueList(ctx.theme, indCard);
    m_indicadores->setObjectName(u"diagIndicators"_s);
    indCard->body()->addWidget(m_indicadores);
    layout->addWidget(indCard);

    // Positives and risks.
    QLabel *posTitulo = nullptr;
    QHBoxLayout *posHeader = nullptr;
    auto *posCard = titledCard(u"diagPositivesCard"_s, canvas, &posTitulo, &posHeader);
    posTitulo->setText(u"Sinais positivos"_s);
    // This chip's text and tone are fixed at construction and never change.
    posHeader->addWidget(new Chip(semaforoLabel(Semaforo::ok), chipTone(Semaforo::ok), ctx.theme, posCard));
    m_positivosLinhas = new QVBoxLayout;
    posCard->body()->addLayout(m_positivosLinhas);
    layout->addWidget(posCard);

    QLabel *riscosTitulo = nullptr;
    QHBoxLayout *riscosHeader = nullptr;
    auto *riscosCard = titledCard(u"diagRisksCard"_s, canvas, &riscosTitulo, &riscosHeader);
    riscosTitulo->setText(u"Riscos / alertas"_s);
    m_riscosChip = new Chip(ctx.theme, riscosCard);
    m_riscosChip->setObjectName(u"diagRisksChip"_s);
    riscosHeader->addWidget(m_riscosChip);
    m_riscosLinhas = new QVBoxLayout;
    riscosCard->body()->addLayout(m_riscosLinhas);
    layout->addWidget(riscosCard);

    // Action plan.
    QLabel *planoTitulo = nullptr;
    auto *planoCard = titledCard(u"diagPlanCard"_s, canvas, &planoTitulo);
    planoTitulo->setText(u"Plano de ação (Top 5 com impacto)"_s);
    m_planoLinhas = new QVBoxLayout;
    m_planoLinhas->setSpacing(8);
    planoCard->body()->addLayout(m_planoLinhas);
    layout->addWidget(planoCard);

    // Full text.
    QLabel *textoTitulo = nullptr;
    QHBoxLayout *textoHeader = nullptr;
    auto *textoCard = titledCard(u"diagTextCard"_s, canvas, &textoTitulo, &textoHeader);
    textoTitulo->setText(u"Texto para email / PDF"_s);
    m_copiar = new QPushButton(u"Copiar"_s, textoCard);
    m_copiar->setObjectName(u"diagCopyButton"_s);
    setButtonVariant(m_copiar, ButtonVariant::tonal);
    textoHeader->addWidget(m_copiar);
    m_textoView = new QPlainTextEdit(textoCard);
    m_textoView->setObjectName(u"diagText"_s);
    m_textoView->setReadOnly(true);
    m_textoView->setMinimumHeight(320);
    // The style hint lets Qt pick a fixed-width family when no font is called monospace.
    QFont mono(u"monospace"_s);
    mono.setStyleHint(QFont::Monospace);
    m_textoView->setFont(mono);
    textoCard->body()->addWidget(m_textoView);
    layout->addWidget(textoCard);
    layout->addStretch(1);
    // The copy button shows its toast for 4000 ms; the export dialog passes -1 instead.
    connect(m_copiar, &QPushButton::clicked, this, [this] { copiar(u"Texto copiado."_s, 4000); });

    // Both calls end in refresh; themeChanged also sets the two toolbar icons, which need a
    // colour.
    retranslate();
    themeChanged();
}

void DiagnosticoPage::retranslate()
{
    // The diagnosis speaks Portuguese in both languages; only the numbers change with the data.
    refresh();
}

void DiagnosticoPage::themeChanged()
{
    // Without a theme, the icons take the palette's text colour.
    const QColor c = theme() ? theme()->color(ColorRole::onSurface) : palette().color(QPalette::WindowText);
    m_exportButton->setIcon(themedIcon(IconName::file, c));
    m_printButton->setIcon(themedIcon(IconName::print, c));
    // Chip tones, table cells and the alert icon painted in refresh depend on the theme, so the
    // figures are redrawn.
    refresh();
}

QTableWidget *DiagnosticoPage::tabela()
{
    // Made when the switch is first turned on: a table is among the costliest widgets to create.
    if (!m_tabela) {
        m_tabela = makeRowTable(u"diagMonthTable"_s, m_tabelaCard);
        // The table is inserted at body index 1, between the title row and the hint label.
        m_tabelaCard->body()->insertWidget(1, m_tabela);
        m_tabela->show();
        // A click on row r selects that row's month; rows outside m_tabelaLinhas are ignored.
        connect(m_tabela, &QTableWidget::cellClicked, this, [this](int r, int) {
            if (r >= 0 && r < m_tabelaLinhas.size())
                setMes(m_tabelaLinhas[r].mes);
        });
    }
    return m_tabela;
}

void DiagnosticoPage::setMes(int mes)
{
    // Months outside 1–12 are ignored.
    if (mes < 1 || mes > 12)
        return;
    m_mesSel = mes;
    // Keeps the combo in step when the month comes from a table click.
    selectData(m_mes, mes);
    refresh();
}

void DiagnosticoPage::fillLines(QVBoxLayout *layout, const QStringList &lines, const QString &objectPrefix)
{
    // Old lines are taken out of the layout first. Each new label is named prefix + index, e.g.
    // diagRisk_0, diagRisk_1.
    takeOutWidgetsLater(layout);
    // parentWidget() is set once the layout has been added to its card, which the constructor does
    // before the first refresh.
    QWidget *parent = layout->parentWidget();
    for (int i = 0; i < lines.size(); ++i)
        layout->addWidget(plainLabel(lines[i], objectPrefix + QString::number(i), parent));
}

void DiagnosticoPage::refresh()
{
    // A default-constructed Cliente is used when the id finds no client, so the page still fills
    // with its figures and an empty name.
    Cliente vazio;
    Cliente *found = findCliente(m_clientes, m_clienteId);
    Cliente &c = found ? *found : vazio;
    // m_d and m_texto hold the latest diagnosis. Copy, save, print and the action cards read these
    // rather than recomputing.
    m_d = diagnostico::calcular(c, m_ano, m_mesSel, m_tipo);
    m_texto = diagnostico::textoCompleto(c.nome, m_d, m_pedidoEm, m_ctx.now());

    m_bar->setTitle(u"Diagnóstico — "_s + c.nome);
    m_cabecalho->setText(u"Diagnóstico (v1) — "_s + c.nome + u" • "_s + QString::number(m_ano));

    m_tabelaCard->setVisible(m_cumulativo);
    // The month rows are computed only in cumulative mode.
    if (m_cumulativo) {
        m_tabelaLinhas = diagnostico::tabelaMeses(c, m_ano, m_mesSel);
        QList<QStringList> rows;
        for (const DiagnosticoMesScore &r : m_tabelaLinhas)
            rows.append({QString::number(r.mes).rightJustified(2, u'0'), QString::number(r.score),
                         semaforoLabel(r.semaforo), diagnostico::moeda(r.receitaYtd), diagnostico::moeda(r.ebitdaYtd),
                         diagnostico::moeda(r.lucroYtd), diagnostico::moeda(r.caixa)});
        setTableRows(tabela(),
                     {u"Mês"_s, u"Score"_s, u"Semáforo"_s, u"Receita YTD"_s, u"EBITDA YTD"_s, u"Lucro YTD"_s,
                      u"Caixa (fim)"_s},
                     rows, static_cast<int>(rows.size()) - 1);
        // m_tabela is dereferenced here; the tabela() call just above has created it by this
        // point.
        for (int r = 0; r < m_tabelaLinhas.size(); ++r)
            paintChipCell(m_tabela->item(r, 2), chipTone(m_tabelaLinhas[r].semaforo), theme());
    }

    const std::optional<diagnostico::ResumoAlertas> alertas = diagnostico::resumoAlertas(m_d.alertas);
    // With no alert summary the card is hidden; it is filled only when a summary exists.
    m_alertasCard->setVisible(alertas.has_value());
    if (alertas) {
        m_alertasTitulo->setText(alertas->titulo);
        m_alertasChip->setText(semaforoLabel(alertas->pior));
        m_alertasChip->setTone(chipTone(alertas->pior));
        // A critical summary shows the warning icon in the error colour; any other summary shows
        // the info icon in the secondary colour, at the device pixel ratio.
        const QColor ic = theme()->color(alertas->critico ? ColorRole::error : ColorRole::secondary);
        m_alertasIcon->setPixmap(themedIcon(alertas->critico ? IconName::warning : IconName::info, ic)
                                     .pixmap(QSize(22, 22) * devicePixelRatioF()));
        fillLines(m_alertasLinhas, alertas->linhas, u"diagAlert_"_s);
    }

    const QList<diagnostico::CaixaYoY> yoy = diagnostico::caixasYoY(m_d.fig);
    // The card is hidden when no comparison is returned; entries beyond the three boxes are not
    // shown.
    m_yoyCard->setVisible(!yoy.isEmpty());
    // The comparison year is m_ano - 1.
    m_yoyTitulo->setText(u"Comparação YoY (YTD vs "_s + QString::number(m_ano - 1) + u')');
    for (int i = 0; i < yoy.size() && i < m_yoyLabels.size(); ++i) {
        m_yoyLabels[i]->setText(yoy[i].label);
        m_yoyValores[i]->setText(yoy[i].valor);
    }

    // The score is shown out of 100, e.g. 72/100.
    m_score->setText(QString::number(m_d.score) + u"/100"_s);
    m_scoreChip->setText(semaforoLabel(m_d.semaforo));
    m_scoreChip->setTone(chipTone(m_d.semaforo));
    m_referencia->setText(diagnostico::linhaReferencia(m_d, m_pedidoEm));
    // These are ordered as nomesPilares in the constructor, so each pillar chip gets its own
    // light.
    const Semaforo luzes[] = {m_d.pilares.rentabilidade, m_d.pilares.liquidez, m_d.pilares.tesouraria,
                              m_d.pilares.cobrancas, m_d.pilares.pessoas};
    for (int i = 0; i < m_pilares.size(); ++i) {
        m_pilares[i]->setTone(chipTone(luzes[i]));
        m_pilares[i]->setToolTip(semaforoLabel(luzes[i]));
    }

    QList<LabelValueRow> rows;
    for (const diagnostico::IndicadorLinha &l : diagnostico::indicadores(m_d))
        rows.append({l.label, l.valor, l.luz ? l.chip : QString(), l.luz ? chipTone(*l.luz) : ChipTone::outline});
    m_indicadores->setRows(rows);

    const QString vazioTexto = u"Sem observações relevantes com os dados atuais."_s;
    // Puts a bullet before at most the first eight entries: eleven risks show eight lines, and
    // three show three.
    const auto bullets = [](const QStringList &l) {
        QStringList out;
        for (const QString &s : l.mid(0, 8))
            out << u"• "_s + s;
        return out;
    };
    // An empty list still gives one line saying there is nothing relevant to report.
    fillLines(m_positivosLinhas, m_d.positivos.isEmpty() ? QStringList{vazioTexto} : bullets(m_d.positivos),
              u"diagPositive_"_s);
    // The risks chip has its own light from luzRiscos, separate from the overall score's light.
    const Semaforo luzRiscos = diagnostico::luzRiscos(m_d);
    m_riscosChip->setText(semaforoLabel(luzRiscos));
    m_riscosChip->setTone(chipTone(luzRiscos));
    fillLines(m_riscosLinhas, m_d.riscos.isEmpty() ? QStringList{vazioTexto} : bullets(m_d.riscos), u"diagRisk_"_s);

    // The plan area is rebuilt on every refresh in one of three forms: action cards, else up to
    // five advice lines, else a single no-actions label.
    takeOutWidgetsLater(m_planoLinhas);
    QWidget *planoParent = m_planoLinhas->parentWidget();
    if (!m_d.plano.isEmpty()) {
        for (int i = 0; i < m_d.plano.size(); ++i) {
            const DiagnosticoAcao &a = m_d.plano[i];
            auto *card = new Card(planoParent);
            card->setObjectName(u"diagAction_%1"_s.arg(i));
            card->setClickable(true);
            card->setTone(CardTone::high);
            card->setAccessibleName(a.titulo);
            auto *top = new QHBoxLayout;
            // Badges count from 1 while object names count from 0.
            auto *badge = new Chip(QString::number(i + 1), ChipTone::primary, theme(), card);
            top->addWidget(badge);
            top->addWidget(plainLabel(a.titulo, u"diagActionTitle_%1"_s.arg(i), card), 1);
            card->body()->addLayout(top);
            auto *chips = new QHBoxLayout;
            for (const QString &t : diagnostico::chipsAcao(a))
                chips->addWidget(new Chip(t, ChipTone::outline, theme(), card));
            chips->addStretch(1);
            card->body()->addLayout(chips);
            // The captured index points into m_d.plano; the cards are rebuilt whenever m_d is, so
            // the index refers to the plan on screen.
            connect(card, &Card::clicked, this, [this, i] { abrirAcao(i); });
            m_planoLinhas->addWidget(card);
        }
    } else if (!m_d.conselhos.isEmpty()) {
        QStringList l;
        for (const QString &s : m_d.conselhos.mid(0, 5))
            l << u"• "_s + s;
        for (int i = 0; i < l.size(); ++i)
            m_planoLinhas->addWidget(plainLabel(l[i], u"diagAdvice_%1"_s.arg(i), planoParent));
    } else {
        m_planoLinhas->addWidget(plainLabel(u"Sem ações sugeridas com os dados atuais."_s, u"diagNoActions"_s,
                                            planoParent));
    }

    // setPlainText replaces the whole document, which moves the cursor and scroll back to the
    // start, so it runs only when the text changed.
    if (m_textoView->toPlainText() != m_texto)
        m_textoView->setPlainText(m_texto);
}

ExportIdentity DiagnosticoPage::identity() const
{
    // Without a backend the user email is empty; the owner email from the config is passed either
    // way.
    const QString email = m_ctx.backend ? m_ctx.backend->currentUserEmail() : QString();
    return ExportIdentity::make(email, m_ctx.config.ownerEmail);
}

QString DiagnosticoPage::exportFolder() const
{
    // Uses the environment captured when the page was built.
    return defaultExportDir(m_env);
}

void DiagnosticoPage::copiar(const QString &message, int durationMs)
{
    // Copies the text of the last refresh.
    QGuiApplication::clipboard()->setText(m_texto);
    MessageOptions o;
    o.durationMs = durationMs;
    m_ctx.desktop->toast(this, message, o);
}

QString DiagnosticoPage::nomeCliente() const
{
    const Cliente *c = findCliente(m_clientes, m_clienteId);
    return c ? c->nome : QString();
}

void DiagnosticoPage::guardarTxt()
{
    // The suggested file name comes from the client name, year and month. saveTxtReport gives no
    // path on failure, and the toast reports which case happened.
    const std::optional<QString> path = saveTxtReport(diagnostico::nomeSugerido(nomeCliente(), m_ano, m_mesSel),
                                                      m_texto, identity(), exportFolder());
    m_ctx.desktop->toast(this, path ? QString(u"Guardado: "_s + *path) : u"Não foi possível guardar."_s);
}

// This is shared by guardarPdf and imprimir, which each report the outcome in their own way.
std::optional<QString> DiagnosticoPage::guardarPdfFicheiro() const
{
    return savePdfReport(diagnostico::nomeSugeridoPdf(nomeCliente(), m_ano, m_mesSel), m_texto, identity(),
                         exportFolder());
}

void DiagnosticoPage::guardarPdf()
{
    const std::optional<QString> path = guardarPdfFicheiro();
    m_ctx.desktop->toast(this, path ? QString(u"PDF guardado: "_s + *path) : u"Não foi possível guardar PDF."_s);
}

QCoro::Task<> DiagnosticoPage::exportar()
{
    // m_busy keeps a second dialog, or a print, from starting while this one is open.
    if (m_busy)
        co_return;
    m_busy = true;
    // The page may be deleted while the dialog is awaited; self then turns null, and the code
    // after the wait checks it before touching any member.
    QPointer<DiagnosticoPage> self(this);
    auto *dialog = new QDialog(this);
    dialog->setObjectName(u"diagExportDialog"_s);
    dialog->setWindowTitle(u"Gerar diagnóstico"_s);
    dialog->setMinimumWidth(420);
    auto *v = new QVBoxLayout(dialog);
    v->setContentsMargins(24, 20, 24, 16);
    auto *title = new QLabel(dialog->windowTitle(), dialog);
    title->setProperty("role", u"dialogTitle"_s);
    auto *text = new QLabel(u"Podes copiar o texto para email/PDF, ou guardar um ficheiro .txt."_s, dialog);
    text->setWordWrap(true);
    v->addWidget(title);
    v->addWidget(text);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    // One entry per button: its text, object name, result code and style.
    const struct {
        const char16_t *label;
        const char16_t *name;
        int code;
        ButtonVariant variant;
    } specs[] = {
        {u"Fechar", u"diagExportClose", escolhaFechar, ButtonVariant::text},
        {u"Copiar", u"diagExportCopy", escolhaCopiar, ButtonVariant::tonal},
        {u"Guardar .txt", u"diagExportTxt", escolhaTxt, ButtonVariant::tonal},
        {u"Guardar PDF", u"diagExportPdf", escolhaPdf, ButtonVariant::filled},
    };
    for (const auto &s : specs) {
        auto *b = new QPushButton(QString::fromUtf16(s.label), dialog);
        b->setObjectName(QString::fromUtf16(s.name));
        // With autoDefault off, pressing Enter does not press one of these buttons by itself.
        b->setAutoDefault(false);
        setButtonVariant(b, s.variant);
        const int code = s.code;
        // Any button ends the dialog with its own code as the result.
        connect(b, &QPushButton::clicked, dialog, [dialog, code] { dialog->done(code); });
        buttons->addWidget(b);
    }
    v->addLayout(buttons);

    // The dialog is a child of the page and goes with it if the page is deleted, so it is guarded
    // too; otherwise it is freed with deleteLater once the wait returns.
    QPointer<QDialog> guard(dialog);
    const int choice = co_await openAndAwait(dialog);
    if (guard)
        guard->deleteLater();
    if (!self)
        co_return;
    m_busy = false;
    // Fechar and any other result do nothing.
    switch (choice) {
    case escolhaCopiar: copiar(u"Copiado para a área de transferência."_s, -1); break;
    case escolhaTxt: guardarTxt(); break;
    case escolhaPdf: guardarPdf(); break;
    default: break;
    }
}

QCoro::Task<> DiagnosticoPage::imprimir()
{
    if (m_busy)
        co_return;
    QPointer<DiagnosticoPage> self(this);
    // The PDF is written first; if that fails, the page shows a toast and returns without ever
    // marking itself busy.
    const std::optional<QString> path = guardarPdfFicheiro();
    if (!path) {
        m_ctx.desktop->toast(this, u"Não foi possível gerar PDF."_s);
        co_return;
    }
    m_busy = true;
    // desktop is taken by reference before the wait, so the toast after the wait does not go
    // through m_ctx.
    DesktopServices &desktop = *m_ctx.desktop;
    QString failure;
    try {
        // A printing error arrives as an exception; its text is kept and shown after the wait,
        // once the page is known to still exist.
        co_await desktop.tryPrintFile(*path);
    } catch (const std::exception &e) {
        failure = QString::fromUtf8(e.what());
    }
    if (!self)
        co_return;
    m_busy = false;
    if (!failure.isEmpty())
        desktop.toast(this, u"Não foi possível imprimir: "_s + failure);
}

void DiagnosticoPage::abrirAcao(int index)
{
    // Ignores an index outside the plan and an empty planner callback.
    if (index < 0 || index >= m_d.plano.size() || !m_openPlanner)
        return;
    // When prefillParaAcao gives no prefill, the planner opens with a default
    // FuturePlannerPrefill.
    m_openPlanner(diagnostico::prefillParaAcao(m_d.plano[index], m_d.fig).value_or(FuturePlannerPrefill{}));
}

} // namespace lumedra
