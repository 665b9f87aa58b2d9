// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "core/files/backup_settings.h"

#include "core/common/iso8601.h"
#include "core/files/folder_rules.h"

#include <QSettings>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

namespace {

// A value is returned only when the key exists and converts to a number. A stored 0 comes back as
// 0, not nothing.
std::optional<qint64> readMs(const QSettings &store, const QString &key)
{
    bool ok = false;
    const qint64 v = store.value(key).toLongLong(&ok);
    if (!store.contains(key) || !ok)
        return std::nullopt;
    return v;
}

// Nothing removes the key, so readMs later reads it back as nothing.
void writeMs(QSettings &store, const QString &key, std::optional<qint64> ms)
{
    if (ms)
        store.setValue(key, *ms);
    else
        store.remove(key);
}

// Only the JSON boolean true counts. "true" and 1 give false.
bool isTrue(const Json &settings, const char *key)
{
    const Json &v = jsonMember(settings, key);
    return v.is_boolean() && v.get<bool>();
}

} // namespace

int clampKeepLastN(qint64 n)
{
    // For example, 0 gives 1, -3 gives 1 and 500 gives 200.
    return int(std::clamp<qint64>(n, 1, 200));
}

int parseKeepLastN(const QString &text, int current)
{
    bool ok = false;
    // For example, " 15 " gives 15, "1000" gives 200, and "abc" gives `current` clamped.
    const qint64 n = text.trimmed().toLongLong(&ok);
    return clampKeepLastN(ok ? n : current);
}

BackupSettings readBackupSettings(const QSettings &store, const QString &userFolderName)
{
    BackupSettings s;
    s.folder = normalizeBackupBaseFolder(store.value(BackupKeys::folder).toString().trimmed(), userFolderName);
    s.autoWeekly = store.value(BackupKeys::autoWeekly, false).toBool();
    s.lastAutoMs = readMs(store, BackupKeys::lastAutoMs);
    s.lastExportMs = readMs(store, BackupKeys::lastExportMs);
    s.lastExportMode = store.value(BackupKeys::lastExportMode).toString();
    s.encryptEnabled = store.value(BackupKeys::encryptEnabled, false).toBool();
    s.rememberPassword = store.value(BackupKeys::rememberPassword, false).toBool();
    s.autoCleanup = store.value(BackupKeys::autoCleanup, true).toBool();
    bool ok = false;
    // A stored value that is not a number falls back to 20 before clamping.
    const qint64 keep = store.value(BackupKeys::keepLastN, 20).toLongLong(&ok);
    s.keepLastN = clampKeepLastN(ok ? keep : 20);
    return s;
}

void writeBackupSettings(QSettings &store, const BackupSettings &s)
{
    // The folder is written trimmed but not normalised; readBackupSettings normalises it on the
    // next read.
    store.setValue(BackupKeys::folder, s.folder.trimmed());
    store.setValue(BackupKeys::autoWeekly, s.autoWeekly);
    writeMs(store, BackupKeys::lastAutoMs, s.lastAutoMs);
    writeMs(store, BackupKeys::lastExportMs, s.lastExportMs);
    // An empty mode removes the key rather than storing an empty text.
    if (s.lastExportMode.isEmpty())
        store.remove(BackupKeys::lastExportMode);
    else
        store.setValue(BackupKeys::lastExportMode, s.lastExportMode);
    store.setValue(BackupKeys::encryptEnabled, s.encryptEnabled);
    store.setValue(BackupKeys::rememberPassword, s.rememberPassword);
    store.setValue(BackupKeys::autoCleanup, s.autoCleanup);
    // The keep number is clamped on write as well as on read.
    store.setValue(BackupKeys::keepLastN, clampKeepLastN(s.keepLastN));
}

bool isAutoBackupDue(std::optional<qint64> lastAutoMs, qint64 nowMs)
{
    if (!lastAutoMs || *lastAutoMs == 0)
        return true;
    // Exactly seven days after the last run is already due. A clock set back, giving a negative
    // difference, is not due.
    return nowMs - *lastAutoMs >= kAutoBackupPeriodMs;
}

QString effectiveBaseFolder(const BackupSettings &settings, const QProcessEnvironment &env)
{
    // A folder of blanks only falls back to the default path.
    const QString chosen = settings.folder.trimmed();
    return chosen.isEmpty() ? defaultBackupFolderPath(env) : chosen;
}

BackupSettings settingsFromBackup(const BackupSettings &current, const Json &settings, const QString &exportedAt,
                                  const QString &mode, const QString &userFolderName, const QDateTime &now,
                                  const std::function<bool(const QString &)> &folderExists)
{
    BackupSettings s = current;
    const QString folder = normalizeBackupBaseFolder(jsonToText(jsonMember(settings, "backup_folder")).trimmed(),
                                                     userFolderName);
    // A folder that is empty, missing on disk, or given without a `folderExists` function leaves
    // the current folder unchanged.
    if (!folder.isEmpty() && folderExists && folderExists(folder))
        s.folder = folder;
    s.autoWeekly = isTrue(settings, "auto_weekly");
    s.autoCleanup = isTrue(settings, "auto_cleanup");
    s.encryptEnabled = isTrue(settings, "encrypt_enabled");
    s.rememberPassword = isTrue(settings, "remember_password");
    s.keepLastN = parseKeepLastN(jsonToText(jsonMember(settings, "keep_last_n")), current.keepLastN);
    const auto exported = parseIsoDateTime(exportedAt);
    // An `exportedAt` that does not parse records the export at `now`. `lastAutoMs` keeps its
    // current value because `s` starts as a copy of `current`.
    s.lastExportMs = (exported ? *exported : now).toMSecsSinceEpoch();
    s.lastExportMode = mode;
    return s;
}

} // namespace lumedra
