// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>

#include <optional>

class QSettings;

namespace lumedra {

/// Which version this copy is and when it was built/installed. Version "?" until known.
struct BuildInfo {
    QString version = QStringLiteral("?");
    std::optional<QDateTime> builtAt; ///< local time

    friend bool operator==(const BuildInfo &, const BuildInfo &) = default;
};

/// The stored build record and what the current start should do with it.
struct BuildRecordDecision {
    bool rewrite = false;   ///< store version and build time again
    QDateTime shownTime;    ///< the time to publish
};

/**
 * The rule of the start-up record: rewrite when forced (the "updated" hook), when the stored
 * version differs, or when no valid time is stored; otherwise keep the stored time.
 */
BuildRecordDecision decideBuildRecord(const QString &storedVersion, const QString &storedIso,
                                      const QString &programVersion, const QDateTime &buildTime,
                                      bool updated);

/**
 * The observable build information of this copy. Owned by the start-up code and handed to the
 * footer; observers redraw on changed().
 */
class BuildInfoCache final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BuildInfoCache)

public:
    static constexpr const char *kVersionKey = "buildinfo.version";
    static constexpr const char *kUpdatedAtKey = "buildinfo.updatedAtIso";

    explicit BuildInfoCache(QObject *parent = nullptr);

    const BuildInfo &current() const { return m_current; }

    /**
     * Records the build information in @p settings and publishes it. The build time is the
     * modification time of @p executablePath in local time, or @p now when it cannot be read.
     * Settings are synced before returning so a hook call that exits at once keeps them.
     */
    void syncOnAppStart(bool updated, QSettings &settings, const QString &programVersion,
                        const QString &executablePath, const QDateTime &now);

    /// The two values syncOnAppStart() writes.
    struct Record {
        QString version;
        QString updatedAtIso;
    };

    /**
     * syncOnAppStart() in two steps, for a start that writes its settings after the first
     * frame: publishes the build information and answers what must be written, if anything.
     */
    std::optional<Record> publishOnAppStart(bool updated, const QSettings &settings, const QString &programVersion,
                                            const QString &executablePath, const QDateTime &now);
    /// Writes @p record and syncs the settings.
    static void writeRecord(QSettings &settings, const Record &record);

    /// The program's own version, as set once in the build.
    static QString programVersion();

Q_SIGNALS:
    void changed();

private:
    BuildInfo m_current;
};

} // namespace lumedra
