// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "core/files/backup_payload.h"

#include "core/common/iso8601.h"

#include <algorithm>
#include <set>

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

namespace {

// An absent or invalid time becomes JSON null, not an empty string, so `since` and
// `export_last_at` read as null when there is none. Otherwise the value is the zone-less local
// text from backupTimeText.
Json isoOrNull(const std::optional<QDateTime> &t)
{
    if (!t || !t->isValid())
        return nullptr;
    return toStd(backupTimeText(*t));
}

QString two(int n)
{
    // Pads to two digits with leading zeros: 9 gives "09" and 0 gives "00". A value of 100 or more
    // is left as it is.
    return QString::number(n).rightJustified(2, u'0');
}

} // namespace

Json BackupSettingsSnapshot::toPageJson() const
{
    Json j = Json::object();
    j["backup_folder"] = toStd(backupFolder);
    j["backup_user_email"] = toStd(userEmail);
    j["backup_user_folder"] = toStd(userFolder);
    j["backup_effective_folder"] = toStd(effectiveFolder);
    j["auto_weekly"] = autoWeekly;
    j["auto_cleanup"] = autoCleanup;
    j["keep_last_n"] = keepLastN;
    j["encrypt_enabled"] = encryptEnabled;
    j["remember_password"] = rememberPassword;
    j["export_last_at"] = isoOrNull(exportLastAt);
    return j;
}

// Holds the same keys as toPageJson except `backup_effective_folder` and `export_last_at`.
Json BackupSettingsSnapshot::toAutoJson() const
{
    Json j = Json::object();
    j["backup_folder"] = toStd(backupFolder);
    j["backup_user_email"] = toStd(userEmail);
    j["backup_user_folder"] = toStd(userFolder);
    j["auto_weekly"] = autoWeekly;
    j["auto_cleanup"] = autoCleanup;
    j["keep_last_n"] = keepLastN;
    j["encrypt_enabled"] = encryptEnabled;
    j["remember_password"] = rememberPassword;
    return j;
}

const QStringList &backupYearTables()
{
    // The payload builder, readBackupContents and planRestore all walk this list. A table missing
    // from it is neither written nor read.
    static const QStringList tables = {u"pessoal_por_ano"_s, u"pressupostos_por_ano"_s, u"carteira_digital_por_ano"_s,
                                       u"eni_lda_por_ano"_s};
    return tables;
}

QString backupTimeText(const QDateTime &t)
{
    // The time is converted to local time before formatting, so a UTC instant is written as local
    // wall-clock time with no zone.
    return toIsoString(t.toLocalTime());
}

QString backupInstantText(const QDateTime &t)
{
    const QDateTime local = t.toLocalTime();
    const int offset = local.offsetFromUtc();
    // The absolute value is taken first so that minutes % 60 is never negative. For example, an
    // offset of -12600 s gives minutes = 210, sign '-', two(3) and two(30), so "-03:30".
    const int minutes = (offset < 0 ? -offset : offset) / 60;
    return backupTimeText(local) + (offset < 0 ? u'-' : u'+') + two(minutes / 60) + u':' + two(minutes % 60);
}

QList<ClientesBackupQuery> clientesBackupQueries(const std::optional<QDateTime> &since)
{
    // Without a valid `since`, there is one unfiltered read, ordered by `created_at`.
    if (!since || !since->isValid())
        return {{{}, {}, u"created_at"_s}};
    const QString iso = backupInstantText(*since);
    // Both reads use the same instant; the second is the `created_at` fallback.
    return {{u"updated_at"_s, iso, u"updated_at"_s}, {u"created_at"_s, iso, u"created_at"_s}};
}

std::optional<int> backupYearOf(const Json &value)
{
    bool ok = false;
    // The value goes through its text form, so "2024" and 2024 both give 2024. Text that toInt
    // rejects, such as "abc", gives nothing.
    const int year = jsonToText(value).toInt(&ok);
    if (!ok)
        return std::nullopt;
    return year;
}

Json buildClientesBackupPayload(BackupPayloadInput input)
{
    // The rows move into the payload: a large account's rows are never held twice.
    std::optional<std::set<int>> selection;
    // A std::set sorts and deduplicates the selection. "No selection" (nullopt) is kept distinct
    // from an empty selection.
    if (input.selectedYears)
        selection.emplace(input.selectedYears->cbegin(), input.selectedYears->cend());

    Json clientes = Json::array();
    std::set<int> seenYears;
    std::set<std::string> keptIds;
    if (input.rows.is_array()) {
        // Rows are iterated by reference so they can be moved out of `input.rows` below.
        for (Json &row : input.rows) {
            if (!row.is_object())
                continue;
            Json years = Json::array();
            const Json &anos = jsonMember(row, "anos");
            if (anos.is_array()) {
                for (const Json &element : anos) {
                    const auto y = backupYearOf(element);
                    // With any selection present, even an empty one, unselected years are dropped
                    // here.
                    if (!y || (selection && !selection->contains(*y)))
                        continue;
                    years.push_back(*y);
                }
            }
            // A row is dropped only when the selection is non-empty and no year is left. For
            // example, with selection {2023}, `anos` ["2022", 2023] becomes [2023], while ["2022"]
            // drops the row. With an empty selection, every row is kept with `anos` emptied.
            if (selection && !selection->empty() && years.empty())
                continue;
            for (const Json &y : years)
                seenYears.insert(y.get<int>());
            // The kept id texts are what the per-year rows are matched against below.
            keptIds.insert(toStd(jsonToText(jsonMember(row, "id"))));
            row["anos"] = std::move(years);
            clientes.push_back(std::move(row));
        }
    }

    Json years = Json::array();
    // The list is the selection when one is given, otherwise the distinct kept years. It is
    // ascending either way because both are std::set.
    for (const int y : selection ? *selection : seenYears)
        years.push_back(y);

    Json payload = Json::object();
    payload["schema"] = 1;
    payload["app"] = "Lumedra";
    payload["exported_at"] = toStd(backupTimeText(input.exportedAt));
    payload["mode"] = input.incremental ? "incremental" : "full";
    payload["since"] = isoOrNull(input.since);
    payload["years"] = std::move(years);
    payload["owner_email"] = toStd(input.ownerEmail);
    payload["settings"] = input.settings.is_object() ? std::move(input.settings) : Json::object();
    payload["clientes"] = std::move(clientes);
    for (const QString &table : backupYearTables()) {
        Json kept = Json::array();
        // A pointer into `input.yearRows` lets the rows be moved. A missing table gives an empty
        // array.
        Json *rows = input.yearRows.is_object() && input.yearRows.contains(toStd(table)) ? &input.yearRows[toStd(table)] : nullptr;
        if (rows && rows->is_array()) {
            for (Json &row : *rows) {
                if (!row.is_object() || !keptIds.contains(toStd(jsonToText(jsonMember(row, "cliente_id")))))
                    continue;
                const auto ano = backupYearOf(jsonMember(row, "ano"));
                // Here an empty selection keeps every year.
                if (!ano || (selection && !selection->empty() && !selection->contains(*ano)))
                    continue;
                kept.push_back(std::move(row));
            }
        }
        // Every table in backupYearTables gets a key, even when its array is empty.
        payload[toStd(table)] = std::move(kept);
    }
    return payload;
}

QByteArray serializeBackupPayload(const Json &payload)
{
    return dumpJson(payload, 2);
}

} // namespace lumedra
