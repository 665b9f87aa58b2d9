// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "core/simulators/sim_csv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace lumedra;
using namespace Qt::Literals::StringLiterals;

namespace {

const std::vector<QStringList> kTable = {
    {u"Campo"_s, u"Diesel"_s, u"Elétrico"_s},
    {u"IVA compra"_s, u"6900,00"_s, u"6900,00"_s},
};
// Fields are split by ';', rows end in '\n', and the text is UTF-8. The header row and the first
// column are written bare, while the other data cells are quoted.
const QByteArray kBytes = "Campo;Diesel;El\xc3\xa9trico\nIVA compra;\"6900,00\";\"6900,00\"\n";
// The milliseconds (250) reach the file names, where the stamp uses dashes instead of colons.
const QDateTime kNow(QDate(2026, 5, 4), QTime(10, 30, 15, 250), Qt::LocalTime);

QByteArray readAll(const QString &path)
{
    QFile f(path);
    // An unreadable file yields empty bytes, so the comparisons fail instead of throwing.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(SimCsv, ExportAndPrintWriteTheSameBytes)
{
    EXPECT_EQ(simCsvBytes(kTable), kBytes);

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The base name is sanitized (é, the space and á each become an underscore), then the
    // timestamp and .csv are appended.
    const PathResult exported = writeSimCsv(u"simulador_veiculos_Café Sá_2026"_s, kTable, dir.path(), kNow);
    ASSERT_TRUE(exported.ok()) << exported.error.toStdString();
    EXPECT_EQ(QFileInfo(exported.path).fileName(), u"simulador_veiculos_Caf__S__2026_2026-05-04T10-30-15.250.csv"_s);
    EXPECT_EQ(readAll(exported.path), kBytes);

    // The print variant writes exactly the same bytes, under its own base name.
    const PathResult printed = writeSimCsvForPrint(u"simulador_veiculos_x_2026_print"_s, kTable, dir.path(), kNow);
    ASSERT_TRUE(printed.ok()) << printed.error.toStdString();
    EXPECT_EQ(QFileInfo(printed.path).fileName(), u"simulador_veiculos_x_2026_print_2026-05-04T10-30-15.250.csv"_s);
    EXPECT_EQ(readAll(printed.path), kBytes);
    // Printed twice in the same millisecond: a second file, the first one untouched.
    const PathResult again = writeSimCsvForPrint(u"simulador_veiculos_x_2026_print"_s, {{u"x"_s}}, dir.path(), kNow);
    ASSERT_TRUE(again.ok());
    // The second write gets a new path instead of overwriting the first file.
    EXPECT_NE(again.path, printed.path);
    EXPECT_EQ(readAll(printed.path), kBytes);
}
