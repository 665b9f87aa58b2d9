// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "ui/entry/funcionario_page.h"

#include "ui/desktop/desktop_services.h"
#include "ui/kit/card.h"
#include "ui/kit/icons.h"
#include "ui/kit/kpi_tile.h"
#include "ui/kit/page_frame.h"
#include "ui/kit/top_bar.h"
#include "ui/shell/app_context.h"
#include "ui/shell/page_host.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

namespace {

// Every numeric edit gets this same fixed width, so the two-column grids line up.
constexpr int kFieldWidth = 260;

// A plain-text, word-wrapped label. The style role is set only when given, so an empty role leaves
// the property unset.
QLabel *label(QWidget *parent, const QString &name, const QString &role = {})
{
    auto *l = new QLabel(parent);
    l->setObjectName(name);
    l->setWordWrap(true);
    l->setTextFormat(Qt::PlainText);
    if (!role.isEmpty())
        l->setProperty("role", role);
    return l;
}

// Pairs each fixed-cost field with its name. The name builds the object names "campo_<name>",
// "campo_<name>_titulo" and "campo_<name>_erro", which tests and styles use.
const std::pair<FixoCampo, const char16_t *> kFixos[] = {
    {FixoCampo::precoBase, u"precoBase"},
    {FixoCampo::subsidioRefeicaoMensal, u"subsidioRefeicaoMensal"},
    {FixoCampo::custoVeiculoEmpresaMensal, u"custoVeiculoEmpresaMensal"},
    {FixoCampo::combustivelMensal, u"combustivelMensal"},
    {FixoCampo::portagensMensal, u"portagensMensal"},
    {FixoCampo::seguroAutomovelMensal, u"seguroAutomovelMensal"},
    {FixoCampo::seguroVidaMensal, u"seguroVidaMensal"},
    {FixoCampo::formacaoMensal, u"formacaoMensal"},
    {FixoCampo::medicinaTrabalhoMensal, u"medicinaTrabalhoMensal"},
    {FixoCampo::outrosMensal, u"outrosMensal"},
};

} // namespace

// The page opens on the current month when ano is the current year, and on month 12 for any other
// year. index is only a hint for finding the employee; id is what identifies them.
FuncionarioPage::FuncionarioPage(AppContext &ctx, QList<Cliente> &clientes, QString clienteId, int ano, int index,
                                 QString id, AppLang lang, PageHost &host, SaveChange saveChange, QWidget *parent)
    : Page(lang, ctx.theme, parent)
    , m_ctx(ctx)
    , m_clientes(clientes)
    , m_clienteId(std::move(clienteId))
    , m_ano(ano)
    , m_index(index)
    , m_id(std::move(id))
    , m_mes(ano == ctx.now().date().year() ? ctx.now().date().month() : 12)
    , m_host(host)
    , m_saveChange(std::move(saveChange))
{
    setObjectName(u"funcionarioPage"_s);
    setProperty("surface", true);
    setAttribute(Qt::WA_StyledBackground);

    m_bar = new TopBar(ctx.theme, this);
    m_bar->setBackVisible(true);
    connect(m_bar, &TopBar::backRequested, this, [this] { m_host.closePage(this); });
    m_monthCombo = new QComboBox(m_bar);
    m_monthCombo->setObjectName(u"funcionarioMonthCombo"_s);
    // Each item stores its month 1–12 as data, so item index = month − 1. The item texts stay
    // empty until retranslate fills them.
    for (int m = 1; m <= 12; ++m)
        m_monthCombo->addItem(QString(), m);
    m_monthCombo->setCurrentIndex(m_mes - 1);
    // Month changes go through setMes, which reloads the fields and the figures for that month.
    connect(m_monthCombo, &QComboBox::currentIndexChanged, this, [this](int i) { setMes(i + 1); });
    m_saveButton = m_bar->addIconAction(IconName::save, QString(), u"funcionarioSaveButton"_s);
    // The returned task is not awaited. The save runs on its own and reports through a toast.
    connect(m_saveButton, &QToolButton::clicked, this, [this] { saveNow(); });
    m_bar->addTrailing(m_monthCombo);

    const PageFrame frame = addBarAndScroll(this, m_bar);
    QWidget *canvas = frame.canvas;
    auto *layout = new QVBoxLayout(canvas);
    layout->setContentsMargins(24, 20, 24, 24);
    layout->setSpacing(16);

    auto *header = new Card(canvas);
    m_cabecalho = label(header, u"detalheCabecalho"_s, u"sectionTitle"_s);
    m_entrada = label(header, u"detalheEntrada"_s);
    m_tempo = label(header, u"detalheTempo"_s, u"muted"_s);
    header->body()->addWidget(m_cabecalho);
    header->body()->addWidget(m_entrada);
    header->body()->addWidget(m_tempo);
    layout->addWidget(header);

    // Costs: the fixed components, commissions and bonuses.
    auto *custos = new Card(canvas);
    custos->setObjectName(u"detalheCustosCard"_s);
    auto *custosHead = new QHBoxLayout;
    m_custosTitulo = label(custos, u"detalheCustosTitulo"_s, u"sectionTitle"_s);
    m_copiarBase = new QToolButton(custos);
    m_copiarBase->setObjectName(u"copiarBaseButton"_s);
    m_copiarBase->setIcon(themedIcon(IconName::check, palette().color(QPalette::ButtonText)));
    m_limparMes = new QToolButton(custos);
    m_limparMes->setObjectName(u"limparMesButton"_s);
    m_limparMes->setIcon(themedIcon(IconName::close, palette().color(QPalette::ButtonText)));
    custosHead->addWidget(m_custosTitulo, 1);
    custosHead->addWidget(m_copiarBase);
    custosHead->addWidget(m_limparMes);
    custos->body()->addLayout(custosHead);
    // Copies the base fixed costs into this month's own values. The fields are then reloaded from
    // the employee and the figures recomputed. It does nothing if the employee can no longer be
    // found.
    connect(m_copiarBase, &QToolButton::clicked, this, [this] {
        if (Funcionario *f = funcionario()) {
            f->copiarFixosBaseParaMes({m_ano, m_mes});
            refillFields();
            refresh();
        }
    });
    // Removes this month's own fixed costs so the month falls back to the base. Afterwards the
    // fields and figures are reloaded the same way.
    connect(m_limparMes, &QToolButton::clicked, this, [this] {
        if (Funcionario *f = funcionario()) {
            f->limparFixosDoMes({m_ano, m_mes});
            refillFields();
            refresh();
        }
    });

    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(10);
    // Each grid cell stacks a title, its edit and its error label, so an error appears right under
    // its field.
    const auto place = [grid](const Field &f, int row, int col) {
        auto *box = new QVBoxLayout;
        box->setSpacing(2);
        box->addWidget(f.title);
        box->addWidget(f.edit);
        box->addWidget(f.error);
        grid->addLayout(box, row, col);
    };
    // Every fixed-cost field is created here. Only salary and meal allowance sit above the vehicle
    // checkbox; the other eight are placed below it.
    for (const auto &[campo, name] : kFixos)
        m_fixos.emplace(campo, addField(custos, QString::fromUtf16(name)));
    m_doMes.emplace(MesCampo::comissoes, addField(custos, u"comissoesPorMes"_s));
    m_doMes.emplace(MesCampo::premios, addField(custos, u"premiosPorMes"_s));
    place(m_fixos.at(FixoCampo::precoBase), 0, 0);
    place(m_fixos.at(FixoCampo::subsidioRefeicaoMensal), 0, 1);
    place(m_doMes.at(MesCampo::comissoes), 1, 0);
    place(m_doMes.at(MesCampo::premios), 1, 1);
    m_associados = label(custos, u"detalheAssociados"_s, u"sectionTitle"_s);
    grid->addWidget(m_associados, 2, 0, 1, 2);
    m_veiculo = new QCheckBox(custos);
    m_veiculo->setObjectName(u"campo_temVeiculoEmpresa"_s);
    grid->addWidget(m_veiculo, 3, 0, 1, 2);
    const FixoCampo resto[] = {FixoCampo::custoVeiculoEmpresaMensal, FixoCampo::combustivelMensal,
                               FixoCampo::portagensMensal,          FixoCampo::seguroAutomovelMensal,
                               FixoCampo::seguroVidaMensal,         FixoCampo::formacaoMensal,
                               FixoCampo::medicinaTrabalhoMensal,   FixoCampo::outrosMensal};
    // Eight fields, two per row, fill rows 4 to 7. For example, i = 5 goes to row 6, column 1.
    for (int i = 0; i < 8; ++i)
        place(m_fixos.at(resto[i]), 4 + i / 2, i % 2);
    // The empty third column takes any extra width, so the fixed-width fields stay packed at the
    // left.
    grid->setColumnStretch(2, 1);
    custos->body()->addLayout(grid);
    // The vehicle cost field can be edited only while the box is checked. The flag is stored for
    // the selected month and the figures are recomputed.
    connect(m_veiculo, &QCheckBox::toggled, this, [this](bool on) {
        m_fixos.at(FixoCampo::custoVeiculoEmpresaMensal).edit->setEnabled(on);
        if (Funcionario *f = funcionario()) {
            setTemVeiculo(*f, {m_ano, m_mes}, on);
            refresh();
        }
    });

    m_taxas = label(custos, u"detalheTaxas"_s, u"muted"_s);
    custos->body()->addWidget(m_taxas);
    auto *custoTiles = new QHBoxLayout;
    m_custoMes = new KpiTile(custos);
    m_custoMes->setObjectName(u"detalheCustoMes"_s);
    m_custoAcumulado = new KpiTile(custos);
    m_custoAcumulado->setObjectName(u"detalheCustoAcumulado"_s);
    custoTiles->addWidget(m_custoMes);
    custoTiles->addWidget(m_custoAcumulado);
    custoTiles->addStretch(1);
    custos->body()->addLayout(custoTiles);
    m_nota = label(custos, u"detalheNota"_s, u"muted"_s);
    custos->body()->addWidget(m_nota);
    layout->addWidget(custos);

    // Profitability and productivity.
    auto *rent = new Card(canvas);
    rent->setObjectName(u"detalheRentabilidadeCard"_s);
    m_rentTitulo = label(rent, u"detalheRentTitulo"_s, u"sectionTitle"_s);
    rent->body()->addWidget(m_rentTitulo);
    auto *rentGrid = new QGridLayout;
    rentGrid->setHorizontalSpacing(16);
    m_projetos = addField(rent, u"projetosPorMes"_s);
    // This replaces the numeric validator set by addField. Projects accept only up to six digits,
    // with no points or commas.
    m_projetos.edit->setValidator(new QRegularExpressionValidator(QRegularExpression(u"[0-9]{0,6}"_s), m_projetos.edit));
    const auto placeRent = [rentGrid](const Field &f, int col) {
        auto *box = new QVBoxLayout;
        box->setSpacing(2);
        box->addWidget(f.title);
        box->addWidget(f.edit);
        box->addWidget(f.error);
        rentGrid->addLayout(box, 0, col);
    };
    m_doMes.emplace(MesCampo::faturacao, addField(rent, u"faturacaoAtribuidaPorMes"_s));
    m_doMes.emplace(MesCampo::horas, addField(rent, u"horasTrabalhadasPorMes"_s));
    placeRent(m_doMes.at(MesCampo::faturacao), 0);
    placeRent(m_doMes.at(MesCampo::horas), 1);
    placeRent(m_projetos, 2);
    rentGrid->setColumnStretch(3, 1);
    rent->body()->addLayout(rentGrid);
    auto *rentTiles = new QHBoxLayout;
    // The four ratio and per-hour tiles are created in display order; their names are set just
    // below.
    for (KpiTile **tile : {&m_racioMes, &m_racioAcumulado, &m_produtividade, &m_custoHora}) {
        *tile = new KpiTile(rent);
        rentTiles->addWidget(*tile);
    }
    m_racioMes->setObjectName(u"detalheRacioMes"_s);
    m_racioAcumulado->setObjectName(u"detalheRacioAcumulado"_s);
    m_produtividade->setObjectName(u"detalheProdutividade"_s);
    m_custoHora->setObjectName(u"detalheCustoHora"_s);
    rent->body()->addLayout(rentTiles);
    m_semaforoNota = label(rent, u"detalheSemaforoNota"_s, u"muted"_s);
    rent->body()->addWidget(m_semaforoNota);
    layout->addWidget(rent);
    layout->addStretch(1);

    // The field key is captured by value for each handler. textEdited fires only on user typing,
    // not on the setText calls in refillFields, so reloading a month never writes values back.
    for (const auto &[campo, field] : m_fixos) {
        const FixoCampo c = campo;
        connect(field.edit, &QLineEdit::textEdited, this, [this, c] { applyFixo(c, m_fixos.at(c)); });
    }
    for (const auto &[campo, field] : m_doMes) {
        const MesCampo c = campo;
        connect(field.edit, &QLineEdit::textEdited, this, [this, c] { applyMes(c, m_doMes.at(c)); });
    }
    connect(m_projetos.edit, &QLineEdit::textEdited, this, [this] { applyProjetos(); });

    // The stored values are loaded first. retranslate then sets every text and ends with refresh,
    // which fills the figures.
    refillFields();
    retranslate();
}

// Creates the title, edit and error label of one field, named from name. The error label starts
// hidden. The caller places the three widgets in its grid.
FuncionarioPage::Field FuncionarioPage::addField(QWidget *parent, const QString &name)
{
    Field f;
    f.title = label(parent, u"campo_%1_titulo"_s.arg(name));
    f.edit = new QLineEdit(parent);
    f.edit->setObjectName(u"campo_"_s + name);
    f.edit->setFixedWidth(kFieldWidth);
    f.edit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    // Digits, points and commas only.
    f.edit->setValidator(new QRegularExpressionValidator(QRegularExpression(u"[0-9.,]{0,18}"_s), f.edit));
    f.error = label(parent, u"campo_%1_erro"_s.arg(name), u"error"_s);
    f.error->hide();
    return f;
}

// The employee is looked up again on every call, because the client list can change while the page
// is open. The index is tried first but used only if its id still matches; otherwise the whole
// year is searched by id. Returns null when the client, the year's list or the id is gone. Every
// caller here uses the pointer at once and does not keep it.
Funcionario *FuncionarioPage::funcionario() const
{
    Cliente *c = findCliente(m_clientes, m_clienteId);
    QList<Funcionario> *l = c ? c->pessoalPorAno.value(m_ano) : nullptr;
    if (!l)
        return nullptr;
    if (m_index >= 0 && m_index < l->size() && (*l)[m_index].id == m_id)
        return &(*l)[m_index];
    for (Funcionario &f : *l) {
        if (f.id == m_id)
            return &f;
    }
    return nullptr;
}

void FuncionarioPage::setMes(int mes)
{
    // Out-of-range months are clamped. For example, 0 becomes 1 and 13 becomes 12. Selecting the
    // month already shown does nothing.
    mes = std::clamp(mes, 1, 12);
    if (mes == m_mes)
        return;
    m_mes = mes;
    // m_mes is updated before the combo is moved. If the combo then reports the change, setMes
    // receives the same month and returns at once.
    m_monthCombo->setCurrentIndex(mes - 1);
    refillFields();
    refresh();
}

void FuncionarioPage::refillFields()
{
    const Funcionario *f = funcionario();
    if (!f)
        return;
    const YearMonth ym{m_ano, m_mes};
    const FuncionarioFixosMensais fixos = f->fixosParaMes(ym);
    for (const auto &[campo, field] : m_fixos) {
        // Reloading shows the stored value, so any earlier error on the field no longer applies
        // and is cleared.
        field.edit->setText(textoCampoValor(fixoValor(fixos, campo)));
        showError(field, false);
    }
    for (const auto &[campo, field] : m_doMes) {
        field.edit->setText(textoCampoValor(valorMes(*f, ym, campo)));
        showError(field, false);
    }
    const int projetos = f->projetos(ym);
    // Zero projects show as an empty field rather than "0".
    m_projetos.edit->setText(projetos == 0 ? QString() : QString::number(projetos));
    showError(m_projetos, false);
    // Blocking the toggled signal keeps loading from calling setTemVeiculo and refresh. The
    // vehicle edit's enabled state is set by hand just below instead.
    const QSignalBlocker block(m_veiculo);
    m_veiculo->setChecked(fixos.temVeiculoEmpresa);
    m_fixos.at(FixoCampo::custoVeiculoEmpresaMensal).edit->setEnabled(fixos.temVeiculoEmpresa);
}

// An invalid field shows the message and a valid one hides and empties it. retranslate relies on
// this visibility to re-show errors in the new language.
void FuncionarioPage::showError(const Field &field, bool invalid)
{
    field.error->setText(invalid ? _t(u"Valor inválido: mantém-se o último valor válido."_s,
                                      u"Not a number: the last valid value is kept."_s)
                                 : QString());
    field.error->setVisible(invalid);
}

// When the text does not parse, the error shows and nothing is stored, so the employee keeps the
// last valid value. Otherwise the value is written for the selected month and the figures are
// recomputed.
void FuncionarioPage::applyFixo(FixoCampo campo, const Field &field)
{
    const std::optional<double> v = lerCampoValor(field.edit->text());
    showError(field, !v);
    Funcionario *f = funcionario();
    if (!v || !f)
        return;
    setFixo(*f, {m_ano, m_mes}, campo, *v);
    refresh();
}

// This works like applyFixo but for the per-month values: commissions, bonuses, attributed revenue
// and hours.
void FuncionarioPage::applyMes(MesCampo campo, const Field &field)
{
    const std::optional<double> v = lerCampoValor(field.edit->text());
    showError(field, !v);
    Funcionario *f = funcionario();
    if (!v || !f)
        return;
    setValorMes(*f, {m_ano, m_mes}, campo, *v);
    refresh();
}

// Projects are parsed as a whole number by lerCampoProjetos. Invalid text likewise keeps the
// previous count.
void FuncionarioPage::applyProjetos()
{
    const std::optional<int> v = lerCampoProjetos(m_projetos.edit->text());
    showError(m_projetos, !v);
    Funcionario *f = funcionario();
    if (!v || !f)
        return;
    setProjetosMes(*f, {m_ano, m_mes}, *v);
    refresh();
}

// All displayed texts come from funcionarioDetalheVista for the selected month and language. If
// the employee is gone, only the title is cleared; the other labels keep their last texts.
void FuncionarioPage::refresh()
{
    const Funcionario *f = funcionario();
    if (!f) {
        m_bar->setTitle(QString());
        return;
    }
    const FuncionarioDetalheVista v = funcionarioDetalheVista(*f, {m_ano, m_mes}, lang());
    m_bar->setTitle(v.titulo);
    m_cabecalho->setText(v.cabecalho);
    m_entrada->setText(v.entrada);
    m_tempo->setText(v.tempoDuodecimos);
    m_custoMes->setValue(v.custoMes);
    m_custoAcumulado->setValue(v.custoAcumulado);
    m_racioMes->setValue(v.racioMes);
    m_racioAcumulado->setValue(v.racioAcumulado);
    m_produtividade->setValue(v.produtividadeHora);
    m_custoHora->setValue(v.custoHora);
    // The clear-month button works only while the month has its own fixed costs.
    m_limparMes->setEnabled(v.temOverride);
}

void FuncionarioPage::retranslate()
{
    m_bar->setBackToolTip(_t(u"Voltar"_s, u"Back"_s));
    m_saveButton->setToolTip(_t(u"Guardar agora"_s, u"Save now"_s));
    // The month items are renamed in place, so the current selection and the stored month data
    // stay as they are.
    for (int m = 1; m <= 12; ++m)
        m_monthCombo->setItemText(m - 1, _t(u"Mês %1"_s, u"Month %1"_s).arg(m));
    m_custosTitulo->setText(_t(u"Custo mensal (com duodécimos)"_s, u"Monthly cost (with duodecimos)"_s));
    m_copiarBase->setToolTip(_t(u"✅ Copiar custos fixos base para este mês"_s, u"✅ Copy base fixed costs to this month"_s));
    m_limparMes->setToolTip(_t(u"❌ Voltar a usar custos base (limpar mês)"_s, u"❌ Use base costs again (clear month)"_s));
    // Titles are matched to fields by key, not by position in the grid.
    const std::pair<FixoCampo, std::pair<QString, QString>> fixos[] = {
        {FixoCampo::precoBase, {u"Preço base (mensal)"_s, u"Base salary (monthly)"_s}},
        {FixoCampo::subsidioRefeicaoMensal, {u"Subsídio refeição (mensal)"_s, u"Meal allowance (monthly)"_s}},
        {FixoCampo::custoVeiculoEmpresaMensal, {u"Veículo (mensal)"_s, u"Vehicle (monthly)"_s}},
        {FixoCampo::combustivelMensal, {u"Gasóleo/Combustível (mensal)"_s, u"Fuel/Diesel (monthly)"_s}},
        {FixoCampo::portagensMensal, {u"Portagens (mensal)"_s, u"Tolls (monthly)"_s}},
        {FixoCampo::seguroAutomovelMensal, {u"Seguro automóvel (mensal)"_s, u"Auto insurance (monthly)"_s}},
        {FixoCampo::seguroVidaMensal, {u"Seguro vida (mensal)"_s, u"Life insurance (monthly)"_s}},
        {FixoCampo::formacaoMensal, {u"Formação (mensal)"_s, u"Training (monthly)"_s}},
        {FixoCampo::medicinaTrabalhoMensal,
         {u"Inspeção/Medicina do trabalho (mensal)"_s, u"Medical check/Occ. health (monthly)"_s}},
        {FixoCampo::outrosMensal, {u"Outros (mensal)"_s, u"Other (monthly)"_s}},
    };
    for (const auto &[campo, texts] : fixos)
        m_fixos.at(campo).title->setText(_t(texts.first, texts.second));
    m_doMes.at(MesCampo::comissoes).title->setText(_t(u"Comissões (mês)"_s, u"Commissions (month)"_s));
    m_doMes.at(MesCampo::premios).title->setText(_t(u"Prémios (mês)"_s, u"Bonuses (month)"_s));
    m_doMes.at(MesCampo::faturacao).title->setText(_t(u"Faturação atribuída (mês)"_s, u"Attributed revenue (month)"_s));
    m_doMes.at(MesCampo::horas).title->setText(_t(u"Horas trabalhadas (mês)"_s, u"Hours worked (month)"_s));
    m_projetos.title->setText(_t(u"Projetos no mês"_s, u"Projects in month"_s));
    m_associados->setText(_t(u"Custos/benefícios associados"_s, u"Associated costs/benefits"_s));
    m_veiculo->setText(_t(u"Veículo da empresa"_s, u"Company vehicle"_s));
    m_taxas->setText(_t(u"Taxas automáticas: Impostos empresa: 23.75%  •  Seguro trabalho: 1.00%"_s,
                        u"Automatic rates: Employer taxes: 23.75%  •  Work insurance: 1.00%"_s));
    m_custoMes->setTitle(_t(u"Custo total do mês"_s, u"Total monthly cost"_s));
    m_custoAcumulado->setTitle(_t(u"Custo acumulado até ao mês"_s, u"Cumulative cost to month"_s));
    m_nota->setText(_t(u"Nota: o custo mensal inclui sempre duodécimos de férias e de natal. O acumulado soma do mês 1 "
                       u"até ao mês selecionado."_s,
                       u"Note: monthly cost always includes vacation + Christmas duodecimos. Cumulative sums months "
                       u"1..selected."_s));
    m_rentTitulo->setText(_t(u"Rentabilidade & Produtividade"_s, u"Profitability & Productivity"_s));
    m_racioMes->setTitle(_t(u"Rentabilidade mês (R)"_s, u"Month ratio (R)"_s));
    m_racioAcumulado->setTitle(_t(u"Rentabilidade acumulada (R)"_s, u"Cumulative ratio (R)"_s));
    m_produtividade->setTitle(_t(u"Produtividade €/hora"_s, u"Productivity €/hour"_s));
    m_custoHora->setTitle(_t(u"Custo €/hora"_s, u"Cost €/hour"_s));
    m_semaforoNota->setText(
        _t(u"Semáforo de risco (no ecrã anterior): R<1 (vermelho), 1<=R<1.2 (amarelo), R>=1.2 (verde)."_s,
           u"Risk traffic light (previous screen): R<1 (red), 1<=R<1.2 (yellow), R>=1.2 (green)."_s));
    // Errors that were showing are shown again so their message switches language. Hidden ones
    // stay hidden.
    for (const auto &[campo, field] : m_fixos)
        showError(field, !field.error->isHidden());
    for (const auto &[campo, field] : m_doMes)
        showError(field, !field.error->isHidden());
    showError(m_projetos, !m_projetos.error->isHidden());
    // The figures are recomputed because their texts depend on the page language.
    refresh();
}

// The callable is copied into a local before awaiting, so it stays alive even if the page is
// destroyed during the save. self tells afterwards whether the page still exists.
QCoro::Task<> FuncionarioPage::saveNow()
{
    QPointer<FuncionarioPage> self(this);
    if (!m_saveChange)
        co_return;
    const SaveChange save = m_saveChange;
    const bool ok = co_await save();
    // The toast appears only if the page still exists, the save reported success and the page is
    // still visible.
    if (self && ok && self->isVisible()) {
        MessageOptions options;
        options.durationMs = 2000;
        m_ctx.desktop->toast(this, _t(u"Guardado."_s, u"Saved."_s), options);
    }
}

} // namespace lumedra
