// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "core/common/app_lang.h"
#include "core/common/json_read.h"
#include "core/entry/carteira_digital.h"
#include "core/entry/funcionario.h"
#include "core/entry/ordered_map.h"
#include "core/entry/pressuposto_item.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace lumedra {

/// Staff per year, in insertion order.
using PessoalPorAno = OrderedMap<int, QList<Funcionario>>;
/// One year's assumption lines: month 1..12 → lines, in insertion order.
using PressupostosMeses = OrderedMap<int, QList<PressupostoItem>>;
/// Assumption lines per year and month.
using PressupostosPorAnoMes = OrderedMap<int, PressupostosMeses>;
/// Digital wallet per year.
using CarteiraPorAno = OrderedMap<int, CarteiraDigitalAno>;

/**
 * One business that the user follows. The identity fields map to a `clientes` row; the three
 * per-year maps are in-memory caches filled by the data pages' loads and are not part of it.
 */
struct Cliente
{
    QString id;
    QString nif;
    QString nome;
    QString responsavel;  ///< may be empty
    QString email;        ///< may be empty
    QString telemovel;    ///< digits only, may be empty
    QString tipoCliente = QStringLiteral("consultoria"); ///< "consultoria" or "software"
    AppLang idiomaPreferido = AppLang::pt;
    QList<int> anos;      ///< in the order added

    PessoalPorAno pessoalPorAno;
    PressupostosPorAnoMes pressupostosPorAnoMes;
    CarteiraPorAno carteiraPorAno;

    /// The `clientes` row for an upsert; empty nif, responsavel, email, telemovel become null.
    Json toDb(const QString &ownerId) const;

    /**
     * A client from a `clientes` row; never fails. Missing or null texts give "", a missing
     * `tipo_cliente` gives "consultoria"; the language is `idioma_preferido`, else `lang`,
     * else "pt" ("en" in any case gives en); `anos` keeps the elements that read as integers
     * above 0, and becomes [@p currentYear] when none remains.
     */
    static Cliente fromDb(const Json &row, int currentYear);

    /// A new client id: milliseconds since the Unix epoch of @p now, as decimal digits.
    static QString novoId(const QDateTime &now);
};

/// The client of @p id in @p clientes, or null. Pages hold a client by id and look it up on
/// each use: the list may drop or replace entries (a failed add, a reload) while they are open.
Cliente *findCliente(QList<Cliente> &clientes, const QString &id);
const Cliente *findCliente(const QList<Cliente> &clientes, const QString &id);

} // namespace lumedra
