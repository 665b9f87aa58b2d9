// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "core/analysis/relatorio_digital.h"
#include "core/clients/cliente.h"
#include "core/common/app_lang.h"

#include <QDateTime>
#include <QString>

namespace lumedra::relatorio {

/// The insight lists of the report text (they differ from the page's lists).
RelatorioListas listasTexto(const RelatorioFiguras &f, AppLang lang);

/**
 * The digital report as plain text in @p lang: a header, six numbered sections and a closing
 * note; every line ends with a line feed. @p pedidoEm is when the page was opened, @p agora the
 * time of this build. Creates no month entries.
 */
QString buildReportText(const Cliente &cliente, int ano, int mes, const QDateTime &pedidoEm,
                         const QDateTime &agora, AppLang lang);

} // namespace lumedra::relatorio
