// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "app/remote_build_info.h"

#include "app/semver.h"
#include "common/json_read.h"

#include <QCoroNetworkReply>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

RemoteBuildInfoCache::RemoteBuildInfoCache(QNetworkAccessManager *network, const QString &baseUrl, QObject *parent)
    : QObject(parent)
    , m_network(network)
    , m_feedUrl(feedUrl(baseUrl))
{
}

// A base such as "…/downloads" gains a slash and becomes "…/downloads/releases.win.json"; a base
// already ending in a slash gets none, and a blank base gives an empty URL that sync refuses.
QUrl RemoteBuildInfoCache::feedUrl(const QString &baseUrl)
{
    QString base = baseUrl.trimmed();
    if (base.isEmpty())
        return {};
    if (!base.endsWith(u'/'))
        base += u'/';
    return QUrl(base + u"releases.win.json"_s);
}

QCoro::Task<bool> RemoteBuildInfoCache::sync()
{
    if (!m_network || !m_feedUrl.isValid() || m_feedUrl.isEmpty())
        co_return false;
    // Tells, after the await, whether this object was destroyed while the request ran.
    QPointer<RemoteBuildInfoCache> self(this);

    QNetworkRequest request(m_feedUrl);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    const auto deleteLater = [](QNetworkReply *r) { r->deleteLater(); };
    // The reply is handed to deleteLater on every return path, including the timeout and error
    // returns.
    std::unique_ptr<QNetworkReply, decltype(deleteLater)> reply(m_network->get(request), deleteLater);

    // On timeout the request is aborted and the sync counts as failed.
    const bool finished = co_await qCoro(reply.get()).waitForFinished(m_timeout);
    if (!finished) {
        reply->abort();
        co_return false;
    }
    if (!self || reply->error() != QNetworkReply::NoError)
        co_return false;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Any status outside 2xx counts as a failure, even when Qt reports no network error.
    if (status < 200 || status > 299)
        co_return false;

    const auto feed = parseJson(reply->readAll());
    if (!feed)
        co_return false;

    RemoteBuildInfo next;
    // "?" stands in when the feed names no version.
    next.version = latestVersionInFeed(*feed).value_or(u"?"_s);
    // Qt reads the HTTP date forms; a blank or unreadable header gives an invalid value.
    const QDateTime modified = reply->header(QNetworkRequest::LastModifiedHeader).toDateTime();
    if (modified.isValid())
        next.lastModified = modified.toLocalTime();

    // changed is emitted only when the record differs; an unchanged feed still returns true.
    if (!(next == m_current)) {
        m_current = next;
        Q_EMIT changed();
    }
    co_return true;
}

} // namespace lumedra
