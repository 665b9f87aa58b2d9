// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "ui/entry/pressupostos_page.h"

#include "storage/backend.h"
#include "storage/year_save_cycle.h"
#include "ui/auth/security_actions.h"
#include "ui/desktop/desktop_services.h"
#include "ui/entry/choice_dialog.h"
#include "ui/entry/figuras_widget.h"
#include "ui/entry/floating_button.h"
#include "ui/entry/save_now.h"
#include "ui/entry/pressuposto_dialog.h"
#include "ui/entry/pressuposto_seccao_card.h"
#include "ui/kit/after_paint.h"
#include "ui/kit/button_variant.h"
#include "ui/kit/card.h"
#include "ui/kit/choice_chip.h"
#include "ui/kit/choice_chip_group.h"
#include "ui/kit/dialog_await.h"
#include "ui/kit/page_frame.h"
#include "ui/kit/top_bar.h"
#include "ui/shell/app_context.h"
#include "ui/shell/page_host.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace lumedra {

namespace {

// Makes a plain-text label, so client names and other shown texts are never read as rich text. The
// role property is set only when one is given, which lets styles tell section titles apart from
// body text.
QLabel *label(QWidget *parent, const QString &name, const QString &role = {})
{
    auto *l = new QLabel(parent);
    l->setObjectName(name);
    l->setTextFormat(Qt::PlainText);
    if (!role.isEmpty())
        l->setProperty("role", role);
    return l;
}

// Creates a push button whose look comes from the kit's variant, not from a style sheet of its
// own.
QPushButton *button(QWidget *parent, const QString &name, ButtonVariant variant)
{
    auto *b = new QPushButton(parent);
    b->setObjectName(name);
    setButtonVariant(b, variant);
    return b;
}

} // namespace

// Builds all the widgets empty and leaves the data to the save cycle. The cycle's loaded signal
// rebuilds the page, and the load itself starts on a later event-loop turn. The cycle is built in
// the initializer list from m_clienteId, the member, because the parameter has already been moved
// into it. m_clienteId is declared before m_cycle, so it is ready when the cycle is made.
PressupostosPage::PressupostosPage(AppContext &ctx, QList<Cliente> &clientes, QString clienteId, int ano, AppLang lang,
                                   PageHost &host, std::function<void()> openStatements, QWidget *parent)
    : Page(lang, ctx.theme, parent)
    , m_ctx(ctx)
    , m_clientes(clientes)
    , m_clienteId(std::move(clienteId))
    , m_ano(ano)
    , m_mes(ctx.now().date().month())
    , m_host(host)
    , m_openStatements(std::move(openStatements))
    , m_cycle(new PressupostosSaveCycle(*ctx.backend, clientes, m_clienteId, ano, this))
{
    setObjectName(u"pressupostosPage"_s);
    setProperty("surface", true);
    setAttribute(Qt::WA_StyledBackground);
    // A clock in the context, when there is one, is handed to the cycle; without one the cycle
    // keeps its own.
    if (ctx.clock)
        m_cycle->setClock(ctx.clock);

    m_bar = new TopBar(ctx.theme, this);
    m_bar->setBackVisible(true);
    connect(m_bar, &TopBar::backRequested, this, [this] { m_host.closePage(this); });
    m_monthCombo = new QComboBox(m_bar);
    m_monthCombo->setObjectName(u"pressupostosMonthCombo"_s);
    // Each item holds its month number 1..12 as data. The shown text starts empty and is filled by
    // retranslate.
    for (int m = 1; m <= 12; ++m)
        m_monthCombo->addItem(QString(), m);
    // The combo index is zero-based, so month m sits at m - 1: March (3) selects index 2.
    m_monthCombo->setCurrentIndex(m_mes - 1);
    // Index i maps back to month i + 1. When setMes itself moves the combo, the repeated call it
    // causes finds the same month and stops.
    connect(m_monthCombo, &QComboBox::currentIndexChanged, this, [this](int i) { setMes(i + 1); });
    m_bar->addTrailing(m_monthCombo);
    m_calendarButton = m_bar->addIconAction(IconName::calendar, QString(), u"selectMonthButton"_s);
    connect(m_calendarButton, &QToolButton::clicked, this, [this] { pickMonth(); });
    m_actionsButton = m_bar->addIconAction(IconName::moreVert, QString(), u"pressupostosActionsButton"_s);
    m_actionsMenu = new QMenu(this);
    m_actionsMenu->setObjectName(u"pressupostosActionsMenu"_s);
    m_statementsAction = m_actionsMenu->addAction(QString());
    m_statementsAction->setObjectName(u"openStatementsAction"_s);
    m_actionsMenu->addSeparator();
    m_copyAction = m_actionsMenu->addAction(QString());
    m_copyAction->setObjectName(u"copyPreviousAction"_s);
    m_clearAction = m_actionsMenu->addAction(QString());
    m_clearAction->setObjectName(u"clearMonthAction"_s);
    m_actionsButton->setMenu(m_actionsMenu);
    // InstantPopup opens the menu on any click, since the button has no action of its own.
    m_actionsButton->setPopupMode(QToolButton::InstantPopup);
    m_actionsButton->setProperty("kit", u"overflowMenu"_s);
    m_saveButton = m_bar->addIconAction(IconName::save, QString(), u"pressupostosSaveButton"_s);
    connect(m_saveButton, &QToolButton::clicked, this, [this] { saveNow(); });
    // The callback may be empty, and then the action does nothing.
    connect(m_statementsAction, &QAction::triggered, this, [this] {
        if (m_openStatements)
            m_openStatements();
    });
    connect(m_copyAction, &QAction::triggered, this, [this] { copyPrevious(); });
    connect(m_clearAction, &QAction::triggered, this, [this] { clearMonth(); });

    const PageFrame frame = addBarAndScroll(this, m_bar);
    frame.scroll->setObjectName(u"pressupostosScroll"_s);
    QWidget *canvas = frame.canvas;
    auto *layout = new QVBoxLayout(canvas);
    layout->setContentsMargins(24, 20, 24, 96);
    layout->setSpacing(16);

    // 1. The single source of truth, with the month's figures.
    auto *fonte = new Card(canvas);
    fonte->setObjectName(u"fonteUnicaCard"_s);
    fonte->setTone(CardTone::secondary);
    m_fonteTitulo = label(fonte, u"fonteUnicaTitulo"_s, u"sectionTitle"_s);
    m_fonteTexto = label(fonte, u"fonteUnicaTexto"_s);
    m_fonteTexto->setWordWrap(true);
    fonte->body()->addWidget(m_fonteTitulo);
    fonte->body()->addWidget(m_fonteTexto);
    m_figuras = new FigurasWidget(4, ctx.theme, fonte);
    m_figuras->setObjectName(u"fonteFiguras"_s);
    fonte->body()->addWidget(m_figuras);
    auto *fonteButtons = new QHBoxLayout;
    m_statementsButton = button(fonte, u"statementsButton"_s, ButtonVariant::tonal);
    m_copyButton = button(fonte, u"copyPreviousButton"_s, ButtonVariant::outlined);
    m_clearButton = button(fonte, u"clearMonthButton"_s, ButtonVariant::outlined);
    fonteButtons->addWidget(m_statementsButton);
    fonteButtons->addWidget(m_copyButton);
    fonteButtons->addWidget(m_clearButton);
    fonteButtons->addStretch(1);
    fonte->body()->addLayout(fonteButtons);
    // The card's statements button triggers the menu action, so both paths share the one
    // empty-callback check.
    connect(m_statementsButton, &QPushButton::clicked, m_statementsAction, &QAction::trigger);
    connect(m_copyButton, &QPushButton::clicked, this, [this] { copyPrevious(); });
    connect(m_clearButton, &QPushButton::clicked, this, [this] { clearMonth(); });
    layout->addWidget(fonte);

    // 2. The month chips.
    auto *chipsCard = new Card(canvas);
    chipsCard->setObjectName(u"monthChipsCard"_s);
    m_chipsTitulo = label(chipsCard, u"monthChipsTitulo"_s, u"sectionTitle"_s);
    m_chips = new ChoiceChipGroup(ctx.theme, chipsCard);
    m_chips->setObjectName(u"monthChips"_s);
    // Chips are named monthChip_1 to monthChip_12 by month number; their texts come from
    // retranslate.
    for (int m = 1; m <= 12; ++m)
        m_chips->addChip(QString(), u"monthChip_%1"_s.arg(m));
    m_chips->setCurrentIndex(m_mes - 1);
    connect(m_chips, &ChoiceChipGroup::currentChanged, this, [this](int i) { setMes(i + 1); });
    chipsCard->body()->addWidget(m_chipsTitulo);
    chipsCard->body()->addWidget(m_chips);
    layout->addWidget(chipsCard);

    // 3. The cash-flow preview.
    auto *preview = new Card(canvas);
    preview->setObjectName(u"previewCard"_s);
    m_previewTitulo = label(preview, u"previewTitulo"_s, u"sectionTitle"_s);
    preview->body()->addWidget(m_previewTitulo);
    m_preview = new FigurasWidget(3, ctx.theme, preview);
    m_preview->setObjectName(u"previewFiguras"_s);
    preview->body()->addWidget(m_preview);
    layout->addWidget(preview);

    // 4. The sections.
    for (PressSection s : allPressSections()) {
        auto *card = new PressupostoSeccaoCard(s, ctx.theme, canvas);
        connect(card, &PressupostoSeccaoCard::addRequested, this,
                [this](PressupostoTipo t) { openLinha(t, QString()); });
        connect(card, &PressupostoSeccaoCard::editRequested, this, [this](const QString &id) {
            openLinha(PressupostoTipo::fse, id);
        });
        // Deleting goes straight to deleteLinha, with no confirmation step on this page.
        connect(card, &PressupostoSeccaoCard::deleteRequested, this, &PressupostosPage::deleteLinha);
        layout->addWidget(card);
        m_seccoes << card;
    }
    layout->addStretch(1);

    m_addButton = new FloatingButton(this);
    m_addButton->setObjectName(u"addLinhaButton"_s);
    // The floating button opens a new line with fse as its starting kind.
    connect(m_addButton, &QPushButton::clicked, this, [this] { openLinha(PressupostoTipo::fse, QString()); });

    // Every finished load rebuilds with openAsNew true, so each section opens or stays folded
    // according to whether it has lines.
    connect(m_cycle, &YearSaveCycle::loaded, this, [this] { rebuild(true); });
    // retranslate fills every text. Because m_built is still false, it also performs the first
    // build with openAsNew true.
    retranslate();
    // A zero-delay single shot defers the load until the event loop runs, after the constructor
    // has returned.
    QTimer::singleShot(0, this, [this] { startLoad(); });
}

PressupostosPage::~PressupostosPage()
{
    // The cycle is a child of the page, so it still exists here: the derived destructor body runs
    // before QObject deletes the children.
    m_cycle->close();
}

Cliente *PressupostosPage::cliente() const
{
    // Looks the client up by id on every call rather than keeping a pointer, because the list is
    // shared and its elements can move or be removed. Null means the client is no longer there.
    return findCliente(m_clientes, m_clienteId);
}

QList<PressupostoItem> *PressupostosPage::linhasDoMes() const
{
    Cliente *c = cliente();
    // The pointer points into the client's storage for this year and month. It stays valid only
    // until that storage or the client list changes, so callers use it before any await.
    return c ? &c->pressupostosPorAnoMes[m_ano][m_mes] : nullptr;
}

void PressupostosPage::setMes(int mes)
{
    // Out-of-range months are clamped: 0 becomes January and 13 becomes December.
    mes = std::clamp(mes, 1, 12);
    // Returning on an equal month also breaks the loop when moving the combo and chips below sends
    // their change signals back into setMes.
    if (mes == m_mes)
        return;
    m_mes = mes;
    m_monthCombo->setCurrentIndex(mes - 1);
    m_chips->setCurrentIndex(mes - 1);
    // A month switch rebuilds with openAsNew true, so the new month's sections open according to
    // its own lines.
    rebuild(true);
}

void PressupostosPage::refresh()
{
    // Redraws only; no save is scheduled.
    rebuild(false);
}

void PressupostosPage::changed()
{
    // Every mutating path on this page ends here: delete, the dialog's store callback, copy and
    // clear. Each change both schedules a save and redraws.
    m_cycle->scheduleSave();
    rebuild(false);
}

QCoro::Task<> PressupostosPage::startLoad()
{
    // The page can be destroyed while waiting. The QPointer lets the coroutine return without
    // touching the cycle afterwards.
    QPointer<PressupostosPage> self(this);
    // The load waits for the page's next paint, so the empty page is on screen before storage work
    // begins.
    co_await afterNextPaint(this, 300ms);
    if (!self)
        co_return;
    co_await m_cycle->load();
}

void PressupostosPage::retranslate()
{
    const Cliente *c = cliente();
    // The title reads client • year • Assumptions. A missing client leaves the first part empty.
    m_bar->setTitle(
        u"%1 • %2 • %3"_s.arg(c ? c->nome : QString()).arg(m_ano).arg(_t(u"Pressupostos"_s, u"Assumptions"_s)));
    m_bar->setBackToolTip(_t(u"Voltar"_s, u"Back"_s));
    // Combo items and chips use the same m - 1 indexing as in the constructor.
    for (int m = 1; m <= 12; ++m) {
        m_monthCombo->setItemText(m - 1, nomeMesCompleto(m, lang()));
        m_chips->setChipText(m - 1, nomeMesCompleto(m, lang()));
    }
    m_calendarButton->setToolTip(_t(u"Selecionar mês"_s, u"Select month"_s));
    m_actionsButton->setToolTip(_t(u"Ações"_s, u"Actions"_s));
    m_statementsAction->setText(_t(u"Ver Demonstrações"_s, u"Open Statements"_s));
    m_copyAction->setText(_t(u"Copiar mês anterior"_s, u"Copy previous month"_s));
    m_clearAction->setText(_t(u"Limpar mês"_s, u"Clear month"_s));
    m_saveButton->setToolTip(_t(u"Guardar agora"_s, u"Save now"_s));
    m_fonteTitulo->setText(_t(u"Fonte única de verdade"_s, u"Single source of truth"_s));
    m_fonteTexto->setText(
        _t(u"As Demonstrações Financeiras (Balanço, DR e Fluxo de Caixa) são sempre calculadas a partir destes inputs "
           u"mensais. Não existe edição manual nesses mapas. Ordenados/custos de pessoal são importados do módulo "
           u"“Pessoal”."_s,
           u"Financial Statements (Balance Sheet, P&L and Cash Flow) are always calculated from these monthly inputs. "
           u"Those statements are read-only. Payroll/personnel costs are imported from “People”."_s));
    m_statementsButton->setText(_t(u"Demonstrações"_s, u"Statements"_s));
    m_copyButton->setText(_t(u"Copiar mês anterior"_s, u"Copy previous"_s));
    m_clearButton->setText(_t(u"Limpar mês"_s, u"Clear month"_s));
    m_chipsTitulo->setText(_t(u"Selecionar mês"_s, u"Select month"_s));
    m_previewTitulo->setText(_t(u"Pré\u2011visualização (Fluxo de Caixa)"_s, u"Preview (Cash Flow)"_s));
    for (PressupostoSeccaoCard *card : std::as_const(m_seccoes))
        card->setTexts(_t(u"Adicionar"_s, u"Add"_s), _t(u"Adicionar neste tipo"_s, u"Add to this type"_s),
                       _t(u"Editar"_s, u"Edit"_s), _t(u"Eliminar"_s, u"Delete"_s),
                       _t(u"Sem movimentos."_s, u"No items."_s));
    m_addButton->setText(u"+  "_s + _t(u"Adicionar"_s, u"Add"_s));
    // The wallet line and the section texts follow the language; the first build also sets
    // which sections open.
    rebuild(!m_built);
    m_built = true;
}

void PressupostosPage::rebuild(bool openAsNew)
{
    // Nothing is redrawn when the client is gone, so the widgets keep the values they last showed.
    Cliente *c = cliente();
    if (!c)
        return;
    // The whole view is recomputed from the client on each rebuild, using the current time and
    // language, and m_vista keeps the result.
    m_vista = pressupostosVista(*c, m_ano, m_mes, m_ctx.now(), lang());
    const PressupostosVista &v = m_vista;
    // The Cash figure's extra flag is true when the numeric end-of-month cash is below zero. The
    // shown value is the view's caixaFimMes.
    m_figuras->setFiguras({
        {u"figMes"_s, _t(u"Mês"_s, u"Month"_s), v.mes},
        {u"figInputs"_s, _t(u"Inputs do mês"_s, u"Month inputs"_s), v.inputsMes},
        {u"figPessoal"_s, _t(u"Pessoal (mês)"_s, u"Payroll (month)"_s), v.pessoalMes},
        {u"figCaixa"_s, _t(u"Caixa (fim do mês)"_s, u"Cash (end of month)"_s), v.caixaFimMes, v.figuras.caixaFimMes < 0},
    });
    m_preview->setFiguras({
        {u"prevEntradasMes"_s, _t(u"Entradas (mês)"_s, u"Inflows (month)"_s), v.entradasMes},
        {u"prevSaidasMes"_s, _t(u"Saídas (mês)"_s, u"Outflows (month)"_s), v.saidasMes},
        {u"prevPessoalYtd"_s, _t(u"Pessoal (YTD)"_s, u"Payroll (YTD)"_s), v.pessoalYtd},
        {u"prevEntradasYtd"_s, _t(u"Entradas (YTD)"_s, u"Inflows (YTD)"_s), v.entradasYtd},
        {u"prevSaidasYtd"_s, _t(u"Saídas (YTD)"_s, u"Outflows (YTD)"_s), v.saidasYtd},
        {u"prevPeriodo"_s, _t(u"Período"_s, u"Period"_s), v.periodo},
    });
    m_copyButton->setEnabled(v.podeCopiar);
    m_copyAction->setEnabled(v.podeCopiar);
    m_clearButton->setEnabled(v.podeLimpar);
    // Cards and view sections are paired by index. The loop stops at the shorter of the two lists,
    // so anything extra on either side is left alone.
    for (int i = 0; i < m_seccoes.size() && i < v.seccoes.size(); ++i)
        m_seccoes[i]->setVista(v.seccoes[i], openAsNew);
}

QCoro::Task<> PressupostosPage::saveNow()
{
    // The shared helper performs the checks, cancels the pending save and shows the toasts.
    co_await saveCloudYearNow(this, m_cycle, m_ctx);
}

QCoro::Task<> PressupostosPage::openLinha(PressupostoTipo tipo, QString editId)
{
    // A missing client ends the request before any dialog opens.
    QList<PressupostoItem> *lines = linhasDoMes();
    if (!lines)
        co_return;
    std::optional<PressupostoItem> editada;
    // An empty id means a new line. Otherwise the line is looked up by id in the shown month, and
    // an unknown id ends the request.
    if (!editId.isEmpty()) {
        const auto it = std::find_if(lines->cbegin(), lines->cend(), [&](const auto &i) { return i.id == editId; });
        // The wallet's line is never opened.
        if (it == lines->cend() || it->isAutoCarteira())
            co_return;
        // The dialog gets a pointer to this copy, which lives in the coroutine frame until the
        // dialog finishes. Stored lines change only through the callback below.
        editada = *it;
    }
    // The month is captured now, so a line saved after the user switches month still lands in the
    // month the dialog was opened for.
    const int mes = m_mes;
    auto *dialog = new PressupostoDialog(editada ? &*editada : nullptr, tipo, lang(), [this] { return m_ctx.now(); },
                                         idsDoAno(*cliente(), m_ano), [this, mes](const PressupostoItem &linha, bool edicao) {
                                             // The client is looked up again inside the callback,
                                             // since the list may have changed while the dialog
                                             // was open.
                                             Cliente *c = cliente();
                                             if (!c)
                                                 return;
                                             guardarLinha(c->pressupostosPorAnoMes[m_ano][mes], linha, edicao);
                                             changed();
                                         },
                                         this);
    // The dialog can be destroyed along with the page while it is open. The guard keeps
    // deleteLater from being called on a deleted object.
    QPointer<QDialog> guard(dialog);
    co_await openAndAwait(dialog);
    if (guard)
        guard->deleteLater();
}

void PressupostosPage::deleteLinha(const QString &id)
{
    QList<PressupostoItem> *lines = linhasDoMes();
    if (!lines)
        return;
    // Only the shown month's lines are searched for the id.
    eliminarLinha(*lines, id);
    changed();
}

QCoro::Task<> PressupostosPage::copyPrevious()
{
    QPointer<PressupostosPage> self(this);
    Cliente *c = cliente();
    // January has no previous month within the year, so the request does nothing when m_mes is 1.
    if (!c || m_mes < 2)
        co_return;
    const int mes = m_mes;
    // The copy is taken before the question is asked, so the lines offered are the previous
    // month's lines at the moment of the request.
    const QList<PressupostoItem> copia = linhasParaCopiar(c->pressupostosPorAnoMes[m_ano][mes - 1]);
    if (copia.isEmpty()) {
        m_ctx.desktop->toast(this, _t(u"O mês anterior não tem inputs."_s, u"Previous month has no inputs."_s));
        co_return;
    }
    // Whether the target month already has lines decides the buttons. With lines they are Cancel,
    // Add, Replace (choices 0, 1, 2); without lines they are Cancel, Copy (0, 1).
    const bool temLinhas = !c->pressupostosPorAnoMes[m_ano][mes].isEmpty();
    const QString title = _t(u"Copiar mês anterior"_s, u"Copy previous month"_s);
    // Two questions: replace or add into a month with lines, a plain copy otherwise.
    const QString text = temLinhas ? _t(u"Este mês já tem inputs. Queres substituir ou adicionar?"_s,
                                        u"This month already has inputs. Replace or add?"_s)
                                   : _t(u"Queres copiar os inputs do mês anterior?"_s, u"Copy inputs from previous month?"_s);
    QStringList buttons;
    buttons << _t(u"Cancelar"_s, u"Cancel"_s);
    if (temLinhas)
        buttons << _t(u"Adicionar"_s, u"Add"_s) << _t(u"Substituir"_s, u"Replace"_s);
    else
        buttons << _t(u"Copiar"_s, u"Copy"_s);
    const int choice = co_await askChoice(this, u"copyMonthDialog"_s, title, text, buttons);
    if (!self || choice == 0)
        co_return;
    // Only choice 2 in a month with lines replaces. For example, an empty month answered with Copy
    // gives choice 1, so substituir is false.
    const bool substituir = temLinhas && choice == 2;
    // The client is fetched again after the dialog, since the list may have changed while it was
    // open.
    Cliente *now = cliente();
    if (!now)
        co_return;
    // Lines go into the month captured before the dialog, even if the shown month changed in the
    // meantime.
    copiarLinhas(now->pressupostosPorAnoMes[m_ano][mes], copia, substituir, m_ctx.now(), idsDoAno(*now, m_ano));
    changed();
    m_ctx.desktop->toast(this, _t(u"Inputs copiados com sucesso."_s, u"Inputs copied successfully."_s));
}

QCoro::Task<> PressupostosPage::clearMonth()
{
    QPointer<PressupostosPage> self(this);
    // The month is captured before the confirmations, so the month cleared is the one the user was
    // asked about.
    const int mes = m_mes;
    ConfirmRequest request;
    request.title = _t(u"Limpar mês"_s, u"Clear month"_s);
    request.text = _t(u"Tens a certeza que queres apagar todos os inputs deste mês?"_s, u"Delete all inputs for this month?"_s);
    request.cancelText = _t(u"Cancelar"_s, u"Cancel"_s);
    request.confirmText = _t(u"Apagar"_s, u"Delete"_s);
    request.destructive = true;
    // Clearing needs two steps, first a destructive confirmation and then the account password.
    // Both must succeed, and the page must still exist after each.
    const bool yes = co_await m_ctx.desktop->confirm(this, request);
    if (!self || !yes)
        co_return;
    // The prompt names the signed-in email when there is one; an empty email gives the generic
    // wording.
    const QString email = m_ctx.backend->currentUserEmail().trimmed();
    const QString pt = email.isEmpty() ? u"Para limpar este mês, confirma a password da tua conta."_s
                                       : u"Para limpar este mês, confirma a password da conta: %1"_s.arg(email);
    const QString en = email.isEmpty() ? u"To clear this month, confirm your account password."_s
                                       : u"To clear this month, confirm the password for: %1"_s.arg(email);
    const bool confirmed =
        co_await requirePasswordConfirmation(this, *m_ctx.backend, *m_ctx.desktop, lang() == AppLang::pt, en, pt, theme());
    if (!self || !confirmed)
        co_return;
    Cliente *c = cliente();
    if (!c)
        co_return;
    c->pressupostosPorAnoMes[m_ano][mes].clear();
    changed();
    m_ctx.desktop->toast(this, _t(u"Mês limpo."_s, u"Month cleared."_s));
}

QCoro::Task<> PressupostosPage::pickMonth()
{
    QPointer<PressupostosPage> self(this);
    auto *dialog = new QDialog(this);
    dialog->setObjectName(u"monthSheetDialog"_s);
    const QString title = _t(u"Selecionar mês"_s, u"Select month"_s);
    dialog->setWindowTitle(title);
    dialog->setWindowModality(Qt::WindowModal);
    auto *layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(24, 20, 24, 20);
    auto *titleLabel = new QLabel(title, dialog);
    titleLabel->setProperty("role", u"dialogTitle"_s);
    layout->addWidget(titleLabel);
    auto *grid = new QGridLayout;
    for (int m = 1; m <= 12; ++m) {
        auto *chip = new ChoiceChip(nomeMesCompleto(m, lang()), theme(), dialog);
        chip->setObjectName(u"sheetMonthChip_%1"_s.arg(m));
        chip->setChecked(m == m_mes);
        // Each chip closes the dialog with 100 plus its month, keeping these codes apart from the
        // standard results 0 and 1. April closes with 104.
        connect(chip, &QToolButton::clicked, dialog, [dialog, m] { dialog->done(100 + m); });
        // Four columns: month m goes to row (m - 1) / 4 and column (m - 1) % 4, so July lands at
        // row 1, column 2.
        grid->addWidget(chip, (m - 1) / 4, (m - 1) % 4);
    }
    layout->addLayout(grid);
    QPointer<QDialog> guard(dialog);
    const int result = co_await openAndAwait(dialog);
    if (guard)
        guard->deleteLater();
    // Only a chip gives a result above 100. A result of 103 selects March, while closing the
    // dialog any other way leaves the month as it is.
    if (self && result > 100)
        setMes(result - 100);
}

} // namespace lumedra
