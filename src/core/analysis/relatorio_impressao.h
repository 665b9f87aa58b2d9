// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "core/common/app_lang.h"
#include "core/files/report_export.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace lumedra::relatorio {

/// @p text for HTML element content and attribute values: "&", "<", ">" and '"' as entities.
QString escaparHtml(const QString &text);

/// "Relatório Lumedra" for the owner, "Relatório" for anyone else.
QString tituloImpressao(const ExportIdentity &identity);

/// What the printed page carries besides the report text.
struct ImpressaoDados
{
    QString nomeCliente;
    int ano = 0;
    ExportIdentity identidade;
    QDateTime pedidoEm;
    QDateTime impressoEm;
    QString texto;     ///< the report text, as built for the page
    QByteArray logoPng; ///< the owner's logo; empty: no logo
};

/**
 * The print page: UTF-8 HTML whose body prints itself on load. Every inserted text (the title,
 * the client name, the author line, both times and the report) is escaped, so a client named
 * "<b>R&D</b>" prints as typed. The logo is embedded only for the owner.
 */
QString htmlImpressao(const ImpressaoDados &dados);

/// The print file's name: "lumedra_relatorio_" (owner) or "relatorio_{authorTag}_", then
/// @p msDesde1970 and ".html".
QString nomeFicheiroImpressao(const ExportIdentity &identity, qint64 msDesde1970);

/**
 * The "mailto:" link of the report: subject "{title} • {client} • {year}" and a body that says
 * the report is on the clipboard (after the author line for anyone but the owner), both
 * URI-component encoded.
 */
QString mailtoRelatorio(const ExportIdentity &identity, const QString &nomeCliente, int ano, AppLang lang);

} // namespace lumedra::relatorio
