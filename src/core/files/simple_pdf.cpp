// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "core/files/simple_pdf.h"

#include <QList>
#include <QStringList>

#include <array>

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

QString simplePdfSanitize(const QString &text)
{
    QString normalised = text;
    // "\r\n" is replaced first so that it becomes one LF rather than two. A lone CR then becomes
    // LF.
    normalised.replace(u"\r\n"_s, u"\n"_s);
    normalised.replace(u'\r', u'\n');

    QString out;
    out.reserve(normalised.size());
    for (qsizetype i = 0; i < normalised.size(); ++i) {
        const QChar c = normalised.at(i);
        if (c == u'\n') {
            out += c;
        } else if (c.isHighSurrogate() && i + 1 < normalised.size() && normalised.at(i + 1).isLowSurrogate()) {
            out += u'?';
            ++i;
        } else if (c.unicode() < 32 || c.unicode() > 255) {
            out += u'?';
        } else {
            out += c;
        }
    }
    return out;
}

QByteArray simplePdfFromText(const QString &text)
{
    // Text that ends in LF gives an empty last line, which still counts toward the limit.
    QStringList lines = simplePdfSanitize(text).split(u'\n');
    // 60 lines are kept, and the note makes 61 printed lines.
    if (lines.size() > kSimplePdfMaxLines) {
        lines = lines.mid(0, kSimplePdfMaxLines);
        lines.append(u"... (conteúdo truncado; use o .txt para o texto completo)"_s);
    }

    QByteArray stream = "BT\n/F1 10 Tf\n1 0 0 1 50 800 Tm\n12 TL\n";
    for (const QString &line : std::as_const(lines)) {
        QString escaped = line;
        // Backslashes are escaped first so that the ones added before parentheses are not doubled.
        escaped.replace(u'\\', u"\\\\"_s);
        escaped.replace(u'(', u"\\("_s);
        escaped.replace(u')', u"\\)"_s);
        // After sanitising, each character becomes exactly one byte.
        stream += '(' + escaped.toLatin1() + ") Tj\nT*\n";
    }
    stream += "ET\n";

    // Object n sits at index n-1. The "k 0 R" references and the offsets below depend on this
    // order.
    const std::array<QByteArray, 5> objects = {
        QByteArray("1 0 obj<< /Type /Catalog /Pages 2 0 R >>endobj"),
        QByteArray("2 0 obj<< /Type /Pages /Kids [3 0 R] /Count 1 >>endobj"),
        QByteArray("3 0 obj<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources<< /Font<< /F1 4 0 R >> >>"
                   " /Contents 5 0 R >>endobj"),
        // Without an explicit encoding readers use the font's standard one, in which the
        // Latin-1 letters (ç, é, ú, …) are other glyphs or none.
        QByteArray("4 0 obj<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>endobj"),
        "5 0 obj<< /Length " + QByteArray::number(stream.size()) + " >>stream\n" + stream + "\nendstream endobj",
    };

    QByteArray pdf = "%PDF-1.4\n";
    // Each offset is the byte count written before that object, as the cross-reference table
    // needs.
    std::array<qsizetype, 5> offsets{};
    for (std::size_t i = 0; i < objects.size(); ++i) {
        offsets[i] = pdf.size();
        pdf += objects[i] + '\n';
    }
    const qsizetype xref = pdf.size();
    // Six entries: the free head 0 plus objects 1-5. Each entry is 20 bytes (10-digit offset,
    // space, 5-digit generation, space, flag, space, LF).
    pdf += "xref\n0 6\n0000000000 65535 f \n";
    for (const qsizetype off : offsets)
        pdf += QByteArray::number(off).rightJustified(10, '0') + " 00000 n \n";
    // startxref gives the byte offset at which "xref" begins.
    pdf += "trailer<< /Size 6 /Root 1 0 R >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF";
    return pdf;
}

} // namespace lumedra
