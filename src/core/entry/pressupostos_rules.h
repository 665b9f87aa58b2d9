// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "core/clients/cliente.h"
#include "core/common/app_lang.h"
#include "core/entry/pressuposto_item.h"

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringView>

#include <optional>

namespace lumedra {

/// "Janeiro" … "Dezembro" / "January" … "December"; @p mes 1..12.
QString nomeMesCompleto(int mes, AppLang lang);

/**
 * Puts the automatic wallet line into every month of the year when the year's wallet has a
 * value: its amount is that value (0 when negative), its description in @p lang, created @p now;
 * it replaces a month's line with the reserved id in place, or is appended. Nothing otherwise.
 */
void aplicarLinhaCarteira(Cliente &cliente, int ano, const QDateTime &now, AppLang lang);

/// The key figures of one month of the assumptions page.
struct PressupostosFiguras
{
    double inputsMes = 0;     ///< Σ the month's lines, the automatic one included
    double pessoalMes = 0;    ///< staff cost of the month (joined members)
    double caixaFimMes = 0;   ///< estimated cash at the end of the month
    double entradasMes = 0;   ///< customer and other receipts + financing in
    double saidasMes = 0;     ///< supplier and other payments + payroll + CAPEX + financing out
    double pessoalYtd = 0;
    double entradasYtd = 0;
    double saidasYtd = 0;     ///< with the payroll to date
};

/// The figures of month @p mes; reads the month lists as they are (creates empty ones).
PressupostosFiguras pressupostosFiguras(Cliente &cliente, int ano, int mes);

/// One line of a kind's block.
struct LinhaVista
{
    QString id;
    QString descricao;
    QString valor;         ///< fmtEur
    bool automatica = false; ///< the wallet line: neither edited nor deleted
};

/// One kind's block of a section.
struct TipoVista
{
    PressupostoTipo tipo = PressupostoTipo::fse;
    QString label;
    QString total;         ///< fmtEur of the kind's lines
    QString movimentos;    ///< "{n} movimentos" / "{n} items"
    QList<LinhaVista> linhas; ///< oldest first
};

/// One section card.
struct SeccaoVista
{
    PressSection seccao = PressSection::resultados;
    QString titulo;
    QString total;
    bool expandida = false; ///< opens expanded when its total is above 0
    QList<TipoVista> tipos;
};

/// Everything the assumptions page shows for the month, texts ready.
struct PressupostosVista
{
    PressupostosFiguras figuras;
    QString mes;           ///< the month's full name
    QString inputsMes, pessoalMes, caixaFimMes;
    QString entradasMes, saidasMes, pessoalYtd, entradasYtd, saidasYtd;
    QString periodo;       ///< "Jan–{month name}"
    bool podeCopiar = false; ///< from February on
    bool podeLimpar = false; ///< the month has lines
    QList<SeccaoVista> seccoes;
};

/**
 * The month as the page shows it after putting the wallet line in (aplicarLinhaCarteira; every
 * month, so that a year just loaded counts the wallet in the months not shown too) and sorting
 * the month by creation time.
 */
PressupostosVista pressupostosVista(Cliente &cliente, int ano, int mes, const QDateTime &now, AppLang lang);

/// The fourteen kinds the add dialog offers (all but the wallet's), in order.
QList<PressupostoTipo> tiposDoDialogo();

/// The amount field's first text: two decimals with a comma ("0,00", "1234,50").
QString textoValorLinha(double valor);

/**
 * The amount typed in the dialog: trimmed, spaces and "€" removed, commas read as points;
 * a negative amount gives its absolute value; nothing when it is not a number.
 */
std::optional<double> lerValorLinha(QStringView texto);

/// What the add/edit dialog reads.
struct LinhaForm
{
    PressupostoTipo tipo = PressupostoTipo::fse;
    QString descricao;
    QString valor;
};

/**
 * The line the dialog makes, or nothing when its amount is not a number: the edited line's id
 * and creation time, or for a new one the microseconds since the Unix epoch of @p now (one more
 * for each already in @p idsUsados) and @p now; an empty description becomes the kind's label.
 */
std::optional<PressupostoItem> linhaDoFormulario(const LinhaForm &form, const PressupostoItem *editada,
                                                 const QDateTime &now, AppLang lang, const QSet<QString> &idsUsados = {});

/// The ids of every line of the year, to keep new ones apart.
QSet<QString> idsDoAno(const Cliente &cliente, int ano);

/**
 * Stores the dialog's line in the month: an edit replaces the line of that id (when it is no
 * longer there it is dropped), a new line is appended; the month is then sorted.
 */
void guardarLinha(QList<PressupostoItem> &mes, const PressupostoItem &linha, bool edicao);

/// Removes every line of @p id, except the wallet line.
void eliminarLinha(QList<PressupostoItem> &mes, const QString &id);

/// The previous month's lines to copy: all but the wallet line.
QList<PressupostoItem> linhasParaCopiar(const QList<PressupostoItem> &anterior);

/**
 * Copies @p copia into the month (emptied first when @p substituir): each line new, with the
 * id "{microseconds of now}_{old id}" (the microseconds counted on while that meets an id in
 * @p idsUsados or the month), the same kind, description and amount, created @p now; the month
 * is then sorted.
 */
void copiarLinhas(QList<PressupostoItem> &mes, const QList<PressupostoItem> &copia, bool substituir,
                  const QDateTime &now, const QSet<QString> &idsUsados = {});

} // namespace lumedra
