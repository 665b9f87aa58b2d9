// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

class QSettings;

namespace lumedra {

/// The manual's bookmarks and last chapter as kept in the settings store.
class ManualBookmarks
{
public:
    static constexpr const char *kBookmarksKey = "lumedra_manual_bookmarks";
    static constexpr const char *kLastIdKey = "lumedra_manual_last_id";

    /// The stored bookmark ids; none when the entry is missing.
    static QSet<QString> load(const QSettings &settings);

    /// Stores @p ids as a list in ascending text order.
    static void save(QSettings &settings, const QSet<QString> &ids);

    /// Adds @p id, or removes it when present; an empty id (no chapter selected) changes nothing.
    static QSet<QString> toggled(const QSet<QString> &ids, const QString &id);

    /// The ids in ascending text order, as they are stored.
    static QStringList sorted(const QSet<QString> &ids);

    static QString lastId(const QSettings &settings);
    static void saveLastId(QSettings &settings, const QString &id);
};

} // namespace lumedra
