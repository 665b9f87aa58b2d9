// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "storage/year_save_cycle.h"

#include "core/entry/per_year_data.h"
#include "storage/year_rows.h"

#include <QDebug>
#include <QPointer>

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

namespace {

// Prefers a BackendError's own text, so the back end's message reaches humanizeStaffError and
// needsUniqueFallback unaltered; any other exception falls back to what().
QString errorText(const std::exception &error)
{
    if (const auto *backendError = dynamic_cast<const BackendError *>(&error))
        return backendError->text();
    return QString::fromUtf8(error.what());
}

} // namespace

// ---- YearSaveCycle ---------------------------------------------------------------------------

YearSaveCycle::YearSaveCycle(Backend &backend, Cliente &cliente, int ano, QObject *parent)
    : QObject(parent)
    , m_backend(&backend)
    , m_cliente(&cliente)
    , m_clienteId(cliente.id)
    , m_ano(ano)
{
    // Each cycle starts with a real Qt timer; tests swap it through setTimer before driving the
    // countdown themselves.
    setTimer(std::make_unique<QtSaveTimer>());
}

YearSaveCycle::YearSaveCycle(Backend &backend, QList<Cliente> &clientes, QString clienteId, int ano,
                             QObject *parent)
    : QObject(parent)
    , m_backend(&backend)
    , m_clientes(&clientes)
    , m_clienteId(std::move(clienteId))
    , m_ano(ano)
{
    setTimer(std::make_unique<QtSaveTimer>());
}

Cliente *YearSaveCycle::cliente() const
{
    // With the list constructor the client is looked up by id on every call, because the list may
    // drop or move entries while the page is open; the answer is null once the id is gone. The
    // single-client constructor returns the stored pointer as is.
    return m_clientes ? findCliente(*m_clientes, m_clienteId) : m_cliente;
}

YearSaveCycle::~YearSaveCycle() = default;

void YearSaveCycle::setTimer(std::unique_ptr<SaveTimer> timer)
{
    m_timer = std::move(timer);
    // The lambda captures this and is tied to the timer, so a replaced timer takes its connection
    // with it when the old unique_ptr destroys it. The savesEnabled check repeats at fire time
    // because the cloud cycle may have been switched off during the countdown.
    connect(m_timer.get(), &SaveTimer::timeout, this, [this] {
        if (savesEnabled())
            startSave();
    });
}

void YearSaveCycle::setClock(std::function<QDateTime()> clock)
{
    m_clock = std::move(clock);
}

QDateTime YearSaveCycle::now() const
{
    // Without a clock set through setClock, this is the local wall-clock time.
    return m_clock ? m_clock() : QDateTime::currentDateTime();
}

bool YearSaveCycle::savePending() const
{
    return m_timer->isActive();
}

void YearSaveCycle::scheduleSave()
{
    // After close() or while saves are off, a change schedules nothing.
    if (!m_shown || !savesEnabled())
        return;
    // Stopping and starting again restarts the countdown: changes at 0 ms and 500 ms give one save
    // at 1200 ms, not two.
    m_timer->stop();
    m_timer->start(debounceInterval);
}

void YearSaveCycle::cancelPendingSave()
{
    m_timer->stop();
}

void YearSaveCycle::close()
{
    if (!m_shown)
        return;
    // Read before stop(), which would clear isActive() and lose whether a save was waiting.
    const bool pending = m_timer->isActive();
    m_timer->stop();
    // Closed first, so the save's outcome touches no page state.
    m_shown = false;
    if (pending && savesEnabled())
        startSave();
}

// ---- StaffSaveCycle --------------------------------------------------------------------------

StaffSaveCycle::StaffSaveCycle(Backend &backend, Cliente &cliente, int ano, AppLang lang, QObject *parent)
    : YearSaveCycle(backend, cliente, ano, parent)
    , m_lang(lang)
{
}

StaffSaveCycle::StaffSaveCycle(Backend &backend, QList<Cliente> &clientes, QString clienteId, int ano, AppLang lang,
                               QObject *parent)
    : YearSaveCycle(backend, clientes, std::move(clienteId), ano, parent)
    , m_lang(lang)
{
}

void StaffSaveCycle::setLang(AppLang lang)
{
    if (m_lang == lang)
        return;
    m_lang = lang;
    Q_EMIT stateChanged();
}

QString StaffSaveCycle::syncError() const
{
    // A null text means no error. The stored text is humanised on each read, so after setLang the
    // same failure shows in the new language.
    return m_syncErrorText.isNull() ? QString() : humanizeStaffError(m_syncErrorText, m_lang);
}

// The order is the priority: a load in progress hides a save, and either hides an earlier error.
// An error hides "saved at" until a later save clears m_syncErrorText.
StaffSaveCycle::Status StaffSaveCycle::status() const
{
    if (m_loading)
        return Status::Loading;
    if (m_saving)
        return Status::Saving;
    if (!m_syncErrorText.isNull())
        return Status::Error;
    if (m_lastSavedAt)
        return Status::Saved;
    return Status::None;
}

QString StaffSaveCycle::statusText() const
{
    switch (status()) {
    case Status::Loading:
        return _t(m_lang, u"A carregar Pessoal…"_s, u"Loading staff…"_s);
    case Status::Saving:
        return _t(m_lang, u"A guardar…"_s, u"Saving…"_s);
    case Status::Error:
        return _t(m_lang, u"Falha ao guardar. Verifica a ligação e permissões."_s,
                  u"Failed to save. Check connection and permissions."_s);
    case Status::Saved:
        return _t(m_lang, u"Guardado às "_s, u"Saved at "_s)
            + m_lastSavedAt->toString(u"dd/MM/yyyy HH:mm"_s);
    case Status::None:
        break;
    }
    return {};
}

QCoro::Task<> StaffSaveCycle::load()
{
    // Loads nothing without a signed-in user, after close, or once the client has left the list.
    if (backend().currentUserId().isEmpty() || !isShown() || !cliente())
        co_return;
    // The cycle may be destroyed while the request is awaited; the QPointer turns null then, and
    // nothing of this is touched after the await without checking it.
    QPointer<StaffSaveCycle> self(this);
    m_loading = true;
    Q_EMIT stateChanged();
    Json data;
    QString failure;
    try {
        data = co_await selectYearData(backend(), YearTables::pessoal, clienteId(), ano());
    } catch (const std::exception &error) {
        failure = errorText(error);
    }
    // A load that ends after the page closed applies nothing, not even the loading flag.
    if (!self || !isShown())
        co_return;
    Cliente *c = cliente();
    if (failure.isNull() && c) {
        // No row gives null data, passed on as nullptr. A non-empty answer is the reader's error
        // text, and it takes the place of a back-end failure.
        const QString readError = applyPessoalData(*c, ano(), data.is_null() ? nullptr : &data);
        if (!readError.isEmpty()) {
            failure = readError;
        } else {
            // Records what the back end now holds for this client and year, an empty list when the
            // year has no entry, so the sign-out flush can compare against it.
            if (m_confirmed) {
                const QList<Funcionario> *lista = c->pessoalPorAno.value(ano());
                m_confirmed->confirm(c->id, ano(), lista ? *lista : QList<Funcionario>{});
            }
            // loaded() is emitted only when a row existed; with no row the page has nothing new to
            // redraw.
            if (!data.is_null())
                Q_EMIT loaded();
        }
    }
    if (!failure.isNull())
        m_syncErrorText = failure;
    m_loading = false;
    Q_EMIT stateChanged();
}

QCoro::Task<bool> StaffSaveCycle::save()
{
    const Cliente *c = cliente();
    if (backend().currentUserId().isEmpty() || !c)
        co_return false;
    QPointer<StaffSaveCycle> self(this);
    // The list is copied before the await. The copy serialised here is also the one confirmed
    // afterwards, so later edits on the page cannot blur what was written.
    const QList<Funcionario> *lista = c->pessoalPorAno.value(ano());
    QList<Funcionario> written = lista ? *lista : QList<Funcionario>{};
    Json data = pessoalToData(written);
    // Held apart from the page: the save may end after it closed (and the client is then
    // reached only through its id).
    const std::shared_ptr<ConfirmedStaff> confirmed = m_confirmed;
    const QString clienteId = c->id;
    const int year = ano();
    // Saving state is shown only while the page is open; a save started by close() runs without
    // it.
    if (isShown()) {
        m_saving = true;
        Q_EMIT stateChanged();
    }
    QString failure;
    // A named function object: GCC 12 destroys a closure temporary twice when it is handed to
    // a coroutine inside a co_await expression.
    const std::function<QDateTime()> clock = [self] {
        // Captures the QPointer, not this, so a save that outlives the cycle still stamps
        // updated_at with the current time.
        return self ? self->now() : QDateTime::currentDateTime();
    };
    try {
        co_await upsertStaffRow(backend(), clienteId, year, std::move(data), clock);
    } catch (const std::exception &error) {
        failure = errorText(error);
        // Null stands for success, so an exception whose text is null becomes a non-null empty
        // string and still counts as a failure.
        if (failure.isNull())
            failure = u""_s;
    }
    // Confirmed even when the page has closed, since the shared ConfirmedStaff outlives it.
    if (failure.isNull() && confirmed)
        confirmed->confirm(clienteId, year, std::move(written));
    // After close the answer is still returned, but no page state or notice is touched.
    if (!self || !isShown())
        co_return failure.isNull();
    m_saving = false;
    if (failure.isNull()) {
        m_lastSavedAt = now();
        m_syncErrorText = QString();
        m_errorNoticeShown = false;
        Q_EMIT stateChanged();
        co_return true;
    }
    m_syncErrorText = failure;
    Q_EMIT stateChanged();
    // One notice per run of failures; the flag is cleared only by a successful save, so repeated
    // failures update the status line silently.
    if (!m_errorNoticeShown) {
        m_errorNoticeShown = true;
        Q_EMIT notice(_t(m_lang, u"Pessoal não foi guardado. "_s, u"Staff was not saved. "_s) + syncError(),
                      noticeMilliseconds);
    }
    co_return false;
}

void StaffSaveCycle::startSave()
{
    // Not awaited: the page may close meanwhile; save() guards every access after its await.
    save();
}

// ---- CloudYearSaveCycle ----------------------------------------------------------------------

void CloudYearSaveCycle::disableCloud()
{
    m_cloudEnabled = false;
    Q_EMIT stateChanged();
}

QCoro::Task<> CloudYearSaveCycle::load()
{
    // Once the cloud cycle is off, load does nothing until a new cycle is made for the page.
    if (!m_cloudEnabled || backend().currentUserId().isEmpty() || !isShown() || !cliente())
        co_return;
    QPointer<CloudYearSaveCycle> self(this);
    Json rowData;
    bool failed = false;
    try {
        rowData = co_await selectYearData(backend(), table(), clienteId(), ano());
    } catch (const std::exception &) {
        // Any failure, whatever its text, switches the cloud cycle off.
        failed = true;
    }
    if (!self || !isShown())
        co_return;
    if (failed) {
        disableCloud();
        co_return;
    }
    // No row leaves the client's in-memory year as it is. The cliente() check here is what lets
    // apply() dereference it.
    if (rowData.is_null() || !cliente())
        co_return;
    apply(rowData);
}

QCoro::Task<> CloudYearSaveCycle::save()
{
    // The cliente() check here is what lets data() dereference it.
    if (!m_cloudEnabled || backend().currentUserId().isEmpty() || !cliente())
        co_return;
    QPointer<CloudYearSaveCycle> self(this);
    bool failed = false;
    try {
        co_await upsertYearRow(backend(), table(), clienteId(), ano(), data(), now());
    } catch (const std::exception &) {
        failed = true;
    }
    // A failure after the page closed is dropped without touching the cycle.
    if (failed && self && isShown())
        disableCloud();
}

void CloudYearSaveCycle::startSave()
{
    // Not awaited, like the staff cycle; save() checks self before it touches anything.
    save();
}

QString PressupostosSaveCycle::table() const
{
    return YearTables::pressupostos;
}

void PressupostosSaveCycle::apply(const Json &data)
{
    // Only an array is applied; any other shape is ignored and no loaded() follows.
    if (data.is_array()) {
        applyPressupostosData(*cliente(), ano(), &data, now());
        Q_EMIT loaded();
    }
}

Json PressupostosSaveCycle::data() const
{
    const PressupostosMeses *meses = cliente()->pressupostosPorAnoMes.value(ano());
    // A year absent from the map is written as an empty PressupostosMeses, so the row always
    // carries data.
    return pressupostosToData(meses ? *meses : PressupostosMeses{});
}

QString CarteiraSaveCycle::table() const
{
    return YearTables::carteira;
}

void CarteiraSaveCycle::apply(const Json &data)
{
    // Only an object is applied; any other shape is ignored and no loaded() follows.
    if (data.is_object()) {
        applyCarteiraData(*cliente(), ano(), &data, now());
        Q_EMIT loaded();
    }
}

Json CarteiraSaveCycle::data() const
{
    const CarteiraDigitalAno *carteira = cliente()->carteiraPorAno.value(ano());
    return carteira ? carteira->toJson() : CarteiraDigitalAno{}.toJson();
}

// ---- flush -----------------------------------------------------------------------------------

QCoro::Task<std::optional<QString>> flushAllStaff(Backend &backend, QList<const Cliente *> clientes,
                                                  std::function<QDateTime()> clock)
{
    // Without a signed-in user this answers nullopt, the same as full success.
    if (backend.currentUserId().isEmpty())
        co_return std::nullopt;
    // Taken before the first request: the lists may change while the writes are under way.
    struct Year {
        QString clienteId;
        int ano;
        Json data;
        bool empty;
    };
    QList<Year> years;
    for (const Cliente *cliente : clientes) {
        for (const auto &[ano, lista] : cliente->pessoalPorAno)
            years.append({cliente->id, ano, pessoalToData(lista), lista.isEmpty()});
    }
    int failures = 0;
    QString firstError;
    for (Year &year : years) {
        QString failure;
        try {
            // An empty list deletes the year's rows instead of writing an empty one.
            if (year.empty)
                co_await deleteYearRows(backend, YearTables::pessoal, year.clienteId, year.ano);
            else
                co_await upsertStaffRow(backend, year.clienteId, year.ano, std::move(year.data), clock);
        } catch (const std::exception &error) {
            failure = errorText(error);
            // As in save(): an empty but non-null text keeps a null-texted exception counted as a
            // failure.
            if (failure.isNull())
                failure = u""_s;
        }
        if (failure.isNull())
            continue;
        // Only the first error's text reaches the answer; every failure is logged.
        if (failures == 0)
            firstError = failure;
        ++failures;
        qWarning().noquote() << u"flush pessoal failed (cliente=%1, ano=%2): %3"_s.arg(year.clienteId)
                                    .arg(year.ano)
                                    .arg(failure);
    }
    if (failures == 0)
        co_return std::nullopt;
    // For example, three failures whose first text is "timeout" give "Falhou a gravação do Pessoal
    // (3). Detalhe: timeout". An empty first text is shown as "unknown error".
    co_return u"Falhou a gravação do Pessoal (%1). Detalhe: %2"_s.arg(failures).arg(
        firstError.isEmpty() ? u"unknown error"_s : firstError);
}

} // namespace lumedra
