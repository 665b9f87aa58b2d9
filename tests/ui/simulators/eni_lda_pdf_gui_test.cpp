// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "core/simulators/eni_lda_model.h"
#include "ui/simulators/eni_lda_pdf.h"
#include "core/simulators/eni_lda_report.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace lumedra;
using namespace Qt::Literals::StringLiterals;

namespace {

// One external tool run. exitCode stays -1 when the tool never finishes or crashes, so a check
// against 0 fails instead of passing.
struct ToolRun {
    int exitCode = -1;
    QString out;
};

// Starts the program and waits at most 60000 ms for it. On a timeout it returns the default
// ToolRun with empty output. Only standard output is kept; standard error is not read.
ToolRun run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    ToolRun r;
    if (!p.waitForFinished(60000))
        return r;
    // A crashed tool reports -1 rather than whatever exitCode() holds after an abnormal exit.
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    return r;
}

// Each test gets its own temporary directory and a default EniLdaModel, which feeds the report
// text.
class EniLdaPdf : public ::testing::Test {
protected:
    // write() places its files in this directory, so a failed creation stops the test here.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    QString write(const QByteArray &bytes)
    {
        // Every call writes to the same report.pdf, replacing the previous file.
        const QString path = dir.filePath(u"report.pdf"_s);
        QFile f(path);
        // EXPECT rather than ASSERT, because ASSERT_* needs a void function. A failed open records
        // a failure and the path is still returned.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }

    // The identity carries accented letters, so the tests can see which characters the PDF keeps.
    // consultor switches the author to a named consultant and turns on the branded layout.
    EniLdaPdfInput input(bool consultor)
    {
        EniLdaReportIdentity id;
        id.empresa = u"Padaria São João"_s;
        id.responsavel = u"Ana Sá"_s;
        id.email = u"ana@example.pt"_s;
        id.autor = consultor ? u"Consultor Ávila"_s : u"user@example.pt"_s;
        id.consultor = consultor;
        id.ano = 2025;
        // A fixed moment makes "Gerado em: 2025-03-01 14:05" predictable.
        const QDateTime now(QDate(2025, 3, 1), QTime(14, 5), Qt::LocalTime);
        EniLdaPdfInput in;
        in.ano = id.ano;
        in.autor = id.autor;
        in.email = id.email;
        in.empresa = id.empresa;
        in.responsavel = id.responsavel;
        in.consultor = consultor;
        in.now = now;
        // The report text is built from the same identity and moment as the header fields, so body
        // and header agree.
        in.reportText = buildReportText(model, id, now);
        return in;
    }

    QTemporaryDir dir;
    EniLdaModel model;
};

// pdftotext breaks lines where the layout does; compare on single spaces.
QString flat(const QString &text)
{
    // Static, so the pattern is compiled once for every call.
    static const QRegularExpression ws(u"\\s+"_s);
    // A copy, since replace() changes the string in place. Example: "a\n  b" becomes "a b".
    return QString(text).replace(ws, u" "_s);
}

} // namespace

TEST_F(EniLdaPdf, ValidMultiPageDocumentWithTheReportText)
{
    const QByteArray bytes = styledPdfBytes(input(false));
    // A valid PDF begins with the "%PDF-" header. Without it, qpdf would only report a less clear
    // error.
    ASSERT_TRUE(bytes.startsWith("%PDF-"));
    const QString path = write(bytes);

    // qpdf --check checks the file's structure; its output is printed when it fails.
    const ToolRun check = run(u"qpdf"_s, {u"--check"_s, path});
    EXPECT_EQ(check.exitCode, 0) << check.out.toStdString();

    const ToolRun info = run(u"pdfinfo"_s, {path});
    ASSERT_EQ(info.exitCode, 0);
    // The page total read here also drives the per-page footer loop below.
    const auto pages = QRegularExpression(u"Pages:\\s+(\\d+)"_s).match(info.out);
    ASSERT_TRUE(pages.hasMatch());
    const int total = pages.captured(1).toInt();
    EXPECT_GE(total, 2) << "the default report flows over a second page";
    const auto size = QRegularExpression(u"Page size:\\s+([\\d.]+) x ([\\d.]+) pts"_s).match(info.out);
    ASSERT_TRUE(size.hasMatch()) << info.out.toStdString();
    // 595.28 × 841.89 points is A4, within 0.5 pt.
    EXPECT_NEAR(size.captured(1).toDouble(), 595.28, 0.5);
    EXPECT_NEAR(size.captured(2).toDouble(), 841.89, 0.5);

    // "-" sends the text to standard output, which run() captures.
    const ToolRun text = run(u"pdftotext"_s, {u"-enc"_s, u"UTF-8"_s, path, u"-"_s});
    ASSERT_EQ(text.exitCode, 0);
    const QString all = flat(text.out);
    const QString expected[] = {
        u"Relatório ENI vs LDA"_s,          // title: not filtered
        u"Empresa: Padaria Sao Joao"_s,     // values: filtered
        u"Cliente: Ana Sa"_s,
        u"Email: ana@example.pt"_s,
        u"Autor: user@example.pt"_s,
        u"Ano: 2025"_s,
        u"Gerado em: 2025-03-01 14:05"_s,
        u"Relatorio Tecnico"_s,
        u"2. Enquadramento economico e pressupostos"_s,
        u"Faturaçao anual: 400 000,00 €"_s, // ç and € are kept, ã is not
        u"Diferença anual (poupança): 28 575,13 €"_s,
        u"Ano 5 — ENI: 662 378,10 € | LDA: 699 248,75 €"_s,
        u"20% → Faturaçao: 480 000,00 €"_s,
        u"Nota de confidencialidade: documento destinado exclusivamente ao cliente identificado."_s,
    };
    for (const auto &e : expected)
        EXPECT_TRUE(all.contains(e)) << e.toStdString();
    // Without the consultant flag, no "Consultor" line may appear anywhere.
    EXPECT_FALSE(all.contains(u"Consultor"_s));

    // Every page carries its own footer.
    for (int p = 1; p <= total; ++p) {
        // Using the same page for -f and -l extracts that page alone.
        const ToolRun page = run(u"pdftotext"_s, {u"-enc"_s, u"UTF-8"_s, u"-f"_s, QString::number(p), u"-l"_s,
                                              QString::number(p), path, u"-"_s});
        ASSERT_EQ(page.exitCode, 0);
        const QString t = flat(page.out);
        // With two pages, page 2 must read "Página 2/2".
        EXPECT_TRUE(t.contains(u"Página %1/%2"_s.arg(p).arg(total))) << t.toStdString();
        EXPECT_TRUE(t.contains(u"Relatório Técnico"_s)) << "footer of page " << p;
    }
}

TEST_F(EniLdaPdf, BrandedForTheConsultantAndLongTextsFlow)
{
    // The consultant variant, with 120 extra lines appended so the text must run over several
    // pages.
    auto in = input(true);
    // A long report must keep flowing onto further pages, never off the bottom.
    for (int i = 0; i < 120; ++i)
        in.reportText += u"Linha adicional número %1 com texto suficiente para ocupar espaço.\n"_s.arg(i);
    const QString path = write(styledPdfBytes(in));
    EXPECT_EQ(run(u"qpdf"_s, {u"--check"_s, path}).exitCode, 0);

    const ToolRun text = run(u"pdftotext"_s, {u"-enc"_s, u"UTF-8"_s, path, u"-"_s});
    ASSERT_EQ(text.exitCode, 0);
    const QString all = flat(text.out);
    EXPECT_TRUE(all.contains(u"LUMEDRA - Relatório ENI vs LDA"_s));
    EXPECT_TRUE(all.contains(u"Consultor: Consultor Avila"_s));
    EXPECT_TRUE(all.contains(u"LUMEDRA — Financial Management"_s));
    EXPECT_TRUE(all.contains(u"Linha adicional numero 0 com"_s));
    EXPECT_TRUE(all.contains(u"Linha adicional numero 119 com"_s));
    // The search runs over the raw output, so the footers are counted in page order. The numbers
    // must run 1, 2, 3 and so on, and the last total must equal the count.
    const auto m = QRegularExpression(u"Página (\\d+)/(\\d+)"_s).globalMatch(text.out);
    int pages = 0;
    QString total;
    for (auto it = m; it.hasNext();) {
        const auto match = it.next();
        ++pages;
        EXPECT_EQ(match.captured(1).toInt(), pages);
        total = match.captured(2);
    }
    EXPECT_GE(pages, 4);
    EXPECT_EQ(total.toInt(), pages);
    // Branded pages use the LUMEDRA footer, so the plain footer text must be absent.
    EXPECT_FALSE(text.out.contains(u"Relatório Técnico"_s)) << "branded footer says LUMEDRA";
}
