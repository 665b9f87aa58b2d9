// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "ui/analysis/balanco_page.h"

#include "core/analysis/demonstracoes.h"
#include "ui/analysis/analysis_widgets.h"
#include "ui/kit/card.h"
#include "ui/kit/chip.h"
#include "ui/kit/page_frame.h"
#include "ui/kit/theme.h"
#include "ui/kit/top_bar.h"
#include "ui/shell/app_context.h"
#include "ui/shell/page_host.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

// The page keeps a reference to the caller's client list and looks the client up by id on every
// refresh, so the list must outlive the page.
BalancoPage::BalancoPage(AppContext &ctx, QList<Cliente> &clientes, QString clienteId, int ano, AppLang lang,
                         PageHost &host, QWidget *parent)
    : Page(lang, ctx.theme, parent)
    , m_clientes(clientes)
    , m_clienteId(std::move(clienteId))
    , m_ano(ano)
{
    setObjectName(u"balancoPage"_s);
    setProperty("surface", true);
    setAttribute(Qt::WA_StyledBackground);

    m_bar = new TopBar(ctx.theme, this);
    m_bar->setBackVisible(true);
    // host is captured by reference and asked to close this page on back, so host must outlive the
    // page too.
    connect(m_bar, &TopBar::backRequested, this, [this, &host] { host.closePage(this); });
    m_mes = makeMonthCombo(u"balanceMonthCombo"_s, m_bar);
    m_bar->addTrailing(m_mes);
    // Every change of the picker goes through setMes with the item's month number.
    connect(m_mes, &QComboBox::currentIndexChanged, this, [this] { setMes(m_mes->currentData().toInt()); });

    const PageFrame frame = addBarAndScroll(this, m_bar);
    QWidget *canvas = frame.canvas;
    auto *layout = new QVBoxLayout(canvas);
    layout->setContentsMargins(24, 20, 24, 24);
    layout->setSpacing(14);

    auto *controls = new Card(canvas);
    m_nota = makeNote(u"balanceNote"_s, controls);
    controls->body()->addWidget(m_nota);
    // Used only while constructing: builds a label-and-switch row in the controls card and writes
    // both widgets into the given member pointers.
    const auto switchRow = [&](QLabel *&label, QCheckBox *&box, const QString &name) {
        auto *row = new QHBoxLayout;
        label = new QLabel(controls);
        label->setWordWrap(true);
        box = makeSwitch(name, controls);
        row->addWidget(label, 1);
        row->addWidget(box);
        controls->body()->addLayout(row);
    };
    switchRow(m_variacaoLabel, m_variacaoSwitch, u"balanceChangeSwitch"_s);
    switchRow(m_historicoLabel, m_historicoSwitch, u"balanceHistorySwitch"_s);
    // Each switch stores its flag and recomputes the figures; the history flag also decides
    // whether the history card is shown.
    connect(m_variacaoSwitch, &QCheckBox::toggled, this, [this](bool on) {
        m_variacao = on;
        refresh();
    });
    connect(m_historicoSwitch, &QCheckBox::toggled, this, [this](bool on) {
        m_historico = on;
        refresh();
    });
    layout->addWidget(controls);

    m_historicoCard = new Card(canvas);
    m_historicoCard->setObjectName(u"balanceHistoryCard"_s);
    m_historicoTitulo = makeHeading(u"balanceHistoryTitle"_s, m_historicoCard);
    m_historicoLinhas = new QVBoxLayout;
    m_historicoLinhas->setSpacing(6);
    m_historicoNota = makeNote(u"balanceHistoryNote"_s, m_historicoCard);
    m_historicoCard->body()->addWidget(m_historicoTitulo);
    m_historicoCard->body()->addLayout(m_historicoLinhas);
    m_historicoCard->body()->addWidget(m_historicoNota);
    // Hidden until the history switch is on; refresh sets its visibility.
    m_historicoCard->hide();
    layout->addWidget(m_historicoCard);

    auto *linhasCard = new Card(canvas);
    linhasCard->setObjectName(u"balanceLinesCard"_s);
    m_grid = new QGridLayout;
    m_grid->setHorizontalSpacing(12);
    m_grid->setVerticalSpacing(6);
    // Column 0 (labels) takes the spare width; column 1 holds right-aligned values.
    m_grid->setColumnStretch(0, 1);
    linhasCard->body()->addLayout(m_grid);
    layout->addWidget(linhasCard);

    auto *semaforoCard = new Card(canvas);
    auto *semaforoRow = new QHBoxLayout;
    m_semaforoTitulo = new QLabel(semaforoCard);
    m_semaforo = new Chip(ctx.theme, semaforoCard);
    m_semaforo->setObjectName(u"balanceLightChip"_s);
    semaforoRow->addWidget(m_semaforoTitulo);
    semaforoRow->addStretch(1);
    semaforoRow->addWidget(m_semaforo);
    semaforoCard->body()->addLayout(semaforoRow);
    layout->addWidget(semaforoCard);
    layout->addStretch(1);

    // Fills the texts and, through refresh, the figures for m_mesSel as it stands.
    retranslate();
}

void BalancoPage::setMes(int mes)
{
    // Months outside 1..12 are ignored, leaving selection and figures unchanged.
    if (mes < 1 || mes > 12)
        return;
    m_mesSel = mes;
    // Keeps the picker in step without re-emitting, so a click on a history row does not call
    // setMes a second time.
    selectData(m_mes, mes);
    refresh();
}

void BalancoPage::retranslate()
{
    m_bar->setBackToolTip(_t(u"Voltar"_s, u"Back"_s));
    // One month name per picker item, in month order and in the current language.
    QStringList meses;
    for (int m = 1; m <= 12; ++m)
        meses << nomeMes(m, lang());
    setItemTexts(m_mes, meses);
    m_nota->setText(_t(u"Mapa read‑only. O Balanço é uma fotografia no fim do mês selecionado."_s,
                       u"Read-only. The Balance Sheet is a snapshot at the end of the selected month."_s));
    m_variacaoLabel->setText(_t(u"Mostrar variação (Δ vs mês anterior)"_s, u"Show change (Δ vs previous month)"_s));
    m_historicoLabel->setText(_t(u"Histórico por mês (fim do mês)"_s, u"Month history (end-of-month)"_s));
    // The switches carry no text of their own, so their accessible names are copied from the
    // labels beside them.
    m_variacaoSwitch->setAccessibleName(m_variacaoLabel->text());
    m_historicoSwitch->setAccessibleName(m_historicoLabel->text());
    m_historicoTitulo->setText(_t(u"Histórico (fim de mês)"_s, u"History (end-of-month)"_s));
    m_historicoNota->setText(
        _t(u"Nota: o Balanço não se “soma” por meses. Aqui mostramos apenas o saldo no fim de cada mês."_s,
           u"Note: Balance Sheets are not summed across months. Here we show end-of-month balances only."_s));
    m_semaforoTitulo->setText(_t(u"Semáforo (aprox.)"_s, u"Traffic light (approx.)"_s));
    // Line labels, values and chip texts come from balancoFiguras in the page language, so they
    // are recomputed here.
    refresh();
}

void BalancoPage::themeChanged()
{
    // Delta colours and chip tones are read from the theme during refresh, so a theme change
    // re-runs it.
    refresh();
}

void BalancoPage::refresh()
{
    // A client not in the list falls back to an empty Cliente, so the page still builds its title
    // and figures.
    Cliente vazio;
    Cliente *found = findCliente(m_clientes, m_clienteId);
    Cliente &c = found ? *found : vazio;
    m_bar->setTitle(c.nome + u" • "_s + QString::number(m_ano) + u" • "_s + _t(u"Balanço"_s, u"Balance Sheet"_s));
    // All texts and tones come from balancoFiguras for the year, the chosen month and the two
    // switches.
    const BalancoFiguras f = balancoFiguras(c, m_ano, m_mesSel, m_variacao, m_historico, lang());

    // Widgets are rebuilt only when the number of lines changes; with the same count the existing
    // widgets are reused and only their texts set, so each line's kind is taken to stay at the
    // same index.
    if (m_labels.size() != f.linhas.size()) {
        qDeleteAll(m_linhaWidgets);
        m_linhaWidgets.clear();
        m_labels.clear();
        m_valores.clear();
        m_deltas.clear();
        QWidget *host = m_grid->parentWidget();
        for (int i = 0; i < f.linhas.size(); ++i) {
            const LinhaBalanco &l = f.linhas[i];
            QLabel *label = nullptr;
            QLabel *valor = nullptr;
            QLabel *delta = nullptr;
            // A divider spans both columns and records null in all three lists, since it has no
            // text.
            if (l.tipo == LinhaBalanco::Tipo::divisor) {
                auto *line = new QFrame(host);
                line->setFrameShape(QFrame::HLine);
                m_grid->addWidget(line, i, 0, 1, 2);
                m_linhaWidgets << line;
            } else {
                auto *cell = new QWidget(host);
                auto *v = new QVBoxLayout(cell);
                // Section headings get 8 pixels above them to set them apart from the previous
                // group.
                v->setContentsMargins(0, l.tipo == LinhaBalanco::Tipo::seccao ? 8 : 0, 0, 0);
                v->setSpacing(0);
                label = new QLabel(cell);
                label->setObjectName(u"balanceLabel_%1"_s.arg(i));
                if (l.tipo == LinhaBalanco::Tipo::seccao)
                    label->setProperty("role", u"sectionTitle"_s);
                QFont lf = label->font();
                lf.setBold(l.destaque);
                label->setFont(lf);
                v->addWidget(label);
                delta = new QLabel(cell);
                delta->setObjectName(u"balanceDelta_%1"_s.arg(i));
                QFont df = delta->font();
                // Deltas use 0.85 times the label font, e.g. 10 pt becomes 8.5 pt, and stay hidden
                // until a line has a delta.
                df.setPointSizeF(df.pointSizeF() * 0.85);
                delta->setFont(df);
                delta->hide();
                v->addWidget(delta);
                m_grid->addWidget(cell, i, 0);
                m_linhaWidgets << cell;
                // Only ordinary lines get a value cell; other kinds leave m_valores null at their
                // index.
                if (l.tipo == LinhaBalanco::Tipo::linha) {
                    valor = new QLabel(host);
                    valor->setObjectName(u"balanceValue_%1"_s.arg(i));
                    valor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
                    valor->setFont(lf);
                    m_grid->addWidget(valor, i, 1);
                    m_linhaWidgets << valor;
                }
            }
            // The three lists always grow together, one entry per line, so index i matches
            // f.linhas[i].
            m_labels << label;
            m_valores << valor;
            m_deltas << delta;
        }
    }
    for (int i = 0; i < f.linhas.size(); ++i) {
        const LinhaBalanco &l = f.linhas[i];
        if (m_labels[i])
            m_labels[i]->setText(l.label);
        if (m_valores[i])
            m_valores[i]->setText(l.valor);
        if (QLabel *d = m_deltas[i]) {
            d->setText(l.delta);
            // An empty delta hides its label.
            d->setVisible(!l.delta.isEmpty());
            QPalette p = d->palette();
            // Negative changes use the error colour, all others primary.
            p.setColor(QPalette::WindowText, theme()->color(l.deltaNegativo ? ColorRole::error : ColorRole::primary));
            d->setPalette(p);
        }
    }
    m_semaforo->setText(f.semaforoTexto);
    m_semaforo->setTone(chipTone(f.semaforo));

    m_historicoCard->setVisible(m_historico);
    // History rows are rebuilt on every refresh: the old ones are passed to takeOutWidgetsLater,
    // then one clickable Card per entry of f.historico is added.
    takeOutWidgetsLater(m_historicoLinhas);
    for (const LinhaHistoricoBalanco &h : f.historico) {
        auto *row = new Card(m_historicoCard);
        row->setObjectName(u"balanceHistoryRow_%1"_s.arg(h.mes));
        row->setClickable(true);
        // The selected month's row is drawn in the high tone.
        if (h.selecionado)
            row->setTone(CardTone::high);
        auto *r = new QHBoxLayout;
        auto *nome = new QLabel(h.mesNome, row);
        QFont nf = nome->font();
        nf.setBold(true);
        nome->setFont(nf);
        r->addWidget(nome, 1);
        for (const QString &t : {h.caixa, h.ativo, h.capitalProprio})
            r->addWidget(new QLabel(t, row), 1);
        auto *chip = new Chip(h.semaforoTexto, chipTone(h.semaforo), theme(), row);
        r->addWidget(chip);
        row->body()->addLayout(r);
        // Copied so the click handler keeps the month after the loop moves on; a click selects
        // that month through setMes.
        const int mes = h.mes;
        connect(row, &Card::clicked, this, [this, mes] { setMes(mes); });
        m_historicoLinhas->addWidget(row);
    }
}

} // namespace lumedra
