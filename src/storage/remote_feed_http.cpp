// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "storage/remote_feed_http.h"

#include <QCoroNetworkReply>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <memory>

namespace lumedra {

QCoro::Task<FeedReply> getFeedOverHttp(QUrl url, std::chrono::milliseconds timeout)
{
    // One read per start: a manager of its own costs less than keeping one alive.
    QNetworkAccessManager network;
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    const auto deleteLater = [](QNetworkReply *r) { r->deleteLater(); };
    std::unique_ptr<QNetworkReply, decltype(deleteLater)> reply(network.get(request), deleteLater);
    FeedReply result;
    const bool finished = co_await qCoro(reply.get()).waitForFinished(timeout);
    if (!finished) {
        reply->abort();
        co_return result;
    }
    result.ok = reply->error() == QNetworkReply::NoError;
    result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    result.body = reply->readAll();
    // Qt reads the HTTP date forms; a blank or unreadable header gives an invalid value.
    result.lastModified = reply->header(QNetworkRequest::LastModifiedHeader).toDateTime();
    co_return result;
}

} // namespace lumedra
