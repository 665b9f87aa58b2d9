// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "ui/shell/page_host.h"
#include "core/app/per_year_preload.h"
#include "ui/kit/page.h"
#include "core/clients/cliente.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QPointer>

#include <coroutine>
#include <functional>
#include <vector>

class QStackedWidget;
class QTimer;
class QToolButton;
class QVBoxLayout;

namespace lumedra {

struct AppContext;
class AppFooter;
class Chip;
class LanguagePill;
class NavigationRail;
class TopBar;

/**
 * The screen a signed-in user works in: top bar, navigation rail with seven entries, the page
 * of the chosen entry and the footer. Owns the session's client list and hands the same list
 * to the pages; runs the sign-out sequence, the account export and the automatic-backup timer.
 * Full-window pages (a client's years, its hub, the pages the hub opens) open over it.
 */
class AppShell final : public Page, public PageHost
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AppShell)

public:
    enum Entry { home = 0, dashboard, clients, help, contacts, account, backups, entryCount };

    struct RootActions {
        std::function<void()> toggleTheme;
        std::function<void(AppLang)> setLang;
        std::function<bool()> isDark;
    };

    AppShell(AppContext &ctx, AppLang lang, RootActions root, QWidget *parent = nullptr);
    ~AppShell() override;

    QList<Cliente> &clientes() { return m_clientes; }
    int selectedEntry() const { return m_selected; }
    void selectEntry(int index);
    Page *currentEntryPage() const { return m_entryPage; }

    // Operations handed to the pages.
    void addCliente(Cliente cliente);
    void updateCliente(Cliente cliente);
    void deleteClienteById(const QString &id);
    void openCliente(const QString &id);
    /// Loads the client list again (after a restore), then the per-year data.
    QCoro::Task<> reloadClientes();
    QCoro::Task<> exportAccountData();
    QCoro::Task<> signOutSequence();

    /// Removes a deleted year's rows from the four per-year tables.
    QCoro::Task<> deleteYearRows(QString clienteId, int ano);

    bool isSigningOut() const { return m_signingOut; }
    bool isLoading() const { return m_loading; }
    /// Whether a client list has been read since sign-in (its per-year rows may still be loading).
    bool hasListedClientes() const { return m_listed; }
    bool autoBackupRunning() const { return m_autoBackupRunning; }
    void setAutoBackupRunning(bool running) { m_autoBackupRunning = running; }

    /// The automatic-backup check: runs the installed hook unless a run is still going.
    QCoro::Task<> autoBackupCheck();
    /// Installs the automatic-backup check's body (the backup page brings it).
    void setAutoBackupHook(std::function<QCoro::Task<>(AppShell &)> hook) { m_autoBackupHook = std::move(hook); }
    int autoBackupRuns() const { return m_autoBackupRuns; }

    // PageHost
    void pushPage(Page *page) override;
    void closePage(Page *page) override;
    Page *topPage() const;

    void themeChanged() override;

Q_SIGNALS:
    /// The client list or its per-year data changed; pages showing them redraw.
    void clientesChanged();
    /// A client-list load (with its per-year data) finished, successfully or not.
    void clientesLoaded();

protected:
    void retranslate() override;

private:
    QCoro::Task<> loadClientes();
    QCoro::Task<> preloadPerYear();
    QCoro::Task<bool> saveClienteRow(Cliente cliente, bool isNew);
    QCoro::Task<> deleteClienteRow(QString id);
    /// Row writes of one client go out one at a time, in the order they were asked for: a
    /// hosted server may run two requests at once and keep the older row.
    quint64 askClienteWrite(const QString &id) { return m_rowWritesAsked[id]++; }
    QCoro::Task<> awaitClienteTurn(QString id, quint64 ticket);
    void finishClienteWrite(const QString &id, quint64 ticket);
    struct ClienteTurn;
    QList<Cliente> staffToFlush() const;
    Page *buildEntryPage(int index);
    void showNotice(const QString &text);
    QString t2(const QString &pt, const QString &en) const { return _t(pt, en); }

    AppContext &m_ctx;
    RootActions m_root;
    QList<Cliente> m_clientes;
    int m_selected = 0;
    bool m_signingOut = false;
    bool m_loading = true; // until the first load (started by the constructor) has ended
    bool m_autoBackupRunning = false;
    int m_autoBackupRuns = 0;
    int m_loadGeneration = 0;
    bool m_listed = false;
    std::function<QCoro::Task<>(AppShell &)> m_autoBackupHook;
    QHash<QString, quint64> m_rowWritesAsked; // client id → writes asked for
    QHash<QString, quint64> m_rowWritesDone;  // client id → writes finished
    std::vector<std::coroutine_handle<>> m_rowWriteWaiters;

    QStackedWidget *m_fullPages;
    QWidget *m_frame;
    TopBar *m_topBar;
    Chip *m_chip;
    LanguagePill *m_langPill;
    QToolButton *m_themeButton;
    QToolButton *m_signOutButton;
    NavigationRail *m_rail;
    QWidget *m_divider;
    QVBoxLayout *m_entryLayout;
    QPointer<Page> m_entryPage;
    AppFooter *m_footer;
    QTimer *m_autoBackupTimer;
};

} // namespace lumedra
