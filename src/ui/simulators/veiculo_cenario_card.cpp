// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "ui/simulators/veiculo_cenario_card.h"

#include "ui/kit/choice_chip_group.h"
#include "ui/kit/icons.h"
#include "ui/kit/theme.h"
#include "ui/simulators/sim_number_field.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

namespace {

// Order in which the energy combo lists its items. Each item also stores the enum value as int
// data, and both render() and the activated handler find items by that data, not by row, so
// reordering this array changes only what the user sees.
constexpr TipoEnergia kEnergias[] = {TipoEnergia::diesel, TipoEnergia::gasolina, TipoEnergia::hibridoPlugIn,
                                     TipoEnergia::eletrico};

// The result lines, in the card's order.
struct ResultLine {
    // Stem of the value label's object name; name() appends the scenario letter, so "resTa"
    // becomes "resTaA" or "resTaB".
    const char16_t *base;
    // Caption picked by _t() in retranslate() when the language is Portuguese; en is the English
    // one.
    const char16_t *pt;
    const char16_t *en;
};
// Row order of the result grid. render() fills m_resultValues by position from a six-entry array
// in this same order, so an entry added or moved here needs the same change there.
constexpr ResultLine kResults[] = {
    {u"resIvaCompraDedutivel", u"IVA dedutível (compra)", u"Deductible VAT (purchase)"},
    {u"resIvaDespesasDedutivel", u"IVA dedutível (despesas/ano)", u"Deductible VAT (expenses/year)"},
    {u"resPoupancaIrc", u"Poupança IRC (ano)", u"CIT savings (year)"},
    {u"resTa", u"Tributação Autónoma (ano)", u"Autonomous Tax (year)"},
    {u"resCustoLiquidoAnual", u"Custo líquido (ano)", u"Net cost (year)"},
    {u"resCustoTotalHorizonte", u"Custo total (horizonte)", u"Total cost (horizon)"},
};

} // namespace

// Builds every widget from top to bottom without showing any value. Inputs are read only in
// render(), and each handler writes straight into the scenario held in the shared pair before
// emitting edited().
VeiculoCenarioCard::VeiculoCenarioCard(Theme *theme, VeiculoSimPar &par, VeiculoCenario which, QWidget *parent)
    : Card(parent)
    , m_theme(theme)
    , m_par(par)
    , m_cenario(which)
{
    // name() appends the scenario letter, so the card is "cenarioCardA" or "cenarioCardB" and
    // tests can tell the two cards apart.
    setObjectName(name(u"cenarioCard"_s));
    // Inside a scroll area a card keeps its natural height; the page scrolls instead.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    QVBoxLayout *body = this->body();
    body->setSpacing(10);

    auto *titleRow = new QHBoxLayout;
    m_icon = new QLabel(this);
    m_title = new QLabel(this);
    m_title->setObjectName(name(u"cenarioTitulo"_s));
    m_title->setProperty("role", u"sectionTitle"_s);
    titleRow->addWidget(m_icon);
    titleRow->addWidget(m_title, 1);
    body->addLayout(titleRow);

    // addField also records the field in m_fields, which is how render() and retranslate() reach
    // it later.
    m_preco = addField(u"precoComIva"_s, &VeiculoSimInput::precoComIva);
    body->addWidget(m_preco);

    auto *choices = new QGridLayout;
    choices->setHorizontalSpacing(16);
    m_energiaLabel = new QLabel(this);
    m_energia = new QComboBox(this);
    m_energia->setObjectName(name(u"energia"_s));
    // Items start with empty text; retranslate() fills each one from its enum data.
    for (TipoEnergia t : kEnergias)
        m_energia->addItem(QString(), static_cast<int>(t));
    m_energiaLabel->setBuddy(m_energia);
    m_lugaresLabel = new QLabel(this);
    // Chip index 0 means 2 seats and index 1 means 5; the seat handler and render() both rely on
    // this mapping.
    m_lugares = new ChoiceChipGroup(theme, this);
    m_lugares->setObjectName(name(u"lugares"_s));
    m_lugares->addChip(u"2"_s, name(u"lugares2"_s));
    m_lugares->addChip(u"5"_s, name(u"lugares5"_s));
    choices->addWidget(m_energiaLabel, 0, 0);
    choices->addWidget(m_energia, 1, 0);
    choices->addWidget(m_lugaresLabel, 0, 1);
    choices->addWidget(m_lugares, 1, 1);
    choices->setColumnStretch(0, 1);
    body->addLayout(choices);

    m_co2 = addField(u"emissoesCo2"_s, &VeiculoSimInput::emissoesCo2);
    body->addWidget(m_co2);
    m_despesas = addField(u"despesasAnuais"_s, &VeiculoSimInput::despesasAnuais);
    body->addWidget(m_despesas);

    m_detalhadas = new QCheckBox(this);
    m_detalhadas->setObjectName(name(u"despesasDetalhadas"_s));
    m_detalhadasHint = new QLabel(this);
    m_detalhadasHint->setProperty("role", u"muted"_s);
    m_detalhadasHint->setWordWrap(true);
    body->addWidget(m_detalhadas);
    body->addWidget(m_detalhadasHint);

    // Container for the five detailed lines and their total. render() shows or hides it as a
    // whole, following despesasDetalhadas.
    m_detalhe = new QWidget(this);
    m_detalhe->setObjectName(name(u"despesasDetalhe"_s));
    auto *detalhe = new QGridLayout(m_detalhe);
    detalhe->setContentsMargins(0, 0, 0, 0);
    detalhe->setSpacing(8);
    // The order must match the caption list in retranslate(), which sets captions by position in
    // m_linhas.
    const std::pair<const char16_t *, double VeiculoSimInput::*> linhas[] = {
        {u"despCombustivel", &VeiculoSimInput::despCombustivel}, {u"despSeguros", &VeiculoSimInput::despSeguros},
        {u"despManutencao", &VeiculoSimInput::despManutencao},   {u"despPortagens", &VeiculoSimInput::despPortagens},
        {u"despOutros", &VeiculoSimInput::despOutros},
    };
    for (const auto &[base, member] : linhas) {
        SimNumberField *f = addField(QString::fromUtf16(base), member);
        f->setParent(m_detalhe);
        detalhe->addWidget(f, static_cast<int>(m_linhas.size()) / 2, static_cast<int>(m_linhas.size()) % 2);
        m_linhas << f;
    }
    m_total = new QLabel(m_detalhe);
    m_total->setObjectName(name(u"despesasTotal"_s));
    m_total->setAlignment(Qt::AlignCenter);
    detalhe->addWidget(m_total, 3, 0, 1, 2);
    body->addWidget(m_detalhe);

    auto *regimeRow = new QGridLayout;
    regimeRow->setHorizontalSpacing(16);
    m_regimeLabel = new QLabel(this);
    m_regime = new QComboBox(this);
    m_regime->setObjectName(name(u"regimeIva"_s));
    // Each item carries its regime enum as data, so render() and the handler never depend on the
    // row.
    m_regime->addItem(QString(), static_cast<int>(RegimeIvaEmpresa::geral));
    m_regime->addItem(QString(), static_cast<int>(RegimeIvaEmpresa::setorComDeducao));
    m_regimeLabel->setBuddy(m_regime);
    m_km = addField(u"kmAno"_s, &VeiculoSimInput::kmAno);
    regimeRow->addWidget(m_regimeLabel, 0, 0);
    regimeRow->addWidget(m_regime, 1, 0);
    // The km field spans both rows of column 1, beside the regime label and combo.
    regimeRow->addWidget(m_km, 0, 1, 2, 1);
    regimeRow->setColumnStretch(0, 1);
    regimeRow->setColumnStretch(1, 1);
    body->addLayout(regimeRow);

    m_usoLabel = new QLabel(this);
    m_uso = new QSlider(Qt::Horizontal, this);
    m_uso->setObjectName(name(u"usoProfissional"_s));
    // The slider works in whole percent; the handler divides by 100 and render() multiplies back.
    m_uso->setRange(0, 100);
    m_usoLabel->setBuddy(m_uso);
    // Shows the formatted percentage supplied by the view, not the slider's raw value.
    m_usoValor = new QLabel(this);
    m_usoValor->setObjectName(name(u"usoProfissionalValor"_s));
    m_usoValor->setMinimumWidth(44);
    m_usoValor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto *usoRow = new QHBoxLayout;
    usoRow->addWidget(m_uso, 1);
    usoRow->addWidget(m_usoValor);
    body->addWidget(m_usoLabel);
    body->addLayout(usoRow);

    auto *results = new QGridLayout;
    results->setHorizontalSpacing(12);
    results->setVerticalSpacing(4);
    // One label/value pair per kResults entry, appended after the rows already in the grid.
    for (const ResultLine &r : kResults)
        addResult(results, QString::fromUtf16(r.base));
    body->addLayout(results);

    m_tip = new QLabel(this);
    m_tip->setObjectName(name(u"dicaAvancado"_s));
    m_tip->setProperty("role", u"muted"_s);
    m_tip->setWordWrap(true);
    body->addWidget(m_tip);
    body->addStretch(1);

    // activated fires only on user choice, so render()'s own setCurrentIndex never reaches this
    // handler. The change goes through escolherEnergia rather than a plain field write.
    connect(m_energia, &QComboBox::activated, this, [this](int index) {
        escolherEnergia(cenario(), static_cast<TipoEnergia>(m_energia->itemData(index).toInt()));
        Q_EMIT edited();
    });
    // Any index other than 0 is stored as 5 seats.
    connect(m_lugares, &ChoiceChipGroup::currentChanged, this, [this](int index) {
        cenario().lugares = index == 0 ? 2 : 5;
        Q_EMIT edited();
    });
    // toggled also fires on setChecked; render() blocks it so that showing the pair does not write
    // back into it.
    connect(m_detalhadas, &QCheckBox::toggled, this, [this](bool on) {
        alternarDespesasDetalhadas(cenario(), on);
        Q_EMIT edited();
    });
    connect(m_regime, &QComboBox::activated, this, [this](int index) {
        cenario().regimeIva = static_cast<RegimeIvaEmpresa>(m_regime->itemData(index).toInt());
        Q_EMIT edited();
    });
    // Example: the slider at 37 stores 0.37. valueChanged also fires on setValue, which is why
    // render() blocks it.
    connect(m_uso, &QSlider::valueChanged, this, [this](int percent) {
        cenario().usoProfissional = percent / 100.0;
        Q_EMIT edited();
    });
    // Draws the icon once now; later theme switches call themeChanged() again.
    themeChanged();
}

QString VeiculoCenarioCard::name(const QString &base) const
{
    // Every object name made by this card ends in the scenario letter.
    return base + (m_cenario == VeiculoCenario::A ? u"A"_s : u"B"_s);
}

SimNumberField *VeiculoCenarioCard::addField(const QString &base, double VeiculoSimInput::*member)
{
    // Numbers typed into the field are parsed by lerNumeroCampoValido; the field is owned by the
    // card until a caller reparents it.
    auto *f = new SimNumberField(name(base), lerNumeroCampoValido, true, this);
    m_fields.append({f, member});
    // Each typed value goes straight into the scenario through the member pointer, with no wait
    // for editing to end.
    connect(f, &SimNumberField::valueTyped, this, [this, member](double value) {
        cenario().*member = value;
        Q_EMIT edited();
    });
    // Typing ended: the field shows the value as it is kept.
    connect(f, &SimNumberField::editingDone, this, [this, f, member] {
        // force is true so the kept value replaces the typed text even while the field still has
        // focus. For example, a value the parser adjusted shows in its stored form.
        f->showText(veiculoCampoTexto(cenario().*member), true);
    });
    return f;
}

QLabel *VeiculoCenarioCard::addResult(QGridLayout *grid, const QString &base)
{
    auto *label = new QLabel(this);
    auto *value = new QLabel(this);
    value->setObjectName(name(base));
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // The new row goes below any rows already in the grid, so calls in kResults order give rows in
    // that order.
    const int row = grid->rowCount();
    grid->addWidget(label, row, 0);
    grid->addWidget(value, row, 1);
    m_resultLabels << label;
    m_resultValues << value;
    return value;
}

// Inputs come from the pair itself; the view supplies only the formatted figures and texts.
void VeiculoCenarioCard::render(const VeiculoCenarioVista &v, bool force)
{
    const VeiculoSimInput &in = cenario();
    m_title->setText(in.nome);
    // With force false, a field the user is typing in keeps its text (see the header's note on
    // render).
    for (const Field &f : std::as_const(m_fields))
        f.widget->showText(veiculoCampoTexto(in.*f.member), force);
    // While detailed the total is the lines' sum, shown but not typed.
    if (in.despesasDetalhadas)
        m_despesas->showText(veiculoCampoTexto(in.despesasAnuaisEfetivas()), true);
    // While detailed, the annual total is derived, so it cannot be typed; otherwise it is editable
    // again.
    m_despesas->setReadOnly(in.despesasDetalhadas);
    m_detalhe->setVisible(in.despesasDetalhadas);
    m_total->setText(u"Total: "_s + v.totalDetalhado);

    // The blockers keep the programmatic updates below from running the handlers, which would
    // write back into the pair and emit edited(). Signals come back when the blockers leave scope
    // at the end of render().
    const QSignalBlocker b1(m_energia), b2(m_lugares), b3(m_detalhadas), b4(m_regime), b5(m_uso);
    // If the stored energy is not among kEnergias, findData gives -1 and the combo shows no
    // selection.
    m_energia->setCurrentIndex(m_energia->findData(static_cast<int>(in.energia)));
    // Any seat count other than 2 selects the 5 chip.
    m_lugares->setCurrentIndex(in.lugares == 2 ? 0 : 1);
    m_detalhadas->setChecked(in.despesasDetalhadas);
    m_regime->setCurrentIndex(m_regime->findData(static_cast<int>(in.regimeIva)));
    // The value is clamped before it is scaled: 0.375 becomes 38, and 1.2 becomes 100.
    m_uso->setValue(qRound(std::clamp(in.usoProfissional, 0.0, 1.0) * 100));
    m_usoValor->setText(v.usoProfissional);

    const QString values[] = {v.ivaCompraDedutivel, v.ivaDespesasDedutivel, v.poupancaIrcAnual,
                              v.taAnual,            v.custoLiquidoAnual,    v.custoTotalHorizonte};
    for (int i = 0; i < m_resultValues.size(); ++i)
        m_resultValues[i]->setText(values[i]);
}

void VeiculoCenarioCard::retranslate(AppLang lang)
{
    // Fields get the language first, so the number formatting follows it as well as the captions.
    for (const Field &f : std::as_const(m_fields))
        f.widget->setLang(lang);
    m_preco->setCaption(_t(lang, u"Preço aquisição (c/ IVA)"_s, u"Purchase price (VAT incl.)"_s));
    m_co2->setCaption(_t(lang, u"Emissões CO₂ (g/km)"_s, u"CO₂ emissions (g/km)"_s));
    m_despesas->setCaption(_t(lang, u"Despesas anuais (c/ IVA)"_s, u"Annual expenses (VAT incl.)"_s));
    m_km->setCaption(_t(lang, u"Km/ano"_s, u"Km/year"_s));
    const std::pair<const char16_t *, const char16_t *> linhas[] = {
        {u"Combustível / Energia (ano)", u"Fuel / Energy (year)"},
        {u"Seguros (ano)", u"Insurances (year)"},
        {u"Manutenção / Reparações (ano)", u"Maintenance / Repairs (year)"},
        {u"Portagens (ano)", u"Tolls (year)"},
        {u"Outros (ano)", u"Other (year)"},
    };
    // Captions go out by position, matching the line order built in the constructor.
    for (int i = 0; i < m_linhas.size(); ++i)
        m_linhas[i]->setCaption(_t(lang, QString::fromUtf16(linhas[i].first), QString::fromUtf16(linhas[i].second)));
    m_energiaLabel->setText(_t(lang, u"Energia"_s, u"Energy"_s));
    // Each item's text comes from its stored enum, so the result does not depend on the order in
    // kEnergias.
    for (int i = 0; i < m_energia->count(); ++i)
        m_energia->setItemText(i, tipoEnergiaLabel(static_cast<TipoEnergia>(m_energia->itemData(i).toInt()), lang));
    m_lugaresLabel->setText(_t(lang, u"Lugares"_s, u"Seats"_s));
    m_detalhadas->setText(_t(lang, u"Usar despesas detalhadas (opcional)"_s, u"Use detailed expenses (optional)"_s));
    m_detalhadasHint->setText(_t(lang, u"Se ativo, o total anual é a soma das linhas abaixo."_s,
                                 u"If enabled, annual total is the sum of the lines below."_s));
    m_regimeLabel->setText(_t(lang, u"Regime IVA"_s, u"VAT regime"_s));
    for (int i = 0; i < m_regime->count(); ++i)
        m_regime->setItemText(i, regimeIvaLabel(static_cast<RegimeIvaEmpresa>(m_regime->itemData(i).toInt()), lang));
    m_usoLabel->setText(_t(lang, u"Uso profissional"_s, u"Business use"_s));
    // Labels use kResults' own captions, position for position with the rows made in the
    // constructor.
    for (int i = 0; i < m_resultLabels.size(); ++i)
        m_resultLabels[i]->setText(_t(lang, QString::fromUtf16(kResults[i].pt), QString::fromUtf16(kResults[i].en)));
    m_tip->setText(_t(lang,
                      u"Dica: Ativa “Avançado” para ajustar TA, limites de amortização e IRC efetivo conforme as tabelas atuais."_s,
                      u"Tip: Enable “Advanced” to adjust TA, depreciation limits and effective CIT based on current tables."_s));
}

void VeiculoCenarioCard::setAdvancedOpen(bool open)
{
    // The hint only points at the advanced panel, so it is hidden while that panel is open.
    m_tip->setVisible(!open);
}

void VeiculoCenarioCard::themeChanged()
{
    // The pixmap is rendered at the screen's device pixel ratio so the 24-pixel icon stays sharp
    // on high-DPI screens, and it is tinted with the theme's primary colour.
    m_icon->setPixmap(themedIcon(IconName::tileVehicles, m_theme->color(ColorRole::primary))
                          .pixmap(QSize(24, 24) * devicePixelRatioF()));
}

} // namespace lumedra
