// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "core/analysis/diagnostico.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace lumedra::diagnostico {

/// One label–value row of the indicators card, with the chip beside it when it has one.
struct IndicadorLinha
{
    QString label;
    QString valor;
    std::optional<Semaforo> luz; ///< the chip's colour; none: no chip
    QString chip;                ///< the chip's text
};

/// The indicators card: month and year-to-date amounts, ratios and the rows present only with data.
QList<IndicadorLinha> indicadores(const Diagnostico &d);

/// The alerts card: the header follows the worst alert.
struct ResumoAlertas
{
    Semaforo pior = Semaforo::ok;
    bool critico = false;  ///< any alert is `risk`
    QString titulo;        ///< "Alertas críticos" or "Alertas"
    QStringList linhas;    ///< "• msg" for the first six, then "(+N alertas)"
};

/// Nothing when there are no alerts.
std::optional<ResumoAlertas> resumoAlertas(const QList<DiagnosticoAlerta> &alertas);

/// The light of the "Riscos / alertas" card: ok without risks, warn with risks under an ok
/// overall light, otherwise the overall light.
Semaforo luzRiscos(const Diagnostico &d);

/// The three chips of an action: "EBITDA: ~12,50 €/mês", "Dificuldade: Baixa", "Prazo: 30 dias".
QStringList chipsAcao(const DiagnosticoAcao &a);

/// One box of the year-on-year card.
struct CaixaYoY
{
    QString label;
    QString valor; ///< the change, or "—"
};

/// The three boxes, or nothing when the previous year is not among the client's years.
QList<CaixaYoY> caixasYoY(const DiagnosticoFiguras &f);

/// "Referência: 2026-03 • Pedido: 2026-03-05 09:07".
QString linhaReferencia(const Diagnostico &d, const QDateTime &pedidoEm);

/**
 * The suggested export name: "diagnostico_", the client name with every character but A–Z,
 * a–z, 0–9, "_" and "-" as "_", "_", the year-month and ".txt".
 */
QString nomeSugerido(const QString &nomeCliente, int ano, int mes);
/// The same name ending in ".pdf".
QString nomeSugeridoPdf(const QString &nomeCliente, int ano, int mes);

} // namespace lumedra::diagnostico
