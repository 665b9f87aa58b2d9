// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "storage/eni_lda_storage.h"

#include "core/common/iso8601.h"
#include "storage/year_rows.h"

#include <QPointer>

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

EniLdaStorage::EniLdaStorage(Backend &backend, EniLdaModel &model, QString clienteId, int ano,
                             AppLang lang, QObject *parent)
    : QObject(parent)
    , m_backend(&backend)
    , m_model(&model)
    , m_clienteId(std::move(clienteId))
    , m_ano(ano)
    , m_lang(lang)
{
}

void EniLdaStorage::setLang(AppLang lang)
{
    m_lang = lang;
    // Emitted so the page draws error() again in the new language.
    Q_EMIT stateChanged();
}

void EniLdaStorage::setClock(std::function<QDateTime()> clock)
{
    m_clock = std::move(clock);
}

QDateTime EniLdaStorage::now() const
{
    // Without a clock set, the system's local time is used; setClock() lets callers fix the time
    // that rows and lastSavedAt receive.
    return m_clock ? m_clock() : QDateTime::currentDateTime();
}

QString EniLdaStorage::error() const
{
    // Error::None breaks out to the empty string; each other case picks the Portuguese or English
    // text by m_lang.
    switch (m_error) {
    case Error::None:
        break;
    case Error::Session:
        return _t(m_lang, u"Sessão inválida. Faz login novamente."_s, u"Invalid session. Please sign in again."_s);
    case Error::Load:
        return _t(m_lang, u"Não foi possível carregar os dados guardados. (Se for a primeira vez, ignora.)"_s,
                  u"Could not load saved data. (If first time, ignore.)"_s);
    case Error::Save:
        return _t(m_lang, u"Falha ao guardar. Verifica permissões/tabela."_s,
                  u"Save failed. Check table/policies."_s);
    }
    return {};
}

void EniLdaStorage::setError(Error error)
{
    m_error = error;
    Q_EMIT stateChanged();
}

void EniLdaStorage::clearState()
{
    m_error = Error::None;
    m_lastSavedAt.reset();
    Q_EMIT stateChanged();
}

QCoro::Task<> EniLdaStorage::load()
{
    // After each co_await the object may have been deleted; self is then null and the code returns
    // without touching any member.
    QPointer<EniLdaStorage> self(this);
    m_loading = true;
    // The error is cleared without a signal; stateChanged() follows with the outcome.
    m_error = Error::None;
    const QString uid = m_backend->currentUserId();
    // With no signed-in user nothing is requested: loading ends and the session error is shown.
    if (uid.isEmpty()) {
        m_loading = false;
        setError(Error::Session);
        co_return;
    }
    Json rows;
    bool failed = false;
    try {
        rows = co_await m_backend->from(YearTables::eniLda)
                   .select(u"data, updated_at"_s)
                   .eq(u"owner_id"_s, toStd(uid))
                   .eq(u"cliente_id"_s, toStd(m_clienteId))
                   .eq(u"ano"_s, m_ano)
                   .limit(1)
                   .execute();
    } catch (const std::exception &) {
        failed = true;
    }
    // When the object is gone or close() was called, the result is dropped and no state or signal
    // changes.
    if (!self || !m_shown)
        co_return;
    m_loading = false;
    if (failed) {
        setError(Error::Load);
        co_return;
    }
    // An empty or non-array reply leaves the model and lastSavedAt as they were, yet
    // stateChanged() still fires so loading() is redrawn.
    if (rows.is_array() && !rows.empty()) {
        const Json &row = rows.front();
        const Json &data = jsonMember(row, "data");
        // Only an object is applied to the model; any other data value is ignored.
        if (data.is_object())
            m_model->aplicarGuardado(data);
        const QString updatedAt = jsonToText(jsonMember(row, "updated_at"));
        if (!updatedAt.isEmpty()) {
            // An updated_at the parser does not accept leaves the previous lastSavedAt in place.
            if (auto time = parseIsoDateTime(updatedAt))
                m_lastSavedAt = time->toLocalTime();
        }
    }
    Q_EMIT stateChanged();
}

QCoro::Task<bool> EniLdaStorage::save()
{
    QPointer<EniLdaStorage> self(this);
    m_error = Error::None;
    const QString uid = m_backend->currentUserId();
    if (uid.isEmpty()) {
        setError(Error::Session);
        co_return false;
    }
    // The row is built once, with one now(), and used by both the upsert and the fallback insert.
    const Json row = yearRow(uid, m_clienteId, m_ano, m_model->toJson(), now());
    bool upserted = true;
    try {
        co_await m_backend->from(YearTables::eniLda).upsert(row).execute();
    } catch (const std::exception &) {
        upserted = false;
    }
    bool saved = upserted;
    if (!upserted) {
        // Whatever the upsert's fault, a table keyed differently still takes delete-then-insert.
        try {
            // Existing rows for this client and year are removed first so the insert does not add
            // a second row.
            co_await deleteYearRows(*m_backend, YearTables::eniLda, m_clienteId, m_ano);
            co_await m_backend->from(YearTables::eniLda).insert(row).execute();
            saved = true;
        } catch (const std::exception &) {
            saved = false;
        }
    }
    // With the page gone the caller still gets the result, but no error, time or notice is set.
    if (!self || !m_shown)
        co_return saved;
    if (!saved) {
        setError(Error::Save);
        co_return false;
    }
    // lastSavedAt takes a fresh now(), which may differ slightly from the time inside the written
    // row.
    m_lastSavedAt = now();
    Q_EMIT stateChanged();
    Q_EMIT notice(_t(m_lang, u"Guardado."_s, u"Saved."_s));
    co_return true;
}

} // namespace lumedra
