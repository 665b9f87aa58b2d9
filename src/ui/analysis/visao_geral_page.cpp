// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "ui/analysis/visao_geral_page.h"

#include "ui/analysis/analysis_widgets.h"
#include "ui/analysis/label_value_list.h"
#include "ui/analysis/tile_grid.h"
#include "ui/kit/card.h"
#include "ui/kit/kpi_tile.h"
#include "ui/kit/page_frame.h"
#include "ui/kit/theme.h"
#include "ui/kit/top_bar.h"
#include "ui/shell/app_context.h"
#include "ui/shell/page_host.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

namespace {

// The number of section cards. refresh fills at most this many of the sections the figures
// provide.
constexpr int kSeccoes = 4;

// The validator accepts an empty field or 1 to 3 digits, so 0 to 999. The share each text yields
// is decided by percentagemDoCampo.
QLineEdit *percentField(const QString &objectName, QWidget *parent)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(objectName);
    e->setMaxLength(3);
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(u"\\d{0,3}"_s), e));
    e->setAlignment(Qt::AlignRight);
    e->setFixedWidth(72);
    return e;
}

} // namespace

// Builds every widget once: the bar with its month combo, the cumulative switch, the hidden table
// card, six headline tiles, four section cards (the first with the two share fields) and the
// comparison card. Texts and figures then come from retranslate(). @p clientes and @p host are
// kept by reference, so both must outlive the page.
VisaoGeralPage::VisaoGeralPage(AppContext &ctx, QList<Cliente> &clientes, QString clienteId, int ano, AppLang lang,
                               PageHost &host, QWidget *parent)
    : Page(lang, ctx.theme, parent)
    , m_clientes(clientes)
    , m_clienteId(std::move(clienteId))
    , m_ano(ano)
{
    setObjectName(u"visaoGeralPage"_s);
    setProperty("surface", true);
    setAttribute(Qt::WA_StyledBackground);

    m_bar = new TopBar(ctx.theme, this);
    m_bar->setBackVisible(true);
    // Back asks the host to close this page.
    connect(m_bar, &TopBar::backRequested, this, [this, &host] { host.closePage(this); });
    m_mes = makeMonthCombo(u"overviewMonthCombo"_s, m_bar);
    m_bar->addTrailing(m_mes);
    // Month selection goes through setMes, which ignores any value outside 1 to 12.
    connect(m_mes, &QComboBox::currentIndexChanged, this, [this] { setMes(m_mes->currentData().toInt()); });

    const PageFrame frame = addBarAndScroll(this, m_bar);
    frame.scroll->setObjectName(u"overviewScroll"_s);
    QWidget *canvas = frame.canvas;
    auto *layout = new QVBoxLayout(canvas);
    layout->setContentsMargins(24, 20, 24, 24);
    layout->setSpacing(14);

    auto *switchRow = new QHBoxLayout;
    m_cumulativoLabel = new QLabel(canvas);
    m_cumulativoSwitch = makeSwitch(u"overviewCumulativeSwitch"_s, canvas);
    switchRow->addWidget(m_cumulativoLabel);
    switchRow->addStretch(1);
    switchRow->addWidget(m_cumulativoSwitch);
    layout->addLayout(switchRow);
    // Turning the switch on or off recomputes the figures and shows or hides the month table.
    connect(m_cumulativoSwitch, &QCheckBox::toggled, this, [this](bool on) {
        m_cumulativo = on;
        refresh();
    });

    m_tabelaCard = new Card(canvas);
    m_tabelaCard->setObjectName(u"overviewMonthCard"_s);
    m_tabelaTitulo = makeHeading(u"overviewMonthTitle"_s, m_tabelaCard);
    m_tabelaDica = makeNote(u"overviewMonthHint"_s, m_tabelaCard);
    m_tabelaCard->body()->addWidget(m_tabelaTitulo);
    m_tabelaCard->body()->addWidget(m_tabelaDica);
    // The card stays hidden until the switch is on. Its table is created only then, in tabela().
    m_tabelaCard->hide();
    layout->addWidget(m_tabelaCard);

    // Column count by width: 900 or more gives 3, 560 to 899 gives 2, anything narrower gives 1.
    // No aspect is given, so tiles keep their own height. The six tiles fill 2 rows at 3 columns,
    // 3 rows at 2, and 6 rows at 1.
    auto *destaques = new TileGrid([](int w) { return w >= 900 ? 3 : w >= 560 ? 2 : 1; }, {}, canvas);
    destaques->setObjectName(u"overviewHeadlines"_s);
    for (int i = 0; i < 6; ++i) {
        auto *tile = new KpiTile;
        tile->setObjectName(u"overviewHeadline_%1"_s.arg(i));
        tile->setFlag(KpiFlag::info);
        destaques->addTile(tile);
        m_destaques << tile;
    }
    layout->addWidget(destaques);

    for (int i = 0; i < kSeccoes; ++i) {
        QLabel *heading = makeHeading(u"overviewSectionTitle_%1"_s.arg(i), canvas);
        auto *card = new Card(canvas);
        card->setObjectName(u"overviewSection_%1"_s.arg(i));
        auto *list = new LabelValueList(ctx.theme, card);
        list->setObjectName(u"overviewSectionRows_%1"_s.arg(i));
        card->body()->addWidget(list);
        // Only the first section also holds the assumptions note and the two share fields.
        if (i == 0) {
            m_assuncoes = makeNote(u"overviewAssumptionsNote"_s, card);
            card->body()->addWidget(m_assuncoes);
            auto *fields = new QHBoxLayout;
            m_pctFseLabel = new QLabel(card);
            m_pctFse = percentField(u"overviewPctFse"_s, card);
            m_pctOutrosLabel = new QLabel(card);
            m_pctOutros = percentField(u"overviewPctOutros"_s, card);
            m_pctFseLabel->setBuddy(m_pctFse);
            m_pctOutrosLabel->setBuddy(m_pctOutros);
            fields->addWidget(m_pctFseLabel);
            fields->addWidget(m_pctFse);
            fields->addWidget(new QLabel(u"%"_s, card));
            fields->addSpacing(24);
            fields->addWidget(m_pctOutrosLabel);
            fields->addWidget(m_pctOutros);
            fields->addWidget(new QLabel(u"%"_s, card));
            fields->addStretch(1);
            card->body()->addLayout(fields);
        }
        layout->addWidget(heading);
        layout->addWidget(card);
        m_seccaoTitulos << heading;
        m_seccoes << list;
    }
    // The fields are filled before their textChanged handlers are connected, so this initial text
    // does not trigger a refresh.
    m_pctFse->setText(textoCampoPercentagem(m_entrada.pctFseVariavel));
    m_pctOutros->setText(textoCampoPercentagem(m_entrada.pctOutrosVariavel));
    // Each edit stores the parsed share straight away and recomputes everything. The member
    // pointer chooses which share of m_entrada is written.
    connect(m_pctFse, &QLineEdit::textChanged, this,
            [this] { percentEdited(m_pctFse, &VisaoGeralEntrada::pctFseVariavel); });
    connect(m_pctOutros, &QLineEdit::textChanged, this,
            [this] { percentEdited(m_pctOutros, &VisaoGeralEntrada::pctOutrosVariavel); });
    // The stored share is shown once the user leaves the field (150 reads back as 100).
    for (QLineEdit *field : {m_pctFse, m_pctOutros}) {
        connect(field, &QLineEdit::editingFinished, this, [this, field] {
            const double v = field == m_pctFse ? m_entrada.pctFseVariavel : m_entrada.pctOutrosVariavel;
            // Without the blocker, rewriting the text would fire textChanged, which would parse
            // the text again and refresh once more.
            const QSignalBlocker block(field);
            field->setText(textoCampoPercentagem(v));
        });
    }

    m_comparativoHeading = makeHeading(u"overviewComparisonHeading"_s, canvas);
    auto *comparativoCard = new Card(canvas);
    comparativoCard->setObjectName(u"overviewComparison"_s);
    m_comparativoTitulo = new QLabel(comparativoCard);
    m_comparativoTitulo->setObjectName(u"overviewComparisonTitle"_s);
    QFont bold = m_comparativoTitulo->font();
    bold.setBold(true);
    m_comparativoTitulo->setFont(bold);
    m_comparativo = new LabelValueList(ctx.theme, comparativoCard);
    m_comparativo->setObjectName(u"overviewComparisonRows"_s);
    comparativoCard->body()->addWidget(m_comparativoTitulo);
    comparativoCard->body()->addWidget(m_comparativo);
    layout->addWidget(m_comparativoHeading);
    layout->addWidget(comparativoCard);
    layout->addStretch(1);

    // retranslate also runs the first refresh, so the page opens with its figures filled in.
    retranslate();
}

void VisaoGeralPage::retranslate()
{
    m_bar->setBackToolTip(_t(u"Voltar"_s, u"Back"_s));
    QStringList meses;
    for (int m = 1; m <= 12; ++m)
        meses << _t(u"Mês "_s, u"Month "_s) + QString::number(m);
    setItemTexts(m_mes, meses);
    m_cumulativoLabel->setText(_t(u"Todos os meses (acumulado)"_s, u"All months (cumulative)"_s));
    // Copies the label text, so it must run after setText.
    m_cumulativoSwitch->setAccessibleName(m_cumulativoLabel->text());
    m_tabelaTitulo->setText(_t(u"Acumulado mês-a-mês (YTD)"_s, u"Month-by-month cumulative (YTD)"_s));
    m_tabelaDica->setText(_t(u"Clique num mês para selecionar"_s, u"Tap a month to select"_s));
    m_assuncoes->setText(_t(u"Assunções (para margem contribuição):"_s, u"Assumptions (for contribution margin):"_s));
    m_pctFseLabel->setText(_t(u"% FSE variável"_s, u"% Variable OPEX"_s));
    m_pctOutrosLabel->setText(_t(u"% Outros variável"_s, u"% Other variable"_s));
    m_comparativoHeading->setText(_t(u"Resumo comparativo"_s, u"Quick comparison"_s));
    // The figures include texts in the current language (lang() is passed to visaoGeralFiguras),
    // so they are recomputed too.
    refresh();
}

void VisaoGeralPage::themeChanged()
{
    // A refresh repaints the status chips of the table using the current theme.
    refresh();
}

QTableWidget *VisaoGeralPage::tabela()
{
    // Made when the switch is first turned on: a table is among the costliest widgets to create.
    if (!m_tabela) {
        m_tabela = makeRowTable(u"overviewMonthTable"_s, m_tabelaCard);
        m_tabelaCard->body()->addWidget(m_tabela);
        m_tabela->show();
        // The row index is mapped through m_linhas, which refresh updates on every run. The bounds
        // check skips clicks that fall outside it.
        connect(m_tabela, &QTableWidget::cellClicked, this, [this](int row, int) {
            if (row >= 0 && row < m_linhas.size())
                setMes(m_linhas[row].mes);
        });
    }
    return m_tabela;
}

void VisaoGeralPage::setMes(int mes)
{
    // Months outside 1 to 12 are ignored and leave the page unchanged.
    if (mes < 1 || mes > 12)
        return;
    m_entrada.mes = mes;
    // Keeps the combo in step when the month was chosen from a table click.
    selectData(m_mes, mes);
    refresh();
}

void VisaoGeralPage::percentEdited(QLineEdit *field, double VisaoGeralEntrada::*share)
{
    // For example, a share of &VisaoGeralEntrada::pctFseVariavel writes the parsed FSE field into
    // m_entrada.
    m_entrada.*share = percentagemDoCampo(field->text());
    refresh();
}

void VisaoGeralPage::refresh()
{
    // A client removed from the list meanwhile shows as one without data.
    Cliente vazio;
    Cliente *c = findCliente(m_clientes, m_clienteId);
    const VisaoGeralFiguras f = visaoGeralFiguras(c ? *c : vazio, m_ano, m_entrada, lang(), m_cumulativo);

    m_bar->setTitle(f.titulo);
    selectData(m_mes, m_entrada.mes);
    // Each loop runs only up to the shorter of the widget list and the figure list, so extra
    // figures are ignored.
    for (int i = 0; i < m_destaques.size() && i < f.destaques.size(); ++i) {
        m_destaques[i]->setTitle(f.destaques[i].label);
        m_destaques[i]->setValue(f.destaques[i].valor);
    }
    for (int i = 0; i < m_seccoes.size() && i < f.seccoes.size(); ++i) {
        m_seccaoTitulos[i]->setText(f.seccoes[i].titulo);
        QList<LabelValueRow> rows;
        for (const LinhaValor &l : f.seccoes[i].linhas)
            rows.append({l.label, l.valor, {}, ChipTone::outline});
        m_seccoes[i]->setRows(rows);
    }
    m_comparativoTitulo->setText(f.comparativo.titulo);
    QList<LabelValueRow> perguntas;
    for (const LinhaValor &l : f.comparativo.linhas)
        perguntas.append({l.label, l.valor, {}, ChipTone::outline});
    m_comparativo->setRows(perguntas);

    // m_linhas is updated even when the table is hidden, so a later table click maps to the
    // current figures.
    m_tabelaCard->setVisible(m_cumulativo);
    m_linhas = f.tabela;
    // The table is only touched in cumulative mode, so it is never created until the switch is
    // first turned on.
    if (m_cumulativo) {
        const QStringList headers = {_t(u"Mês"_s, u"Month"_s),  _t(u"Receita (YTD)"_s, u"Revenue (YTD)"_s),
                                     u"EBITDA (YTD)"_s,         _t(u"Lucro (YTD)"_s, u"Profit (YTD)"_s),
                                     _t(u"Caixa (fim)"_s, u"Cash (end)"_s), _t(u"Semáforo"_s, u"Status"_s)};
        QList<QStringList> rows;
        for (const VisaoGeralLinhaMes &l : f.tabela)
            rows.append({l.mesTexto, l.receitaTexto, l.ebitdaTexto, l.lucroTexto, l.caixaTexto, l.estadoTexto});
        setTableRows(tabela(), headers, rows, static_cast<int>(f.tabela.size()) - 1);
        // Column 5 is the status column, the sixth header. Each cell is painted with the chip tone
        // of its row's estado.
        for (int r = 0; r < f.tabela.size(); ++r)
            paintChipCell(m_tabela->item(r, 5), chipTone(f.tabela[r].estado), theme());
    }
}

} // namespace lumedra
