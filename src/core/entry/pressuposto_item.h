// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "core/common/app_lang.h"
#include "core/common/json_read.h"

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringView>

#include <array>
#include <optional>

namespace lumedra {

/// The fifteen kinds of assumption line; the order is the add dialog's order.
enum class PressupostoTipo {
    receita,
    mercadorias,
    fse,
    depreciacao,
    outroProveito,
    outroGasto,
    ativo,
    ativoFinanceiro, ///< reserved for the automatic wallet line; offered in no section
    recebimentoClientes,
    recebimentoOutros,
    pagamentoFornecedores,
    pagamentoOutros,
    dividaFornecedores,
    financiamentoEntrada,
    financiamentoSaida,
};

inline constexpr int kNumPressupostoTipos = 15;

/// Every kind, in declaration order.
const std::array<PressupostoTipo, kNumPressupostoTipos> &allPressupostoTipos();

/// The stored name of a kind ("receita", "ativoFinanceiro", ...).
QString tipoName(PressupostoTipo tipo);
/// The kind with that exact stored name, or nothing.
std::optional<PressupostoTipo> tipoFromName(QStringView name);
/// The visible label: Portuguese for pt, English otherwise.
QString tipoLabel(PressupostoTipo tipo, AppLang lang);

/// The six groups of the assumptions page, in display order.
enum class PressSection { resultados, caixaOperacional, investimento, financiamento, passivos, outros };

const std::array<PressSection, 6> &allPressSections();
QString sectionTitle(PressSection section, AppLang lang);
/// The kinds of @p section, in display order.
QList<PressupostoTipo> typesForSection(PressSection section);

/// The reserved id of the automatic wallet line; never stored, dropped when read.
inline constexpr char16_t kAutoCarteiraId[] = u"_AUTO_CARTEIRA_VALOR";

/// One monthly assumption line.
struct PressupostoItem
{
    QString id;
    PressupostoTipo tipo = PressupostoTipo::fse;
    QString descricao;
    double valor = 0;   ///< euros; never negative when entered: the kind gives the sign
    QDateTime criadoEm; ///< sort key of a month's list (oldest first)

    bool isAutoCarteira() const;

    friend bool operator==(const PressupostoItem &, const PressupostoItem &) = default;
};

/// Σ valor of @p lines.
double sum(const QList<PressupostoItem> &lines);
/// Σ valor of the lines of kind @p tipo.
double sumTipoLocal(const QList<PressupostoItem> &lines, PressupostoTipo tipo);

/// Sorts a month's list by criadoEm, oldest first (stable: equal times keep their order).
void sortByCriadoEm(QList<PressupostoItem> &lines);

/// The stored object: `mes`, `id`, `tipo`, `descricao`, `valor` (real), `criadoEm` (ISO-8601).
Json itemToJson(const PressupostoItem &item, int mes);

/**
 * Ids for lines read without one, in the form of the ids the page makes (microseconds since the
 * Unix epoch, as digits): the reading time, counted up by one for each further line and past
 * any id already taken, so that no two lines of a year share one.
 */
class LineIdSequence
{
public:
    LineIdSequence(const QDateTime &now, QSet<QString> taken = {});
    QString next();

private:
    qint64 m_next;
    QSet<QString> m_taken;
};

/**
 * Reads one stored line (the month is read separately, see mesFromJson). Never fails:
 * an unknown `tipo` gives fse; `valor` as a number, or a text with "," or "." parsed, else 0;
 * an absent or unparsable `criadoEm` gives @p now; an empty `id` gives the next of @p ids, or
 * @p now in microseconds since the Unix epoch without one.
 */
PressupostoItem itemFromJson(const Json &map, const QDateTime &now, LineIdSequence *ids = nullptr);

/**
 * The month of a stored line's `mes`: a number truncated to an integer; anything else turned
 * into text and parsed as an integer; 1 when absent or unparsable. The result is not
 * range-checked (the load drops months outside 1..12).
 */
int mesFromJson(const Json &mes);

/// The automatic wallet line carrying @p valor (negative gives 0) with the description of @p lang.
PressupostoItem makeAutoCarteiraItem(double valor, const QDateTime &now, AppLang lang = AppLang::pt);

} // namespace lumedra
