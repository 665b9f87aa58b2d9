// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
// Small builders for client records in analysis tests.
#pragma once

#include "core/analysis/agregacao.h"
#include "core/clients/cliente.h"

#include <QDateTime>
#include <QString>

namespace lumedra::testing {

inline QDateTime horaFixa()
{
    return QDateTime(QDate(2026, 3, 5), QTime(9, 7), Qt::LocalTime);
}

/// Appends a line to a month, creating the month as the assumptions page would.
inline PressupostoItem &linha(Cliente &c, int ano, int mes, PressupostoTipo tipo, double valor,
                              const QString &descricao = QString())
{
    QList<PressupostoItem> &l = pressupostosMes(c, ano, mes);
    PressupostoItem it;
    it.id = QStringLiteral("l%1-%2-%3").arg(ano).arg(mes).arg(l.size());
    it.tipo = tipo;
    it.descricao = descricao.isEmpty() ? tipoName(tipo) : descricao;
    it.valor = valor;
    it.criadoEm = QDateTime(QDate(ano, mes, 1), QTime(10, 0).addSecs(60 * l.size()), Qt::LocalTime);
    l.append(it);
    return l.last();
}

/// A staff member with only a base salary; joins in (entradaAno, entradaMes).
inline Funcionario funcionario(const QString &id, double precoBase, int entradaAno, int entradaMes)
{
    Funcionario f;
    f.id = id;
    f.nome = QStringLiteral("Pessoa ") + id;
    f.funcao = QStringLiteral("Técnico");
    f.entradaAno = entradaAno;
    f.entradaMes = entradaMes;
    f.precoBase = precoBase;
    return f;
}

} // namespace lumedra::testing
