// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace lumedra {

/// What the styled report PDF shows besides the report text.
struct EniLdaPdfInput {
    int ano = 0;
    QString autor;
    QString email;
    QString empresa;
    QString responsavel;
    bool consultor = false;
    QString reportText;
    QDateTime now; ///< local time printed in the header
};

/**
 * The report as a multi-page A4 PDF: a header block on the first page, numbered headings in
 * bold, paragraphs flowing over pages, and a footer with "Página n/total" on every page.
 * Needs a QGuiApplication (fonts).
 */
QByteArray styledPdfBytes(const EniLdaPdfInput &in);

} // namespace lumedra
