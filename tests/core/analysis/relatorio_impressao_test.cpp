// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "core/analysis/relatorio_impressao.h"

#include <QUrl>
#include <QUrlQuery>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace lumedra;
using namespace lumedra::relatorio;

namespace {

ImpressaoDados dados(const ExportIdentity &who)
{
    ImpressaoDados d;
    // The client name and the text each contain ampersand, angle brackets and double quotes, so
    // every inserted field exercises the escaping.
    d.nomeCliente = u"<b>R&D \"Lda\"</b>"_s;
    d.ano = 2026;
    d.identidade = who;
    d.pedidoEm = QDateTime(QDate(2026, 3, 5), QTime(9, 7));
    d.impressoEm = QDateTime(QDate(2026, 3, 5), QTime(9, 30));
    d.texto = u"Margem < 5% & custos > receita\n\"fim\""_s;
    // Arbitrary non-empty bytes, enough for the logo to be embedded as base64.
    d.logoPng = QByteArray("\x89PNG-logo", 9);
    return d;
}

} // namespace

TEST(RelatorioImpressao, EscapesTheFourCharactersAndNothingElse)
{
    struct Case {
        QString in, out;
    };
    // Only &, <, > and " are replaced. Apostrophes and non-ASCII characters pass through, and
    // existing entities are escaped again.
    const Case cases[] = {
        {u"R&D"_s, u"R&amp;D"_s},
        {u"<b>"_s, u"&lt;b&gt;"_s},
        {u"\"Lda\""_s, u"&quot;Lda&quot;"_s},
        {u"&amp;"_s, u"&amp;amp;"_s}, // an entity typed by the user stays as typed
        {u"Café • 'ok' €"_s, u"Café • 'ok' €"_s},
    };
    for (const Case &c : cases)
        EXPECT_EQ(escaparHtml(c.in), c.out) << c.in.toStdString();
}

TEST(RelatorioImpressao, EveryInsertedTextIsEscaped)
{
    // The author differs from the owner, so the page gets the plain title and no logo. The author
    // address is escaped too.
    const ExportIdentity who = ExportIdentity::make(u"ana<x>@firma.pt"_s, u"dono@lumedra.pt"_s);
    const QString html = htmlImpressao(dados(who));
    EXPECT_TRUE(html.startsWith(u"<!doctype html>\n<html lang=\"pt-PT\">\n<head>\n<meta charset=\"utf-8\">\n"_s));
    EXPECT_TRUE(html.contains(u"<title>Relatório</title>\n"_s));
    EXPECT_TRUE(html.contains(u"<body onload=\"window.print()\">\n<h1>Relatório</h1>\n"_s)) << "no logo for others";
    EXPECT_TRUE(html.contains(u"<div class=\"small\">&lt;b&gt;R&amp;D &quot;Lda&quot;&lt;/b&gt; • 2026 • "
                              "Autor: ana&lt;x&gt;@firma.pt • Pedido: 2026-03-05 09:07 • Impresso: 2026-03-05 09:30"
                              "</div>\n<hr>\n"_s));
    EXPECT_TRUE(html.contains(u"<pre>Margem &lt; 5% &amp; custos &gt; receita\n&quot;fim&quot;</pre>\n"_s));
    // No raw tag from the client name survives into the page.
    EXPECT_FALSE(html.contains(u"<b>"_s));
    EXPECT_TRUE(html.endsWith(u"</body>\n</html>\n"_s));
    for (const QString &rule : {u"body{font-family:Arial, sans-serif; padding:24px;}\n"_s,
                                u"h1,h2{margin:0 0 8px 0;}\n"_s,
                                u"pre{white-space:pre-wrap; font-size:12px; line-height:1.35;}\n"_s,
                                u".small{color:#555; font-size:12px;}\n"_s})
        EXPECT_TRUE(html.contains(rule)) << rule.toStdString();
}

TEST(RelatorioImpressao, OwnerGetsTheBrandedTitleAndTheLogo)
{
    // The owner is recognised although the two addresses differ in case.
    const ExportIdentity owner = ExportIdentity::make(u"Dono@Lumedra.pt"_s, u"dono@lumedra.pt"_s);
    ImpressaoDados d = dados(owner);
    QString html = htmlImpressao(d);
    EXPECT_TRUE(html.contains(u"<title>Relatório Lumedra</title>"_s));
    // The logo is inlined as a base64 PNG data URI just before the branded heading.
    EXPECT_TRUE(html.contains(u"<img src=\"data:image/png;base64,"_s + QString::fromLatin1(d.logoPng.toBase64())
                              + u"\" style=\"height:56px; margin-bottom:10px;\">\n<h1>Relatório Lumedra</h1>"_s));
    d.logoPng.clear();
    html = htmlImpressao(d);
    EXPECT_FALSE(html.contains(u"<img"_s)) << "an unreadable logo leaves the page without one";
}

TEST(RelatorioImpressao, FileNames)
{
    const qint64 ms = 1772701620000;
    // The owner's file is named by the timestamp alone.
    EXPECT_EQ(nomeFicheiroImpressao(ExportIdentity::make(u"d@l.pt"_s, u"d@l.pt"_s), ms),
              u"lumedra_relatorio_1772701620000.html"_s);
    // Any other author is lowercased, with "@" replaced by "_at_" and dots by underscores.
    EXPECT_EQ(nomeFicheiroImpressao(ExportIdentity::make(u"Ana.Silva@Firma.pt"_s, u"d@l.pt"_s), ms),
              u"relatorio_ana_silva_at_firma_pt_1772701620000.html"_s);
    // An empty author becomes autor_desconhecido.
    EXPECT_EQ(nomeFicheiroImpressao(ExportIdentity::make(QString(), u"d@l.pt"_s), ms),
              u"relatorio_autor_desconhecido_1772701620000.html"_s);
}

TEST(RelatorioImpressao, MailtoCarriesSubjectAndBodyEncoded)
{
    const ExportIdentity other = ExportIdentity::make(u"ana@firma.pt"_s, u"dono@lumedra.pt"_s);
    const QString link = mailtoRelatorio(other, u"R&D Lda"_s, 2026, AppLang::en);
    // The subject is percent-encoded as UTF-8, with "&" encoded as %26 so it cannot split the
    // query.
    EXPECT_TRUE(link.startsWith(u"mailto:?subject=Relat%C3%B3rio%20%E2%80%A2%20R%26D%20Lda%20%E2%80%A2%202026&body="_s))
        << link.toStdString();
    // Decoded the way a mail program reads it.
    const QUrlQuery q(QUrl(link).query());
    EXPECT_EQ(q.queryItemValue(u"subject"_s, QUrl::FullyDecoded), u"Relatório • R&D Lda • 2026"_s);
    // For a non-owner the body starts with an author line. The clipboard hint follows the
    // requested language.
    EXPECT_EQ(q.queryItemValue(u"body"_s, QUrl::FullyDecoded),
              u"Autor: ana@firma.pt\n\nReport copied to clipboard. Paste into the email body (Ctrl+V)."_s);

    const ExportIdentity owner = ExportIdentity::make(u"dono@lumedra.pt"_s, u"dono@lumedra.pt"_s);
    const QUrlQuery qo(QUrl(mailtoRelatorio(owner, u"Café"_s, 2025, AppLang::pt)).query());
    // For the owner the subject takes the branded title and the body drops the author line.
    EXPECT_EQ(qo.queryItemValue(u"subject"_s, QUrl::FullyDecoded), u"Relatório Lumedra • Café • 2025"_s);
    EXPECT_EQ(qo.queryItemValue(u"body"_s, QUrl::FullyDecoded),
              u"Relatório copiado para a área de transferência. Cole no corpo do email (Ctrl+V)."_s);
}
