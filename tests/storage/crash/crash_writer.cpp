// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
// The writing side of the crash-safety test: writes one generation after another, as fast as it
// can, until it is killed.
//
//   crash_writer store <database> <email> <password>   staff and assumption rows of client "1", 2026
//   crash_writer file <path>                           a backup-sized JSON file
//
// Every generation is written whole with the same number throughout, so the reader can tell a
// torn write from an old or a new one. The generation a run starts from follows what is stored.
#include "core/common/json_read.h"
#include "core/entry/funcionario.h"
#include "core/entry/per_year_data.h"
#include "core/entry/pressuposto_item.h"
#include "core/files/atomic_write.h"
#include "storage/local/local_backend.h"
#include "storage/year_rows.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QFile>
#include <QTimer>

#include <cstdio>

using namespace lumedra;
using namespace Qt::Literals::StringLiterals;

namespace {

Json staffOf(qint64 generation)
{
    QList<Funcionario> lista;
    for (int i = 0; i < 25; ++i) {
        Funcionario f;
        f.id = u"f%1"_s.arg(i);
        f.nome = u"Pessoa %1"_s.arg(i);
        f.precoBase = double(generation);
        lista << f;
    }
    return pessoalToData(lista);
}

Json linesOf(qint64 generation)
{
    PressupostosMeses meses;
    for (int m = 1; m <= 12; ++m) {
        QList<PressupostoItem> items;
        for (int i = 0; i < 20; ++i) {
            PressupostoItem item;
            item.id = u"l%1-%2"_s.arg(m).arg(i);
            item.tipo = PressupostoTipo::receita;
            item.descricao = u"Linha"_s;
            item.valor = double(generation);
            items << item;
        }
        meses.insert(m, items);
    }
    return pressupostosToData(meses);
}

QCoro::Task<int> writeStore(QString database, QString email, QString password)
{
    LocalBackend::Options options;
    options.databasePath = database;
    options.passwordIterations = 1000;
    LocalBackend backend(std::move(options));
    co_await backend.signInWithPassword(email, password);
    qint64 generation = 0;
    const Json stored = co_await selectYearData(backend, YearTables::pessoal, u"1"_s, 2026);
    if (stored.is_array() && !stored.empty())
        generation = qint64(jsonToDouble(stored[0]["precoBase"], 0));
    for (;;) {
        ++generation;
        co_await upsertStaffRow(backend, u"1"_s, 2026, staffOf(generation));
        co_await upsertYearRow(backend, YearTables::pressupostos, u"1"_s, 2026, linesOf(generation));
    }
}

int writeFile(const QString &path)
{
    qint64 generation = 0;
    if (QFile old(path); old.open(QIODevice::ReadOnly)) {
        if (const auto doc = parseJson(old.readAll()))
            generation = jsonToInt((*doc)["generation"], 0);
    }
    for (;;) {
        ++generation;
        Json doc = Json::object();
        doc["generation"] = generation;
        Json rows = Json::array();
        for (int i = 0; i < 4000; ++i)
            rows.push_back(Json{{"id", i}, {"generation", generation}, {"nome", "Cliente de teste"}});
        doc["clientes"] = std::move(rows);
        if (const QString why = writeFileAtomically(path, dumpJson(doc, 2)); !why.isEmpty()) {
            std::fprintf(stderr, "crash_writer: %s\n", qPrintable(why));
            return 1;
        }
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 5 && args[1] == u"store") {
        int rc = 1;
        QTimer::singleShot(0, &app, [&] {
            [](QString db, QString email, QString password, int *rc) -> QCoro::Task<> {
                try {
                    *rc = co_await writeStore(db, email, password);
                } catch (const std::exception &e) {
                    std::fprintf(stderr, "crash_writer: %s\n", e.what());
                }
                QCoreApplication::exit(*rc);
            }(args[2], args[3], args[4], &rc);
        });
        return app.exec();
    }
    if (args.size() == 3 && args[1] == u"file")
        return writeFile(args[2]);
    std::fprintf(stderr, "usage: crash_writer store <database> <email> <password> | file <path>\n");
    return 2;
}
