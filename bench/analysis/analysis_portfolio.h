// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
// The portfolio of the analysis-page benchmarks: each client has a year of 12 months × 20 lines
// and 10 employees, the first client in three a wallet.
#pragma once

#include "core/clients/cliente.h"

#include <QDateTime>

namespace lumedra::bench {

using namespace Qt::Literals::StringLiterals;

inline constexpr int kAnoPaginas = 2026;

// Uses the same fixed mid-June noon, so page figures do not depend on when the benchmark runs.
inline QDateTime agoraPaginas()
{
    return QDateTime(QDate(kAnoPaginas, 6, 15), QTime(12, 0), Qt::LocalTime);
}

// Builds n clients with one year, kAnoPaginas. Each has 10 staff, who all joined the year before
// in months 1 to 10, and 12 × 20 = 240 lines. Clients at indexes 0, 3, 6 and so on also get a
// wallet for the year.
inline QList<Cliente> carteiraDeClientes(int n)
{
    QList<Cliente> clientes;
    clientes.reserve(n);
    for (int i = 0; i < n; ++i) {
        Cliente c;
        c.id = QString::number(1767225600000LL + i);
        c.nome = u"Cliente %1"_s.arg(i);
        c.anos = {kAnoPaginas};
        QList<Funcionario> staff;
        for (int k = 0; k < 10; ++k) {
            Funcionario f;
            f.id = u"f%1"_s.arg(k);
            f.nome = u"Pessoa %1"_s.arg(k);
            f.entradaAno = kAnoPaginas - 1;
            f.entradaMes = 1 + k;
            f.precoBase = 950 + 40.0 * k;
            f.subsidioRefeicaoMensal = 167.86;
            // Every staff member has revenue attributed in every month. For k = 3 and m = 6 that
            // is 2500 + 30 + 6 = 2536.
            for (int m = 1; m <= 12; ++m)
                f.faturacaoAtribuidaPorMes.insert({kAnoPaginas, m}, 2500.0 + 10 * k + m);
            staff << f;
        }
        c.pessoalPorAno.insert(kAnoPaginas, staff);
        PressupostosMeses &meses = c.pressupostosPorAnoMes[kAnoPaginas];
        for (int m = 1; m <= 12; ++m) {
            QList<PressupostoItem> &l = meses[m];
            for (int j = 0; j < 20; ++j) {
                PressupostoItem it;
                it.id = u"l%1-%2"_s.arg(m).arg(j);
                // Shifting the type by i changes each client's mix of line types.
                it.tipo = allPressupostoTipos()[static_cast<size_t>((i + j) % kNumPressupostoTipos)];
                it.descricao = u"Linha %1"_s.arg(j);
                // For j = 4, m = 2 and i = 12: 150 + 86 + 2 + 1 = 239. The i % 11 term varies the
                // totals between clients.
                it.valor = 150.0 + 21.5 * j + m + i % 11;
                it.criadoEm = QDateTime(QDate(kAnoPaginas, m, 1), QTime(9, 0).addSecs(j), Qt::LocalTime);
                l << it;
            }
        }
        // For n = 3 only index 0 gets a wallet, so clients 1 and 2 have none.
        if (i % 3 == 0) {
            CarteiraDigitalAno w;
            AcaoPosicao a;
            a.id = u"a1"_s;
            a.ticker = u"EDP.LS"_s;
            // The share count and the wallet's current value (420 + i) both grow with the client
            // index.
            a.quantidade = 100 + i;
            a.precoCompra = 3.9;
            a.precoVendaEstimado = 4.4;
            w.acoes << a;
            w.valorAtualEur = 420.0 + i;
            c.carteiraPorAno.insert(kAnoPaginas, w);
        }
        clientes << c;
    }
    return clientes;
}

} // namespace lumedra::bench
