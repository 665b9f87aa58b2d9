// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
// The synthetic portfolio of the aggregation benchmarks: each client-year has 20 staff (every
// fourth with per-month overrides, commissions and bonuses) and 40 lines a month.
#pragma once

#include "core/clients/cliente.h"

#include <QDateTime>

namespace lumedra::bench {

using namespace Qt::Literals::StringLiterals;

inline constexpr int kAno = 2026;

// Returns a fixed moment, noon on 15 June of kAno, so every run computes the same figures whatever
// the real clock says.
inline QDateTime agora()
{
    return QDateTime(QDate(kAno, 6, 15), QTime(12, 0), Qt::LocalTime);
}

// Builds staff member k deterministically from k. For k = 8: joins in month 9 of the previous year
// (8 % 5 ≠ 0), has a base of 900 + 37.5 × 8 = 1200 and no company car (8 % 3 = 2). Because 8 % 4 =
// 0, it also gets overrides, commissions and a December bonus.
inline Funcionario membro(int k)
{
    Funcionario f;
    f.id = u"f%1"_s.arg(k);
    f.nome = u"Pessoa %1"_s.arg(k);
    f.funcao = u"Técnico"_s;
    // Only k = 0, 5, 10, 15 join during kAno; the rest join the year before.
    f.entradaAno = k % 5 == 0 ? kAno : kAno - 1;
    f.entradaMes = 1 + k % 12;
    f.precoBase = 900 + 37.5 * k;
    f.subsidioRefeicaoMensal = 167.86;
    f.temVeiculoEmpresa = k % 3 == 0;
    f.custoVeiculoEmpresaMensal = 320;
    f.combustivelMensal = 90;
    f.seguroVidaMensal = 12.5;
    if (k % 4 == 0) {
        for (int m : {3, 7, 11}) {
            // Each override starts as a copy of fixosBase() and raises only precoBase. For k = 8
            // that gives 1500, 1900 and 2300 in months 3, 7 and 11.
            FuncionarioFixosMensais o = f.fixosBase();
            o.precoBase += 100 * m;
            f.fixosPorMes.insert({kAno, m}, o);
        }
        for (int m = 1; m <= 12; m += 2)
            f.comissoesPorMes.insert({kAno, m}, 150.0 + m);
        f.premiosPorMes.insert({kAno, 12}, 800.0);
    }
    f.faturacaoAtribuidaPorMes.insert({kAno, 6}, 3000.0 + k);
    return f;
}

// Builds n clients that share one year, kAno, and the same 20 staff. Each client has 12 × 40 = 480
// lines, so the work grows linearly with n. An n of 0 yields an empty list.
inline QList<Cliente> portfolio(int n)
{
    QList<Cliente> clientes;
    clientes.reserve(n);
    for (int i = 0; i < n; ++i) {
        Cliente c;
        // Each index gives a different numeric id string.
        c.id = QString::number(1767225600000LL + i);
        c.nome = u"Cliente %1"_s.arg(i);
        c.anos = {kAno};
        QList<Funcionario> staff;
        for (int k = 0; k < 20; ++k)
            staff << membro(k);
        c.pessoalPorAno.insert(kAno, staff);
        // operator[] creates the year's month map, and the reference fills it in place.
        PressupostosMeses &meses = c.pressupostosPorAnoMes[kAno];
        for (int m = 1; m <= 12; ++m) {
            QList<PressupostoItem> &l = meses[m];
            for (int j = 0; j < 40; ++j) {
                PressupostoItem it;
                it.id = u"l%1-%2"_s.arg(m).arg(j);
                // The type index cycles with i + j, so each client starts the cycle one type
                // later. The modulo keeps the index within the table.
                it.tipo = allPressupostoTipos()[static_cast<size_t>((i + j) % kNumPressupostoTipos)];
                it.descricao = u"Linha"_s;
                // For j = 2, m = 6 and i = 10: 100 + 27.4 + 6 + 3 = 136.4.
                it.valor = 100.0 + 13.7 * j + m + i % 7;
                // Each line in a month is created one second after the previous one, so creation
                // times are distinct and in line order.
                it.criadoEm = QDateTime(QDate(kAno, m, 1), QTime(9, 0).addSecs(j), Qt::LocalTime);
                l << it;
            }
        }
        clientes << c;
    }
    return clientes;
}

} // namespace lumedra::bench
