// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "core/help/manual_bookmarks.h"

#include <QSettings>

#include <algorithm>

namespace lumedra {

QSet<QString> ManualBookmarks::load(const QSettings &settings)
{
    // A missing entry reads as an empty list, giving an empty set; repeated ids in the stored list
    // collapse into one.
    const QStringList stored = settings.value(QLatin1String(kBookmarksKey)).toStringList();
    return QSet<QString>(stored.cbegin(), stored.cend());
}

void ManualBookmarks::save(QSettings &settings, const QSet<QString> &ids)
{
    // Sorting first makes the stored list independent of the set's hash order, so the same
    // bookmarks always write the same value.
    settings.setValue(QLatin1String(kBookmarksKey), sorted(ids));
}

QSet<QString> ManualBookmarks::toggled(const QSet<QString> &ids, const QString &id)
{
    QSet<QString> out = ids;
    if (id.isEmpty())
        return out;
    // remove returns false only when the id was absent, and that is the one case that inserts it.
    if (!out.remove(id))
        out.insert(id);
    return out;
}

QStringList ManualBookmarks::sorted(const QSet<QString> &ids)
{
    QStringList out(ids.cbegin(), ids.cend());
    std::sort(out.begin(), out.end());
    return out;
}

QString ManualBookmarks::lastId(const QSettings &settings)
{
    return settings.value(QLatin1String(kLastIdKey)).toString();
}

void ManualBookmarks::saveLastId(QSettings &settings, const QString &id)
{
    settings.setValue(QLatin1String(kLastIdKey), id);
}

} // namespace lumedra
