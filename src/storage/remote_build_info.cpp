// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "storage/remote_build_info.h"

#include "core/app/semver.h"
#include "core/common/json_read.h"

#include <QPointer>

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

RemoteBuildInfoCache::RemoteBuildInfoCache(FeedGetter get, const QString &baseUrl, QObject *parent)
    : QObject(parent)
    , m_get(std::move(get))
    , m_feedUrl(feedUrl(baseUrl))
{
}

QUrl RemoteBuildInfoCache::feedUrl(const QString &baseUrl)
{
    // For example, " base " becomes "base/releases.win.json"; blank text gives an empty URL, which
    // sync treats as no feed.
    QString base = baseUrl.trimmed();
    if (base.isEmpty())
        return {};
    if (!base.endsWith(u'/'))
        base += u'/';
    return QUrl(base + u"releases.win.json"_s);
}

QCoro::Task<bool> RemoteBuildInfoCache::sync()
{
    if (!m_get || !m_feedUrl.isValid() || m_feedUrl.isEmpty())
        co_return false;
    // The object may be destroyed while the GET is awaited, so the guard is checked before any
    // member is touched.
    QPointer<RemoteBuildInfoCache> self(this);
    const FeedReply reply = co_await m_get(m_feedUrl, m_timeout);
    if (!self || !reply.ok || reply.status < 200 || reply.status > 299)
        co_return false;
    const auto feed = parseJson(reply.body);
    if (!feed)
        co_return false;
    RemoteBuildInfo next;
    next.version = latestVersionInFeed(*feed).value_or(u"?"_s);
    if (reply.lastModified.isValid())
        next.lastModified = reply.lastModified.toLocalTime();

    // changed() is emitted only when the version or time actually differs, so repeated syncs with
    // the same feed do not trigger redraws.
    if (!(next == m_current)) {
        m_current = next;
        Q_EMIT changed();
    }
    co_return true;
}

} // namespace lumedra
