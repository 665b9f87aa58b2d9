// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "core/entry/carteira_rules.h"

#include "core/common/number_format.h"

#include <QLocale>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

namespace {

// Card chip text: two decimals when set, an em dash when not.
QString indicador(const std::optional<double> &v)
{
    return v ? formatFixed(*v, 2) : u"—"_s;
}

// Form field text uses the shortest form that reads back to the same double, e.g. 0.1 gives "0.1";
// an unset figure gives an empty field, which lerNumeroCarteira reads back as none.
QString indicadorCampo(const std::optional<double> &v)
{
    return v ? QString::number(*v, 'g', QLocale::FloatingPointShortest) : QString();
}

// The figures one card needs, gathered so that stock and crypto cards share preencherComum.
struct Pecas
{
    PosicaoFiguras fig;
    std::optional<double> preco;
    std::optional<double> imposto;
};

void preencherComum(PosicaoCardVista &v, const Pecas &p, bool acao, AppLang lang)
{
    QString sub;
    // With an estimated sale, the subtitle starts with invested, sell and Δ; otherwise with the
    // invested amount alone. The current value, P/L and percentage are appended only when a price
    // is known.
    if (p.fig.vendaEstimada) {
        sub = _t(lang, u"Investido: %1 • Venda: %2 • Δ: %3"_s, u"Invested: %1 • Sell: %2 • Δ: %3"_s)
                  .arg(fmtEurPointed(p.fig.investido), fmtEurPointed(*p.fig.vendaEstimada),
                       fmtEurPointed(*p.fig.deltaEstimado));
    } else {
        sub = _t(lang, u"Investido: %1"_s, u"Invested: %1"_s).arg(fmtEurPointed(p.fig.investido));
    }
    if (p.fig.valorAtual) {
        sub += _t(lang, u" • Atual: %1"_s, u" • Now: %1"_s).arg(fmtEurPointed(*p.fig.valorAtual));
        sub += u" • P/L: "_s + fmtEurPointed(*p.fig.lucro);
        // The percentage is shown to one decimal, e.g. 30.0%, and left out when nothing was
        // invested.
        if (p.fig.lucroPct)
            sub += u" ("_s + formatFixed(*p.fig.lucroPct, 1) + u"%)"_s;
    } else {
        sub += _t(lang, u" • Atual: —"_s, u" • Now: —"_s);
    }
    v.subtitulo = sub;

    if (p.preco) {
        v.precoAtual = _t(lang, u"Preço atual: %1"_s, u"Current price: %1"_s).arg(fmtEurPointed(*p.preco));
        // Only stock prices are flagged approximate, and only a missing stock price warns that it
        // may be delayed.
        if (acao)
            v.precoAtual += _t(lang, u" (aprox.)"_s, u" (approx.)"_s);
    } else if (acao) {
        v.precoAtual = _t(lang, u"Preço atual: — (pode ter atraso)"_s, u"Current price: — (may be delayed)"_s);
    } else {
        v.precoAtual = _t(lang, u"Preço atual: —"_s, u"Current price: —"_s);
    }
    if (p.fig.lucro) {
        v.lucroAtual = _t(lang, u"Lucro/Prejuízo atual: %1"_s, u"Unrealized P/L: %1"_s).arg(fmtEurPointed(*p.fig.lucro));
        // Zero counts as positive; without a price, lucroPositivo keeps its default.
        v.lucroPositivo = *p.fig.lucro >= 0;
    } else {
        v.lucroAtual = _t(lang, u"Lucro/Prejuízo atual: —"_s, u"Unrealized P/L: —"_s);
    }
    // The estimate is empty when there is no expected sale price, and a dash is shown then.
    v.imposto = _t(lang, u"Imposto (estimativa): %1"_s, u"Tax (estimate): %1"_s)
                    .arg(p.imposto ? fmtEurPointed(*p.imposto) : u"—"_s);
}

double lerOuZero(const QString &t)
{
    return lerNumeroCarteira(t).value_or(0.0);
}

// An index past the end of the list gives none, so a shorter list clears the remaining indicators.
std::optional<double> campo(const QStringList &l, int i)
{
    return i < l.size() ? lerNumeroCarteira(l[i]) : std::nullopt;
}

// Form variant of the tax text: without an estimate it asks for a sell price instead of showing a
// bare dash.
QString impostoForm(const std::optional<double> &imposto, AppLang lang)
{
    if (!imposto)
        return _t(lang, u"Imposto (estimativa): —  (define preço de venda)"_s, u"Tax (estimate): —  (set sell price)"_s);
    return _t(lang, u"Imposto (estimativa): %1"_s, u"Tax (estimate): %1"_s).arg(fmtEurPointed(*imposto));
}

} // namespace

const QStringList &sugestoesAcoes()
{
    // Built once on the first call and shared afterwards; filtrarSugestoes matches against these
    // upper-case entries.
    static const QStringList l = {u"AAPL"_s, u"MSFT"_s, u"GOOGL"_s, u"AMZN"_s, u"META"_s, u"NVDA"_s, u"TSLA"_s,
                                  u"BRK.B"_s, u"JPM"_s,  u"V"_s,     u"MA"_s,   u"KO"_s,   u"PEP"_s,  u"PG"_s,
                                  u"XOM"_s,  u"JNJ"_s,  u"UNH"_s,   u"HD"_s,   u"BAC"_s,  u"PFE"_s,  u"ORCL"_s,
                                  u"NFLX"_s, u"DIS"_s,  u"INTC"_s,  u"AMD"_s,  u"CRM"_s,  u"NKE"_s,  u"MRK"_s,
                                  u"CSCO"_s, u"ABNB"_s, u"UBER"_s};
    return l;
}

const QStringList &sugestoesCripto()
{
    static const QStringList l = {
        u"BTC"_s,  u"ETH"_s,  u"BNB"_s,   u"SOL"_s,   u"XRP"_s,  u"ADA"_s,  u"DOGE"_s, u"TRX"_s,  u"AVAX"_s,
        u"DOT"_s,  u"LINK"_s, u"MATIC"_s, u"TON"_s,   u"SHIB"_s, u"BCH"_s,  u"LTC"_s,  u"ATOM"_s, u"UNI"_s,
        u"XLM"_s,  u"NEAR"_s, u"APT"_s,   u"ARB"_s,   u"OP"_s,   u"SUI"_s,  u"INJ"_s,  u"ETC"_s,  u"HBAR"_s,
        u"ICP"_s,  u"FIL"_s,  u"AAVE"_s,  u"KAS"_s,   u"PEPE"_s, u"GRT"_s,  u"RUNE"_s, u"MKR"_s,  u"ALGO"_s,
        u"FTM"_s,  u"EGLD"_s, u"IMX"_s,   u"SAND"_s,  u"MANA"_s, u"THETA"_s, u"AXS"_s, u"FLOW"_s, u"KAVA"_s,
        u"ZEC"_s,  u"DASH"_s, u"XMR"_s,   u"EOS"_s,   u"XTZ"_s,  u"IOTA"_s, u"NEO"_s,  u"CAKE"_s, u"COMP"_s,
        u"SNX"_s,  u"CRV"_s,  u"1INCH"_s, u"BAT"_s,   u"ENJ"_s,  u"CHZ"_s,  u"LDO"_s,  u"RNDR"_s};
    return l;
}

// Upper-cases the trimmed query and keeps, in list order, the suggestions that contain it as a
// substring, so "et" keeps ETH and ETC; an empty query returns the full list.
QStringList filtrarSugestoes(const QStringList &sugestoes, QStringView pesquisa)
{
    const QString q = pesquisa.trimmed().toString().toUpper();
    if (q.isEmpty())
        return sugestoes;
    QStringList out;
    for (const QString &s : sugestoes) {
        if (s.contains(q))
            out << s;
    }
    return out;
}

// Trimmed and upper-cased, the same form that acaoDoFormulario and criptoDoFormulario store.
QString simboloEscrito(QStringView texto)
{
    return texto.trimmed().toString().toUpper();
}

// Adds ".0" to whole numbers, so 3 shows as "3.0"; 0.5, exponent forms such as "1e+21", infinity
// and NaN are left as they are.
QString textoQuantidade(double q)
{
    QString t = QString::number(q, 'g', QLocale::FloatingPointShortest);
    if (std::isfinite(q) && !t.contains(u'.') && !t.contains(u'e'))
        t += u".0"_s;
    return t;
}

// Bearish and Bullish read the same in both languages; only neutral is translated.
QString sentimentoLabel(SentimentoMercado s, AppLang lang)
{
    switch (s) {
    case SentimentoMercado::bearish: return u"Bearish"_s;
    case SentimentoMercado::bullish: return u"Bullish"_s;
    case SentimentoMercado::neutral: break;
    }
    return _t(lang, u"Neutro"_s, u"Neutral"_s);
}

PosicaoCardVista posicaoCardVista(const AcaoPosicao &p, std::optional<double> precoEur, const QDateTime &now,
                                  AppLang lang)
{
    PosicaoCardVista v;
    v.titulo = p.ticker;
    // An absent or empty exchange is left out, giving e.g. "AAPL • 3.0".
    if (p.bolsa && !p.bolsa->isEmpty())
        v.titulo += u" • "_s + *p.bolsa;
    v.titulo += u" • "_s + textoQuantidade(p.quantidade);
    preencherComum(v, {posicaoFiguras(p, precoEur), precoEur, impostoEstimado(p, now)}, true, lang);
    v.legendaIndicadores = _t(lang, u"Indicadores (manual): Fundamentais + Técnica."_s,
                              u"Indicators (manual): Fundamentals + Technical."_s);
    const AcaoIndicadores &i = p.indicadores;
    // The chip labels are set here, separately from the form labels; each chip reads "label:
    // value", with two decimals or a dash.
    const std::pair<const char16_t *, std::optional<double>> chips[] = {
        {u"P/E", i.pe},          {u"ROE", i.roe},      {u"ML%", i.margemLiquida}, {u"DY%", i.dividendYield},
        {u"EPS", i.eps},         {u"MC", i.marketCap}, {u"Vol", i.volume24h},     {u"RSI", i.rsi},
        {u"MA20", i.ma20},       {u"MA50", i.ma50},    {u"MA200", i.ma200},       {u"B+", i.bollUpper},
        {u"B-", i.bollLower}};
    for (const auto &[label, value] : chips)
        v.indicadores << QString::fromUtf16(label) + u": "_s + indicador(value);
    // Only stock cards fill the quick-questions text.
    v.perguntas = _t(lang,
                     u"Perguntas rápidas: saúde financeira/setor, lucros/dividendos, vantagens competitivas, e se o "
                     u"preço está sobre/subvalorizado."_s,
                     u"Quick questions: financial/sector health, earnings/dividends, competitive advantages, and "
                     u"valuation."_s);
    v.sentimento = sentimentoLabel(p.sentimento, lang);
    return v;
}

PosicaoCardVista posicaoCardVista(const CryptoPosicao &p, std::optional<double> precoEur, const QDateTime &now,
                                  AppLang lang)
{
    PosicaoCardVista v;
    v.titulo = p.simbolo + u" • "_s + textoQuantidade(p.quantidade);
    preencherComum(v, {posicaoFiguras(p, precoEur), precoEur, impostoEstimado(p, now)}, false, lang);
    v.legendaIndicadores = _t(lang, u"Indicadores (manual): Market Cap, Volume, TVL, On-chain e Técnica."_s,
                              u"Indicators (manual): Market Cap, Volume, TVL, On-chain and Technical."_s);
    const CryptoIndicadores &i = p.indicadores;
    const std::pair<const char16_t *, std::optional<double>> chips[] = {
        {u"MC", i.marketCap}, {u"Vol24", i.volume24h}, {u"TVL", i.tvl},   {u"AA", i.activeAddresses},
        {u"HR", i.hashRate},  {u"RSI", i.rsi},         {u"MA20", i.ma20}, {u"MA50", i.ma50},
        {u"MA200", i.ma200},  {u"B+", i.bollUpper},    {u"B-", i.bollLower}};
    for (const auto &[label, value] : chips)
        v.indicadores << QString::fromUtf16(label) + u": "_s + indicador(value);
    v.sentimento = sentimentoLabel(p.sentimento, lang);
    return v;
}

// The label order must match indicadoresTextos and the campo indices in acaoDoFormulario and
// criptoDoFormulario: 13 labels for stocks, 11 for crypto.
QStringList indicadoresFormLabels(bool acao, AppLang lang)
{
    if (acao) {
        return {_t(lang, u"P/L (P/E)"_s, u"P/E"_s), u"ROE"_s, _t(lang, u"Margem líquida %"_s, u"Net margin %"_s),
                u"Dividend yield %"_s, u"EPS"_s, u"Market Cap"_s, _t(lang, u"Volume 24h"_s, u"24h Volume"_s),
                u"RSI"_s, u"MA 20"_s, u"MA 50"_s, u"MA 200"_s, u"Boll Upper"_s, u"Boll Lower"_s};
    }
    return {u"Market Cap"_s, _t(lang, u"Volume 24h"_s, u"24h Volume"_s), u"TVL"_s, u"Active Addresses"_s,
            u"Hash Rate"_s, u"RSI"_s, u"MA 20"_s, u"MA 50"_s, u"MA 200"_s, u"Boll Upper"_s, u"Boll Lower"_s};
}

// Fills the form fields in label order, leaving unset figures empty.
QStringList indicadoresTextos(const AcaoIndicadores &i)
{
    QStringList out;
    for (const auto &v : {i.pe, i.roe, i.margemLiquida, i.dividendYield, i.eps, i.marketCap, i.volume24h, i.rsi,
                          i.ma20, i.ma50, i.ma200, i.bollUpper, i.bollLower})
        out << indicadorCampo(v);
    return out;
}

QStringList indicadoresTextos(const CryptoIndicadores &i)
{
    QStringList out;
    for (const auto &v : {i.marketCap, i.volume24h, i.tvl, i.activeAddresses, i.hashRate, i.rsi, i.ma20, i.ma50,
                          i.ma200, i.bollUpper, i.bollLower})
        out << indicadorCampo(v);
    return out;
}

// Unlike parseDecimalInput, every comma becomes a decimal point and no grouping is recognised: "1
// 234,5" reads 1234.5, while "1.234,5" becomes "1.234.5" and gives none. Infinite or NaN results
// also give none.
std::optional<double> lerNumeroCarteira(QStringView texto)
{
    QString t = texto.trimmed().toString();
    t.remove(u' ').remove(u'\u00a0').replace(u',', u'.');
    if (t.isEmpty())
        return std::nullopt;
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok && std::isfinite(v) ? std::optional<double>(v) : std::nullopt;
}

// A field that is blank apart from spaces counts as valid and is later read as 0 or none; anything
// else must parse.
bool numeroCarteiraValido(QStringView texto)
{
    QString t = texto.toString();
    t.remove(u' ').remove(u'\u00a0');
    return t.isEmpty() || lerNumeroCarteira(t).has_value();
}

PosicaoFormErros validarPosicaoForm(const PosicaoForm &form)
{
    PosicaoFormErros e;
    // A symbol made only of spaces counts as missing.
    e.simboloEmFalta = form.simbolo.trimmed().isEmpty();
    e.quantidadeInvalida = !numeroCarteiraValido(form.quantidade);
    e.precoCompraInvalido = !numeroCarteiraValido(form.precoCompra);
    e.precoVendaInvalido = !numeroCarteiraValido(form.precoVenda);
    // Collects the index of each unreadable indicator, in label order.
    for (int i = 0; i < form.indicadores.size(); ++i) {
        if (!numeroCarteiraValido(form.indicadores[i]))
            e.indicadoresInvalidos << i;
    }
    return e;
}

AcaoPosicao acaoDoFormulario(const AcaoPosicao &base, const PosicaoForm &form, const QDateTime &now)
{
    // Starts from base, so the id and anything the form does not carry are kept.
    AcaoPosicao p = base;
    p.ticker = form.simbolo.trimmed().toUpper();
    const QString bolsa = form.bolsa.trimmed().toUpper();
    p.bolsa = bolsa.isEmpty() ? std::nullopt : std::optional<QString>(bolsa);
    // A blank quantity or purchase price becomes 0, while a blank sell price becomes none, which
    // in turn makes the tax estimate none.
    p.quantidade = lerOuZero(form.quantidade);
    p.precoCompra = lerOuZero(form.precoCompra);
    p.precoVendaEstimado = lerNumeroCarteira(form.precoVenda);
    p.dataUltimoTrade = form.dataUltimoTrade;
    p.dataVendaFutura = form.dataVendaFutura;
    p.sentimento = form.sentimento;
    const QStringList &c = form.indicadores;
    AcaoIndicadores &i = p.indicadores;
    i.pe = campo(c, 0);
    i.roe = campo(c, 1);
    i.margemLiquida = campo(c, 2);
    i.dividendYield = campo(c, 3);
    i.eps = campo(c, 4);
    i.marketCap = campo(c, 5);
    i.volume24h = campo(c, 6);
    i.rsi = campo(c, 7);
    i.ma20 = campo(c, 8);
    i.ma50 = campo(c, 9);
    i.ma200 = campo(c, 10);
    i.bollUpper = campo(c, 11);
    i.bollLower = campo(c, 12);
    // updatedAt is stamped on every save, whether or not a figure changed.
    i.updatedAt = now;
    return p;
}

CryptoPosicao criptoDoFormulario(const CryptoPosicao &base, const PosicaoForm &form, const QDateTime &now)
{
    // Same as the stock form, but with the eleven crypto indicators and no exchange.
    CryptoPosicao p = base;
    p.simbolo = form.simbolo.trimmed().toUpper();
    p.quantidade = lerOuZero(form.quantidade);
    p.precoCompra = lerOuZero(form.precoCompra);
    p.precoVendaEstimado = lerNumeroCarteira(form.precoVenda);
    p.dataUltimoTrade = form.dataUltimoTrade;
    p.dataVendaFutura = form.dataVendaFutura;
    p.sentimento = form.sentimento;
    const QStringList &c = form.indicadores;
    CryptoIndicadores &i = p.indicadores;
    i.marketCap = campo(c, 0);
    i.volume24h = campo(c, 1);
    i.tvl = campo(c, 2);
    i.activeAddresses = campo(c, 3);
    i.hashRate = campo(c, 4);
    i.rsi = campo(c, 5);
    i.ma20 = campo(c, 6);
    i.ma50 = campo(c, 7);
    i.ma200 = campo(c, 8);
    i.bollUpper = campo(c, 9);
    i.bollLower = campo(c, 10);
    i.updatedAt = now;
    return p;
}

QString impostoFormTexto(const AcaoPosicao &p, const QDateTime &now, AppLang lang)
{
    // Each kind applies its own tax rule before the shared formatting.
    return impostoForm(impostoEstimado(p, now), lang);
}

QString impostoFormTexto(const CryptoPosicao &p, const QDateTime &now, AppLang lang)
{
    return impostoForm(impostoEstimado(p, now), lang);
}

AcaoPosicao novaAcao(const QString &ticker, int ano, const QDateTime &now)
{
    AcaoPosicao p;
    // The id is the millisecond time as a plain number, unlike the microseconds-and-random ids
    // made when stored positions are read without one.
    p.id = QString::number(now.toMSecsSinceEpoch());
    p.ticker = ticker;
    // A new position is dated midnight of 1 January of the wallet year, with zero quantity and
    // price.
    p.dataUltimoTrade = QDateTime(QDate(ano, 1, 1), QTime(0, 0));
    return p;
}

CryptoPosicao novaCripto(const QString &simbolo, int ano, const QDateTime &now)
{
    CryptoPosicao p;
    p.id = QString::number(now.toMSecsSinceEpoch());
    p.simbolo = simbolo;
    p.dataUltimoTrade = QDateTime(QDate(ano, 1, 1), QTime(0, 0));
    return p;
}

QString textoAtualizacao(const std::optional<QDateTime> &ultima, AppLang lang)
{
    if (!ultima)
        return _t(lang, u"Atualizar preços"_s, u"Refresh prices"_s);
    // Shows only the hour and minute of the last refresh, in the time zone the QDateTime holds.
    return _t(lang, u"Atualizado: "_s, u"Updated: "_s) + ultima->toString(u"HH:mm"_s);
}

} // namespace lumedra
