// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace lumedra {

/// The embedded store's schema: the migration steps and the tables open to table requests.
namespace LocalSchema {

/// Table operations, as flags.
enum class Ops : unsigned { None = 0, Select = 1, Insert = 2, Update = 4, Delete = 8 };
constexpr Ops operator|(Ops a, Ops b) { return Ops(unsigned(a) | unsigned(b)); }
constexpr bool has(Ops set, Ops op) { return (unsigned(set) & unsigned(op)) != 0; }

/// A table that table requests may address, and the column that names its owner (what
/// row-level security compares with the signed-in user's id).
struct TableRule {
    QString name;
    QString ownerColumn;
    bool createdAtDefault = false; ///< created_at is filled with "now" when an insert omits it
    bool touchUpdatedAt = false;   ///< updated_at is set to "now" by every insert and update
    Ops granted = Ops::None;       ///< what a signed-in user may do (upsert needs insert and update)
    QStringList updatableColumns;  ///< when not empty, the only columns an update may set
};

/// The tables of the hosted project, in a fixed order.
const QList<TableRule> &tables();
/// The rule of @p name, or nothing for a table outside the list.
std::optional<TableRule> table(const QString &name);

/// Declared type of JSON columns (text affinity in SQLite; values are stored as JSON text).
inline const QString jsonType = QStringLiteral("JSONTEXT");
/// Declared type of server timestamps (text affinity; stored as UTC ISO-8601 with "Z").
inline const QString timestampType = QStringLiteral("TIMESTAMPTEXT");

/// The SQL of each step: element i brings version i to version i + 1.
const QStringList &migrationSteps();

} // namespace LocalSchema

} // namespace lumedra
