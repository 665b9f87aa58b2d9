// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "core/clients/cliente.h"
#include "core/common/app_lang.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace lumedra {

/// Balance sheet at the end of a month (euros). Equity is whatever balances the two sides.
struct BalancoSnapshot
{
    double caixa = 0;             ///< cashAtEnd
    double clientes = 0;          ///< receivables, ano to date
    double ativoFixo = 0;         ///< Σ ativo, ano to date
    double ativosFinanceiros = 0; ///< Σ ativoFinanceiro of the month alone
    double totalAtivo = 0;
    double fornecedores = 0;      ///< payables, ano to date
    double emprestimos = 0;       ///< loans, ano to date
    double totalPassivo = 0;
    double capitalProprio = 0;
};

/// The snapshot of month @p m; creates the empty month entries of the shared forms.
BalancoSnapshot balancoSnapshot(Cliente &cliente, int ano, int m);

/// Traffic light of a balance sheet; colour roles primary, tertiary (secondary without one), error.
enum class SemaforoBalanco { ok, atencao, risco };

/// Liabilities over equity, with equity below 0.01 taken as 999.
double alavancagem(const BalancoSnapshot &s);
/// Equity ≤ 0: risco; leverage > 2.5: atencao; otherwise ok.
SemaforoBalanco semaforoBalanco(const BalancoSnapshot &s);
/// "OK", "ATENÇÃO", "RISCO" in both languages.
QString semaforoBalancoTexto(SemaforoBalanco s);

/// One row of a statement page.
struct LinhaDemonstracao
{
    enum class Tipo { linha, seccao, divisor };
    Tipo tipo = Tipo::linha;
    QString chave; ///< stable key of a row with amounts ("proveitos", "caixaFinal"); empty otherwise
    QString label;
    QString mes;  ///< the month column's text
    QString ytd;  ///< the ano-to-date column's text (may be empty)
    bool destaque = false;
    double valorMes = 0;
    std::optional<double> valorYtd;
};

/// The income statement by nature for month @p M and months 1..M.
QList<LinhaDemonstracao> drNaturezaLinhas(Cliente &cliente, int ano, int M, AppLang lang);
/// The cash-flow statement for month @p M and months 1..M; outflows negative.
QList<LinhaDemonstracao> fluxoCaixaLinhas(Cliente &cliente, int ano, int M, AppLang lang);

/// One row of the balance sheet page.
struct LinhaBalanco
{
    enum class Tipo { linha, seccao, divisor };
    Tipo tipo = Tipo::linha;
    QString chave; ///< the snapshot field it shows ("caixa", "totalAtivo"); empty otherwise
    QString label;
    QString valor;
    bool destaque = false;
    double valorNumero = 0;
    QString delta;             ///< "Δ " + change; empty without a change line
    bool deltaNegativo = false; ///< drawn in the error colour (else primary)
};

/// One row of the balance sheet's month history.
struct LinhaHistoricoBalanco
{
    int mes = 1;
    QString mesNome;
    QString caixa;          ///< "Caixa: …" / "Cash: …"
    QString ativo;          ///< "Ativo: …" / "Assets: …"
    QString capitalProprio; ///< "CP: …" / "Equity: …"
    SemaforoBalanco semaforo = SemaforoBalanco::ok;
    QString semaforoTexto;
    bool selecionado = false;
};

/// Everything the balance sheet page shows for month @p M.
struct BalancoFiguras
{
    BalancoSnapshot atual;
    std::optional<BalancoSnapshot> anterior; ///< month M − 1 when M ≥ 2
    QList<LinhaBalanco> linhas;
    SemaforoBalanco semaforo = SemaforoBalanco::ok;
    QString semaforoTexto;
    QList<LinhaHistoricoBalanco> historico; ///< months 1..M when asked for
};

BalancoFiguras balancoFiguras(Cliente &cliente, int ano, int M, bool mostrarVariacao, bool comHistorico,
                              AppLang lang);

/// Full month name ("Janeiro" / "January").
QString nomeMes(int mes, AppLang lang);
/// The cash-flow page opens on the month of @p now.
int mesInicialFluxoCaixa(const QDateTime &now);

} // namespace lumedra
