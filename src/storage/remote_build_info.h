// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include <QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QUrl>

#include <chrono>
#include <functional>
#include <optional>

namespace lumedra {

/// The newest version the release feed names, and the feed's last-modified time (local).
struct RemoteBuildInfo {
    QString version = QStringLiteral("?");
    std::optional<QDateTime> lastModified;

    friend bool operator==(const RemoteBuildInfo &, const RemoteBuildInfo &) = default;
};

/// One GET of the feed: ok when an answer arrived without a transport or HTTP error.
struct FeedReply {
    bool ok = false;
    int status = 0;
    QByteArray body;
    QDateTime lastModified; ///< from the Last-Modified header; invalid when absent or unreadable
};

/// Does the GET; the network lives behind this so the footer's code needs no network library.
using FeedGetter = std::function<QCoro::Task<FeedReply>(QUrl url, std::chrono::milliseconds timeout)>;

/**
 * Reads the release feed for the footer. Owned by the start-up code; observers redraw on
 * changed(). A failed read keeps the published value and says nothing.
 */
class RemoteBuildInfoCache final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RemoteBuildInfoCache)

public:
    static constexpr std::chrono::milliseconds kDefaultTimeout{10000};

    /// @p baseUrl is the feed's web folder (a setting); empty means no feed is read.
    RemoteBuildInfoCache(FeedGetter get, const QString &baseUrl, QObject *parent = nullptr);

    const RemoteBuildInfo &current() const { return m_current; }

    /// The whole wait for the feed, the time-out included.
    void setTimeout(std::chrono::milliseconds timeout) { m_timeout = timeout; }

    /// "releases.win.json" in the trimmed base folder (a final "/" added); empty for no base.
    static QUrl feedUrl(const QString &baseUrl);

    /**
     * GETs the feed once. On a 2xx answer whose body is JSON, publishes the feed's latest version
     * ("?" when it names none) and its last-modified time. Returns whether it published.
     */
    QCoro::Task<bool> sync();

Q_SIGNALS:
    void changed();

private:
    FeedGetter m_get;
    QUrl m_feedUrl;
    std::chrono::milliseconds m_timeout = kDefaultTimeout;
    RemoteBuildInfo m_current;
};

} // namespace lumedra
