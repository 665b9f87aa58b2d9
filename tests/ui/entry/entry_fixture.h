// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "support/frame_fixture.h"

#include "storage/local/sqlite_database.h"
#include "storage/year_rows.h"
#include "ui/clients/cliente_anos_page.h"
#include "ui/clients/cliente_hub_page.h"
#include "ui/kit/card.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>


namespace lumedra::test {

inline const QString kEntryEmail = QStringLiteral("ines@contas-sul.pt");
inline const QString kEntryPassword = QStringLiteral("palavra-certa-1");

/// A client with the years given, for seeding.
inline Cliente entryCliente(const QString &id, const QString &nome, QList<int> anos = {2026})
{
    Cliente c;
    c.id = id;
    c.nome = nome;
    c.nif = QStringLiteral("509111222");
    c.anos = std::move(anos);
    return c;
}

/**
 * The frame signed in on the embedded store with the clients given; opens a client's year in
 * the hub and the hub's tiles as a user does.
 */
struct EntryFixture : FrameFixture {
    explicit EntryFixture(const QList<Cliente> &seed = {entryCliente(QStringLiteral("7"), QStringLiteral("Café Sol"))},
                          std::unique_ptr<Backend> custom = nullptr)
        : FrameFixture(std::move(custom))
    {
        createAccount(kEntryEmail, kEntryPassword);
        QCoro::waitFor(backend->signInWithPassword(kEntryEmail, kEntryPassword));
        for (const Cliente &c : seed)
            insertCliente(c);
        QCoro::waitFor(backend->signOut());
        start();
        EXPECT_TRUE(signInThroughForm(kEntryEmail, kEntryPassword));
    }

    ClienteHubPage *openHub(const QString &clienteId, int ano)
    {
        shell()->openCliente(clienteId);
        auto *anos = window()->findChild<ClienteAnosPage *>();
        if (!anos)
            return nullptr;
        Card *tile = child<Card>(anos, QStringLiteral("anoTile_%1").arg(ano));
        if (!tile)
            return nullptr;
        Q_EMIT tile->clicked();
        return window()->findChild<ClienteHubPage *>();
    }

    /// Opens tile @p number of the hub and waits for its page @p P (and its first load).
    template<typename P>
    P *openTile(ClienteHubPage *hub, int number)
    {
        hub->openTile(number);
        P *page = nullptr;
        waitUntil([&] { return (page = qobject_cast<P *>(shell()->topPage())) != nullptr; });
        QTest::qWait(450); // the load runs after the first frame
        return page;
    }

    /// The stored `data` of the client's row of @p table for @p ano, read back through the store.
    Json stored(const QString &table, const QString &clienteId, int ano)
    {
        return QCoro::waitFor(selectYearData(*backend, table, clienteId, ano));
    }

    /// The same column as the SQLite file holds it, as text; empty without a row.
    QString rawStored(const QString &table, const QString &clienteId, int ano)
    {
        SqliteDatabase db(QDir(dir.path()).filePath(QStringLiteral("store.sqlite3")));
        SqliteStatement st(db.handle(),
                           QStringLiteral("SELECT data FROM %1 WHERE cliente_id = ?1 AND ano = ?2").arg(table));
        st.bind(1, SqlValue(clienteId));
        st.bind(2, SqlValue(qint64(ano)));
        return st.step() ? QString::fromUtf8(st.columnText(0)) : QString();
    }

    /// Answers the password dialog that a destructive action opens.
    void answerPassword(const QString &password)
    {
        QDialog *dialog = nullptr;
        ASSERT_TRUE(waitUntil([&] {
            dialog = window()->findChild<QDialog *>(QStringLiteral("passwordConfirmDialog"));
            return dialog && dialog->isVisible();
        }));
        child<QLineEdit>(dialog, QStringLiteral("passwordConfirmEdit"))->setText(password);
        QTest::mouseClick(child<QPushButton>(dialog, QStringLiteral("passwordConfirmAcceptButton")), Qt::LeftButton);
    }

    /// The visible dialog named @p name, once it is shown.
    QDialog *dialog(const QString &name)
    {
        QDialog *d = nullptr;
        waitUntil([&] {
            for (QDialog *candidate : window()->findChildren<QDialog *>(name)) {
                if (candidate->isVisible())
                    d = candidate;
            }
            return d != nullptr;
        });
        return d;
    }
};

} // namespace lumedra::test
