// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "core/simulators/eni_lda_report.h"

#include "core/common/iso8601.h"
#include "core/common/number_format.h"
#include "core/simulators/eni_lda_model.h"

#include <QRegularExpression>
#include <QUrl>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

bool isAdminUser(const QString &userEmail, const QString &ownerAddress)
{
    // An empty owner address returns false here, before the comparison, so a blank e-mail can
    // never match a blank owner address.
    if (ownerAddress.isEmpty())
        return false;
    // Only the user's side is trimmed and lower-cased; the owner address is compared exactly as
    // passed in.
    return userEmail.trimmed().toLower() == ownerAddress;
}

// The checks run in order: consultant first, then e-mail, then id, then the fixed Portuguese word
// "Utilizador".
QString authorLabel(bool consultor, const QString &consultantLabel, const QString &userEmail,
                     const QString &userId)
{
    if (consultor)
        return consultantLabel;
    if (!userEmail.isEmpty())
        return userEmail;
    if (!userId.isEmpty())
        return userId;
    return u"Utilizador"_s;
}

QString eniLdaStamp(const QDateTime &localTime)
{
    return localTime.toString(u"yyyy-MM-dd HH:mm"_s);
}

// Lines are collected in a list and joined at the end, so each section adds its lines, and blank
// QString entries become the empty lines between sections.
QString buildReportText(const EniLdaModel &m, const EniLdaReportIdentity &id, const QDateTime &now)
{
    QStringList l;
    // The brand line is added only to a consultant's report, and it becomes the first line.
    if (id.consultor)
        l << u"LUMEDRA — Financial Management"_s;
    l << u"Relatório Técnico"_s
      << u"Análise de Transição de Empresário em Nome Individual para Sociedade por Quotas"_s
      << u"Empresa: "_s + id.empresa;
    // The contact person wins over the e-mail. When both are empty, no client line is written at
    // all.
    if (!id.responsavel.isEmpty())
        l << u"Cliente: "_s + id.responsavel;
    else if (!id.email.isEmpty())
        l << u"Cliente (email): "_s + id.email;
    l << (id.consultor ? u"Consultor"_s : u"Autor"_s) + u": "_s + id.autor
      << u"Ano: "_s + QString::number(id.ano)
      << u"Gerado em: "_s + eniLdaStamp(now);

    l << QString() << u"1. Objetivo"_s
      << u"Avaliar, de forma indicativa, o impacto fiscal e financeiro da transição de ENI para LDA, com base nos pressupostos inseridos."_s
      << QString();

    l << u"2. Enquadramento económico e pressupostos"_s
      << u"Faturação anual: "_s + fmtEur(m.faturacaoAnual())
      << u"Salários (14 meses): "_s + fmtEur(m.salariosAnuais())
      << u"Contribuições SS (empresa): "_s + fmtEur(m.ssEmp())
      << u"Renda: "_s + fmtEur(m.rendaAnual())
      << u"Outros gastos operacionais: "_s + fmtEur(m.outrosAnual())
      << u"Total de gastos operacionais: "_s + fmtEur(m.totalGastosOperacionais())
      << u"Lucro operacional estimado: "_s + fmtEur(m.lucroOperacional())
      << QString()
      << u"Necessidade líquida mensal do sócio: "_s + fmtEur(m.needMensalVal())
      << u"Necessidade anual do sócio: "_s + fmtEur(m.needAnual())
      << QString();

    l << u"3. Cenário ENI"_s
      << u"IRS (estimado): "_s + fmtEur(m.eniIrsVal())
      << u"Segurança Social (titular): "_s + fmtEur(m.eniSsVal())
      << u"Total encargos ENI: "_s + fmtEur(m.eniEncargos())
      << u"Resultado líquido estimado (após encargos): "_s + fmtEur(m.eniResultadoLiquido())
      << u"Capital potencialmente acumulado (após tributação): "_s + fmtEur(m.eniCapitalAcum())
      << QString();

    l << u"4. Cenário LDA"_s
      << u"Custo anual remuneração sócio-gerente: "_s + fmtEur(m.ldaCustoGerenteVal())
      << u"Lucro tributável estimado: "_s + fmtEur(m.ldaLucroTributavel())
      << u"IRC (estimado): "_s + fmtEur(m.ldaIrcVal())
      << u"IRS pessoal (estimado): "_s + fmtEur(m.ldaIrsPessoalVal())
      << u"Total impostos (sociedade + sócio): "_s + fmtEur(m.ldaImpostosTotais())
      << u"Capital anual retido na sociedade (estimado): "_s + fmtEur(m.ldaLucroRetido())
      << QString();

    l << u"5. Comparação direta ENI vs LDA"_s
      << u"Encargos anuais ENI: "_s + fmtEur(m.eniEncargos())
      << u"Encargos anuais LDA: "_s + fmtEur(m.ldaImpostosTotais())
      << u"Diferença anual (poupança): "_s + fmtEur(m.poupanca())
      << u"Capital anual disponível para acumulação (ENI): "_s + fmtEur(m.eniCapitalAcum())
      << u"Capital anual disponível para acumulação (LDA): "_s + fmtEur(m.ldaLucroRetido())
      << QString();

    l << u"6. Projeção patrimonial a 5 anos (indicativa)"_s;
    // The projection grows linearly, with no compounding: year i is the yearly capital times i.
    // For example, 10,000 a year gives 30,000 in year 3.
    for (int i = 1; i <= 5; ++i) {
        l << u"Ano %1 — ENI: %2 | LDA: %3"_s.arg(QString::number(i), fmtEur(m.eniCapitalAcum() * i),
                                                fmtEur(m.ldaLucroRetido() * i));
    }
    // This equals the LDA figure minus the ENI figure on the "Ano 5" line.
    l << u"Diferença acumulada ao fim de 5 anos: "_s + fmtEur((m.ldaLucroRetido() - m.eniCapitalAcum()) * 5)
      << QString();

    l << u"7. Cenários de crescimento (indicativos)"_s
      << u"Assume-se crescimento de faturação e variação de custos operacionais conforme o parâmetro “Custos no crescimento”."_s;
    // Both the cost variation and each growth rate are stored as percents and divided by 100 here.
    // The costs scale by k whatever the growth rate is.
    const double k = m.valor(EniLdaCampo::custosCrescimentoPct);
    for (EniLdaCampo campo : {EniLdaCampo::crescimento1, EniLdaCampo::crescimento2}) {
        const double g = m.valor(campo);
        // For example, revenue 100,000 with g = 20 gives 120,000. With costs 60,000 and k = 10 the
        // costs become 66,000, so the profit is 54,000.
        const double fat = m.faturacaoAnual() * (1 + g / 100);
        const double lucro = fat - m.totalGastosOperacionais() * (1 + k / 100);
        // The percent label is printed with no decimals, so a growth of 12.5 shows rounded.
        l << formatFixed(g, 0) + u"% → Faturação: "_s + fmtEur(fat) + u" | Lucro estimado: "_s + fmtEur(lucro);
    }
    l << QString();

    l << u"8. Nota técnica"_s
      << u"Os cálculos apresentados são estimativos e dependem de enquadramento fiscal, derramas, benefícios, retenções e decisões contabilísticas. Recomenda-se validação com contabilista."_s
      << QString()
      << u"Nota de confidencialidade: documento destinado exclusivamente ao cliente identificado."_s;

    QString out;
    // Every line, including the last, ends in "\n", so splitting the text on "\n" leaves a
    // trailing empty element.
    for (const QString &line : l)
        out += line + u'\n';
    return out;
}

QString safeFileName(const QString &name)
{
    QString s = name;
    // Each of these characters becomes "_" before spaces are collapsed. For example, "  A/B  :C "
    // becomes "  A_B  _C ", then " A_B _C ", then "A_B _C" after trimming.
    for (QChar bad : {u'\\', u'/', u':', u'*', u'?', u'"', u'<', u'>', u'|'})
        s.replace(bad, u'_');
    // The expression is static, so it is built once and reused on every call.
    static const QRegularExpression spaces(u"\\s+"_s);
    s.replace(spaces, u" "_s);
    s = s.trimmed();
    // The fallback catches names that are empty or only white space after trimming.
    return s.isEmpty() ? u"documento"_s : s;
}

QString eniLdaPdfFileName(const QString &empresa, int ano, const QDateTime &now)
{
    // The whole name, including the date and ".pdf", goes through safeFileName. A "/" or ":" in
    // the company name therefore becomes "_", and runs of spaces in it collapse to one.
    return safeFileName(u"ENI_vs_LDA_"_s + empresa + u'_' + QString::number(ano) + u'_'
                         + now.toString(u"yyyyMMdd_HHmm"_s) + u".pdf"_s);
}

QString pdfSanitize(const QString &text)
{
    // The two strings are parallel, 44 characters each: the character at index i of from is
    // replaced by the one at index i of to.
    static const QString from = u"áàâäéèêëíìîïóòôöúùûüÁÀÂÄÉÈÊËÍÌÎÏÓÒÔÖÚÙÛÜãõÃÕ"_s;
    static const QString to = u"aaaaeeeeiiiioooouuuuAAAAEEEEIIIIOOOOUUUUaoAO"_s;
    QString out = text;
    // Characters not in the table, such as "ç" or the em dash, pass through unchanged.
    for (QChar &ch : out) {
        const qsizetype i = from.indexOf(ch);
        if (i >= 0)
            ch = to.at(i);
    }
    return out;
}

bool eniLdaIsHeadingLine(QStringView line)
{
    // "1. Objetivo" matches. "Ano 1 — ENI: …" and "20% → Faturação" do not, because the digits
    // must open the line and be followed by a point and then white space.
    static const QRegularExpression heading(u"^\\s*\\d+\\.\\s"_s);
    return heading.match(line).hasMatch();
}

QStringList eniLdaPdfLines(const QString &reportText)
{
    QString t = reportText;
    // CRLF is replaced before a lone CR; in the other order, each CRLF would become two line
    // breaks and add an empty paragraph.
    t.replace(u"\r\n"_s, u"\n"_s);
    t.replace(u'\r', u'\n');
    // Blank lines, including the one after the final "\n", stay as empty entries.
    QStringList lines = t.split(u'\n');
    for (QString &line : lines)
        line = pdfSanitize(line);
    return lines;
}

QByteArray eniLdaPrintHtml(const QString &reportText)
{
    const QString title = u"Relatório ENI vs LDA"_s;
    QString html;
    // The onload handler opens the print dialog as soon as the page loads.
    html += u"<!doctype html>\n<html lang=\"pt-PT\">\n<head>\n<meta charset=\"utf-8\">\n<title>"_s
            + title.toHtmlEscaped() + u"</title>\n<style>\n"_s
            + u"body{font-family:Arial,sans-serif;padding:24px;}\n"_s
            + u"pre{white-space:pre-wrap;font-size:12px;line-height:1.35;}\n"_s
            + u"</style>\n</head>\n<body onload=\"window.print()\">\n<h1>"_s + title.toHtmlEscaped()
            + u"</h1>\n<pre>"_s + reportText.toHtmlEscaped() + u"</pre>\n</body>\n</html>\n"_s;
    // The bytes are UTF-8, which matches the charset declared in the meta tag.
    return html.toUtf8();
}

QString eniLdaEmailSubject(bool consultor, const QString &empresa, int ano)
{
    return (consultor ? u"Relatório Lumedra • ENI vs LDA"_s : u"Relatório ENI vs LDA"_s) + u" • "_s + empresa
           + u" • "_s + QString::number(ano);
}

QString eniLdaEmailBody(bool consultor, const QString &autor, AppLang lang)
{
    // _t picks the Portuguese or English text by lang.
    const QString hint = _t(lang, u"Relatório copiado para a área de transferência. Cole no corpo do email (Ctrl+V)."_s,
                            u"Report copied to clipboard. Paste into the email body (Ctrl+V)."_s);
    // The author line and a blank line come before the hint only for a non-consultant with a
    // non-empty label.
    if (!consultor && !autor.isEmpty())
        return autor + u"\n\n"_s + hint;
    return hint;
}

QString eniLdaMailto(const QString &subject, const QString &body)
{
    // What a URI component keeps unencoded besides letters, digits and "-._~".
    const QByteArray keep = "!'()*";
    // There is no recipient before "?", so the mail client opens with the address empty. Spaces
    // become %20 and line breaks %0A; the encoded bytes are ASCII, so reading them as Latin-1
    // loses nothing.
    return u"mailto:?subject="_s + QString::fromLatin1(QUrl::toPercentEncoding(subject, keep)) + u"&body="_s
           + QString::fromLatin1(QUrl::toPercentEncoding(body, keep));
}

Json eniLdaAnexoRow(const QString &ownerId, const QString &clienteId, int ano, const QByteArray &pdf,
                    const QDateTime &now)
{
    // The title stamp and created_at both use this local time, so they show the same minute.
    QDateTime local = now.toLocalTime();
    local.setTimeSpec(Qt::LocalTime);
    Json row = Json::object();
    row["owner_id"] = toStd(ownerId);
    row["cliente_id"] = toStd(clienteId);
    row["ano"] = ano;
    row["title"] = toStd(u"Relatório ENI vs LDA • "_s + QString::number(ano) + u" • "_s + eniLdaStamp(local));
    row["mime"] = "application/pdf";
    // The PDF travels as base64 text, while size records the raw byte count, not the length of the
    // base64 string.
    row["bytes_base64"] = pdf.toBase64().toStdString();
    row["size"] = pdf.size();
    row["source"] = "eni_lda";
    row["created_at"] = toStd(toIsoString(local));
    return row;
}

} // namespace lumedra
