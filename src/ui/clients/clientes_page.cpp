// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "ui/clients/clientes_page.h"

#include "ui/shell/app_context.h"
#include "ui/shell/page_host.h"
#include "ui/auth/security_actions.h"
#include "ui/kit/theme.h"
#include "ui/kit/card.h"
#include "ui/kit/icons.h"
#include "ui/kit/page_frame.h"
#include "core/clients/cliente_form_rules.h"
#include "ui/clients/criar_cliente_page.h"
#include "ui/clients/editar_cliente_page.h"
#include "ui/desktop/desktop_services.h"
#include "storage/backend.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

ClientesPage::ClientesPage(AppContext &ctx, QList<Cliente> &clientes, AppLang lang, PageHost &host, Actions actions,
                           QWidget *parent)
    : Page(lang, ctx.theme, parent)
    , m_ctx(ctx)
    , m_clientes(clientes)
    , m_host(host)
    , m_actions(std::move(actions))
{
    // Builds a header row (title plus the create button), a muted empty-list label and a scroll
    // area holding a column of tiles. The label and the scroll area get equal stretch, and refresh
    // shows exactly one of them. The client list is held by reference, so the caller's list must
    // outlive the page.
    setObjectName(u"clientesPage"_s);

    m_header = new QLabel(this);
    m_header->setObjectName(u"clientesHeader"_s);
    QFont hf = m_header->font();
    hf.setPointSizeF(hf.pointSizeF() * 1.9);
    hf.setWeight(QFont::Black);
    m_header->setFont(hf);
    m_new = new QPushButton(this);
    m_new->setObjectName(u"newClienteButton"_s);
    m_new->setMinimumHeight(40);
    // The button only pushes the create page. The new client reaches the list through addCliente
    // in openCriar's callback, and the tiles change only when refresh runs again.
    connect(m_new, &QPushButton::clicked, this, &ClientesPage::openCriar);
    auto *headerRow = new QHBoxLayout;
    headerRow->addWidget(m_header);
    headerRow->addStretch(1);
    headerRow->addWidget(m_new);

    m_empty = new QLabel(this);
    m_empty->setObjectName(u"clientesEmptyLabel"_s);
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setProperty("role", u"muted"_s);

    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(u"clientesScroll"_s);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // Created under the scroll area, but setWidget then moves it under the scroll area's viewport.
    // That is why refresh climbs two parents to reach the scroll area itself.
    m_list = new QWidget(scroll);
    m_list->setObjectName(u"clientesList"_s);
    m_listLayout = new QVBoxLayout(m_list);
    m_listLayout->setContentsMargins(0, 0, 4, 0);
    m_listLayout->setSpacing(10);
    scroll->setWidget(m_list);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(28, 22, 28, 16);
    layout->setSpacing(14);
    layout->addLayout(headerRow);
    layout->addWidget(m_empty, 1);
    layout->addWidget(scroll, 1);

    // Called last so that every widget retranslate touches already exists; it also runs the first
    // refresh.
    retranslate();
}

void ClientesPage::retranslate()
{
    m_header->setText(_t(u"Clientes"_s, u"Clients"_s));
    m_new->setText(_t(u"Criar cliente"_s, u"New client"_s));
    // The colour comes from the current theme, so themeChanged redraws this icon as well.
    m_new->setIcon(themedIcon(IconName::plus, theme()->color(ColorRole::onPrimary)));
    m_empty->setText(_t(u"Ainda não tens clientes."_s, u"No clients yet."_s));
    // Tiles hold translated text (the years prefix, menu entries and tooltip), so a language
    // change rebuilds them all.
    refresh();
}

void ClientesPage::themeChanged()
{
    m_new->setIcon(themedIcon(IconName::plus, theme()->color(ColorRole::onPrimary)));
    // Tiles keep icons and pixmaps tinted with the old theme's colours, so they are rebuilt rather
    // than restyled.
    refresh();
}

void ClientesPage::refresh()
{
    // Empties the list layout of the previous pass's widgets before the new tiles go in.
    takeOutWidgetsLater(m_listLayout);
    m_empty->setVisible(m_clientes.isEmpty());
    // m_list sits in the viewport, so two parents up is the scroll area. With an empty list only
    // the muted label shows; otherwise only the scroll area shows.
    m_list->parentWidget()->parentWidget()->setVisible(!m_clientes.isEmpty());
    const QColor muted = theme()->color(ColorRole::onSurfaceVariant);
    // Drawn once and shared by every tile: a portfolio of hundreds would otherwise keep a
    // rendering of the same icons per tile.
    const qreal dpr = devicePixelRatioF();
    // The size is multiplied by the device pixel ratio: at a ratio of 2 the avatar is requested at
    // 56 × 56 for its 28 × 28 slot.
    const QPixmap avatarPixmap = themedIcon(IconName::person, theme()->color(ColorRole::primary)).pixmap(QSize(28, 28) * dpr);
    const QPixmap chevronPixmap = themedIcon(IconName::chevronRight, muted).pixmap(QSize(20, 20) * dpr);
    const QIcon moreIcon = themedIcon(IconName::moreVert, muted);
    const QIcon editIcon = themedIcon(IconName::edit, theme()->color(ColorRole::onSurface));
    const QIcon deleteIcon = themedIcon(IconName::trash, theme()->color(ColorRole::error));
    for (const Cliente &c : std::as_const(m_clientes)) {
        auto *tile = new Card(m_list);
        // Names carry the client id, so each tile and its menu button get a distinct object name.
        tile->setObjectName(u"clienteTile_"_s + c.id);
        tile->setClickable(true);
        tile->setAccessibleName(c.nome);
        auto *row = new QHBoxLayout;
        row->setSpacing(14);
        auto *avatar = new QLabel(tile);
        avatar->setPixmap(avatarPixmap);
        row->addWidget(avatar, 0, Qt::AlignTop);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(2);
        auto *name = new QLabel(c.nome, tile);
        name->setObjectName(u"clienteName"_s);
        QFont nf = name->font();
        nf.setBold(true);
        nf.setPointSizeF(nf.pointSizeF() * 1.1);
        name->setFont(nf);
        // Shows the tax number, then the contact person; an empty field leaves its slot blank
        // after the label or bullet.
        auto *detail = new QLabel(u"NIF: %1 • %2"_s.arg(c.nif, c.responsavel), tile);
        detail->setObjectName(u"clienteDetail"_s);
        detail->setProperty("role", u"muted"_s);
        QStringList years;
        for (int y : c.anos)
            years << QString::number(y);
        // Years keep the order stored on the client, e.g. anos {2023, 2024} gives "Years: 2023,
        // 2024". A client with no years shows a dash.
        auto *anos = new QLabel(_t(u"Anos: "_s, u"Years: "_s) + (years.isEmpty() ? u"-"_s : years.join(u", "_s)), tile);
        anos->setObjectName(u"clienteAnos"_s);
        anos->setProperty("role", u"muted"_s);
        texts->addWidget(name);
        texts->addWidget(detail);
        texts->addWidget(anos);
        row->addLayout(texts, 1);

        auto *menuButton = new QToolButton(tile);
        menuButton->setObjectName(u"clienteMenuButton_"_s + c.id);
        menuButton->setIcon(moreIcon);
        menuButton->setIconSize(QSize(22, 22));
        menuButton->setPopupMode(QToolButton::InstantPopup);
        menuButton->setToolTip(_t(u"Mais"_s, u"More"_s));
        menuButton->setProperty("kit", u"overflowMenu"_s);
        // The button's own actions: it builds their menu only when it is opened, so a long
        // list keeps no hidden menu window per client.
        auto *edit = new QAction(editIcon, _t(u"Editar"_s, u"Edit"_s), menuButton);
        edit->setObjectName(u"editClienteAction"_s);
        auto *del = new QAction(deleteIcon, _t(u"Apagar"_s, u"Delete"_s), menuButton);
        del->setObjectName(u"deleteClienteAction"_s);
        // The actions are parented to the button, so they go away with the tile.
        menuButton->addAction(edit);
        menuButton->addAction(del);
        // The id is copied because the lambdas outlive this loop pass. Each handler looks the
        // client up again by id when it fires.
        const QString id = c.id;
        connect(edit, &QAction::triggered, this, [this, id] { openEditar(id); });
        connect(del, &QAction::triggered, this, [this, id] { apagar(id); });
        row->addWidget(menuButton, 0, Qt::AlignVCenter);
        auto *chevron = new QLabel(tile);
        chevron->setPixmap(chevronPixmap);
        row->addWidget(chevron, 0, Qt::AlignVCenter);
        tile->body()->addLayout(row);
        // A click on the tile body opens the client through the shell's callback; nothing happens
        // when openCliente is unset.
        connect(tile, &Card::clicked, this, [this, id] {
            if (m_actions.openCliente)
                m_actions.openCliente(id);
        });
        m_listLayout->addWidget(tile);
        // A child added to an already visible parent stays hidden until shown, so each new tile is
        // shown explicitly.
        tile->show();
    }
    // The trailing stretch keeps tiles packed at the top when they do not fill the scroll area.
    m_listLayout->addStretch(1);
}

void ClientesPage::openCriar()
{
    // The close callback is built before the page exists, so it reaches the page through a shared
    // QPointer filled in right after construction. If the page is destroyed first, the QPointer
    // goes null and closePage is skipped.
    auto holder = std::make_shared<QPointer<Page>>();
    auto *page = new CriarClientePage(
        lang(), theme(), m_ctx.clock,
        [host = &m_host, holder, add = m_actions.addCliente](std::optional<Cliente> created) {
            // Going back delivers nullopt: nothing is added, but the page is still closed.
            if (created && add)
                add(*created);
            if (*holder)
                host->closePage(*holder);
        });
    *holder = page;
    m_host.pushPage(page);
}

void ClientesPage::openEditar(const QString &id)
{
    // Looked up by id at click time; if the client is no longer in the list, no editor opens.
    const Cliente *existing = nullptr;
    for (const Cliente &c : std::as_const(m_clientes)) {
        if (c.id == id) {
            existing = &c;
            break;
        }
    }
    if (!existing)
        return;
    auto holder = std::make_shared<QPointer<Page>>();
    // The editor copies what it needs from the client during construction, so existing is not used
    // after this call.
    auto *page = new EditarClientePage(
        *existing, lang(), theme(),
        [host = &m_host, holder, list = &m_clientes, update = m_actions.updateCliente](std::optional<Cliente> edited) {
            if (edited && update) {
                for (const Cliente &c : std::as_const(*list)) {
                    if (c.id == edited->id) {
                        // updateCliente receives withEditedFields applied to the current list
                        // entry and the editor's result. If that id is gone by then, no update is
                        // sent, but the page still closes.
                        update(withEditedFields(c, *edited));
                        break;
                    }
                }
            }
            if (*holder)
                host->closePage(*holder);
        });
    *holder = page;
    m_host.pushPage(page);
}

QCoro::Task<> ClientesPage::apagar(QString id)
{
    // The page can be destroyed while either dialog is open, so self is checked after each await
    // before anything on this page is touched again.
    QPointer<ClientesPage> self(this);
    QString nome;
    // There is no break, so with duplicate ids the last match's name is used. An unknown id leaves
    // the name empty in the question.
    for (const Cliente &c : std::as_const(m_clientes)) {
        if (c.id == id)
            nome = c.nome;
    }
    // Backend, desktop services and the delete callback are taken before the first await. Later
    // steps therefore do not read them through the members of a page that may be gone.
    Backend &backend = *m_ctx.backend;
    DesktopServices &desktop = *m_ctx.desktop;
    auto remove = m_actions.deleteClienteById;
    ConfirmRequest ask;
    ask.title = _t(u"Apagar cliente"_s, u"Delete client"_s);
    ask.text = _t(u"Queres mesmo apagar \"%1\"?\n(Isto remove o cliente e os anos associados.)"_s,
                  u"Do you really want to delete \"%1\"?\n(This removes the client and its years.)"_s)
                   .arg(nome);
    ask.cancelText = _t(u"Cancelar"_s, u"Cancel"_s);
    ask.confirmText = _t(u"Apagar"_s, u"Delete"_s);
    ask.destructive = true;
    // First gate: a destructive yes/no question; cancelling ends the deletion.
    const bool yes = co_await desktop.confirm(this, ask);
    if (!self || !yes)
        co_return;
    // The password prompt names the account e-mail when there is one; a blank or whitespace-only
    // e-mail gives the generic wording.
    const QString email = backend.currentUserEmail().trimmed();
    const QString pt = email.isEmpty() ? u"Para apagar este cliente, confirma a password da tua conta."_s
                                       : u"Para apagar este cliente, confirma a password da conta: "_s + email;
    const QString en = email.isEmpty() ? u"To delete this client, confirm your account password."_s
                                       : u"To delete this client, confirm the password for: "_s + email;
    const bool confirmed =
        co_await requirePasswordConfirmation(this, backend, desktop, lang() == AppLang::pt, en, pt, theme());
    if (!self || !confirmed)
        co_return;
    // Removal runs only after both gates pass; this method does not rebuild the tiles itself.
    if (remove)
        remove(id);
}

} // namespace lumedra
