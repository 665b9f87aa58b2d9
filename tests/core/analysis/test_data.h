// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "core/clients/cliente.h"

namespace lumedra::testdata {

inline const QDateTime kNow(QDate(2026, 3, 15), QTime(10, 30, 0));

inline Funcionario staff(const QString &id, int ano, int mes, double base)
{
    Funcionario f;
    f.id = id;
    f.nome = id;
    f.entradaAno = ano;
    f.entradaMes = mes;
    f.precoBase = base;
    return f;
}

/// Adds a line of @p tipo and @p valor to (year, month).
inline void line(Cliente &c, int year, int month, PressupostoTipo tipo, double valor)
{
    QList<PressupostoItem> &lines = c.pressupostosPorAnoMes[year][month];
    lines.append({QString::number(lines.size()) + QLatin1Char('-') + QString::number(month), tipo, {}, valor,
                  kNow});
}

} // namespace lumedra::testdata
