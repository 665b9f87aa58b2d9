// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "ui/entry/pessoal_page.h"

#include "storage/backend.h"
#include "storage/year_save_cycle.h"
#include "ui/auth/security_actions.h"
#include "ui/desktop/desktop_services.h"
#include "ui/entry/figuras_widget.h"
#include "ui/entry/floating_button.h"
#include "ui/entry/funcionario_dialog.h"
#include "ui/entry/funcionario_page.h"
#include "ui/entry/funcionarios_list_widget.h"
#include "ui/entry/pessoal_piramide_widget.h"
#include "ui/kit/after_paint.h"
#include "ui/kit/button_variant.h"
#include "ui/kit/card.h"
#include "ui/kit/dialog_await.h"
#include "ui/kit/page_frame.h"
#include "ui/kit/status_bar.h"
#include "ui/kit/top_bar.h"
#include "ui/shell/app_context.h"
#include "ui/shell/page_host.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace lumedra {

namespace {

// Labels use plain text, so names taken from data are never read as rich text. The "role" property
// is set only when one is given, for style sheets to match on.
QLabel *label(QWidget *parent, const QString &name, const QString &role = {})
{
    auto *l = new QLabel(parent);
    l->setObjectName(name);
    l->setTextFormat(Qt::PlainText);
    if (!role.isEmpty())
        l->setProperty("role", role);
    return l;
}

} // namespace

// The page is built top to bottom: a bar with a month combo and a save button, then a status bar,
// the summary, KPI and pyramid cards and the employee list inside the scroll canvas, with a
// floating add button and one options menu shared by all tiles. The starting month comes from
// mesInicialPessoal and the context's current date.
PessoalPage::PessoalPage(AppContext &ctx, QList<Cliente> &clientes, QString clienteId, int ano, AppLang lang,
                         PageHost &host, QWidget *parent)
    : Page(lang, ctx.theme, parent)
    , m_ctx(ctx)
    , m_clientes(clientes)
    , m_clienteId(std::move(clienteId))
    , m_ano(ano)
    , m_mes(mesInicialPessoal(ano, ctx.now().date()))
    , m_host(host)
    , m_cycle(new StaffSaveCycle(*ctx.backend, clientes, m_clienteId, ano, lang, this))
{
    setObjectName(u"pessoalPage"_s);
    setProperty("surface", true);
    setAttribute(Qt::WA_StyledBackground);
    // Without a context clock, the cycle keeps whatever clock it already had.
    if (ctx.clock)
        m_cycle->setClock(ctx.clock);
    // The sign-out flush compares against what the back end confirmed, so every save reports it.
    m_cycle->setConfirmedStaff(ctx.confirmedStaff);

    m_bar = new TopBar(ctx.theme, this);
    m_bar->setBackVisible(true);
    connect(m_bar, &TopBar::backRequested, this, [this] { m_host.closePage(this); });
    m_monthCombo = new QComboBox(m_bar);
    m_monthCombo->setObjectName(u"pessoalMonthCombo"_s);
    // Each item holds its month number, 1 to 12, as data, so the combo index is the month minus 1.
    // The item texts are filled in by retranslate.
    for (int m = 1; m <= 12; ++m)
        m_monthCombo->addItem(QString(), m);
    m_monthCombo->setCurrentIndex(m_mes - 1);
    // Index changes go through setMes. setMes returns early for an unchanged month, so its own
    // setCurrentIndex call does not loop back.
    connect(m_monthCombo, &QComboBox::currentIndexChanged, this, [this](int i) { setMes(i + 1); });
    m_saveButton = m_bar->addIconAction(IconName::save, QString(), u"pessoalSaveButton"_s);
    // The save task is started and not awaited; saveNow handles its own outcome.
    connect(m_saveButton, &QToolButton::clicked, this, [this] { saveNow(); });
    m_bar->addTrailing(m_monthCombo);

    const PageFrame frame = addBarAndScroll(this, m_bar);
    frame.scroll->setObjectName(u"pessoalScroll"_s);
    QWidget *canvas = frame.canvas;
    auto *layout = new QVBoxLayout(canvas);
    layout->setContentsMargins(24, 20, 24, 96);
    layout->setSpacing(16);

    m_status = new StatusBar(canvas);
    m_status->setObjectName(u"pessoalStatusBar"_s);
    // The status action opens the technical details. updateStatus gives it text only in the Error
    // state.
    connect(m_status, &StatusBar::actionClicked, this, [this] { showDetails(); });
    layout->addWidget(m_status);

    auto *resumo = new Card(canvas);
    resumo->setObjectName(u"pessoalResumoCard"_s);
    m_resumoTitulo = label(resumo, u"pessoalResumoTitulo"_s, u"sectionTitle"_s);
    m_resumoLinha = label(resumo, u"pessoalResumoLinha"_s);
    m_resumoNota = label(resumo, u"pessoalResumoNota"_s, u"muted"_s);
    resumo->body()->addWidget(m_resumoTitulo);
    resumo->body()->addWidget(m_resumoLinha);
    resumo->body()->addWidget(m_resumoNota);
    layout->addWidget(resumo);

    auto *kpiCard = new Card(canvas);
    kpiCard->setObjectName(u"pessoalKpiCard"_s);
    m_kpiTitulo = label(kpiCard, u"pessoalKpiTitulo"_s, u"sectionTitle"_s);
    kpiCard->body()->addWidget(m_kpiTitulo);
    // The widget is created with 5 slots, matching the five figures that rebuild passes to it.
    m_kpis = new FigurasWidget(5, ctx.theme, kpiCard);
    m_kpis->setObjectName(u"pessoalKpis"_s);
    kpiCard->body()->addWidget(m_kpis);
    layout->addWidget(kpiCard);

    auto *piramideCard = new Card(canvas);
    piramideCard->setObjectName(u"pessoalPiramideCard"_s);
    m_piramideTitulo = label(piramideCard, u"pessoalPiramideTitulo"_s, u"sectionTitle"_s);
    m_piramide = new PessoalPiramideWidget(ctx.theme, piramideCard);
    m_piramide->setObjectName(u"pessoalPiramide"_s);
    piramideCard->body()->addWidget(m_piramideTitulo);
    piramideCard->body()->addWidget(m_piramide);
    layout->addWidget(piramideCard);

    m_vazio = label(canvas, u"pessoalVazioLabel"_s, u"muted"_s);
    m_vazio->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_vazio);
    m_list = new FuncionariosListWidget(ctx.theme, canvas);
    m_list->setObjectName(u"funcionariosList"_s);
    connect(m_list, &FuncionariosListWidget::openRequested, this, &PessoalPage::openFuncionario);
    // A chip click toasts, for 5 s, the same legend that retranslate stored in the list's
    // "chipText" property. That way it always follows the current language.
    connect(m_list, &FuncionariosListWidget::chipClicked, this, [this](int) {
        MessageOptions options;
        options.durationMs = 5000;
        m_ctx.desktop->toast(this, m_list->property("chipText").toString(), options);
    });
    connect(m_list, &FuncionariosListWidget::menuRequested, this, &PessoalPage::showMenu);
    layout->addWidget(m_list);
    layout->addStretch(1);

    m_menu = new QMenu(this);
    m_menu->setObjectName(u"funcionarioMenu"_s);
    m_editAction = m_menu->addAction(QString());
    m_editAction->setObjectName(u"editFuncionarioAction"_s);
    m_deleteAction = m_menu->addAction(QString());
    m_deleteAction->setObjectName(u"deleteFuncionarioAction"_s);
    // Both actions read m_menuIndex, which showMenu sets just before the popup. That is how the
    // one shared menu knows which tile it serves.
    connect(m_editAction, &QAction::triggered, this, [this] { editFuncionario(m_menuIndex); });
    connect(m_deleteAction, &QAction::triggered, this, [this] { deleteFuncionario(m_menuIndex); });

    m_addButton = new FloatingButton(this);
    m_addButton->setObjectName(u"addFuncionarioButton"_s);
    connect(m_addButton, &QPushButton::clicked, this, [this] { addFuncionario(); });

    // A finished load rebuilds the view, state changes refresh the status bar, and cycle notices
    // become toasts with the duration the cycle chose.
    connect(m_cycle, &YearSaveCycle::loaded, this, &PessoalPage::rebuild);
    connect(m_cycle, &YearSaveCycle::stateChanged, this, &PessoalPage::updateStatus);
    connect(m_cycle, &StaffSaveCycle::notice, this, [this](const QString &text, int ms) {
        MessageOptions options;
        options.durationMs = ms;
        m_ctx.desktop->toast(this, text, options);
    });

    // retranslate also runs the first rebuild from the data already in memory, before any load.
    retranslate();
    // Loading is deferred to the event loop, so the constructor returns and the host can show the
    // page first.
    QTimer::singleShot(0, this, [this] { startLoad(); });
}

PessoalPage::~PessoalPage()
{
    // The cycle is closed before it is destroyed along with this page, its parent.
    m_cycle->close();
}

Cliente *PessoalPage::cliente() const
{
    // The client is looked up by id on each call instead of being kept as a pointer, because the
    // shared list it lives in can change between calls.
    return findCliente(m_clientes, m_clienteId);
}

QList<Funcionario> *PessoalPage::lista() const
{
    Cliente *c = cliente();
    return c ? &c->pessoalPorAno[m_ano] : nullptr;
}

Funcionario *PessoalPage::funcionario(int index, const QString &id) const
{
    QList<Funcionario> *l = lista();
    if (!l)
        return nullptr;
    // In the fast path, the tile index still holds the same id. Otherwise the list is searched by
    // id, since edits and deletions can shift indices while a dialog is open. The result is null
    // when the employee is gone.
    if (index >= 0 && index < l->size() && (*l)[index].id == id)
        return &(*l)[index];
    for (Funcionario &f : *l) {
        if (f.id == id)
            return &f;
    }
    return nullptr;
}

void PessoalPage::setMes(int mes)
{
    // Out-of-range months are clamped to 1 to 12, and choosing the current month does nothing.
    mes = std::clamp(mes, 1, 12);
    if (mes == m_mes)
        return;
    m_mes = mes;
    m_monthCombo->setCurrentIndex(mes - 1);
    rebuild();
}

void PessoalPage::changed()
{
    // Every edit schedules a save and redraws the whole view from the list.
    m_cycle->scheduleSave();
    rebuild();
}

QCoro::Task<> PessoalPage::startLoad()
{
    QPointer<PessoalPage> self(this);
    // Loading waits until the page has painted. The guard covers the page being destroyed during
    // that wait.
    co_await afterNextPaint(this, 300ms);
    if (!self)
        co_return;
    co_await m_cycle->load();
}

void PessoalPage::retranslate()
{
    const Cliente *c = cliente();
    // The title reads client, year and section. The name is left empty when the client can no
    // longer be found.
    m_bar->setTitle(u"%1 • %2 • %3"_s.arg(c ? c->nome : QString()).arg(m_ano).arg(_t(u"Pessoal"_s, u"Staff"_s)));
    m_bar->setBackToolTip(_t(u"Voltar"_s, u"Back"_s));
    m_saveButton->setToolTip(_t(u"Guardar agora"_s, u"Save now"_s));
    for (int m = 1; m <= 12; ++m)
        m_monthCombo->setItemText(m - 1, _t(u"Mês %1"_s, u"Month %1"_s).arg(m));
    m_resumoNota->setText(_t(u"Inclui sempre: duodécimos de férias e natal  •  taxas fixas: 23.75% + 1.00%"_s,
                             u"Always includes: vacation + Christmas duodecimos  •  fixed rates: 23.75% + 1.00%"_s));
    m_kpiTitulo->setText(_t(u"KPIs do mês"_s, u"Month KPIs"_s));
    const QString chipText =
        _t(u"Indicador R = Faturação/Custo. Verde ≥ 1,20 • Amarelo 1,00–1,19 • Vermelho < 1,00.\nToque para ver."_s,
           u"R index = Revenue/Cost. Green ≥ 1.20 • Yellow 1.00–1.19 • Red < 1.00.\nTap to see."_s);
    // The text is kept as a property so the chipClicked handler can read it in the current
    // language.
    m_list->setProperty("chipText", chipText);
    m_list->setTooltips(chipText, _t(u"Opções"_s, u"Options"_s));
    m_editAction->setText(_t(u"Editar"_s, u"Edit"_s));
    m_deleteAction->setText(_t(u"Eliminar"_s, u"Delete"_s));
    m_addButton->setText(u"+  "_s + _t(u"Criar funcionário"_s, u"Add employee"_s));
    m_status->setActionText(_t(u"Detalhes"_s, u"Details"_s));
    // The cycle is given the language too, so its statusText and notices match the page.
    m_cycle->setLang(lang());
    rebuild();
    updateStatus();
}

void PessoalPage::rebuild()
{
    const QList<Funcionario> *l = lista();
    const QList<Funcionario> empty;
    // A missing client is treated as an empty list, so the page falls into its empty state instead
    // of failing.
    const QList<Funcionario> &funcionarios = l ? *l : empty;
    // Every text and figure comes from pessoalMesVista for this year, month and language; rebuild
    // only hands them to the widgets.
    const PessoalMesVista v = pessoalMesVista(funcionarios, {m_ano, m_mes}, lang());
    m_resumoTitulo->setText(v.resumoTitulo);
    m_resumoLinha->setText(v.resumoLinha);
    m_kpis->setFiguras({
        {u"pessoalKpiFaturacao"_s, _t(u"Faturação"_s, u"Revenue"_s), v.kpiFaturacao},
        {u"pessoalKpiCusto"_s, _t(u"Custo"_s, u"Cost"_s), v.kpiCusto},
        {u"pessoalKpiLucro"_s, _t(u"Rentabilidade"_s, u"Profit"_s), v.kpiLucro, v.lucro < 0},
        {u"pessoalKpiProjetos"_s, _t(u"Projetos"_s, u"Projects"_s), v.kpiProjetos},
        {u"pessoalKpiRacio"_s, _t(u"R (Fat/Custo)"_s, u"R (Rev/Cost)"_s), v.kpiRacio},
    });

    // When the list is empty, the pyramid and the tiles are hidden and the placeholder is shown.
    // The list still receives v.linhas, so its height matches.
    m_empty = funcionarios.isEmpty();
    m_piramideTitulo->setText(m_empty ? _t(u"Pirâmide de rentabilidade: sem dados."_s, u"Profitability pyramid: no data."_s)
                                      : _t(u"Pirâmide (menos rentável → mais rentável)"_s,
                                           u"Pyramid (least → most profitable)"_s));
    m_piramide->setVisible(!m_empty);
    m_piramide->setData(v, funcionarios);
    m_vazio->setText(_t(u"Ainda não existem funcionários neste ano."_s, u"No employees for this year yet."_s));
    m_vazio->setVisible(m_empty);
    m_list->setVisible(!m_empty);
    m_list->setLinhas(v.linhas);
}

void PessoalPage::updateStatus()
{
    // None clears the bar and returns before the action text is set. The Details action is offered
    // only for Error, where showDetails has a sync error to show.
    switch (m_cycle->status()) {
    case StaffSaveCycle::Status::None:
        m_status->clear();
        return;
    case StaffSaveCycle::Status::Loading:
    case StaffSaveCycle::Status::Saving:
        m_status->setStatus(StatusKind::busy, m_cycle->statusText());
        break;
    case StaffSaveCycle::Status::Error:
        m_status->setStatus(StatusKind::error, m_cycle->statusText());
        break;
    case StaffSaveCycle::Status::Saved:
        m_status->setStatus(StatusKind::success, m_cycle->statusText());
        break;
    }
    m_status->setActionText(m_cycle->status() == StaffSaveCycle::Status::Error ? _t(u"Detalhes"_s, u"Details"_s)
                                                                                : QString());
}

QCoro::Task<> PessoalPage::saveNow()
{
    QPointer<PessoalPage> self(this);
    // With no signed-in user, a toast is shown and the method returns without touching any pending
    // scheduled save.
    if (m_ctx.backend->currentUserId().isEmpty()) {
        MessageOptions options;
        options.durationMs = 3000;
        m_ctx.desktop->toast(this, _t(u"Não foi possível guardar agora."_s, u"Could not save now."_s), options);
        co_return;
    }
    // The pending scheduled save is cancelled so this explicit save replaces it instead of running
    // as well.
    m_cycle->cancelPendingSave();
    const bool ok = co_await m_cycle->save();
    // The toast appears only if the page survived the await, the save succeeded and the page is
    // still visible.
    if (self && ok && self->isVisible()) {
        MessageOptions options;
        options.durationMs = 2000;
        m_ctx.desktop->toast(this, _t(u"Guardado."_s, u"Saved."_s), options);
    }
}

// The method takes the page as a guarded pointer rather than using this, because the detail page's
// callback captures only that pointer and may run after this page is gone. In that case it returns
// false.
QCoro::Task<bool> PessoalPage::saveForDetail(QPointer<PessoalPage> self)
{
    if (!self)
        co_return false;
    self->m_cycle->cancelPendingSave();
    co_return co_await self->m_cycle->save();
}

void PessoalPage::openFuncionario(int index)
{
    QList<Funcionario> *l = lista();
    if (!l || index < 0 || index >= l->size())
        return;
    QPointer<PessoalPage> self(this);
    // The detail page receives both the index and the id of the chosen employee, along with the
    // save callback.
    auto *page = new FuncionarioPage(m_ctx, m_clientes, m_clienteId, m_ano, index, (*l)[index].id, lang(), m_host,
                                     [self] { return saveForDetail(self); });
    // Back on this page: the employee may have changed.
    connect(page, &QObject::destroyed, this, [this] { changed(); });
    m_host.pushPage(page);
}

void PessoalPage::showMenu(int index, const QPoint &globalPos)
{
    // The index is remembered for the Edit and Delete actions, which fire after the popup closes.
    m_menuIndex = index;
    m_menu->popup(globalPos);
}

QCoro::Task<> PessoalPage::addFuncionario()
{
    QPointer<PessoalPage> self(this);
    // A new form gets a fresh id from the current time, an empty name and role, the page's year as
    // entry year and month 1.
    FuncionarioForm initial{novoIdFuncionario(m_ctx.now()), {}, {}, QString::number(m_ano), u"1"_s};
    auto *dialog = new FuncionarioDialog(FuncionarioDialog::Mode::criar, initial, lang(),
                                         [this](const FuncionarioForm &form) {
                                             // The callback returns false when criarFuncionario
                                             // rejects the form or the client is gone. Otherwise
                                             // it appends the new employee, schedules a save and
                                             // returns true.
                                             const std::optional<Funcionario> f = criarFuncionario(form, m_ano);
                                             QList<Funcionario> *l = lista();
                                             if (!f || !l)
                                                 return false;
                                             l->append(*f);
                                             changed();
                                             return true;
                                         },
                                         this);
    // The dialog may be destroyed during the await, for example together with this page, its
    // parent, so deleteLater is called only if it still exists.
    QPointer<QDialog> guard(dialog);
    co_await openAndAwait(dialog);
    if (guard)
        guard->deleteLater();
}

QCoro::Task<> PessoalPage::editFuncionario(int index)
{
    QList<Funcionario> *l = lista();
    if (!l || index < 0 || index >= l->size())
        co_return;
    const Funcionario &f = (*l)[index];
    // The id is copied because the reference f may not stay valid while the dialog is open.
    const QString id = f.id;
    FuncionarioForm initial{f.id, f.nome, f.funcao, QString::number(f.entradaAno), QString::number(f.entradaMes)};
    auto *dialog = new FuncionarioDialog(FuncionarioDialog::Mode::editar, initial, lang(),
                                         [this, index, id](const FuncionarioForm &form) {
                                             // The employee is found again by index and id when
                                             // the form is submitted, since the list may have
                                             // changed while the dialog was open.
                                             Funcionario *target = funcionario(index, id);
                                             if (!target || !editarFuncionario(*target, form))
                                                 return false;
                                             changed();
                                             return true;
                                         },
                                         this);
    QPointer<QDialog> guard(dialog);
    co_await openAndAwait(dialog);
    if (guard)
        guard->deleteLater();
}

QCoro::Task<> PessoalPage::deleteFuncionario(int index)
{
    QPointer<PessoalPage> self(this);
    QList<Funcionario> *l = lista();
    if (!l || index < 0 || index >= l->size())
        co_return;
    // The id and name are copied before the awaits, because references into the list may not
    // survive them.
    const QString id = (*l)[index].id;
    const QString nome = (*l)[index].nome;
    ConfirmRequest request;
    request.title = _t(u"Eliminar funcionário"_s, u"Delete employee"_s);
    request.text = _t(u"Tens a certeza que queres eliminar \"%1\"? Esta ação não pode ser anulada."_s,
                      u"Are you sure you want to delete \"%1\"? This action cannot be undone."_s)
                       .arg(nome);
    request.cancelText = _t(u"Cancelar"_s, u"Cancel"_s);
    request.confirmText = _t(u"Eliminar"_s, u"Delete"_s);
    request.destructive = true;
    // Deletion needs two steps in order: the confirm dialog, then the account password. The page
    // is checked again after each await.
    const bool yes = co_await m_ctx.desktop->confirm(this, request);
    if (!self || !yes)
        co_return;
    const QString email = m_ctx.backend->currentUserEmail().trimmed();
    // The prompt names the account email when one is known.
    const QString pt = email.isEmpty() ? u"Para eliminar este funcionário, confirma a password da tua conta."_s
                                       : u"Para eliminar este funcionário, confirma a password da conta: %1"_s.arg(email);
    const QString en = email.isEmpty() ? u"To delete this employee, confirm your account password."_s
                                       : u"To delete this employee, confirm the password for: %1"_s.arg(email);
    const bool confirmed =
        co_await requirePasswordConfirmation(this, *m_ctx.backend, *m_ctx.desktop, lang() == AppLang::pt, en, pt, theme());
    if (!self || !confirmed)
        co_return;
    QList<Funcionario> *now = lista();
    // The employee is found again after the awaits, and its position is taken from the pointer's
    // offset in the current list.
    Funcionario *target = funcionario(index, id);
    if (!now || !target)
        co_return;
    now->removeAt(target - now->data());
    changed();
}

QCoro::Task<> PessoalPage::showDetails()
{
    // A fresh window-modal dialog is built on each call and shows the cycle's syncError read-only.
    auto *dialog = new QDialog(this);
    dialog->setObjectName(u"syncDetailsDialog"_s);
    const QString title = _t(u"Detalhes técnicos"_s, u"Technical details"_s);
    dialog->setWindowTitle(title);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setMinimumSize(440, 260);
    auto *layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(24, 20, 24, 16);
    auto *titleLabel = new QLabel(title, dialog);
    titleLabel->setProperty("role", u"dialogTitle"_s);
    auto *text = new QPlainTextEdit(m_cycle->syncError(), dialog);
    text->setObjectName(u"syncDetailsText"_s);
    text->setReadOnly(true);
    layout->addWidget(titleLabel);
    layout->addWidget(text, 1);
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    auto *copy = new QPushButton(_t(u"Copiar"_s, u"Copy"_s), dialog);
    copy->setObjectName(u"syncDetailsCopyButton"_s);
    setButtonVariant(copy, ButtonVariant::text);
    auto *close = new QPushButton(_t(u"Fechar"_s, u"Close"_s), dialog);
    close->setObjectName(u"syncDetailsCloseButton"_s);
    row->addWidget(copy);
    row->addWidget(close);
    layout->addLayout(row);
    // Copy puts the whole text on the clipboard and closes the dialog as accepted; Close rejects
    // it.
    connect(copy, &QPushButton::clicked, dialog, [dialog, text] {
        QApplication::clipboard()->setText(text->toPlainText());
        dialog->accept();
    });
    connect(close, &QPushButton::clicked, dialog, &QDialog::reject);
    QPointer<QDialog> guard(dialog);
    co_await openAndAwait(dialog);
    if (guard)
        guard->deleteLater();
}

} // namespace lumedra
