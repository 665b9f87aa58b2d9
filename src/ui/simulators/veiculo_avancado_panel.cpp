// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "ui/simulators/veiculo_avancado_panel.h"

#include "ui/kit/section_card.h"
#include "ui/simulators/sim_number_field.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

namespace {

using Shown = std::function<QString(const VeiculoSimPar &, const VeiculoSimVista &)>;

// A Shown turns the inputs and the computed view into the text a field displays. pctOfA always
// reads scenario A's member, so for parameters shared by both scenarios, A's value is the one the
// field shows.
Shown pctOfA(double VeiculoSimInput::*member)
{
    return [member](const VeiculoSimPar &par, const VeiculoSimVista &) { return veiculoCampoPctTexto(par.a.*member); };
}

// Reads @p member from the chosen scenario, for parameters kept separately for A and B, such as TA
// and devaluation.
Shown pctOf(VeiculoCenario c, double VeiculoSimInput::*member)
{
    return [c, member](const VeiculoSimPar &par, const VeiculoSimVista &) {
        return veiculoCampoPctTexto((c == VeiculoCenario::A ? par.a : par.b).*member);
    };
}

// Accepts members of any numeric type, such as whole years, and converts them to double for
// veiculoCampoTexto.
template<typename T>
Shown numberOfA(T VeiculoSimInput::*member)
{
    return [member](const VeiculoSimPar &par, const VeiculoSimVista &) {
        return veiculoCampoTexto(static_cast<double>(par.a.*member));
    };
}

// Any scenario value other than A selects B.
const VeiculoCenarioVista &of(const VeiculoSimVista &v, VeiculoCenario c)
{
    return c == VeiculoCenario::A ? v.a : v.b;
}

// The metric lines, in order.
constexpr std::pair<const char16_t *, const char16_t *> kMetrics[] = {
    {u"Depreciação fiscal (ano)", u"Fiscal depreciation (yr)"},
    {u"Depreciação fiscal (mês)", u"Fiscal depreciation (mo)"},
    {u"Residual usado", u"Residual used"},
    {u"Desvalorização total estimada", u"Estimated total devaluation"},
    {u"Custo mensal equivalente", u"Equivalent monthly cost"},
    {u"Custo por km", u"Cost per km"},
};
// Object names of the metric value labels; metricsColumn() appends the suffix, giving for example
// "metCustoKmB". The order must match kMetrics and the values array in render().
constexpr const char16_t *kMetricNames[] = {u"metAmortizacaoAnual", u"metAmortizacaoMensal", u"metResidualUsado",
                                            u"metDesvalorizacao",   u"metCustoMensal",       u"metCustoKm"};

} // namespace

// m_par refers to the scenarios it is given, so typed values and checkbox toggles change them
// directly. Every addParam() call also records the field in m_params, which render() and
// retranslate() walk through.
VeiculoAvancadoPanel::VeiculoAvancadoPanel(Theme *theme, VeiculoSimPar &par, QWidget *parent)
    : Card(parent)
    , m_par(par)
{
    setObjectName(u"avancadoPanel"_s);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setTone(CardTone::high);
    QVBoxLayout *body = this->body();
    body->setSpacing(12);
    m_title = new QLabel(this);
    m_title->setObjectName(u"avancadoTitulo"_s);
    m_title->setProperty("role", u"sectionTitle"_s);
    body->addWidget(m_title);

    const auto A = VeiculoCenario::A;
    const auto B = VeiculoCenario::B;
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(20);
    grid->setVerticalSpacing(10);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    int row = 0;
    // Places one row of the grid and moves to the next one, so rows appear in call order. A null
    // right widget leaves the second column empty, as in the plug-in row.
    const auto place = [&](QWidget *left, QWidget *right) {
        grid->addWidget(left, row, 0);
        if (right)
            grid->addWidget(right, row, 1);
        ++row;
    };
    QWidget *left = addParam(u"avTaxaIrc"_s, A, VeiculoParametro::taxaIrc, pctOfA(&VeiculoSimInput::taxaIrc),
                             u"Taxa IRC efetiva (%)"_s, u"Effective CIT rate (%)"_s);
    place(left, addParam(u"avTaxaIva"_s, A, VeiculoParametro::taxaIva, pctOfA(&VeiculoSimInput::taxaIva),
                         u"IVA (%)"_s, u"VAT (%)"_s));
    left = addParam(u"avAnosDetencao"_s, A, VeiculoParametro::anosDetencao, numberOfA(&VeiculoSimInput::anosDetencao),
                    u"Anos detenção"_s, u"Holding years"_s);
    place(left, addParam(u"avAnosAmortizacao"_s, A, VeiculoParametro::anosAmortizacao,
                         numberOfA(&VeiculoSimInput::anosAmortizacao), u"Anos amortização"_s,
                         u"Depreciation years"_s));
    left = addParam(u"avLimiteCombustao"_s, A, VeiculoParametro::limiteCombustao,
                    numberOfA(&VeiculoSimInput::limiteCombustao), u"Limite combustão (base)"_s, u"ICE limit (base)"_s);
    place(left, addParam(u"avLimiteEletrico"_s, A, VeiculoParametro::limiteEletrico,
                         numberOfA(&VeiculoSimInput::limiteEletrico), u"Limite elétrico (base)"_s,
                         u"EV limit (base)"_s));
    place(addParam(u"avLimitePlugIn"_s, A, VeiculoParametro::limitePlugIn, numberOfA(&VeiculoSimInput::limitePlugIn),
                   u"Limite plug\u2011in (base)"_s, u"Plug\u2011in limit (base)"_s),
          nullptr);
    left = addParam(u"avTaxaTaA"_s, A, VeiculoParametro::taxaTa, pctOf(A, &VeiculoSimInput::taxaTa),
                    u"TA cenário A (%)"_s, u"TA scenario A (%)"_s);
    place(left, addParam(u"avTaxaTaB"_s, B, VeiculoParametro::taxaTa, pctOf(B, &VeiculoSimInput::taxaTa),
                         u"TA cenário B (%)"_s, u"TA scenario B (%)"_s));
    left = addParam(u"avDesvalorizacaoA"_s, A, VeiculoParametro::desvalorizacaoAnual,
                    pctOf(A, &VeiculoSimInput::desvalorizacaoAnual), u"Desvalorização A (%/ano)"_s,
                    u"Devaluation A (%/yr)"_s);
    place(left, addParam(u"avDesvalorizacaoB"_s, B, VeiculoParametro::desvalorizacaoAnual,
                         pctOf(B, &VeiculoSimInput::desvalorizacaoAnual), u"Desvalorização B (%/ano)"_s,
                         u"Devaluation B (%/yr)"_s));

    // Builds a checkbox with a muted hint underneath. A user toggle writes residualAuto for
    // scenario @p c and emits edited(); render() sets the box under a signal blocker, so only user
    // clicks reach this handler.
    const auto autoBox = [this](QCheckBox *&box, QLabel *&hint, const QString &name, VeiculoCenario c) {
        auto *holder = new QWidget(this);
        auto *l = new QVBoxLayout(holder);
        l->setContentsMargins(0, 0, 0, 0);
        l->setSpacing(2);
        box = new QCheckBox(holder);
        box->setObjectName(name);
        hint = new QLabel(holder);
        hint->setProperty("role", u"muted"_s);
        l->addWidget(box);
        l->addWidget(hint);
        connect(box, &QCheckBox::toggled, this, [this, c](bool on) {
            m_par[c].residualAuto = on;
            Q_EMIT edited();
        });
        return holder;
    };
    left = autoBox(m_autoA, m_autoHintA, u"avResidualAutoA"_s, A);
    place(left, autoBox(m_autoB, m_autoHintB, u"avResidualAutoB"_s, B));
    m_autoResA = new QLabel(this);
    m_autoResA->setObjectName(u"avResidualAutoTextoA"_s);
    m_autoResB = new QLabel(this);
    m_autoResB->setObjectName(u"avResidualAutoTextoB"_s);
    place(m_autoResA, m_autoResB);
    // These fields read the computed view instead of the inputs, so they show the percentage the
    // calculation actually used.
    const auto ivaShown = [](VeiculoCenario c) -> Shown {
        return [c](const VeiculoSimPar &, const VeiculoSimVista &v) { return veiculoCampoTexto(of(v, c).ivaDespesasPctCampo); };
    };
    left = addParam(u"avIvaDespesasPctA"_s, A, VeiculoParametro::ivaDespesasPct, ivaShown(A),
                    u"IVA dedutível despesas A (%)"_s, u"Deductible VAT on expenses A (%)"_s);
    place(left, addParam(u"avIvaDespesasPctB"_s, B, VeiculoParametro::ivaDespesasPct, ivaShown(B),
                         u"IVA dedutível despesas B (%)"_s, u"Deductible VAT on expenses B (%)"_s));
    // Shows the residual from the computed view, which is the automatic figure while automatic
    // mode is on.
    const auto residualShown = [](VeiculoCenario c) -> Shown {
        return [c](const VeiculoSimPar &, const VeiculoSimVista &v) { return veiculoCampoTexto(of(v, c).residualCampo); };
    };
    left = addParam(u"avResidualA"_s, A, VeiculoParametro::residualManual, residualShown(A), u"Residual A (€)"_s,
                    u"Residual A (€)"_s);
    place(left, addParam(u"avResidualB"_s, B, VeiculoParametro::residualManual, residualShown(B),
                         u"Residual B (€)"_s, u"Residual B (€)"_s));
    body->addLayout(grid);

    m_metricsHeading = new QLabel(this);
    m_metricsHeading->setProperty("role", u"sectionTitle"_s);
    body->addWidget(m_metricsHeading);
    auto *metrics = new QHBoxLayout;
    metrics->setSpacing(20);
    metrics->addWidget(metricsColumn(m_metricsA, u"A"_s), 1);
    metrics->addWidget(metricsColumn(m_metricsB, u"B"_s), 1);
    body->addLayout(metrics);

    // Starts collapsed. Its five columns are the year, then market and book values for A, then the
    // same for B.
    m_tableSection = new SectionCard(theme, this);
    m_tableSection->setObjectName(u"tabelaAnosSection"_s);
    m_tableExplain = new QLabel(m_tableSection->content());
    m_tableExplain->setProperty("role", u"muted"_s);
    m_tableExplain->setWordWrap(true);
    m_table = new QTableWidget(m_tableSection->content());
    m_table->setObjectName(u"tabelaAnos"_s);
    m_table->setColumnCount(5);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->verticalHeader()->hide();
    m_table->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The vertical scroll bar stays off because render() sizes the table to fit every row.
    m_table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_tableSection->contentLayout()->addWidget(m_tableExplain);
    m_tableSection->contentLayout()->addWidget(m_table);
    m_tableSection->setExpanded(false);
    body->addWidget(m_tableSection);

    m_note = new QLabel(this);
    m_note->setProperty("role", u"muted"_s);
    m_note->setWordWrap(true);
    body->addWidget(m_note);
}

// Creates a digits-only field read by lerNumeroCampoValido. A value that parses goes into m_par
// through aplicarParametro() and emits edited(). When typing ends, the field shows the text from
// the last rendered view, forced, which replaces any refused or half-typed text.
SimNumberField *VeiculoAvancadoPanel::addParam(const QString &name, VeiculoCenario cenario, VeiculoParametro parametro,
                                               Shown shown, const QString &captionPt, const QString &captionEn)
{
    auto *f = new SimNumberField(name, lerNumeroCampoValido, true, this);
    m_params.append({f, cenario, parametro, shown, captionPt, captionEn});
    // Only the parsed value is used; the raw text that valueTyped also carries is ignored.
    connect(f, &SimNumberField::valueTyped, this, [this, cenario, parametro](double value) {
        aplicarParametro(m_par, cenario, parametro, value);
        Q_EMIT edited();
    });
    connect(f, &SimNumberField::editingDone, this, [this, f, shown] { f->showText(shown(m_par, m_last), true); });
    return f;
}

// Title in row 0 across both columns, then six rows of caption and right-aligned value,
// index-aligned with kMetrics and kMetricNames.
QWidget *VeiculoAvancadoPanel::metricsColumn(Metrics &m, const QString &suffix)
{
    auto *column = new QWidget(this);
    auto *grid = new QGridLayout(column);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setVerticalSpacing(4);
    m.title = new QLabel(column);
    m.title->setObjectName(u"metTitulo"_s + suffix);
    QFont bold = m.title->font();
    bold.setBold(true);
    m.title->setFont(bold);
    grid->addWidget(m.title, 0, 0, 1, 2);
    for (int i = 0; i < 6; ++i) {
        auto *label = new QLabel(column);
        auto *value = new QLabel(column);
        value->setObjectName(QString::fromUtf16(kMetricNames[i]) + suffix);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(label, i + 1, 0);
        grid->addWidget(value, i + 1, 1);
        m.labels << label;
        m.values << value;
    }
    return column;
}

// Keeps @p v in m_last, because editingDone handlers use it after render() returns. The first loop
// shows every field, and a field the user is typing in is skipped unless @p force is set.
void VeiculoAvancadoPanel::render(const VeiculoSimVista &v, bool force)
{
    m_last = v;
    for (const Param &p : std::as_const(m_params))
        p.widget->showText(p.shown(m_par, v), force);
    // The residual is computed while automatic: shown, not typed.
    for (const Param &p : std::as_const(m_params)) {
        // The residual fields become read-only while automatic mode is on, and they are forced to
        // show the computed figure even if one of them has focus.
        if (p.parametro == VeiculoParametro::residualManual) {
            const bool automatic = m_par[p.cenario].residualAuto;
            p.widget->setReadOnly(automatic);
            if (automatic)
                p.widget->showText(p.shown(m_par, v), true);
        }
    }
    {
        // Without the blockers, setChecked would fire toggled. That would write m_par again and
        // emit edited(), which starts another redraw.
        const QSignalBlocker ba(m_autoA), bb(m_autoB);
        m_autoA->setChecked(m_par.a.residualAuto);
        m_autoB->setChecked(m_par.b.residualAuto);
    }
    m_autoResA->setText(_t(m_lang, u"Residual auto A: "_s, u"Auto residual A: "_s) + v.a.residualAuto);
    m_autoResB->setText(_t(m_lang, u"Residual auto B: "_s, u"Auto residual B: "_s) + v.b.residualAuto);

    // The loop runs over m.values.size(), which is six, matching the six entries of the values
    // array.
    const auto fill = [](Metrics &m, const VeiculoCenarioVista &c) {
        m.title->setText(c.nome);
        const QString values[] = {c.amortizacaoAnual, c.amortizacaoMensal, c.residualUsado,
                                  c.desvalorizacaoTotal, c.custoMensalEq, c.custoKm};
        for (int i = 0; i < m.values.size(); ++i)
            m.values[i]->setText(values[i]);
    };
    fill(m_metricsA, v.a);
    fill(m_metricsB, v.b);

    const QString market = _t(m_lang, u"Mercado"_s, u"Market"_s);
    const QString book = _t(m_lang, u"Contab."_s, u"Book"_s);
    // The headers are rebuilt on every render because they contain the scenario names.
    m_table->setHorizontalHeaderLabels({_t(m_lang, u"Ano"_s, u"Year"_s), v.a.nome + u" • "_s + market,
                                        v.a.nome + u" • "_s + book, v.b.nome + u" • "_s + market,
                                        v.b.nome + u" • "_s + book});
    // setRowCount removes extra rows and adds missing ones. Existing items are reused, and new
    // ones are created once, right-aligned.
    m_table->setRowCount(static_cast<int>(v.anos.size()));
    for (int r = 0; r < static_cast<int>(v.anos.size()); ++r) {
        const VeiculoAnoLinha &l = v.anos[static_cast<std::size_t>(r)];
        const QString cells[] = {QString::number(l.ano), l.mercadoA, l.contabA, l.mercadoB, l.contabB};
        for (int c = 0; c < 5; ++c) {
            QTableWidgetItem *item = m_table->item(r, c);
            if (!item) {
                item = new QTableWidgetItem;
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                m_table->setItem(r, c, item);
            }
            item->setText(cells[c]);
        }
    }
    // The whole table shows at once; only its width scrolls.
    int height = m_table->horizontalHeader()->sizeHint().height() + 2 * m_table->frameWidth();
    for (int r = 0; r < m_table->rowCount(); ++r)
        height += m_table->rowHeight(r);
    m_table->setFixedHeight(height + m_table->horizontalScrollBar()->sizeHint().height());
}

// Stores the language for render(); the new prefixes and table headers only appear at the next
// render. The fields also get the language and captions through their stored pt and en pair.
void VeiculoAvancadoPanel::retranslate(AppLang lang)
{
    m_lang = lang;
    m_title->setText(_t(lang, u"Parâmetros Avançados (aplicam a ambos)"_s, u"Advanced Parameters (apply to both)"_s));
    for (const Param &p : std::as_const(m_params)) {
        p.widget->setLang(lang);
        p.widget->setCaption(_t(lang, p.captionPt, p.captionEn));
    }
    for (QCheckBox *box : {m_autoA, m_autoB})
        box->setText(_t(lang, u"Usar residual automático"_s, u"Use auto residual"_s));
    for (QLabel *hint : {m_autoHintA, m_autoHintB})
        hint->setText(_t(lang, u"Calculado pela desvalorização"_s, u"Calculated from devaluation"_s));
    m_metricsHeading->setText(_t(lang, u"Depreciação, desvalorização e métricas"_s,
                                 u"Depreciation, devaluation & metrics"_s));
    // Indexes kMetrics by position for each of the six labels in both columns.
    for (Metrics *m : {&m_metricsA, &m_metricsB}) {
        for (int i = 0; i < m->labels.size(); ++i)
            m->labels[i]->setText(_t(lang, QString::fromUtf16(kMetrics[i].first), QString::fromUtf16(kMetrics[i].second)));
    }
    m_tableSection->setTitle(_t(lang, u"Tabela ano-a-ano (mercado vs contabilístico)"_s,
                                u"Year-by-year table (market vs book)"_s));
    m_tableExplain->setText(_t(lang,
                               u"Mercado = preço × (1 - taxa de desvalorização)^ano. Contabilístico = base fiscal s/IVA (limitada) menos amortização acumulada."_s,
                               u"Market = price × (1 - devaluation rate)^year. Book = fiscal base excl. VAT (capped) minus accumulated depreciation."_s));
    m_note->setText(_t(lang,
                       u"Nota: Este simulador é uma aproximação para apoiar decisão. Confirma sempre as tabelas atuais (TA, limites e dedutibilidades) no Portal das Finanças/AT."_s,
                       u"Note: This simulator is an approximation to support decisions. Always confirm current tables (TA, limits and deductibility) with the Tax Authority."_s));
}

} // namespace lumedra
