// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "core/common/app_lang.h"
#include "core/files/backup_reader.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

namespace lumedra {

/// The rows of one table a restore upserts, with the conflict target that identifies them.
struct RestoreTable {
    QString table;
    QString onConflict; ///< empty: the primary key
    Json rows = Json::array();
};

/// Everything a restore writes, in the order the keys need (clients before their years).
struct RestorePlan {
    QList<RestoreTable> tables;
    QStringList clienteIds;   ///< the clients restored, in backup order
    int clientes = 0;
    int years = 0;            ///< distinct (client, year) pairs among the per-year rows
    int rows = 0;             ///< every row written, clients included

    bool isEmpty() const { return clientes == 0; }
};

/**
 * The restore of @p contents into the account @p ownerId, limited to @p selectedYears. A client
 * row is taken when it is an object with an id and a non-blank name; its `owner_id` becomes the
 * account's; when `anos` is a list only the selected integer years stay, and a client with none
 * left is skipped. A per-year row is taken when its client is and its year is selected; its
 * identity `id` is dropped (it means nothing in another account) and it is matched on
 * (owner_id, cliente_id, ano).
 */
RestorePlan planRestore(BackupContents contents, const QString &ownerId, const QList<int> &selectedYears);

/// How many of the plan's clients the account already holds (their rows will be replaced).
int countExistingClientes(const RestorePlan &plan, const QSet<QString> &accountClienteIds);

/// What a restore did: the rows written per table and, when it stopped, where and why.
struct RestoreReport {
    int clientes = 0;
    int years = 0;
    int rows = 0;
    QStringList writtenClienteIds;
    QString failedTable;      ///< empty when everything was written
    QStringList failedIds;    ///< the client ids of the batch that failed
    QString error;

    bool ok() const { return error.isEmpty(); }
};

/**
 * The closing status line of a restore: the counts, and for a restore that stopped, the table
 * and clients that failed and what was already written.
 */
QString restoreSummary(const RestoreReport &report, AppLang lang);

} // namespace lumedra
