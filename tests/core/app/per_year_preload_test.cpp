// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "core/app/per_year_preload.h"

#include <gtest/gtest.h>

using namespace lumedra;
using namespace Qt::Literals::StringLiterals;

namespace {

// Client 1 has the years 2025 and 2026, and client 2 has only 2026. No per-year data is filled in,
// so any per-year entry found after a call was created by the rows applied.
QList<Cliente> twoClients()
{
    Cliente a;
    a.id = u"1"_s;
    a.nome = u"Café Sol"_s;
    a.anos = {2025, 2026};
    Cliente b;
    b.id = u"2"_s;
    b.nome = u"Oficina Luz"_s;
    b.anos = {2026};
    return {a, b};
}

} // namespace

TEST(PerYearPreload, RowsFillTheMatchingClientsOnly)
{
    QList<Cliente> clientes = twoClients();
    // A fixed clock is passed to every call, so the results do not depend on when the test runs.
    const QDateTime now(QDate(2026, 5, 1), QTime(10, 0));
    // The six rows are: a good 2026 row for client 1, an empty data array for 2025, a client 2 row
    // whose precoBase is text, a row for the unknown client 9, a row with year 0, and a row whose
    // data is an object instead of an array.
    const Json staff = Json::parse(R"([
        {"cliente_id":"1","ano":2026,"data":[{"nome":"Rita","precoBase":1200.0},{"nome":"Nuno","precoBase":900.0}]},
        {"cliente_id":"1","ano":2025,"data":[]},
        {"cliente_id":"2","ano":"2026","data":[{"nome":"Luis","precoBase":"oops"}]},
        {"cliente_id":"9","ano":2026,"data":[{"nome":"Ghost"}]},
        {"cliente_id":"1","ano":0,"data":[{"nome":"NoYear"}]},
        {"cliente_id":"1","ano":2027,"data":{"not":"an array"}}
    ])");
    const QStringList warnings = applyPerYearRows(clientes, PerYearTable::pessoal, staff, now);

    // value() yields a pointer here, so the ASSERT stops the test before a null pointer is
    // dereferenced.
    const auto *y2026 = clientes[0].pessoalPorAno.value(2026);
    ASSERT_TRUE(y2026);
    ASSERT_EQ(y2026->size(), 2);
    EXPECT_EQ(y2026->at(0).nome, u"Rita"_s);
    EXPECT_DOUBLE_EQ(y2026->at(1).precoBase, 900.0);
    // An empty data array still creates the year, as an empty list. This is different from a year
    // that has no row at all.
    ASSERT_TRUE(clientes[0].pessoalPorAno.value(2025));
    EXPECT_TRUE(clientes[0].pessoalPorAno.value(2025)->isEmpty());
    EXPECT_FALSE(clientes[0].pessoalPorAno.contains(2027)) << "a data that is not an array changes nothing";
    // A year that cannot be read keeps memory as it was and is reported.
    EXPECT_FALSE(clientes[1].pessoalPorAno.contains(2026));
    // Only the client 2 row is reported. The unknown client, the year 0 row and the object-valued
    // data are dropped without adding a warning.
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings[0].contains(u"cliente=2"_s)) << warnings[0].toStdString();
}

TEST(PerYearPreload, AssumptionsWalletAndYearsAlreadyEdited)
{
    QList<Cliente> clientes = twoClients();
    const QDateTime now(QDate(2026, 5, 1), QTime(10, 0));
    // An edit made before the preload answered must not be overwritten by the stored row.
    clientes[1].pessoalPorAno[2026].append(Funcionario{});
    const Json staff = Json::parse(R"([{"cliente_id":"2","ano":2026,"data":[]}])");
    // The last argument is asked about each client id and year. Returning true for client 2 in
    // 2026 makes the stored empty row leave that year alone, so the Funcionario appended above
    // survives and the size stays 1.
    applyPerYearRows(clientes, PerYearTable::pessoal, staff, now,
                     [](const QString &id, int ano) { return id == u"2"_s && ano == 2026; });
    EXPECT_EQ(clientes[1].pessoalPorAno.value(2026)->size(), 1);

    // The line with month 13 is out of range. The month given as the text "3" is still read,
    // because month 3 ends up with two lines, a and c.
    const Json lines = Json::parse(R"([{"cliente_id":"1","ano":2026,"data":[
        {"mes":3,"id":"a","tipo":"receita","descricao":"Vendas","valor":1000.0,"criadoEm":"2026-03-02T10:00:00.000"},
        {"mes":13,"id":"b","tipo":"receita","descricao":"Lost","valor":1.0},
        {"mes":"3","id":"c","tipo":"receita","descricao":"Early","valor":5.0,"criadoEm":"2026-03-01T10:00:00.000"}]}])");
    // Dropping the month-13 line adds no warning, so the returned list is empty.
    EXPECT_TRUE(applyPerYearRows(clientes, PerYearTable::pressupostos, lines, now).isEmpty());
    const auto *meses = clientes[0].pressupostosPorAnoMes.value(2026);
    ASSERT_TRUE(meses);
    EXPECT_EQ(meses->size(), 1);
    ASSERT_TRUE(meses->value(3));
    ASSERT_EQ(meses->value(3)->size(), 2);
    // c is listed last but carries the earlier criadoEm, and the test expects it first in month 3.
    EXPECT_EQ(meses->value(3)->at(0).id, u"c"_s);

    // For the carteira table, data is one object rather than an array, and a null valorAtualAt
    // does not stop the row from being read.
    const Json wallet = Json::parse(R"([{"cliente_id":"2","ano":2026,"data":{"cripto":[],"acoes":[],"valorAtualEur":1500.5,"valorAtualAt":null}}])");
    applyPerYearRows(clientes, PerYearTable::carteira, wallet, now);
    ASSERT_TRUE(clientes[1].carteiraPorAno.value(2026));
    EXPECT_EQ(clientes[1].carteiraPorAno.value(2026)->valorAtualEur, 1500.5);
}
