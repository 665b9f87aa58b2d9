// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "core/simulators/eni_lda_model.h"
#include "core/simulators/eni_lda_report.h"

#include <limits>

#include <gtest/gtest.h>

using namespace lumedra;
using namespace Qt::Literals::StringLiterals;

namespace {

// Fixed clock for every report in this file, so the "Gerado em" line, the file-name stamps and the
// attachment's created_at are predictable; the seconds (59) appear only in created_at, because the
// other stamps are cut to minutes.
const QDateTime kNow(QDate(2025, 3, 1), QTime(14, 5, 59), Qt::LocalTime);

// Baseline identity with every client field filled and consultor left unset, which gives the
// "Autor:" label the first test expects; the other tests copy it and clear fields to reach each
// fallback.
EniLdaReportIdentity identity()
{
    EniLdaReportIdentity id;
    id.empresa = u"Padaria Sol, Lda"_s;
    id.responsavel = u"Ana Sá"_s;
    id.email = u"ana@example.pt"_s;
    id.autor = u"user@example.pt"_s;
    id.ano = 2025;
    return id;
}

} // namespace

TEST(EniLdaReport, FullTextWithTheDefaults)
{
    const EniLdaModel m;
    const QString text = buildReportText(m, identity(), kNow);
    // The text ends in one newline; chopping it before splitting stops split from giving a
    // trailing empty entry, which lines.last() at the end of the test relies on.
    ASSERT_TRUE(text.endsWith(u'\n'));
    const QStringList lines = text.chopped(1).split(u'\n');
    // The header must match line for line from the top: title, subtitle, identity lines, timestamp
    // to the minute, then a blank line before the first heading.
    const QStringList head = {
        u"Relatório Técnico"_s,
        u"Análise de Transição de Empresário em Nome Individual para Sociedade por Quotas"_s,
        u"Empresa: Padaria Sol, Lda"_s,
        u"Cliente: Ana Sá"_s,
        u"Autor: user@example.pt"_s,
        u"Ano: 2025"_s,
        u"Gerado em: 2025-03-01 14:05"_s,
        QString(),
        u"1. Objetivo"_s,
    };
    EXPECT_EQ(lines.mid(0, head.size()), head);

    // Figures from the model's defaults, with a space as thousands separator and a comma for
    // decimals. Traced: 400 000 − 169 275 = 230 725 operating profit; 230 725 − 68 249,38 = 162
    // 475,62; minus the 30 000 need gives 132 475,62. The saving is the tax gap 68 249,38 − 39
    // 674,25 = 28 575,13. Five years are 5 × each yearly capital, and the growth lines keep costs
    // fixed: 480 000 − 169 275 = 310 725.
    const QString expectedLines[] = {
        u"Faturação anual: 400 000,00 €"_s,
        u"Contribuições SS (empresa): 23 275,00 €"_s,
        u"Total de gastos operacionais: 169 275,00 €"_s,
        u"Lucro operacional estimado: 230 725,00 €"_s,
        u"Necessidade anual do sócio: 30 000,00 €"_s,
        u"IRS (estimado): 63 449,38 €"_s,
        u"Total encargos ENI: 68 249,38 €"_s,
        u"Resultado líquido estimado (após encargos): 162 475,62 €"_s,
        u"Capital potencialmente acumulado (após tributação): 132 475,62 €"_s,
        u"Custo anual remuneração sócio-gerente: 53 700,00 €"_s,
        u"Lucro tributável estimado: 177 025,00 €"_s,
        u"IRC (estimado): 37 175,25 €"_s,
        u"IRS pessoal (estimado): 2 499,00 €"_s,
        u"Total impostos (sociedade + sócio): 39 674,25 €"_s,
        u"Capital anual retido na sociedade (estimado): 139 849,75 €"_s,
        u"Diferença anual (poupança): 28 575,13 €"_s,
        u"Ano 1 — ENI: 132 475,62 € | LDA: 139 849,75 €"_s,
        u"Ano 5 — ENI: 662 378,10 € | LDA: 699 248,75 €"_s,
        u"Diferença acumulada ao fim de 5 anos: 36 870,65 €"_s,
        u"20% → Faturação: 480 000,00 € | Lucro estimado: 310 725,00 €"_s,
        u"40% → Faturação: 560 000,00 € | Lucro estimado: 390 725,00 €"_s,
    };
    // Only presence is checked here; section order is checked by the heading loop below.
    for (const auto &l : expectedLines)
        EXPECT_TRUE(lines.contains(l)) << l.toStdString();

    const QStringList headings = {u"1. Objetivo"_s, u"2. Enquadramento económico e pressupostos"_s,
                                  u"3. Cenário ENI"_s, u"4. Cenário LDA"_s,
                                  u"5. Comparação direta ENI vs LDA"_s,
                                  u"6. Projeção patrimonial a 5 anos (indicativa)"_s,
                                  u"7. Cenários de crescimento (indicativos)"_s, u"8. Nota técnica"_s};
    // Starting at -1 lets the first heading sit at any index, while each later heading must come
    // after the one before it.
    qsizetype last = -1;
    for (const auto &h : headings) {
        const qsizetype at = lines.indexOf(h);
        EXPECT_GT(at, last) << h.toStdString();
        EXPECT_TRUE(lines.at(at - 1).isEmpty()) << "an empty line before " << h.toStdString();
        last = at;
    }
    // The confidentiality note must be the very last line.
    EXPECT_EQ(lines.last(), u"Nota de confidencialidade: documento destinado exclusivamente ao cliente identificado."_s);
}

TEST(EniLdaReport, IdentityLines)
{
    const EniLdaModel m;
    auto id = identity();
    // With consultor set, the first line becomes a brand line instead of the title, and the author
    // is labelled "Consultor:".
    id.consultor = true;
    id.autor = u"Consultor X — NIF 123"_s;
    QStringList lines = buildReportText(m, id, kNow).split(u'\n');
    EXPECT_EQ(lines.at(0), u"LUMEDRA — Financial Management"_s);
    EXPECT_TRUE(lines.contains(u"Consultor: Consultor X — NIF 123"_s));

    // The client line falls back from the name to the email, labelled "(email)"; with both empty,
    // no line containing "Cliente" is written at all.
    id.responsavel.clear();
    lines = buildReportText(m, id, kNow).split(u'\n');
    EXPECT_TRUE(lines.contains(u"Cliente (email): ana@example.pt"_s));
    id.email.clear();
    lines = buildReportText(m, id, kNow).split(u'\n');
    EXPECT_FALSE(lines.filter(u"Cliente"_s).size() > 0);

    // Growth and cost-growth percent follow the fields.
    EniLdaModel g;
    // crescimento1 replaces the first scenario's default 20%. "12,5" is read with a decimal comma
    // and shown rounded as 13%, and the 10% cost growth also lifts that scenario's costs.
    g.setText(EniLdaCampo::crescimento1, u"12,5"_s);
    g.setText(EniLdaCampo::custosCrescimentoPct, u"10"_s);
    lines = buildReportText(g, identity(), kNow).split(u'\n');
    // 400000 * 1.125 = 450000; costs 169275 * 1.1 = 186202.5.
    EXPECT_TRUE(lines.contains(u"13% → Faturação: 450 000,00 € | Lucro estimado: 263 797,50 €"_s));
}

TEST(EniLdaReport, ConsultantAndAuthorLabels)
{
    // Owner matching trims the user and ignores case; an empty owner never matches, even an empty
    // user.
    EXPECT_TRUE(isAdminUser(u"  Owner@Example.PT "_s, u"owner@example.pt"_s));
    EXPECT_FALSE(isAdminUser(u"other@example.pt"_s, u"owner@example.pt"_s));
    EXPECT_FALSE(isAdminUser(QString(), QString())) << "no owner configured: nobody is the consultant";
    // authorLabel takes the label when the flag is true; otherwise the email, then the id, then
    // the fixed word "Utilizador".
    EXPECT_EQ(authorLabel(true, u"Label"_s, u"a@b"_s, u"id"_s), u"Label"_s);
    EXPECT_EQ(authorLabel(false, u"Label"_s, u"a@b"_s, u"id"_s), u"a@b"_s);
    EXPECT_EQ(authorLabel(false, u"Label"_s, QString(), u"id"_s), u"id"_s);
    EXPECT_EQ(authorLabel(false, u"Label"_s, QString(), QString()), u"Utilizador"_s);
}

TEST(EniLdaReport, FileNames)
{
    struct Case {
        QString empresa, name;
    };
    const Case cases[] = {
        {u"Sol/Mar: Lda"_s, u"ENI_vs_LDA_Sol_Mar_ Lda_2025_20250301_1405.pdf"_s},
        {u"/:"_s, u"ENI_vs_LDA____2025_20250301_1405.pdf"_s},
        {u"  A \t  B  "_s, u"ENI_vs_LDA_ A B _2025_20250301_1405.pdf"_s},
        {u"a*b?c\"d<e>f|g\\h"_s, u"ENI_vs_LDA_a_b_c_d_e_f_g_h_2025_20250301_1405.pdf"_s},
    };
    for (const auto &c : cases)
        EXPECT_EQ(eniLdaPdfFileName(c.empresa, 2025, kNow), c.name);
    // safeFileName does trim, collapsing inner whitespace too; an empty result becomes
    // "documento".
    EXPECT_EQ(safeFileName(u" \t "_s), u"documento"_s);
    EXPECT_EQ(safeFileName(u"  x  y "_s), u"x y"_s);
}

TEST(EniLdaReport, PdfTextFilterAndHeadings)
{
    // pdfSanitize drops accents from vowels, including ã and õ, but leaves ç, ñ, €, the dash and
    // the arrow unchanged.
    EXPECT_EQ(pdfSanitize(u"Relatório Técnico — Análise ÉÀÕÂ ç € ü ñ →"_s),
              u"Relatorio Tecnico — Analise EAOA ç € u ñ →"_s);
    const QString all = u"áàâäéèêëíìîïóòôöúùûüÁÀÂÄÉÈÊËÍÌÎÏÓÒÔÖÚÙÛÜãõÃÕ"_s;
    // The length check guards the literal: 44 UTF-16 units, one per accented vowel, so the
    // expected output maps position by position.
    EXPECT_EQ(all.size(), 44);
    EXPECT_EQ(pdfSanitize(all), u"aaaaeeeeiiiioooouuuuAAAAEEEEIIIIOOOOUUUUaoAO"_s);

    struct Case {
        QString line;
        bool heading;
    };
    // A heading is optional leading spaces, one or more digits, a dot, then a space. " 2.5%" and
    // "1.Objetivo" fail on the character after the dot, and "Ano 1" fails because it does not
    // start with a digit.
    const Case cases[] = {
        {u"1. Objetivo"_s, true}, {u"10. Word"_s, true},   {u"  3. x"_s, true},
        {u" 2.5%"_s, false},      {u"1.Objetivo"_s, false}, {u"Ano 1 — ENI"_s, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(eniLdaIsHeadingLine(c.line), c.heading) << c.line.toStdString();

    // CRLF, CR and LF each count as one break, and every line is sanitized as well, so "ção"
    // becomes "çao".
    EXPECT_EQ(eniLdaPdfLines(u"a\r\nb\rc\nção"_s), (QStringList{u"a"_s, u"b"_s, u"c"_s, u"çao"_s}));
}

TEST(EniLdaReport, PrintPageEscapesEveryInsertedText)
{
    EniLdaModel m;
    EniLdaReportIdentity id = identity();
    // The company name carries markup, an ampersand and quotes, to show that each of <, >, & and "
    // is escaped in the page.
    id.empresa = u"<script>alert(1)</script> & \"Filhos\""_s;
    // The page is returned as UTF-8 bytes and opens the print dialog on load.
    const QString html = QString::fromUtf8(eniLdaPrintHtml(buildReportText(m, id, kNow)));
    EXPECT_TRUE(html.startsWith(u"<!doctype html>"_s));
    EXPECT_TRUE(html.contains(u"<html lang=\"pt-PT\">"_s));
    EXPECT_TRUE(html.contains(u"<body onload=\"window.print()\">"_s));
    EXPECT_TRUE(html.contains(u"<h1>Relatório ENI vs LDA</h1>"_s));
    EXPECT_TRUE(html.contains(u"Empresa: &lt;script&gt;alert(1)&lt;/script&gt; &amp; &quot;Filhos&quot;"_s));
    // No raw script tag survives, and the whole report body sits in exactly one pre block.
    EXPECT_FALSE(html.contains(u"<script"_s));
    EXPECT_EQ(html.count(u"<pre>"_s), 1);
    EXPECT_TRUE(html.contains(u"Faturação anual: 400 000,00 €"_s)) << "UTF-8 text stays as it is";
}

TEST(EniLdaReport, EmailLinkAndAttachmentRow)
{
    // The consultor flag adds one leading segment to the subject; the segments are joined by
    // bullets.
    EXPECT_EQ(eniLdaEmailSubject(false, u"Padaria Sol"_s, 2025), u"Relatório ENI vs LDA • Padaria Sol • 2025"_s);
    EXPECT_EQ(eniLdaEmailSubject(true, u"Padaria Sol"_s, 2025),
              u"Relatório Lumedra • ENI vs LDA • Padaria Sol • 2025"_s);
    // The author and a blank line lead the body only when the flag is false and the author is
    // non-empty; the language picks the sentence.
    EXPECT_EQ(eniLdaEmailBody(false, u"user@example.pt"_s, AppLang::en),
              u"user@example.pt\n\nReport copied to clipboard. Paste into the email body (Ctrl+V)."_s);
    EXPECT_EQ(eniLdaEmailBody(true, u"Consultor"_s, AppLang::pt),
              u"Relatório copiado para a área de transferência. Cole no corpo do email (Ctrl+V)."_s);
    EXPECT_EQ(eniLdaEmailBody(false, QString(), AppLang::en),
              u"Report copied to clipboard. Paste into the email body (Ctrl+V)."_s);

    // Characters that would end the subject or start another field are encoded.
    EXPECT_EQ(eniLdaMailto(u"A&B=C ç"_s, u"x\n(y)!"_s), u"mailto:?subject=A%26B%3DC%20%C3%A7&body=x%0A(y)!"_s);

    // The Json iterator is expected to keep insertion order. The title carries the year and the
    // minute stamp, size is the raw byte count rather than the base64 length, and created_at has
    // milliseconds and no zone.
    const QByteArray pdf("%PDF-1.4 bytes");
    const Json row = eniLdaAnexoRow(u"u1"_s, u"100"_s, 2025, pdf, kNow);
    std::vector<std::string> keys;
    for (auto it = row.begin(); it != row.end(); ++it)
        keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"owner_id", "cliente_id", "ano", "title", "mime", "bytes_base64",
                                              "size", "source", "created_at"}));
    EXPECT_EQ(row["title"], "Relatório ENI vs LDA • 2025 • 2025-03-01 14:05");
    EXPECT_EQ(row["mime"], "application/pdf");
    EXPECT_EQ(QByteArray::fromBase64(QByteArray::fromStdString(row["bytes_base64"].get<std::string>())), pdf);
    EXPECT_EQ(row["size"], pdf.size());
    EXPECT_EQ(row["source"], "eni_lda");
    EXPECT_EQ(row["created_at"], "2025-03-01T14:05:59.000");
}
