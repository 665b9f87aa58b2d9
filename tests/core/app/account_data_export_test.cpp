// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "core/app/account_data_export.h"

#include <QTimeZone>

#include <gtest/gtest.h>

using namespace lumedra;
using namespace Qt::Literals::StringLiterals;

// After lower-casing, each character other than a letter a–z, a digit, '-' or '_' becomes one '_',
// so "../../" turns into six underscores and no path separator is left; an empty email becomes
// "user". The local time keeps milliseconds, and colons become hyphens.
TEST(AccountExport, FileNameReplacesEverythingButSafeCharacters)
{
    const QDateTime t(QDate(2026, 3, 7), QTime(14, 5, 9, 123), Qt::LocalTime);
    struct Case { QString email; QString name; };
    const Case cases[] = {
        {u"Ana.Silva+Lumedra@Example.PT"_s, u"ana_silva_lumedra_example_pt"_s},
        {u"first-last_1@x.io"_s, u"first-last_1_x_io"_s},
        {u""_s, u"user"_s},
        {u"joão@x.pt"_s, u"jo_o_x_pt"_s},
        {u"../../etc/passwd"_s, u"______etc_passwd"_s},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(accountExportFileName(c.email, t),
                  u"lumedra_export_%1_2026-03-07T14-05-09.123.json"_s.arg(c.name));
    }
}

// Keys come out in a fixed order, rows are copied as given (400000.0 keeps its decimal), missing
// row sets become empty arrays, and the UTC time gets milliseconds and a Z.
TEST(AccountExport, ObjectKeysInOrderWithRowsUntouched)
{
    AccountExportRows rows;
    rows.clientes = Json::parse(R"([{"id":"1","nome":"A","anos":[2026]}])");
    rows.pessoalPorAno = Json::parse(R"([{"cliente_id":"1","ano":2026,"data":[{"precoBase":400000.0}]}])");
    const QDateTime utc(QDate(2026, 1, 2), QTime(3, 4, 5, 6), QTimeZone::utc());
    const Json out = buildAccountExport(utc, u"a@b.pt"_s, u"u-1"_s, rows);
    EXPECT_EQ(dumpJson(out),
              QByteArray(R"({"exported_at":"2026-01-02T03:04:05.006Z","email":"a@b.pt","owner_id":"u-1",)"
                         R"("clientes":[{"id":"1","nome":"A","anos":[2026]}],)"
                         R"("pessoal_por_ano":[{"cliente_id":"1","ano":2026,"data":[{"precoBase":400000.0}]}],)"
                         R"("pressupostos_por_ano":[],"carteira_digital_por_ano":[]})"));
}
