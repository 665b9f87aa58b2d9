// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
// Runs the built lumedra-cli's diagnosis and report commands on the golden fixture.
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Runs the built command-line binary as a child process and either compares its standard output
// with text files stored beside the account export or checks its single error line. cli starts the
// binary and collects the exit code and both streams. base builds the argument list the runs
// share, and ficheiro reads an expected text. The failure test edits base's list by position, so
// the order of its elements matters.
const QString kDir = QStringLiteral(LUMEDRA_FIXTURES_DIR "/analysis-golden/");

struct CliRun
{
    int code = -1;
    QString out;
    QString err;
};

// Waits up to 60 seconds. On timeout the default code of -1 comes back with empty streams, and a
// crash also gives -1, so neither can pass as exit 0.
CliRun cli(const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral(LUMEDRA_CLI_BINARY), args);
    CliRun r;
    if (!p.waitForFinished(60000))
        return r;
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// An unreadable fixture gives an empty string. The equality check then fails instead of the test
// stopping.
QString ficheiro(const QString &nome)
{
    QFile f(kDir + nome);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The failure cases rely on positions in this list: 1 is the export path, 3 the client id and 7
// the month. The last two entries are --now and its value.
QStringList base(const QString &cmd)
{
    return {cmd, kDir + u"account_export.json"_s, u"--client"_s, u"1767312000000"_s, u"--year"_s, u"2026"_s,
            u"--month"_s, u"4"_s, u"--now"_s, u"2026-05-20T10:30:00"_s};
}

} // namespace

TEST(CliAnalysis, DiagnosisAndReportPrintTheGoldenTexts)
{
    CliRun r = cli(base(u"diagnosis"_s) << u"--type"_s << u"servicos"_s);
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, ficheiro(u"diagnostico_2026-04.txt"_s));
    // A successful diagnosis writes nothing at all to stderr.
    EXPECT_TRUE(r.err.isEmpty());

    r = cli(base(u"report"_s) << u"--lang"_s << u"en"_s);
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, ficheiro(u"relatorio_2026-04_en.txt"_s));

    // Only the business-type line is checked here, so the type switch is covered without a second
    // golden file.
    r = cli(base(u"diagnosis"_s) << u"--type"_s << u"comercio"_s);
    EXPECT_EQ(r.code, 0);
    EXPECT_TRUE(r.out.contains(u"Tipo de negócio: Comércio\n"_s));
}

TEST(CliAnalysis, BadInputGivesOneLineAndNonZeroExit)
{
    struct Case {
        QStringList args;
        QString fragment;
    };
    // Removing the last two entries drops --now and its timestamp, which leaves the report with no
    // current time.
    QStringList noNow = base(u"report"_s);
    noNow.removeLast();
    noNow.removeLast();
    QStringList otherClient = base(u"diagnosis"_s);
    otherClient[3] = u"nobody"_s;
    QStringList missingFile = base(u"diagnosis"_s);
    missingFile[1] = kDir + u"does_not_exist.json"_s;
    QStringList badMonth = base(u"diagnosis"_s);
    badMonth[7] = u"13"_s;
    const Case cases[] = {
        {base(u"report"_s) << u"--lang"_s << u"fr"_s, u"--lang must be pt or en"_s},
        {base(u"report"_s), u"--lang must be pt or en"_s},
        {base(u"diagnosis"_s) << u"--type"_s << u"banca"_s, u"--type must be"_s},
        {base(u"diagnosis"_s) << u"--lang"_s << u"pt"_s, u"unknown option \"--lang\""_s},
        {noNow << u"--lang"_s << u"pt"_s, u"missing --now"_s},
        {base(u"diagnosis"_s) << u"--now"_s << u"yesterday"_s, u"not an ISO-8601"_s},
        {otherClient, u"no client with id \"nobody\""_s},
        {missingFile, u"cannot read"_s},
        {badMonth, u"--month must be 1 to 12"_s},
    };
    for (const Case &c : cases) {
        const CliRun r = cli(c.args);
        EXPECT_NE(r.code, 0) << c.args.join(u' ').toStdString();
        EXPECT_TRUE(r.out.isEmpty());
        EXPECT_TRUE(r.err.contains(c.fragment)) << r.err.toStdString();
        // Exactly one newline on stderr means every error is reported as a single line.
        EXPECT_EQ(r.err.count(u'\n'), 1) << r.err.toStdString();
    }
}
