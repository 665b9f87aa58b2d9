// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "core/files/simple_pdf.h"

#include "process_helpers.h"

#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace lumedra;
using namespace lumedra::test;
using namespace Qt::Literals::StringLiterals;

namespace {

// The lines are joined without a trailing newline, so the generated PDF shows exactly n text
// lines.
QString numberedLines(int n)
{
    QStringList lines;
    for (int i = 1; i <= n; ++i)
        lines.append(u"Linha "_s + QString::number(i));
    return lines.join(u'\n');
}

/// The text lines of the content stream, unescaped.
QStringList shownLines(const QByteArray &pdf)
{
    QStringList out;
    // The pattern matches one parenthesised string followed by " Tj" and a newline. Inside it, a
    // character other than a backslash or ")" counts, and so does a backslash with any next
    // character. Escaped parentheses therefore do not end the match.
    static const QRegularExpression tj(uR"(\(((?:[^\\)]|\\.)*)\) Tj\n)"_s);
    // Latin-1 maps each byte to one character, so Latin-1 letters written into the stream read
    // back as themselves.
    const QString text = QString::fromLatin1(pdf);
    for (auto it = tj.globalMatch(text); it.hasNext();) {
        QString s = it.next().captured(1);
        // Each backslash pair is replaced by its second character. For example, "\(" becomes "("
        // and "\\" becomes "\".
        s.replace(QRegularExpression(uR"(\\(.))"_s), u"\\1"_s);
        out.append(s);
    }
    return out;
}

// The path is returned only after f is destroyed, so the bytes are flushed and closed before an
// external tool opens the file.
QByteArray writeTemp(const QTemporaryDir &dir, const QByteArray &bytes)
{
    QFile f(dir.filePath(u"t.pdf"_s));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return f.fileName().toLocal8Bit();
}

} // namespace

// One A4 page (595×842) uses Helvetica with WinAnsiEncoding. Text starts at 50,800 with 12-point
// leading, and each line is a Tj followed by T*. The input exercises escaping of "(", ")" and "\",
// shows CRLF as a single line break, and shows "€" as "?". Object 1 sits at 9 because "%PDF-1.4\n"
// is 9 bytes. Object 2 sits at 56 because the catalog line adds 47.
TEST(SimplePdf, ExactBytesOfASmallDocument)
{
    const QByteArray stream = "BT\n/F1 10 Tf\n1 0 0 1 50 800 Tm\n12 TL\n(Ol\\(a\\) \\\\ b) Tj\nT*\n(?) Tj\nT*\nET\n";
    const QByteArray expected = "%PDF-1.4\n"
                                "1 0 obj<< /Type /Catalog /Pages 2 0 R >>endobj\n"
                                "2 0 obj<< /Type /Pages /Kids [3 0 R] /Count 1 >>endobj\n"
                                "3 0 obj<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources<< /Font<< /F1 4 0 R"
                                " >> >> /Contents 5 0 R >>endobj\n"
                                "4 0 obj<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>endobj\n"
                                "5 0 obj<< /Length 71 >>stream\n"
                                + stream
                                + "\nendstream endobj\n"
                                  "xref\n0 6\n"
                                  "0000000000 65535 f \n"
                                  "0000000009 00000 n \n"
                                  "0000000056 00000 n \n"
                                  "0000000111 00000 n \n"
                                  "0000000233 00000 n \n"
                                  "0000000328 00000 n \n"
                                  "trailer<< /Size 6 /Root 1 0 R >>\nstartxref\n447\n%%EOF";
    // The stream length is checked on its own first, so a wrong count in the fixture shows up here
    // rather than as an opaque mismatch of the whole document.
    ASSERT_EQ(stream.size(), 71);
    EXPECT_EQ(simplePdfFromText(u"Ol(a) \\ b\r\n€"_s), expected);
}

TEST(SimplePdf, CrossReferenceOffsetsPointAtTheirObjects)
{
    // This input mixes characters outside Latin-1, CRLF, a lone CR, parentheses and a backslash.
    // Escaping or replacing them changes byte counts, so the offsets below must follow the final
    // bytes.
    const QByteArray pdf = simplePdfFromText(u"Diagnóstico — Café\r\nRúben (teste)\rfim \\ ok"_s);
    // The xref offset is the position of the keyword itself, one past the preceding newline. That
    // is the value startxref must name.
    const qsizetype xref = pdf.indexOf("\nxref\n") + 1;
    ASSERT_GT(xref, 0);
    EXPECT_TRUE(pdf.endsWith(QByteArray("startxref\n" + QByteArray::number(xref) + "\n%%EOF")));
    const QList<QByteArray> rows = pdf.mid(xref).split('\n');
    ASSERT_GE(rows.size(), 8);
    EXPECT_EQ(rows[1], "0 6");
    EXPECT_EQ(rows[2], "0000000000 65535 f ");
    for (int obj = 1; obj <= 5; ++obj) {
        const QByteArray &row = rows[obj + 2];
        // Splitting on '\n' drops the LF, so the 20-byte entry (10 digits, space, 5 digits, space,
        // type, space, LF) becomes 19 bytes.
        ASSERT_EQ(row.size(), 19) << "each entry is 20 bytes with its LF";
        const qsizetype offset = row.left(10).toLongLong();
        EXPECT_TRUE(pdf.mid(offset).startsWith(QByteArray(QByteArray::number(obj) + " 0 obj<<"))) << obj;
    }
    // Adding 9 skips ">>stream\n". /Length must count exactly the bytes from there up to the
    // newline before "endstream".
    const qsizetype streamStart = pdf.indexOf(">>stream\n") + 9;
    const qsizetype streamEnd = pdf.indexOf("\nendstream");
    const QByteArray length = QRegularExpression(u"/Length (\\d+)"_s).match(QString::fromLatin1(pdf)).captured(1).toLatin1();
    EXPECT_EQ(length.toLongLong(), streamEnd - streamStart);
}

// Characters outside Latin-1 become "?". These include the euro sign, dashes and bullets. Latin-1
// letters up to ÿ are kept. A surrogate pair becomes a single "?", and so does a lone high
// surrogate. Tabs and other control characters become "?". CRLF and lone CR both become LF.
TEST(SimplePdf, SanitisesToLatin1)
{
    struct Case {
        QString in;
        QString out;
    };
    const Case cases[] = {
        {u"€ — •"_s, u"? ? ?"_s},
        {u"ção é ÿ"_s, u"ção é ÿ"_s},
        {u"🙂x"_s, u"?x"_s},
        {u"a\tb\x01" u"c"_s, u"a?b?c"_s},
        {u"a\r\nb\rc\n"_s, u"a\nb\nc\n"_s},
        {QString(QChar(0xD83D)) + u"x"_s, u"?x"_s},
    };
    for (const auto &c : cases)
        EXPECT_EQ(simplePdfSanitize(c.in), c.out) << c.in.toStdString();
}

// Sixty lines fit whole. At 61, the first 60 are kept and the last is replaced by the truncation
// notice, so the shown count is still 61.
TEST(SimplePdf, SixtyLinesWholeSixtyOneCut)
{
    const QStringList sixty = shownLines(simplePdfFromText(numberedLines(60)));
    ASSERT_EQ(sixty.size(), 60);
    EXPECT_EQ(sixty.back(), u"Linha 60"_s);

    const QStringList cut = shownLines(simplePdfFromText(numberedLines(61)));
    ASSERT_EQ(cut.size(), 61);
    EXPECT_EQ(cut[59], u"Linha 60"_s);
    EXPECT_EQ(cut[60], u"... (conteúdo truncado; use o .txt para o texto completo)"_s);
}

// runTool fails the test when qpdf or pdftotext is not installed. This test therefore needs both
// tools on the PATH.
TEST(SimplePdf, ARealReaderAcceptsItAndReadsTheText)
{
    QTemporaryDir dir;
    const QString text = u"Lumedra — Financial Management\n\nDiagnóstico: ção é (risco: 1 €)\nFim \\ (ok)\n"_s
        + numberedLines(61);
    const QByteArray path = writeTemp(dir, simplePdfFromText(text));

    const ToolRun check = runTool(u"qpdf"_s, {u"--check"_s, QString::fromLocal8Bit(path)});
    EXPECT_EQ(check.exitCode, 0) << check.out.toStdString() << check.err.toStdString();
    EXPECT_TRUE(check.out.contains("No syntax or stream encoding errors")) << check.out.toStdString();

    const ToolRun pages = runTool(u"qpdf"_s, {u"--show-npages"_s, QString::fromLocal8Bit(path)});
    EXPECT_EQ(pages.out.trimmed(), "1");

    const ToolRun txt = runTool(u"pdftotext"_s, {u"-layout"_s, QString::fromLocal8Bit(path), u"-"_s});
    ASSERT_EQ(txt.exitCode, 0) << txt.err.toStdString();
    const QString got = QString::fromUtf8(txt.out);
    EXPECT_TRUE(got.contains(u"Lumedra ? Financial Management"_s)) << got.toStdString();
    EXPECT_TRUE(got.contains(u"Diagnóstico: ção é (risco: 1 ?)"_s)) << "Latin-1 letters read back as themselves";
    EXPECT_TRUE(got.contains(u"Fim \\ (ok)"_s));
    EXPECT_TRUE(got.contains(u"Linha 56"_s));
    EXPECT_FALSE(got.contains(u"Linha 57"_s)) << "four header lines leave room for 56 numbered ones";
    EXPECT_TRUE(got.contains(u"... (conteúdo truncado; use o .txt para o texto completo)"_s));
}
