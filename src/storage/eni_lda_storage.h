// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "core/common/app_lang.h"
#include "core/simulators/eni_lda_model.h"
#include "storage/backend.h"

#include <QDateTime>
#include <QObject>

#include <functional>
#include <optional>

namespace lumedra {

/**
 * Loading and saving the sole trader versus company comparison of one client and year
 * (`eni_lda_por_ano`), without widgets. The page shows error() at its top and notice() as a
 * short message; both follow the language. The model and the back end must outlive it.
 */
class EniLdaStorage final : public QObject
{
    Q_OBJECT
public:
    EniLdaStorage(Backend &backend, EniLdaModel &model, QString clienteId, int ano, AppLang lang,
                  QObject *parent = nullptr);

    void setLang(AppLang lang);
    /// Replaces "now" (local time).
    void setClock(std::function<QDateTime()> clock);
    /// The page is gone: later results change nothing.
    void close() { m_shown = false; }

    bool loading() const { return m_loading; }
    /// The error line, or empty.
    QString error() const;
    /// Time of the last save or load.
    std::optional<QDateTime> lastSavedAt() const { return m_lastSavedAt; }
    /// Forgets the error and the time of the last save (clearing the comparison).
    void clearState();

    /// Reads the stored comparison into the model (keys present set their fields).
    QCoro::Task<> load();
    /// Writes the model's object: upsert, and on any error delete then insert. Answers success.
    QCoro::Task<bool> save();

Q_SIGNALS:
    void stateChanged();
    /// "Guardado." / "Saved." after a save.
    void notice(const QString &text);

private:
    enum class Error { None, Session, Load, Save };
    QDateTime now() const;
    void setError(Error error);

    Backend *m_backend;
    EniLdaModel *m_model;
    QString m_clienteId;
    int m_ano;
    AppLang m_lang;
    bool m_shown = true;
    bool m_loading = true; ///< until the first load ends
    Error m_error = Error::None;
    std::optional<QDateTime> m_lastSavedAt;
    std::function<QDateTime()> m_clock;
};

} // namespace lumedra
