// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "ui/shell/app_shell.h"
#include "storage/client_rows.h"
#include "storage/confirmed_staff.h"

#include "core/app/account_data_export.h"
#include "ui/shell/app_context.h"
#include "ui/shell/app_footer.h"
#include "ui/kit/theme.h"
#include "ui/kit/after_paint.h"
#include "ui/kit/chip.h"
#include "ui/kit/icons.h"
#include "ui/kit/language_pill.h"
#include "ui/kit/navigation_rail.h"
#include "ui/kit/top_bar.h"
#include "ui/clients/cliente_anos_page.h"
#include "ui/clients/clientes_page.h"
#include "ui/analysis/dashboard_page.h"
#include "ui/analysis/home_page.h"
#include "ui/help/ajuda_page.h"
#include "ui/help/contactos_page.h"
#include "ui/account/client_area_page.h"
#include "ui/files/backups_page.h"
#include "core/entry/per_year_data.h"
#include "core/files/atomic_write.h"
#include "ui/desktop/desktop_services.h"
#include "storage/backend.h"
#include "storage/year_rows.h"

#include <QDir>
#include <QFrame>
#include <QHBoxLayout>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <cstdio>

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

namespace {

// what() is read as UTF-8.
QString errorText(const std::exception &e)
{
    return QString::fromUtf8(e.what());
}

// Each entry describes one navigation entry: its icon, Portuguese and English labels, and object
// name.
struct EntrySpec {
    IconName icon;
    const char16_t *pt;
    const char16_t *en;
    const char16_t *objectName;
};

// Row i becomes rail position i, and selectEntry receives that position. The rows' order must
// therefore follow the entry constants buildEntryPage compares against, and retranslate relabels
// by the same index.
const EntrySpec kEntries[AppShell::entryCount] = {
    {IconName::house, u"Início", u"Home", u"navHome"},
    {IconName::dashboard, u"Dashboard", u"Dashboard", u"navDashboard"},
    {IconName::people, u"Clientes", u"Clients", u"navClients"},
    {IconName::help, u"Ajuda", u"Help", u"navHelp"},
    {IconName::support, u"Contactos", u"Contacts", u"navContacts"},
    {IconName::person, u"Conta", u"Account", u"navAccount"},
    {IconName::cloudBackup, u"Backups", u"Backups", u"navBackups"},
};

} // namespace

AppShell::AppShell(AppContext &ctx, AppLang lang, RootActions root, QWidget *parent)
    : Page(lang, ctx.theme, parent)
    , m_ctx(ctx)
    , m_root(std::move(root))
{
    setObjectName(u"appShell"_s);
    // A new sign-in knows nothing the back end confirmed yet.
    m_ctx.confirmedStaff = std::make_shared<ConfirmedStaff>();

    // Position 0 of this stack is the frame (top bar, rail, entry page and footer). Full-window
    // pages are pushed above it, and closePage never removes position 0.
    m_fullPages = new QStackedWidget(this);
    m_fullPages->setObjectName(u"shellPageStack"_s);
    m_frame = new QWidget(m_fullPages);
    m_frame->setObjectName(u"shellFrame"_s);
    m_fullPages->addWidget(m_frame);

    m_topBar = new TopBar(ctx.theme, m_frame);
    m_topBar->setObjectName(u"shellTopBar"_s);
    m_topBar->setTitle(u"Lumedra"_s);
    m_chip = new Chip(u"Financial Management"_s, ChipTone::outline, ctx.theme, m_topBar);
    m_chip->setObjectName(u"shellChip"_s);
    m_chip->setFocusPolicy(Qt::NoFocus);
    m_topBar->addLeading(m_chip);
    m_langPill = new LanguagePill(lang, m_topBar);
    connect(m_langPill, &LanguagePill::langRequested, this, [this](AppLang l) {
        if (m_root.setLang)
            m_root.setLang(l);
    });
    m_topBar->addTrailing(m_langPill);
    // Without an isDark callback, the shell assumes dark, matching the theme's dark start.
    const bool dark = m_root.isDark ? m_root.isDark() : true;
    // The empty tooltip is filled in by retranslate.
    m_themeButton = m_topBar->addIconAction(dark ? IconName::moon : IconName::sun, QString(), u"themeButton"_s);
    connect(m_themeButton, &QToolButton::clicked, this, [this] {
        if (m_root.toggleTheme)
            m_root.toggleTheme();
    });
    m_signOutButton = m_topBar->addIconAction(IconName::logout, u"Terminar sessão"_s, u"signOutButton"_s);
    connect(m_signOutButton, &QToolButton::clicked, this, [this] { signOutSequence(); });

    m_rail = new NavigationRail(ctx.theme, m_frame);
    m_rail->setObjectName(u"shellRail"_s);
    for (const EntrySpec &e : kEntries)
        m_rail->addEntry(e.icon, _t(QString::fromUtf16(e.pt), QString::fromUtf16(e.en)), QString::fromUtf16(e.objectName));
    m_divider = new QWidget(m_frame);
    m_divider->setObjectName(u"shellRailDivider"_s);
    m_divider->setFixedWidth(1);
    // The divider fills with its palette's Window colour, which themeChanged sets.
    m_divider->setAutoFillBackground(true);

    auto *entryHost = new QWidget(m_frame);
    entryHost->setObjectName(u"shellEntryHost"_s);
    m_entryLayout = new QVBoxLayout(entryHost);
    m_entryLayout->setContentsMargins(0, 0, 0, 0);

    auto *row = new QHBoxLayout;
    row->setSpacing(0);
    row->addWidget(m_rail);
    row->addWidget(m_divider);
    row->addWidget(entryHost, 1);

    m_footer = new AppFooter(ctx.theme, ctx.config.authorName, ctx.buildInfo, ctx.remoteBuildInfo, m_frame);

    auto *frameLayout = new QVBoxLayout(m_frame);
    frameLayout->setContentsMargins(0, 0, 0, 0);
    frameLayout->setSpacing(0);
    frameLayout->addWidget(m_topBar);
    frameLayout->addLayout(row, 1);
    frameLayout->addWidget(m_footer);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_fullPages);

    connect(m_rail, &NavigationRail::currentChanged, this, [this](int index) {
        // Re-clicking the selected entry keeps its page. It is rebuilt only when no page exists.
        if (index != m_selected || !m_entryPage)
            selectEntry(index);
    });
    // The home page is built before the client list loads. It holds m_clientes by reference and
    // sees it empty at first.
    selectEntry(home);

    m_autoBackupTimer = new QTimer(this);
    m_autoBackupTimer->setObjectName(u"autoBackupTimer"_s);
    m_autoBackupTimer->setInterval(ctx.autoBackupIntervalMs);
    connect(m_autoBackupTimer, &QTimer::timeout, this, [this] { autoBackupCheck(); });

    // The client list is asked for at once: the embedded store answers before the first frame,
    // which then shows the clients instead of an empty list painted twice; a hosted answer
    // arrives after it. The per-year rows, the timer and the first check follow the frame.
    loadClientes();
    m_autoBackupTimer->start();
    // The zero-delay shot runs a first check as soon as the event loop turns, instead of waiting a
    // whole interval.
    QTimer::singleShot(0, this, [this] { autoBackupCheck(); });

    // retranslate and themeChanged come last because they touch widgets created above.
    retranslate();
    themeChanged();
}

AppShell::~AppShell()
{
    // The timer is stopped first, so no backup check starts during teardown.
    m_autoBackupTimer->stop();
    // The pages hold the client list by reference and save their year as they close: they go
    // while the list is still there.
    delete m_fullPages;
}

void AppShell::retranslate()
{
    m_langPill->setLang(lang());
    m_themeButton->setToolTip(_t(u"Claro/Escuro"_s, u"Light/Dark"_s));
    m_signOutButton->setToolTip(u"Terminar sessão"_s);
    for (int i = 0; i < entryCount; ++i)
        m_rail->setEntryLabel(i, _t(QString::fromUtf16(kEntries[i].pt), QString::fromUtf16(kEntries[i].en)));
}

void AppShell::themeChanged()
{
    // The root's isDark callback takes precedence over the theme's own mode.
    const bool dark = m_root.isDark ? m_root.isDark() : theme()->isDark();
    m_topBar->setActionIcon(m_themeButton, dark ? IconName::moon : IconName::sun);
    m_langPill->setIconColor(theme()->color(ColorRole::onSurface));
    QPalette p = m_divider->palette();
    p.setColor(QPalette::Window, theme()->color(ColorRole::outlineVariant));
    m_divider->setPalette(p);
    update();
}

void AppShell::selectEntry(int index)
{
    // Out-of-range indices are ignored and leave the current page in place.
    if (index < 0 || index >= entryCount)
        return;
    m_selected = index;
    if (m_rail->currentIndex() != index) {
        // The blocker keeps setCurrentIndex from emitting currentChanged, which would call
        // selectEntry again.
        const QSignalBlocker block(m_rail);
        m_rail->setCurrentIndex(index);
    }
    // Entries are built afresh each time they are shown.
    if (m_entryPage) {
        m_entryLayout->removeWidget(m_entryPage);
        m_entryPage->hide();
        // deleteLater defers destruction to the event loop. A switch started from a handler of the
        // old page, such as HomePage's callback, therefore returns into a live object.
        m_entryPage->deleteLater();
    }
    m_entryPage = buildEntryPage(index);
    m_entryLayout->addWidget(m_entryPage);
    m_entryPage->show();
}

Page *AppShell::buildEntryPage(int index)
{
    // New entry pages are parented to the entry host, the widget owning m_entryLayout.
    QWidget *host = m_entryLayout->parentWidget();
    if (index == home)
        return new HomePage(m_ctx, m_clientes, lang(), [this](int entry) { selectEntry(entry); }, host);
    if (index == dashboard)
        return new DashboardPage(m_ctx, m_clientes, lang(), host);
    if (index == clients) {
        ClientesPage::Actions actions;
        actions.addCliente = [this](Cliente c) { addCliente(std::move(c)); };
        actions.updateCliente = [this](Cliente c) { updateCliente(std::move(c)); };
        actions.deleteClienteById = [this](const QString &id) { deleteClienteById(id); };
        actions.openCliente = [this](const QString &id) { openCliente(id); };
        auto *page = new ClientesPage(m_ctx, m_clientes, lang(), *this, std::move(actions), host);
        // The page refreshes whenever the list changes. The connection goes away with the page.
        connect(this, &AppShell::clientesChanged, page, &ClientesPage::refresh);
        return page;
    }
    if (index == help)
        return new AjudaPage(m_ctx, lang(), *this, host);
    if (index == contacts)
        return new ContactosPage(m_ctx, lang(), host);
    if (index == account) {
        ClientAreaPage::Actions actions;
        actions.openContacts = [this] { selectEntry(contacts); };
        actions.openBackups = [this] { selectEntry(backups); };
        actions.exportAccountData = [this] { return exportAccountData(); };
        return new ClientAreaPage(m_ctx, lang(), std::move(actions), host);
    }
    // Any other index builds the backups page; debug builds assert it is that one.
    Q_ASSERT(index == backups);
    return new BackupsPage(m_ctx, m_clientes, lang(), [this] { return reloadClientes(); }, host);
}

void AppShell::showNotice(const QString &text)
{
    // Every notice goes through the desktop service, which tests can replace with a recording
    // fake.
    m_ctx.desktop->notice(this, text);
}

// ---- full-window pages ---------------------------------------------------------------------

void AppShell::pushPage(Page *page)
{
    m_fullPages->addWidget(page);
    m_fullPages->setCurrentWidget(page);
    // The pushed page takes focus so keyboard input and shortcuts reach it at once.
    page->setFocus();
}

void AppShell::closePage(Page *page)
{
    const int index = m_fullPages->indexOf(page);
    // Position 0 is the frame, and -1 means the page is not in the stack; both return with nothing
    // removed.
    if (index <= 0)
        return;
    // Pages opened over this one go with it.
    while (m_fullPages->count() > index) {
        QWidget *w = m_fullPages->widget(m_fullPages->count() - 1);
        m_fullPages->removeWidget(w);
        w->hide();
        w->deleteLater();
    }
    m_fullPages->setCurrentIndex(m_fullPages->count() - 1);
    if (QWidget *top = m_fullPages->currentWidget())
        top->setFocus();
}

Page *AppShell::topPage() const
{
    // A count of 1 means only the frame is there, so no full-window page is open.
    if (m_fullPages->count() <= 1)
        return nullptr;
    // qobject_cast yields null when the top widget is not a Page.
    return qobject_cast<Page *>(m_fullPages->widget(m_fullPages->count() - 1));
}

void AppShell::openCliente(const QString &id)
{
    // The year page is parented to the stack. Its callbacks announce list changes, save an edited
    // client and delete one year's rows.
    auto *page = new ClienteAnosPage(m_ctx, m_clientes, id, lang(), *this, [this] { Q_EMIT clientesChanged(); },
                                     [this](const Cliente &c) { updateCliente(c); },
                                     [this](const QString &cid, int ano) { deleteYearRows(cid, ano); }, m_fullPages);
    pushPage(page);
}

// ---- client list ---------------------------------------------------------------------------

QCoro::Task<> AppShell::reloadClientes()
{
    co_await loadClientes();
}

QCoro::Task<> AppShell::loadClientes()
{
    // A co_await can outlive the shell. self becomes null then, and each resume checks it before
    // touching members.
    QPointer<AppShell> self(this);
    Backend &backend = *m_ctx.backend;
    const QString uid = backend.currentUserId();
    // With no signed-in user nothing is requested, and the shell is left marked as not loading.
    if (uid.isEmpty()) {
        m_loading = false;
        co_return;
    }
    // Each load takes a new generation, and a load whose generation is no longer current drops its
    // results. For example, if load 1 is still waiting when a reload starts load 2, load 1's
    // answer arrives, 1 ≠ 2, and it is discarded.
    const int generation = ++m_loadGeneration;
    m_loading = true;
    const int currentYear = m_ctx.now().date().year();
    QList<Cliente> loaded;
    try {
        const Json rows = co_await backend.from(u"clientes"_s)
                              .select(u"*"_s)
                              .eq(u"owner_id"_s, toStd(uid))
                              .order(u"created_at"_s, true, true)
                              .execute();
        for (const Json &row : rows) {
            // Rows that are not JSON objects are skipped.
            if (row.is_object())
                loaded.append(Cliente::fromDb(row, currentYear));
        }
    } catch (const std::exception &e) {
        // Only the newest load reports the failure. clientesLoaded is still emitted, so whatever
        // waits for it stops waiting.
        if (self && generation == m_loadGeneration) {
            m_loading = false;
            showNotice(u"Não foi possível carregar clientes (Supabase): "_s + errorText(e));
            Q_EMIT clientesLoaded();
        }
        co_return;
    }
    if (!self || generation != m_loadGeneration)
        co_return;
    m_clientes = std::move(loaded);
    // The list was read afresh, so earlier confirmations are dropped; preloadPerYear fills the
    // store again.
    m_ctx.confirmedStaff = std::make_shared<ConfirmedStaff>();
    m_listed = true;
    // This first signal shows the bare list. The second, after the preload, shows the per-year
    // data.
    Q_EMIT clientesChanged();
    // Let the list paint before the per-year rows are read: an embedded store answers
    // without returning to the event loop, and a large portfolio would hold the window.
    co_await afterNextPaint(this, std::chrono::milliseconds(250));
    if (!self || generation != m_loadGeneration)
        co_return;
    co_await preloadPerYear();
    if (!self || generation != m_loadGeneration)
        co_return;
    // Loading counts as finished only after the per-year rows are in, so m_loading stays true
    // across the preload.
    m_loading = false;
    Q_EMIT clientesChanged();
    Q_EMIT clientesLoaded();
}

QCoro::Task<> AppShell::preloadPerYear()
{
    // The analyses read only the in-memory maps, so every year's data is brought in at once:
    // one request per table for all clients, not one per client and year.
    QPointer<AppShell> self(this);
    Backend &backend = *m_ctx.backend;
    const QString uid = backend.currentUserId();
    if (uid.isEmpty())
        co_return;
    // The three tables are read one after another, each with a single request covering every
    // client.
    for (const PerYearTable table : {PerYearTable::pessoal, PerYearTable::pressupostos, PerYearTable::carteira}) {
        // Each row is read into its client as it arrives, so a large portfolio's rows never sit
        // in memory all at once; rows come without a return to the event loop in between. A
        // year a page already loaded or edited in the meantime keeps what it has.
        PerYearRowReader reader(m_clientes, table, m_ctx.now(), [table](const Cliente &c, int ano) {
            return yearInMemory(c, table, ano);
        });
        // reader is captured by reference. It lives in this loop pass, and forEach is awaited
        // before the pass ends.
        const auto apply = [self, &reader](Json &&row) {
            if (!self)
                return;
            // A non-empty return from apply is a message, printed to stderr.
            if (const QString w = reader.apply(row); !w.isEmpty())
                std::fprintf(stderr, "preload: %s\n", qPrintable(w));
        };
        try {
            co_await backend.from(perYearTableName(table))
                .select(u"cliente_id,ano,data"_s)
                .eq(u"owner_id"_s, toStd(uid))
                .forEach(apply);
        } catch (const std::exception &e) {
            // The data pages still load their year when opened; nothing else depends on this.
            std::fprintf(stderr, "preload %s failed: %s\n", qPrintable(perYearTableName(table)), e.what());
        }
        // The shell went away during the read, so m_clientes can no longer be touched.
        if (!self)
            co_return;
    }
    // What was read is what the back end holds; a year a page loaded meanwhile is already known.
    for (const Cliente &c : std::as_const(m_clientes)) {
        // Only years with no confirmation yet are confirmed. A save that succeeded during the
        // preload keeps its own record.
        for (const auto &[year, lista] : c.pessoalPorAno) {
            if (!m_ctx.confirmedStaff->has(c.id, year))
                m_ctx.confirmedStaff->confirm(c.id, year, lista);
        }
    }
}

QList<Cliente> AppShell::staffToFlush() const
{
    // Only the staff years whose list is not the one the back end confirmed (read, or saved
    // with success) need writing again; a failed or pending save always counts.
    QList<Cliente> out;
    for (const Cliente &c : m_clientes) {
        // The copy carries only id, nome, anos and the staff years still to write; every other
        // field keeps its default.
        Cliente copy;
        copy.id = c.id;
        copy.nome = c.nome;
        copy.anos = c.anos;
        for (const auto &[year, lista] : c.pessoalPorAno) {
            // Without a confirmation store, every staff year counts as unconfirmed.
            if (!m_ctx.confirmedStaff || !m_ctx.confirmedStaff->holds(c.id, year, lista))
                copy.pessoalPorAno.insert(year, lista);
        }
        // Clients with nothing to write are left out, so an empty list means everything is
        // confirmed.
        if (!copy.pessoalPorAno.isEmpty())
            out.append(std::move(copy));
    }
    return out;
}

// The awaitable always suspends and parks the coroutine in m_rowWriteWaiters until
// finishClienteWrite resumes it.
struct AppShell::ClienteTurn {
    AppShell *shell;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> waiting) { shell->m_rowWriteWaiters.push_back(waiting); }
    void await_resume() const noexcept {}
};

// The coroutine waits until this client's finished-write mark equals ticket. For example, ticket 1
// waits until finishClienteWrite(id, 0) sets the mark to 1.
QCoro::Task<> AppShell::awaitClienteTurn(QString id, quint64 ticket)
{
    // A waiter left when the shell goes away is simply never resumed.
    while (m_rowWritesDone.value(id) != ticket)
        co_await ClienteTurn{this};
}

void AppShell::finishClienteWrite(const QString &id, quint64 ticket)
{
    // Setting the mark to ticket + 1 lets the next ticket for the same client go.
    m_rowWritesDone[id] = ticket + 1;
    // Every waiter looks again; those whose turn has not come wait anew.
    std::vector<std::coroutine_handle<>> waiting;
    // Swapping first means waiters that suspend again while being resumed land in the fresh
    // vector, not the one being walked.
    waiting.swap(m_rowWriteWaiters);
    for (const std::coroutine_handle<> h : waiting)
        h.resume();
}

QCoro::Task<bool> AppShell::saveClienteRow(Cliente cliente, bool isNew)
{
    QPointer<AppShell> self(this);
    Backend &backend = *m_ctx.backend;
    const QString uid = backend.currentUserId();
    if (uid.isEmpty())
        co_return false;
    const quint64 ticket = askClienteWrite(cliente.id);
    // Waiting on the ticket keeps writes to one client row in the order they asked.
    co_await awaitClienteTurn(cliente.id, ticket);
    std::optional<QString> error;
    try {
        co_await backend.from(u"clientes"_s).upsert(cliente.toDb(uid), clientesConflictTarget).execute();
    } catch (const std::exception &e) {
        error = errorText(e);
    }
    // With the shell gone, the waiters are not resumed and only the outcome is returned.
    if (!self)
        co_return !error;
    // The turn is released before the error is handled, so the next write for this client proceeds
    // even after a failure.
    finishClienteWrite(cliente.id, ticket);
    if (!error)
        co_return true;
    // A failed insert removes the client that addCliente showed in advance. A failed update leaves
    // the in-memory edit in place.
    if (isNew) {
        m_clientes.removeIf([&](const Cliente &c) { return c.id == cliente.id; });
        Q_EMIT clientesChanged();
    }
    showNotice(u"Erro a guardar cliente (Supabase): "_s + *error);
    co_return false;
}

QCoro::Task<> AppShell::deleteClienteRow(QString id)
{
    QPointer<AppShell> self(this);
    Backend &backend = *m_ctx.backend;
    const QString uid = backend.currentUserId();
    if (uid.isEmpty())
        co_return;
    // After any save of this client still on its way, or that save would bring the row back.
    const quint64 ticket = askClienteWrite(id);
    co_await awaitClienteTurn(id, ticket);
    std::optional<QString> error;
    try {
        co_await backend.from(u"clientes"_s).remove().eq(u"id"_s, toStd(id)).eq(u"owner_id"_s, toStd(uid)).execute();
    } catch (const std::exception &e) {
        error = errorText(e);
    }
    if (!self)
        co_return;
    finishClienteWrite(id, ticket);
    if (error)
        showNotice(u"Erro a apagar cliente (Supabase): "_s + *error);
}

void AppShell::addCliente(Cliente cliente)
{
    // The list and the pages update first. The save runs in the background, and its result is not
    // awaited here.
    m_clientes.append(cliente);
    Q_EMIT clientesChanged();
    saveClienteRow(std::move(cliente), true);
}

void AppShell::updateCliente(Cliente cliente)
{
    // The local copy changes only if the id is found. The save is attempted either way.
    for (Cliente &c : m_clientes) {
        if (c.id == cliente.id) {
            c = cliente;
            Q_EMIT clientesChanged();
            break;
        }
    }
    saveClienteRow(std::move(cliente), false);
}

void AppShell::deleteClienteById(const QString &id)
{
    // The client leaves the list before the row delete is even queued.
    m_clientes.removeIf([&](const Cliente &c) { return c.id == id; });
    Q_EMIT clientesChanged();
    deleteClienteRow(id);
}

QCoro::Task<> AppShell::deleteYearRows(QString clienteId, int ano)
{
    QPointer<AppShell> self(this);
    Backend &backend = *m_ctx.backend;
    const QString uid = backend.currentUserId();
    if (uid.isEmpty())
        co_return;
    // The year's staff confirmation is dropped before its rows are deleted.
    if (m_ctx.confirmedStaff)
        m_ctx.confirmedStaff->forget(clienteId, ano);
    QString firstError;
    // Every table is tried even after a failure, and only the first error text is shown.
    for (const QString &table : {YearTables::pessoal, YearTables::pressupostos, YearTables::carteira, YearTables::eniLda}) {
        try {
            co_await lumedra::deleteYearRows(backend, table, clienteId, ano);
        } catch (const std::exception &e) {
            if (firstError.isEmpty())
                firstError = errorText(e);
        }
    }
    if (self && !firstError.isEmpty())
        showNotice(u"Erro a apagar dados do ano (Supabase): "_s + firstError);
}

// ---- sign-out, export, automatic backup ----------------------------------------------------

QCoro::Task<> AppShell::signOutSequence()
{
    // The flag makes a second press return at once while the dialogs or the flush are still
    // running.
    if (m_signingOut)
        co_return;
    m_signingOut = true;
    QPointer<AppShell> self(this);
    Backend &backend = *m_ctx.backend;
    DesktopServices &desktop = *m_ctx.desktop;
    bool signedOut = false;
    try {
        ConfirmRequest ask;
        ask.title = _t(u"Terminar sessão"_s, u"Sign out"_s);
        ask.text = _t(u"Queres mesmo terminar sessão?"_s, u"Do you really want to sign out?"_s);
        ask.cancelText = _t(u"Cancelar"_s, u"Cancel"_s);
        ask.confirmText = _t(u"Sair"_s, u"Sign out"_s);
        const bool go = co_await desktop.confirm(this, ask);
        if (self && go) {
            std::optional<QString> flushError;
            // Without a flushStaff callback, flushError stays empty, so sign-out proceeds after
            // the first confirmation.
            if (m_ctx.flushStaff)
                flushError = co_await m_ctx.flushStaff(staffToFlush());
            bool anyway = !flushError.has_value();
            if (self && flushError) {
                ConfirmRequest warn;
                warn.title = _t(u"Aviso"_s, u"Warning"_s);
                warn.text = _t(u"Não foi possível guardar o Pessoal no Supabase. Se saíres agora, podes perder alterações."_s,
                               u"Could not save Staff to Supabase. If you sign out now, you may lose changes."_s)
                            + u"\n\n"_s + *flushError;
                warn.cancelText = _t(u"Cancelar"_s, u"Cancel"_s);
                warn.confirmText = _t(u"Sair na mesma"_s, u"Sign out anyway"_s);
                // Marked destructive: confirming this one may lose unsaved staff changes.
                warn.destructive = true;
                anyway = co_await desktop.confirm(this, warn);
            }
            if (self && anyway) {
                co_await backend.signOut();
                signedOut = true;
            }
        }
    } catch (const std::exception &e) {
        // Failures are only written to stderr; the user sees no notice.
        std::fprintf(stderr, "sign-out failed: %s\n", e.what());
    }
    // After a sign-out the shell is on its way out; a late second press must not ask again.
    if (self && !signedOut)
        m_signingOut = false;
}

QCoro::Task<> AppShell::exportAccountData()
{
    QPointer<AppShell> self(this);
    Backend &backend = *m_ctx.backend;
    DesktopServices &desktop = *m_ctx.desktop;
    const QString uid = backend.currentUserId();
    if (uid.isEmpty()) {
        showNotice(_t(u"Sem sessão ativa."_s, u"No active session."_s));
        co_return;
    }
    const QString email = backend.currentUserEmail();
    // The language is read before any await, so the notices below need only this copy even late in
    // the sequence.
    const AppLang lang = this->lang();
    try {
        AccountExportRows rows;
        // The lambda captures by reference. Each call is awaited at once, while uid and backend
        // are still in scope.
        const auto read = [&](const QString &table) -> QCoro::Task<Json> {
            co_return co_await backend.from(table).select(u"*"_s).eq(u"owner_id"_s, toStd(uid)).execute();
        };
        // The tables are read one at a time. Any failure, including the write below, ends in the
        // single generic notice.
        rows.clientes = co_await read(u"clientes"_s);
        rows.pessoalPorAno = co_await read(u"pessoal_por_ano"_s);
        rows.pressupostosPorAno = co_await read(u"pressupostos_por_ano"_s);
        rows.carteiraDigitalPorAno = co_await read(u"carteira_digital_por_ano"_s);
        const QDateTime now = m_ctx.now();
        // The document gets the time in UTC, while the file name is built from the local time.
        const Json doc = buildAccountExport(now.toUTC(), email, uid, rows);
        const QString dir = desktop.resolveExportDir();
        const QString path = QDir(dir).filePath(accountExportFileName(email, now));
        const QString writeError = writeFileAtomically(path, dumpJson(doc));
        // A non-empty return from the write is its error, thrown so it reaches the same catch as
        // the read failures.
        if (!writeError.isEmpty())
            throw std::runtime_error(writeError.toStdString());
        if (!self)
            co_return;
        showNotice(lumedra::_t(lang, u"Exportação concluída."_s, u"Export completed."_s));
        co_await desktop.openFolderSelect(path);
    } catch (const std::exception &) {
        if (self)
            showNotice(lumedra::_t(lang, u"Falha ao exportar. Tenta novamente ou contacta suporte."_s,
                                   u"Export failed. Try again or contact support."_s));
    }
}

QCoro::Task<> AppShell::autoBackupCheck()
{
    // The running flag keeps timer ticks and the first zero-delay shot from overlapping.
    if (m_autoBackupRunning)
        co_return;
    m_autoBackupRunning = true;
    // Every started check is counted, even when no hook is set and nothing else happens.
    ++m_autoBackupRuns;
    QPointer<AppShell> self(this);
    if (m_autoBackupHook) {
        try {
            co_await m_autoBackupHook(*this);
        } catch (const std::exception &e) {
            // A failed backup only reaches stderr, and the next tick tries again.
            std::fprintf(stderr, "automatic backup failed: %s\n", e.what());
        }
    }
    if (self)
        m_autoBackupRunning = false;
}

} // namespace lumedra
