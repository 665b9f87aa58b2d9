// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "core/common/app_lang.h"
#include "core/entry/carteira_digital.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

namespace lumedra {

/// The symbol picker's suggestions: 31 tickers and 62 coins, in display order.
const QStringList &sugestoesAcoes();
const QStringList &sugestoesCripto();
/// The suggestions that contain the trimmed, upper-cased @p pesquisa (all when it is empty).
QStringList filtrarSugestoes(const QStringList &sugestoes, QStringView pesquisa);
/// What the picker's "Outro… (escrever)" dialog returns for @p texto: trimmed and upper-cased.
QString simboloEscrito(QStringView texto);

/// A quantity in its shortest real form, ".0" for whole numbers: "10.0", "0.5".
QString textoQuantidade(double q);
/// A sentiment's label: "Bearish", "Neutro" / "Neutral", "Bullish".
QString sentimentoLabel(SentimentoMercado s, AppLang lang);

/// A position card's texts, ready to show.
struct PosicaoCardVista
{
    QString titulo;
    QString subtitulo;
    QString precoAtual;       ///< "Preço atual: …"
    QString lucroAtual;       ///< "Lucro/Prejuízo atual: …"
    std::optional<bool> lucroPositivo; ///< green when true, red when false; none without a price
    QString imposto;          ///< "Imposto (estimativa): …"
    QString legendaIndicadores;
    QStringList indicadores;  ///< "{label}: {value}"
    QString perguntas;        ///< stocks only; empty for crypto
    QString sentimento;
};

PosicaoCardVista posicaoCardVista(const AcaoPosicao &p, std::optional<double> precoEur, const QDateTime &now,
                                  AppLang lang);
PosicaoCardVista posicaoCardVista(const CryptoPosicao &p, std::optional<double> precoEur, const QDateTime &now,
                                  AppLang lang);

/// The labels of the form's indicator fields, in order (13 for stocks, 11 for crypto).
QStringList indicadoresFormLabels(bool acao, AppLang lang);
/// A position's indicators as the form's field texts, in the same order; empty for none.
QStringList indicadoresTextos(const AcaoIndicadores &i);
QStringList indicadoresTextos(const CryptoIndicadores &i);

/// A number typed in the wallet form: trimmed, spaces removed, commas read as points; nothing
/// when empty or not a number.
std::optional<double> lerNumeroCarteira(QStringView texto);
/// False only for text that is there but is not a number (an empty field is fine).
bool numeroCarteiraValido(QStringView texto);

/// What the position form reads.
struct PosicaoForm
{
    QString simbolo;
    QString bolsa;          ///< stocks only
    QString quantidade;
    QString precoCompra;
    QString precoVenda;     ///< optional
    QDateTime dataUltimoTrade;
    std::optional<QDateTime> dataVendaFutura;
    SentimentoMercado sentimento = SentimentoMercado::neutral;
    QStringList indicadores; ///< in indicadoresFormLabels order
};

/// The form's fields that stop a save: a blank symbol, numbers that do not read.
struct PosicaoFormErros
{
    bool simboloEmFalta = false;
    QList<int> indicadoresInvalidos; ///< indexes into the indicator fields
    bool quantidadeInvalida = false;
    bool precoCompraInvalido = false;
    bool precoVendaInvalido = false;

    bool any() const
    {
        return simboloEmFalta || quantidadeInvalida || precoCompraInvalido || precoVendaInvalido
            || !indicadoresInvalidos.isEmpty();
    }
};

PosicaoFormErros validarPosicaoForm(const PosicaoForm &form);

/**
 * The saved position: same id, symbol and exchange trimmed and upper-cased (an empty exchange
 * is none), the numbers read (empty quantity or price 0, empty optional none), the dates, the
 * sentiment and the indicators with `updatedAt` @p now. Call after validarPosicaoForm.
 */
AcaoPosicao acaoDoFormulario(const AcaoPosicao &base, const PosicaoForm &form, const QDateTime &now);
CryptoPosicao criptoDoFormulario(const CryptoPosicao &base, const PosicaoForm &form, const QDateTime &now);

/// The form's live tax line for what is typed now.
QString impostoFormTexto(const AcaoPosicao &p, const QDateTime &now, AppLang lang);
QString impostoFormTexto(const CryptoPosicao &p, const QDateTime &now, AppLang lang);

/// A new position: id the milliseconds since the Unix epoch, last trade 1 January of @p ano.
AcaoPosicao novaAcao(const QString &ticker, int ano, const QDateTime &now);
CryptoPosicao novaCripto(const QString &simbolo, int ano, const QDateTime &now);

/// The refresh button's tooltip: "Atualizar preços" before any refresh, else "Atualizado: HH:mm".
QString textoAtualizacao(const std::optional<QDateTime> &ultima, AppLang lang);

} // namespace lumedra
