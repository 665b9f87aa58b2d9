// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "core/common/json_read.h"

#include <QString>
#include <QStringView>

#include <array>
#include <functional>
#include <optional>

namespace lumedra {

/// The twenty values of a sole trader versus company comparison, in their fixed order (the
/// order of the stored JSON keys too).
enum class EniLdaCampo {
    faturacao,           ///< entered: annual revenue
    salarios14,          ///< entered: annual salaries (14 payments)
    ssEmpresa,           ///< computed: employer social security
    renda,               ///< entered: annual rent
    outros,              ///< entered: other operating costs
    needMensal,          ///< entered: the partner's net monthly need
    eniIrs,              ///< computed: sole trader income tax
    eniSs,               ///< computed: sole trader social security
    ldaCustoGerente,     ///< computed: manager pay cost to the company
    ldaIrc,              ///< computed: company income tax
    ldaIrsPessoal,       ///< computed: the partner's personal income tax
    crescimento1,        ///< entered: growth scenario 1, %
    crescimento2,        ///< entered: growth scenario 2, %
    custosCrescimentoPct, ///< entered: cost growth in the growth scenarios, %
    taxaSsEmpresaPct,    ///< rate, %
    taxaEniIrsPct,       ///< rate, %
    eniSsMensal,         ///< euros per month
    ldaGerenteFactor,    ///< multiplier
    taxaIrcPct,          ///< rate, %
    taxaIrsPessoalPct,   ///< rate, %
};

inline constexpr int kEniLdaCampos = 20;

/// Every field in order.
const std::array<EniLdaCampo, kEniLdaCampos> &eniLdaCampos();
/// The stored JSON key of a field ("faturacao_anual", …).
const char *eniLdaJsonKey(EniLdaCampo c);
/// The text a field starts with.
QString eniLdaDefaultText(EniLdaCampo c);
/// Whether a field is written by the calculation (the page shows it read-only).
bool eniLdaCalculado(EniLdaCampo c);
/// Whether changing a field runs the calculation.
bool eniLdaDisparaCalculo(EniLdaCampo c);

/**
 * Number of a field's text: trimmed, spaces removed, "." dropped as a thousands separator when
 * a "," is present too, "," read as the decimal point. Empty or not a number gives 0, and so
 * does a value that is not finite (it could not be stored as JSON).
 */
double parseNum(QStringView text);

/// parseNum that tells bad text apart: nothing when the text (non-empty) is not a finite number.
std::optional<double> parseNumChecked(QStringView text);

/// A computed value as its field shows it: "0" when not finite, a whole number without
/// decimals (within 1e-9), else two decimals with a point.
QString fmtNum(double v);

/// The text a stored JSON value gets in its field: a real in its shortest form ("400000.0"),
/// an integer as written, a text unchanged.
QString eniLdaTextoDeJson(const Json &value);

/**
 * One comparison. The texts of the twenty fields are the state; every figure is read from
 * them. Setting an entered or rate field runs the calculation, which rewrites the six
 * computed fields. A listener hears every text that actually changed.
 */
class EniLdaModel {
public:
    EniLdaModel(); ///< default texts, then one calculation

    const QString &text(EniLdaCampo c) const { return m_texts[idx(c)]; }
    /// Sets a field as the user's typing does (runs the calculation when the field drives it).
    void setText(EniLdaCampo c, const QString &text);
    double valor(EniLdaCampo c) const { return parseNum(text(c)); }

    /// Called with the field whose text changed (by typing or by the calculation).
    std::function<void(EniLdaCampo)> onChanged;

    void recalcDerived();
    void resetAssumptionsToDefaults();
    /// Empties the eight entered fields; rates stay; the calculation follows.
    void clearAll();

    /// The stored object: the twenty keys in order, each the parsed number of its field.
    Json toJson() const;
    /// Applies a stored object as loading does: each present, non-null key sets its field to
    /// the value's text form; absent keys leave their field. Not an object: nothing changes.
    void aplicarGuardado(const Json &data);

    // Figures, euros per year unless said.
    double faturacaoAnual() const { return valor(EniLdaCampo::faturacao); }
    double salariosAnuais() const { return valor(EniLdaCampo::salarios14); }
    double ssEmp() const { return valor(EniLdaCampo::ssEmpresa); }
    double rendaAnual() const { return valor(EniLdaCampo::renda); }
    double outrosAnual() const { return valor(EniLdaCampo::outros); }
    double totalGastosOperacionais() const;
    double lucroOperacional() const;
    double eniIrsVal() const { return valor(EniLdaCampo::eniIrs); }
    double eniSsVal() const { return valor(EniLdaCampo::eniSs); }
    double eniEncargos() const;
    double eniResultadoLiquido() const;
    double needMensalVal() const { return valor(EniLdaCampo::needMensal); }
    double needAnual() const;
    double eniCapitalAcum() const;
    double ldaCustoGerenteVal() const { return valor(EniLdaCampo::ldaCustoGerente); }
    double ldaLucroTributavel() const;
    double ldaIrcVal() const { return valor(EniLdaCampo::ldaIrc); }
    double ldaLucroRetido() const;
    double ldaIrsPessoalVal() const { return valor(EniLdaCampo::ldaIrsPessoal); }
    double ldaImpostosTotais() const;
    double poupanca() const;

    /// Every getter by its name without the leading "_", in the order above.
    Json gettersJson() const;

private:
    static std::size_t idx(EniLdaCampo c) { return static_cast<std::size_t>(c); }
    double pctOrDefault(EniLdaCampo c, double defPct) const;
    double numOrDefault(EniLdaCampo c, double def) const;
    void writeComputed(EniLdaCampo c, double v);

    std::array<QString, kEniLdaCampos> m_texts;
    bool m_recalculating = false;
};

} // namespace lumedra
