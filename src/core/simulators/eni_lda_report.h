// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "core/common/app_lang.h"
#include "core/common/json_read.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace lumedra {

class EniLdaModel;

/// Who the report is for and by whom; the texts are shown as given.
struct EniLdaReportIdentity {
    QString empresa;     ///< the client's company name
    QString responsavel; ///< the client's contact person
    QString email;       ///< the client's e-mail
    QString autor;       ///< the author label
    bool consultor = false; ///< branded report for the configured owner
    int ano = 0;
};

/// Whether @p userEmail (trimmed, any case) is the configured owner address; an empty owner
/// address matches nobody.
bool isAdminUser(const QString &userEmail, const QString &ownerAddress);

/// The consultant label for the owner; otherwise the e-mail, else the id, else "Utilizador".
QString authorLabel(bool consultor, const QString &consultantLabel, const QString &userEmail,
                     const QString &userId);

/// "2025-03-01 14:05": the first 16 characters of the ISO form with a space for the "T".
QString eniLdaStamp(const QDateTime &localTime);

/// The Portuguese technical report of the current values, one item per line ending in "\n".
QString buildReportText(const EniLdaModel &m, const EniLdaReportIdentity &id, const QDateTime &now);

/// Characters a file name cannot hold become "_", white space runs one space, trimmed;
/// empty gives "documento".
QString safeFileName(const QString &name);

/// "ENI_vs_LDA_{company}_{year}_{yyyyMMdd_HHmm}.pdf", made safe.
QString eniLdaPdfFileName(const QString &empresa, int ano, const QDateTime &now);

/// Replaces accented vowels (acute, grave, circumflex, diaeresis; a/o with tilde) by plain ones;
/// nothing else changes.
QString pdfSanitize(const QString &text);

/// A numbered section heading: optional white space, digits, a point, white space.
bool eniLdaIsHeadingLine(QStringView line);

/// The report text as PDF paragraphs: line ends normalised, split, each line filtered.
QStringList eniLdaPdfLines(const QString &reportText);

/// The print page (UTF-8): the report in a pre element under an h1, printing itself when opened.
/// Every inserted text is escaped, so a company name with "<" shows as text.
QByteArray eniLdaPrintHtml(const QString &reportText);

/// "Relatório ENI vs LDA • {company} • {year}"; the consultant's subject names Lumedra.
QString eniLdaEmailSubject(bool consultor, const QString &empresa, int ano);

/// The paste hint in @p lang; for anyone but the consultant the author label comes first.
QString eniLdaEmailBody(bool consultor, const QString &autor, AppLang lang);

/// "mailto:?subject=…&body=…", both percent-encoded as URI components.
QString eniLdaMailto(const QString &subject, const QString &body);

/// The `cliente_anexos` row of a report PDF filed among the client's attachments.
Json eniLdaAnexoRow(const QString &ownerId, const QString &clienteId, int ano, const QByteArray &pdf,
                    const QDateTime &now);

} // namespace lumedra
