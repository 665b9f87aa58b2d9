// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "core/analysis/relatorio_impressao.h"

#include "core/analysis/relatorio_digital.h"

#include <QUrl>

using namespace Qt::Literals::StringLiterals;

namespace lumedra::relatorio {

// Each character is checked on its own, so already escaped input such as "&amp;" is escaped again
// into "&amp;amp;".
QString escaparHtml(const QString &text)
{
    QString out;
    // Reserves an extra eighth for entity growth; an 80-character text reserves 90, and the string
    // still grows past that when more entities are needed.
    out.reserve(text.size() + text.size() / 8);
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'&': out += u"&amp;"_s; break;
        case u'<': out += u"&lt;"_s; break;
        case u'>': out += u"&gt;"_s; break;
        // Escaping the double quote lets the result sit inside double-quoted attributes; the
        // single quote is left unchanged, so values belong in double-quoted attributes only.
        case u'"': out += u"&quot;"_s; break;
        default: out += c;
        }
    }
    return out;
}

QString tituloImpressao(const ExportIdentity &identity)
{
    return identity.isOwner ? u"Relatório Lumedra"_s : u"Relatório"_s;
}

QString htmlImpressao(const ImpressaoDados &d)
{
    const QString titulo = escaparHtml(tituloImpressao(d.identidade));
    // The info line is joined raw here and escaped once, as a whole, when it is inserted below;
    // escaping the pieces here as well would escape them twice.
    const QString linhaInfo = d.nomeCliente + u" • "_s + QString::number(d.ano) + u" • "_s
        + d.identidade.authorLine() + u" • Pedido: "_s + dataHora(d.pedidoEm) + u" • Impresso: "_s
        + dataHora(d.impressoEm);
    QString h;
    h += u"<!doctype html>\n"_s;
    h += u"<html lang=\"pt-PT\">\n"_s;
    h += u"<head>\n"_s;
    h += u"<meta charset=\"utf-8\">\n"_s;
    h += u"<title>"_s + titulo + u"</title>\n"_s;
    h += u"<style>\n"_s;
    h += u"body{font-family:Arial, sans-serif; padding:24px;}\n"_s;
    h += u"h1,h2{margin:0 0 8px 0;}\n"_s;
    h += u"pre{white-space:pre-wrap; font-size:12px; line-height:1.35;}\n"_s;
    h += u".small{color:#555; font-size:12px;}\n"_s;
    h += u"</style>\n"_s;
    h += u"</head>\n"_s;
    // The page opens the browser's print dialog as soon as it has loaded, so opening the file is
    // enough to print it.
    h += u"<body onload=\"window.print()\">\n"_s;
    // Base64 output is plain ASCII, so fromLatin1 turns it into text without loss; a non-owner, or
    // an empty byte array, gets no image.
    if (d.identidade.isOwner && !d.logoPng.isEmpty())
        h += u"<img src=\"data:image/png;base64,"_s + QString::fromLatin1(d.logoPng.toBase64())
            + u"\" style=\"height:56px; margin-bottom:10px;\">\n"_s;
    h += u"<h1>"_s + titulo + u"</h1>\n"_s;
    h += u"<div class=\"small\">"_s + escaparHtml(linhaInfo) + u"</div>\n"_s;
    h += u"<hr>\n"_s;
    // The report text is built line by line with '\n', and pre keeps those breaks; the pre-wrap
    // rule in the style still wraps lines that are too long for the page.
    h += u"<pre>"_s + escaparHtml(d.texto) + u"</pre>\n"_s;
    h += u"</body>\n"_s;
    h += u"</html>\n"_s;
    return h;
}

QString nomeFicheiroImpressao(const ExportIdentity &identity, qint64 msDesde1970)
{
    // The owner's base has no trailing underscore because one is appended below; for the owner and
    // 1700000000000 the result is "lumedra_relatorio_1700000000000.html".
    const QString base = identity.isOwner ? u"lumedra_relatorio"_s : u"relatorio_"_s + identity.authorTag();
    return base + u'_' + QString::number(msDesde1970) + u".html"_s;
}

namespace {

// encodeURIComponent: letters, digits and - _ . ! ~ * ' ( ) stay as they are.
QString componenteUri(const QString &text)
{
    // QUrl leaves letters, digits and "-._~" as they are by default, and the exclude list adds the
    // rest of that set; spaces become "%20", and non-ASCII characters such as "•" become their
    // UTF-8 bytes, percent-encoded.
    return QString::fromLatin1(QUrl::toPercentEncoding(text, "!*'()"));
}

} // namespace

QString mailtoRelatorio(const ExportIdentity &identity, const QString &nomeCliente, int ano, AppLang lang)
{
    const QString assunto = tituloImpressao(identity) + u" • "_s + nomeCliente + u" • "_s + QString::number(ano);
    QString corpo = _t(lang, u"Relatório copiado para a área de transferência. Cole no corpo do email (Ctrl+V)."_s,
                       u"Report copied to clipboard. Paste into the email body (Ctrl+V)."_s);
    // The author line comes first so that a recipient sees who sent the report before the
    // clipboard hint.
    if (!identity.isOwner)
        corpo = identity.authorLine() + u"\n\n"_s + corpo;
    // The link names no recipient; because both parts are encoded, an "&" or "?" in a client name
    // cannot split the query.
    return u"mailto:?subject="_s + componenteUri(assunto) + u"&body="_s + componenteUri(corpo);
}

} // namespace lumedra::relatorio
