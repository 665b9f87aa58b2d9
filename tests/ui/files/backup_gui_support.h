// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "support/frame_fixture.h"
#include "storage/client_rows.h"
#include "support/memory_secret_store.h"
#include "support/await_task.h"

#include "core/files/backup_payload.h"
#include "storage/year_rows.h"
#include "ui/files/backups_page.h"

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace lumedra::test {

/// The dialog named @p name that is open now (finished ones linger until deleted).
inline QDialog *openDialog(QWidget *window, const QString &name)
{
    // Set inside the polled lambda and never reset, so once a visible dialog is seen it stays the
    // result even if a later poll would find none.
    QDialog *found = nullptr;
    waitUntil([&] {
        // findChildren also returns dialogs that were closed but not yet deleted, which is why
        // only visible ones count; when several visible dialogs share the name, the last one in
        // child order is kept.
        for (QDialog *d : window->findChildren<QDialog *>(name)) {
            if (d->isVisible())
                found = d;
        }
        // waitUntil polls this predicate until it holds or gives up; if it gives up, found is
        // still null and the caller must handle that.
        return found != nullptr;
    });
    // Null when no visible dialog of that name appeared in time.
    return found;
}

// Types the backup password and presses OK; ASSERT_TRUE in this void helper only returns from the
// helper, so a missing dialog fails the test but the caller's next steps still run.
inline void answerBackupPassword(QWidget *window, const QString &password)
{
    // Waits for the dialog, since the page may open it only after an earlier step has been
    // handled.
    QDialog *d = openDialog(window, QStringLiteral("backupPasswordDialog"));
    ASSERT_TRUE(d);
    child<QLineEdit>(d, QStringLiteral("backupPasswordEdit"))->setText(password);
    QTest::mouseClick(child<QPushButton>(d, QStringLiteral("backupPasswordOkButton")), Qt::LeftButton);
}

// Same steps as the backup password, but for the account password check that guards deleting a
// backup.
inline void answerAccountPassword(QWidget *window, const QString &password)
{
    QDialog *d = openDialog(window, QStringLiteral("passwordConfirmDialog"));
    ASSERT_TRUE(d);
    child<QLineEdit>(d, QStringLiteral("passwordConfirmEdit"))->setText(password);
    QTest::mouseClick(child<QPushButton>(d, QStringLiteral("passwordConfirmAcceptButton")), Qt::LeftButton);
}

/// Answers the restore confirmation; returns its overwrite warning ("" when there is none).
inline QString answerRestore(QWidget *window, bool import)
{
    QDialog *d = openDialog(window, QStringLiteral("restoreConfirmDialog"));
    // No confirmation at all also gives "", so an empty result does not tell a missing dialog from
    // a missing warning.
    if (!d)
        return {};
    // findChild rather than child<>, because the label may be absent and a missing label here is
    // not an error.
    auto *warning = d->findChild<QLabel *>(QStringLiteral("restoreOverwriteWarning"));
    // The text is read before any button is pressed, while the dialog is still open.
    const QString text = warning ? warning->text() : QString();
    // import=true confirms the restore and import=false cancels it; either way the dialog is
    // closed.
    QTest::mouseClick(child<QPushButton>(d, import ? QStringLiteral("restoreConfirmImportButton")
                                                   : QStringLiteral("restoreConfirmDialogCancelButton")),
                      Qt::LeftButton);
    return text;
}

/// Every row of the account, table by table, without what a restore rightly renews (the
/// per-year identity ids, the clients' update time), in a fixed order.
inline Json accountTables(Backend &backend)
{
    // One key per table name, each holding that table's rows, so two snapshots can be compared
    // with a single ==.
    Json out = Json::object();
    const std::string uid = toStd(backend.currentUserId());
    // The clients table first, then every per-year table the backup covers.
    QStringList tables{QStringLiteral("clientes")};
    tables << backupYearTables();
    for (const QString &table : tables) {
        // Only rows of the signed-in user, so other accounts in the same store never affect the
        // comparison.
        Json rows = await(backend.from(table).select(QStringLiteral("*")).eq(QStringLiteral("owner_id"), uid).execute());
        std::vector<Json> sorted;
        for (Json &r : rows) {
            // Clients lose updated_at and year rows lose id; both are renewed by a restore, so
            // keeping them would make a correct before/after comparison differ.
            r.erase(table == QStringLiteral("clientes") ? "updated_at" : "id");
            sorted.push_back(std::move(r));
        }
        // Sorting by the dumped JSON text makes the order independent of how the store returns
        // rows, so equality depends only on content.
        std::sort(sorted.begin(), sorted.end(), [](const Json &a, const Json &b) { return a.dump() < b.dump(); });
        out[toStd(table)] = Json(sorted);
    }
    return out;
}

// Sums the row counts of every table; for the seeded account that is 3+3+3+3+1 = 13.
inline std::size_t rowCount(const Json &tables)
{
    std::size_t n = 0;
    for (const auto &[k, v] : tables.items())
        n += v.size();
    return n;
}

/// Three clients with a year of data each: staff, assumptions, wallet and one comparison.
inline void seedThreeClients(Backend &backend, int year)
{
    const QString uid = backend.currentUserId();
    // Every seeded year row gets the same write time, 10:00 on 1 March of the given year.
    const QDateTime written(QDate(year, 3, 1), QTime(10, 0));
    const char *names[] = {"Café Aurora Lda.", "Oficina Sousa", "Clínica Sorriso"};
    for (int i = 0; i < 3; ++i) {
        // Client ids are the numeric strings 1735689600001, ...002 and ...003; other tests refer
        // to them by these values.
        const QString id = QString::number(1735689600001LL + i);
        Cliente c;
        c.id = id;
        c.nome = QString::fromUtf8(names[i]);
        // Each client gets a distinct NIF: 509876540, 509876541 and 509876542.
        c.nif = QString::number(509876540 + i);
        c.anos = {year};
        // Upsert with the clients' conflict target, so seeding a client that already exists
        // replaces it instead of failing.
        await(backend.from(QStringLiteral("clientes")).upsert(c.toDb(uid), clientesConflictTarget).execute());
        // One staff member per client, with precoBase 1050, 1051 and 1052, so the three staff rows
        // differ.
        await(upsertYearRow(backend, YearTables::pessoal, id, year,
                                     Json::array({Json{{"id", "f1"}, {"nome", "Rita"}, {"precoBase", 1050.0 + i}}}), written));
        await(upsertYearRow(backend, YearTables::pressupostos, id, year,
                                     Json::array({Json{{"id", "p1"}, {"tipo", "receita"}, {"valor", 4000.0}, {"mes", "2026-03"}}}),
                                     written));
        await(upsertYearRow(backend, YearTables::carteira, id, year, Json{{"cripto", Json::array()}, {"acoes", Json::array()}},
                                     written));
        // Only the first client gets a comparison row, which makes the 13th row of the seeded
        // account.
        if (i == 0)
            await(upsertYearRow(backend, YearTables::eniLda, id, year, Json{{"faturacao", 80000.0}}, written));
    }
}

/// Deletes every client of the account (their years go with them).
inline void emptyAccount(Backend &backend)
{
    const std::string uid = toStd(backend.currentUserId());
    // The ids are read first and then deleted one by one, each delete also checking the owner.
    const Json rows = await(backend.from(QStringLiteral("clientes")).select(QStringLiteral("id")).eq(QStringLiteral("owner_id"), uid).execute());
    for (const Json &r : rows)
        await(backend.from(QStringLiteral("clientes")).remove().eq(QStringLiteral("id"), r.at("id")).eq(QStringLiteral("owner_id"), uid).execute());
}

} // namespace lumedra::test
