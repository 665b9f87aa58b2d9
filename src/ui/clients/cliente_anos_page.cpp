// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "ui/clients/cliente_anos_page.h"

#include "ui/shell/app_context.h"
#include "ui/shell/page_host.h"
#include "ui/auth/security_actions.h"
#include "ui/kit/theme.h"
#include "ui/kit/button_variant.h"
#include "ui/kit/card.h"
#include "ui/kit/dialog_await.h"
#include "ui/kit/icons.h"
#include "ui/kit/page_frame.h"
#include "ui/kit/top_bar.h"
#include "core/clients/cliente_anos_rules.h"
#include "ui/clients/cliente_hub_page.h"
#include "ui/desktop/desktop_services.h"
#include "storage/backend.h"

#include <QComboBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

ClienteAnosPage::ClienteAnosPage(AppContext &ctx, QList<Cliente> &clientes, QString clienteId, AppLang lang,
                                 PageHost &host, std::function<void()> changed,
                                 std::function<void(const Cliente &)> saveCliente,
                                 std::function<void(const QString &, int)> deleteYearRows, QWidget *parent)
    : Page(lang, ctx.theme, parent)
    , m_ctx(ctx)
    , m_clientes(clientes)
    , m_clienteId(std::move(clienteId))
    , m_host(host)
    , m_changed(std::move(changed))
    , m_saveCliente(std::move(saveCliente))
    , m_deleteYearRows(std::move(deleteYearRows))
{
    setObjectName(u"clienteAnosPage"_s);
    setProperty("surface", true);
    setAttribute(Qt::WA_StyledBackground);

    m_bar = new TopBar(ctx.theme, this);
    m_bar->setBackVisible(true);
    // Going back first calls the change callback, if one was given, and only then closes the page,
    // so the callback runs while the page still exists.
    connect(m_bar, &TopBar::backRequested, this, [this] {
        if (m_changed)
            m_changed();
        m_host.closePage(this);
    });

    m_header = new QLabel(this);
    m_header->setObjectName(u"anosHeader"_s);
    QFont hf = m_header->font();
    hf.setPointSizeF(hf.pointSizeF() * 1.9);
    hf.setWeight(QFont::Black);
    m_header->setFont(hf);
    m_new = new QPushButton(this);
    m_new->setObjectName(u"newYearButton"_s);
    m_new->setMinimumHeight(40);
    connect(m_new, &QPushButton::clicked, this, [this] { criarAno(); });
    auto *headerRow = new QHBoxLayout;
    headerRow->addWidget(m_header);
    headerRow->addStretch(1);
    headerRow->addWidget(m_new);

    m_empty = new QLabel(this);
    m_empty->setObjectName(u"anosEmptyLabel"_s);
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setProperty("role", u"muted"_s);

    // The list sits in a resizable scroll area. refresh shows either this area or the empty label,
    // never both, and each has stretch 1 so whichever is shown takes the spare height.
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(u"anosScroll"_s);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    m_list = new QWidget(scroll);
    m_list->setObjectName(u"anosList"_s);
    m_listLayout = new QVBoxLayout(m_list);
    m_listLayout->setContentsMargins(0, 0, 4, 0);
    m_listLayout->setSpacing(10);
    scroll->setWidget(m_list);

    auto *content = new QVBoxLayout;
    content->setContentsMargins(28, 22, 28, 16);
    content->setSpacing(14);
    content->addLayout(headerRow);
    content->addWidget(m_empty, 1);
    content->addWidget(scroll, 1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_bar);
    layout->addLayout(content, 1);

    // retranslate ends by calling refresh, so this is where the year tiles are first built.
    retranslate();
}

Cliente *ClienteAnosPage::cliente() const
{
    // The client is looked up by id on every call instead of being stored, because a pointer kept
    // across changes to the list could go stale. The result is null when no client has this id,
    // and every caller here checks for that.
    return findCliente(m_clientes, m_clienteId);
}

void ClienteAnosPage::retranslate()
{
    const Cliente *c = cliente();
    // With no matching client the bar title is left empty.
    m_bar->setTitle(c ? c->nome : QString());
    m_bar->setBackToolTip(_t(u"Voltar"_s, u"Back"_s));
    m_header->setText(_t(u"Anos"_s, u"Years"_s));
    m_new->setText(_t(u"Criar Ano"_s, u"New Year"_s));
    m_new->setIcon(themedIcon(IconName::plus, theme()->color(ColorRole::onPrimary)));
    m_empty->setText(_t(u"Ainda não existem anos criados."_s, u"No years created yet."_s));
    refresh();
}

void ClienteAnosPage::themeChanged()
{
    // Icons take theme colours when they are created. So the button icon is set again, and refresh
    // rebuilds the tiles with the new trash and chevron colours.
    m_new->setIcon(themedIcon(IconName::plus, theme()->color(ColorRole::onPrimary)));
    refresh();
}

void ClienteAnosPage::refresh()
{
    // The old tiles are handed to takeOutWidgetsLater before new ones are built, so each call
    // starts from an empty list.
    takeOutWidgetsLater(m_listLayout);
    const Cliente *c = cliente();
    // This is a copy of the years, empty when the client is missing. In that case only the empty
    // label shows.
    const QList<int> anos = c ? c->anos : QList<int>{};
    m_empty->setVisible(anos.isEmpty());
    // QScrollArea::setWidget reparents m_list to the viewport, and the viewport's parent is the
    // scroll area. So this hides or shows the whole scroll area.
    m_list->parentWidget()->parentWidget()->setVisible(!anos.isEmpty());
    const QColor muted = theme()->color(ColorRole::onSurfaceVariant);
    for (int year : anos) {
        auto *tile = new Card(m_list);
        // Object names carry the year, e.g. anoTile_2024 and deleteYearButton_2024, so each tile's
        // widgets can be told apart.
        tile->setObjectName(u"anoTile_%1"_s.arg(year));
        tile->setClickable(true);
        auto *row = new QHBoxLayout;
        auto *label = new QLabel(_t(u"Ano %1"_s, u"Year %1"_s).arg(year), tile);
        label->setObjectName(u"anoLabel"_s);
        QFont f = label->font();
        f.setBold(true);
        f.setPointSizeF(f.pointSizeF() * 1.1);
        label->setFont(f);
        row->addWidget(label, 1);
        auto *del = new QToolButton(tile);
        del->setObjectName(u"deleteYearButton_%1"_s.arg(year));
        del->setIcon(themedIcon(IconName::trash, theme()->color(ColorRole::error)));
        del->setIconSize(QSize(20, 20));
        del->setToolTip(_t(u"Eliminar"_s, u"Delete"_s));
        // Each lambda captures its own year by value. The task returned by eliminarAno is not
        // kept.
        connect(del, &QToolButton::clicked, this, [this, year] { eliminarAno(year); });
        row->addWidget(del);
        auto *arrow = new QLabel(tile);
        // The chevron is requested at 20×20 times the device pixel ratio, e.g. 40×40 at ratio 2.
        arrow->setPixmap(themedIcon(IconName::chevronRight, muted).pixmap(QSize(20, 20) * devicePixelRatioF()));
        row->addWidget(arrow);
        tile->body()->addLayout(row);
        // A click on the tile opens the hub for that tile's year.
        connect(tile, &Card::clicked, this, [this, year] { openHub(year); });
        m_listLayout->addWidget(tile);
        tile->show();
    }
    // The trailing stretch keeps the tiles packed at the top when there are fewer than the height
    // allows.
    m_listLayout->addStretch(1);
}

void ClienteAnosPage::openHub(int year)
{
    Cliente *c = cliente();
    if (!c)
        return;
    // Nothing opens when the client is gone. The hub receives the client's id and the year, not a
    // pointer.
    m_host.pushPage(new ClienteHubPage(m_ctx, m_clientes, c->id, year, lang(), m_host));
}

QCoro::Task<> ClienteAnosPage::criarAno()
{
    // The page can be destroyed while a dialog is awaited, so self is checked after resuming and
    // before any member is used.
    QPointer<ClienteAnosPage> self(this);
    const Cliente *c = cliente();
    if (!c)
        co_return;
    // yearCandidates gets the existing years and the current year from the context's clock. With
    // no candidates no dialog is shown.
    const QList<int> candidates = yearCandidates(c->anos, m_ctx.now().date().year());
    if (candidates.isEmpty())
        co_return;

    auto *dialog = new QDialog(this);
    dialog->setObjectName(u"createYearDialog"_s);
    dialog->setWindowTitle(_t(u"Criar Ano"_s, u"Create Year"_s));
    dialog->setMinimumWidth(320);
    auto *title = new QLabel(dialog->windowTitle(), dialog);
    title->setProperty("role", u"dialogTitle"_s);
    auto *combo = new QComboBox(dialog);
    combo->setObjectName(u"createYearCombo"_s);
    for (int y : candidates)
        combo->addItem(QString::number(y), y);
    // The first candidate is preselected, so Create works even if no choice is made.
    combo->setCurrentIndex(0);
    auto *cancel = new QPushButton(_t(u"Cancelar"_s, u"Cancel"_s), dialog);
    cancel->setObjectName(u"createYearCancelButton"_s);
    setButtonVariant(cancel, ButtonVariant::text);
    auto *create = new QPushButton(_t(u"Criar"_s, u"Create"_s), dialog);
    create->setObjectName(u"createYearAcceptButton"_s);
    create->setDefault(true);
    connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    connect(create, &QPushButton::clicked, dialog, &QDialog::accept);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cancel);
    buttons->addWidget(create);
    auto *layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(24, 20, 24, 16);
    layout->addWidget(title);
    layout->addSpacing(8);
    layout->addWidget(combo);
    layout->addSpacing(12);
    layout->addLayout(buttons);
    combo->setFocus();

    // The dialog and the combo are children of this page and can be destroyed with it during the
    // wait, hence the guarded pointers.
    QPointer<QDialog> dialogPtr(dialog);
    QPointer<QComboBox> comboPtr(combo);
    const int result = co_await openAndAwait(dialog);
    // The choice is read before the dialog is scheduled for deletion. If the combo is gone, 0 is
    // used, and the next check rejects it.
    const int chosen = comboPtr ? comboPtr->currentData().toInt() : 0;
    if (dialogPtr)
        dialogPtr->deleteLater();
    if (!self || result != QDialog::Accepted || chosen <= 0)
        co_return;
    // The client is looked up again after the wait, since the list may have changed and c could be
    // stale. A year that is already present is not added twice.
    Cliente *target = cliente();
    if (!target || target->anos.contains(chosen))
        co_return;
    // The in-memory list is updated first, then the tiles are rebuilt, then the owner is told.
    target->anos = withYearAdded(target->anos, chosen);
    refresh();
    if (m_changed)
        m_changed();
    // The year list is part of the client row: saved now, not at the next edit.
    if (m_saveCliente)
        m_saveCliente(*target);
}

QCoro::Task<> ClienteAnosPage::eliminarAno(int year)
{
    QPointer<ClienteAnosPage> self(this);
    // Backend and desktop services are taken from the context as references and used across the
    // awaits below.
    Backend &backend = *m_ctx.backend;
    DesktopServices &desktop = *m_ctx.desktop;
    ConfirmRequest ask;
    ask.title = _t(u"Eliminar ano"_s, u"Delete year"_s);
    ask.text = _t(u"Tem a certeza que quer eliminar o ano %1? Isto remove também os dados associados (ex.: Pessoal)."_s,
                  u"Are you sure you want to delete year %1? This will also remove associated data (e.g., Staff)."_s)
                   .arg(year);
    ask.cancelText = _t(u"Cancelar"_s, u"Cancel"_s);
    ask.confirmText = _t(u"Eliminar"_s, u"Delete"_s);
    ask.destructive = true;
    // The first step is a plain destructive confirmation. A cancel, or a page destroyed meanwhile,
    // ends the deletion here.
    const bool yes = co_await desktop.confirm(this, ask);
    if (!self || !yes)
        co_return;
    // The prompt names the signed-in account when an address is known. A blank or all-space
    // address gives the shorter text without it.
    const QString email = backend.currentUserEmail().trimmed();
    const QString pt = email.isEmpty()
        ? u"Para eliminar o ano %1, confirma a password da tua conta."_s.arg(year)
        : u"Para eliminar o ano %1, confirma a password da conta: %2"_s.arg(year).arg(email);
    const QString en = email.isEmpty() ? u"To delete year %1, confirm your account password."_s.arg(year)
                                       : u"To delete year %1, confirm the password for: %2"_s.arg(year).arg(email);
    // Both language texts are passed, with a flag saying whether Portuguese is the page language.
    // The deletion goes on only when this returns true and the page still exists.
    const bool confirmed =
        co_await requirePasswordConfirmation(this, backend, desktop, lang() == AppLang::pt, en, pt, theme());
    if (!self || !confirmed)
        co_return;
    // The client is looked up afresh after the two awaits, for the same reason as in criarAno.
    Cliente *target = cliente();
    if (!target)
        co_return;
    // The year leaves the list, and its entries leave the three per-year maps, which are keyed by
    // year.
    target->anos = withYearRemoved(target->anos, year);
    // What the year held goes too, so neither the analyses nor the sign-out flush see it again.
    target->pessoalPorAno.remove(year);
    target->pressupostosPorAnoMes.remove(year);
    target->carteiraPorAno.remove(year);
    // Tiles and owner are updated first, then the client row is saved. Only then are the year's
    // rows deleted through the callback, which gets the client id and the year.
    refresh();
    if (m_changed)
        m_changed();
    if (m_saveCliente)
        m_saveCliente(*target);
    if (m_deleteYearRows)
        m_deleteYearRows(m_clienteId, year);
}

} // namespace lumedra
