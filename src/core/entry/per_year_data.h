// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "core/clients/cliente.h"
#include "core/common/json_read.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace lumedra {

/**
 * What reading one year's `data` column gave. `value` is nothing when memory must keep what it
 * has: no row, a `data` of the wrong shape (then `error` is empty) or a failed read (then
 * `error` says why).
 */
template <typename T>
struct YearData
{
    std::optional<T> value;
    QString error;

    bool failed() const { return !error.isEmpty(); }
};

/**
 * Staff: when @p data is an array, each object element read as a Funcionario (other elements
 * skipped), in array order. One element that fails to read fails the whole year; the error
 * names the element's index and the key.
 */
YearData<QList<Funcionario>> pessoalFromData(const Json &data);

/**
 * Assumption lines: when @p data is an array, each object element goes to the month of its
 * `mes` (mesFromJson); months outside 1..12 and the automatic wallet line are dropped; each
 * month's list is sorted by criadoEm. Never fails.
 */
YearData<PressupostosMeses> pressupostosFromData(const Json &data, const QDateTime &now);

/// Wallet: when @p data is an object, the tolerant read of CarteiraDigitalAno. Never fails.
YearData<CarteiraDigitalAno> carteiraFromData(const Json &data, int year, const QDateTime &now);

/// The staff `data` array, in list order.
Json pessoalToData(const QList<Funcionario> &lista);
/// The assumptions `data` array: months in map order, lines in list order, without the
/// automatic wallet line.
Json pressupostosToData(const PressupostosMeses &meses);

/**
 * The loads of the three data pages applied to the client's maps: on a value the year's entry
 * is replaced (the wallet object is kept and refilled); otherwise memory is unchanged.
 * @p data is the row's `data`, or nullptr when no row came back. Returns the read's error text
 * (empty on success or when nothing was applied).
 */
QString applyPessoalData(Cliente &cliente, int year, const Json *data);
QString applyPressupostosData(Cliente &cliente, int year, const Json *data, const QDateTime &now);
QString applyCarteiraData(Cliente &cliente, int year, const Json *data, const QDateTime &now);

} // namespace lumedra
