// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "core/clients/cliente.h"
#include "core/common/app_lang.h"
#include "storage/backend.h"
#include "storage/confirmed_staff.h"
#include "storage/save_timer.h"

#include <QDateTime>
#include <QObject>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace lumedra {

/**
 * The load-and-save cycle of one client's year on one data page, without widgets. The page
 * calls load() once after its first frame, scheduleSave() after every change and close() when
 * it closes; the cycle writes the whole year 700 ms after the last change, and at once when the
 * page closes with a save pending (not awaited: a result that arrives after close() changes
 * nothing). The back end must outlive every save.
 *
 * A page holds its client by id in the shell's list, which may drop or move its entries while
 * the page is open: the cycle then looks the client up on every use, and loads and saves
 * nothing once it is gone.
 */
class YearSaveCycle : public QObject
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds debounceInterval{700};

    /// On a client that outlives the cycle.
    YearSaveCycle(Backend &backend, Cliente &cliente, int ano, QObject *parent = nullptr);
    /// On the client of @p clienteId in @p clientes (the shell's list, which outlives the cycle).
    YearSaveCycle(Backend &backend, QList<Cliente> &clientes, QString clienteId, int ano, QObject *parent = nullptr);
    ~YearSaveCycle() override;

    /// Replaces the debounce timer (tests drive their own).
    void setTimer(std::unique_ptr<SaveTimer> timer);
    /// Replaces "now" (local time) used for updated_at, creation times and "saved at".
    void setClock(std::function<QDateTime()> clock);

    /// The client now, or null once the list no longer holds it.
    Cliente *cliente() const;
    const QString &clienteId() const { return m_clienteId; }
    int ano() const { return m_ano; }
    /// False once close() ran.
    bool isShown() const { return m_shown; }
    /// True while the debounce timer runs.
    bool savePending() const;

    /// After each change: (re)starts the 700 ms countdown.
    void scheduleSave();
    /// Stops the countdown without saving (a save-now button saves at once instead).
    void cancelPendingSave();
    /// The page closes: a pending save starts at once; nothing of the page is touched later.
    void close();

    /// Reads the year's row into the client's map.
    virtual QCoro::Task<> load() = 0;

Q_SIGNALS:
    /// The in-memory year was replaced by a load: redraw.
    void loaded();
    /// A state shown by the page changed.
    void stateChanged();

protected:
    /// Whether a change may schedule a save now.
    virtual bool savesEnabled() const { return true; }
    /// Starts one save (timer, close); its outcome is the subclass's affair.
    virtual void startSave() = 0;

    QDateTime now() const;
    Backend &backend() const { return *m_backend; }

private:
    Q_DISABLE_COPY_MOVE(YearSaveCycle)
    Backend *m_backend;
    Cliente *m_cliente = nullptr;        // a client that outlives the cycle, or
    QList<Cliente> *m_clientes = nullptr; // the list that holds it by id
    QString m_clienteId;
    int m_ano;
    bool m_shown = true;
    std::unique_ptr<SaveTimer> m_timer;
    std::function<QDateTime()> m_clock;
};

/**
 * The staff page's cycle: state for its status bar (loading, saving, last saved at, sync error),
 * the delete-then-insert fallback for a table without its UNIQUE key, and one failure notice
 * until a save succeeds again.
 */
class StaffSaveCycle final : public YearSaveCycle
{
    Q_OBJECT
public:
    /// The status bar's state, the first that applies.
    enum class Status { None, Loading, Saving, Error, Saved };
    Q_ENUM(Status)

    static constexpr int noticeMilliseconds = 6000;

    StaffSaveCycle(Backend &backend, Cliente &cliente, int ano, AppLang lang, QObject *parent = nullptr);
    StaffSaveCycle(Backend &backend, QList<Cliente> &clientes, QString clienteId, int ano, AppLang lang,
                   QObject *parent = nullptr);

    /// Where loads and successful saves record what the back end holds (sign-out's flush reads
    /// it); also a save that ends after the page closed.
    void setConfirmedStaff(std::shared_ptr<ConfirmedStaff> confirmed) { m_confirmed = std::move(confirmed); }

    void setLang(AppLang lang);

    bool loading() const { return m_loading; }
    bool saving() const { return m_saving; }
    std::optional<QDateTime> lastSavedAt() const { return m_lastSavedAt; }
    /// The humanised text of the last failure (in the current language), or empty.
    QString syncError() const;
    bool errorNoticeShown() const { return m_errorNoticeShown; }

    Status status() const;
    /// The status bar's text: "A carregar Pessoal…", "A guardar…", the failure line, or
    /// "Guardado às dd/MM/yyyy HH:mm"; empty for None.
    QString statusText() const;

    QCoro::Task<> load() override;
    /// Writes the year's staff list now; answers whether it was written.
    QCoro::Task<bool> save();

Q_SIGNALS:
    /// A notice for the bottom of the window.
    void notice(const QString &text, int milliseconds);

protected:
    void startSave() override;

private:
    AppLang m_lang;
    bool m_loading = false;
    bool m_saving = false;
    std::optional<QDateTime> m_lastSavedAt;
    QString m_syncErrorText; ///< the error's own text; humanised when read
    bool m_errorNoticeShown = false;
    std::shared_ptr<ConfirmedStaff> m_confirmed;
};

/**
 * The cycle of the assumptions page and of the wallet page: any load or save failure switches
 * the cloud cycle off, silently, until the page is opened again.
 */
class CloudYearSaveCycle : public YearSaveCycle
{
    Q_OBJECT
public:
    using YearSaveCycle::YearSaveCycle;

    bool cloudEnabled() const { return m_cloudEnabled; }

    QCoro::Task<> load() override;
    /// Writes the year now (nothing while the cloud cycle is off).
    QCoro::Task<> save();

protected:
    bool savesEnabled() const override { return m_cloudEnabled; }
    void startSave() override;
    /// The table of the year's rows.
    virtual QString table() const = 0;
    /// Applies a row's `data` to the client's map.
    virtual void apply(const Json &data) = 0;
    /// The year's `data` for a save.
    virtual Json data() const = 0;

private:
    void disableCloud();
    bool m_cloudEnabled = true;
};

/// The assumptions page's cycle (`pressupostos_por_ano`).
class PressupostosSaveCycle final : public CloudYearSaveCycle
{
    Q_OBJECT
public:
    using CloudYearSaveCycle::CloudYearSaveCycle;

protected:
    QString table() const override;
    void apply(const Json &data) override;
    Json data() const override;
};

/// The wallet page's cycle (`carteira_digital_por_ano`).
class CarteiraSaveCycle final : public CloudYearSaveCycle
{
    Q_OBJECT
public:
    using CloudYearSaveCycle::CloudYearSaveCycle;

protected:
    QString table() const override;
    void apply(const Json &data) override;
    Json data() const override;
};

/**
 * The flush at sign-out: writes every staff list of every client (an empty list deletes that
 * year's row), going on after failures. Answers nothing when all went well, otherwise
 * "Falhou a gravação do Pessoal ({count}). Detalhe: {first error}"; each failure is also written
 * to the console. Nothing is done without a signed-in user.
 */
QCoro::Task<std::optional<QString>> flushAllStaff(Backend &backend, QList<const Cliente *> clientes,
                                                  std::function<QDateTime()> clock = {});

} // namespace lumedra
