// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "storage/build_info.h"

#include "core/common/iso8601.h"
#include "lumedra_version.h"

#include <QFileInfo>
#include <QSettings>

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

BuildRecordDecision decideBuildRecord(const QString &storedVersion, const QString &storedIso,
                                      const QString &programVersion, const QDateTime &buildTime,
                                      bool updated)
{
    // A blank stored time counts as absent without being parsed, and a stored text the parser does
    // not accept also leaves no time; either case forces a rewrite.
    const auto storedTime = storedIso.trimmed().isEmpty() ? std::nullopt : parseIsoDateTime(storedIso);
    if (updated || storedVersion != programVersion || !storedTime)
        return {true, buildTime};
    // Example: stored version "1.2", program "1.2", a valid stored time and updated false, so the
    // stored time is kept in local time and nothing is written; with program "1.3" the build time
    // is returned with rewrite true.
    return {false, storedTime->toLocalTime()};
}

BuildInfoCache::BuildInfoCache(QObject *parent)
    : QObject(parent)
{
}

QString BuildInfoCache::programVersion()
{
    return QStringLiteral(LUMEDRA_VERSION_STRING);
}

void BuildInfoCache::syncOnAppStart(bool updated, QSettings &settings, const QString &programVersion,
                                    const QString &executablePath, const QDateTime &now)
{
    // Settings are written only when publishOnAppStart() asks for a rewrite; otherwise they are
    // left untouched.
    if (const auto record = publishOnAppStart(updated, settings, programVersion, executablePath, now))
        writeRecord(settings, *record);
}

std::optional<BuildInfoCache::Record> BuildInfoCache::publishOnAppStart(bool updated, const QSettings &settings,
                                                                        const QString &programVersion,
                                                                        const QString &executablePath,
                                                                        const QDateTime &now)
{
    const QString storedVersion = settings.value(QLatin1String(kVersionKey)).toString();
    const QString storedIso = settings.value(QLatin1String(kUpdatedAtKey)).toString();

    QDateTime buildTime;
    const QFileInfo exe(executablePath);
    // The build time falls back to now when the path is empty, the file does not exist, or its
    // modification time is not valid.
    if (!executablePath.isEmpty() && exe.exists())
        buildTime = exe.lastModified().toLocalTime();
    if (!buildTime.isValid())
        buildTime = now.toLocalTime();

    const BuildRecordDecision d = decideBuildRecord(storedVersion, storedIso, programVersion, buildTime, updated);
    BuildInfo next{programVersion, d.shownTime};
    // changed() is emitted only when the version or the shown time differs from the published one,
    // so a start that repeats the same values stays quiet.
    if (!(next == m_current)) {
        m_current = next;
        Q_EMIT changed();
    }
    if (!d.rewrite)
        return std::nullopt;
    // The shown time is stored as local ISO text, so the next start reads back the same moment
    // and, with the same version, keeps it.
    return Record{programVersion, toIsoString(d.shownTime.toLocalTime())};
}

void BuildInfoCache::writeRecord(QSettings &settings, const Record &record)
{
    settings.setValue(QLatin1String(kVersionKey), record.version);
    settings.setValue(QLatin1String(kUpdatedAtKey), record.updatedAtIso);
    // sync() writes the values at once instead of waiting for the settings object to flush later.
    settings.sync();
}

} // namespace lumedra
