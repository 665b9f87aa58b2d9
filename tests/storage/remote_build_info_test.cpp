// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "storage/remote_build_info.h"
#include "storage/remote_feed_http.h"

#include <QLocale>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimeZone>

#include <gtest/gtest.h>

using namespace lumedra;
using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace {

/// A one-route HTTP server on loopback: answers every request with the set reply, or never.
class FeedServer
{
public:
    FeedServer()
    {
        // Port 0 lets the system pick a free loopback port. baseUrl reads the chosen one back.
        EXPECT_TRUE(m_server.listen(QHostAddress::LocalHost, 0));
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            // A loop drains every queued connection. Each socket is parented to the server, so it
            // is deleted with it.
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                socket->setParent(&m_server);
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    // The bytes of every connection pile up in one buffer, and the reply waits
                    // until the end of the headers has arrived. The test requests are GETs without
                    // a body, so that is the whole request.
                    m_request += socket->readAll();
                    // When silent, the request is read but never answered, which forces the client
                    // onto its time-out.
                    if (!m_request.contains("\r\n\r\n") || silent)
                        return;
                    socket->write(response);
                    // Closing after the write, together with "Connection: close" and
                    // Content-Length, marks the end of the body for the client.
                    socket->disconnectFromHost();
                });
            }
        });
    }

    // The path prefix is "/feed". The cache adds "releases.win.json" to it, as the request check
    // below expects.
    QString baseUrl() const { return u"http://127.0.0.1:%1/feed"_s.arg(m_server.serverPort()); }
    QByteArray request() const { return m_request; }

    void reply(int status, const QByteArray &body, const QByteArray &lastModified = {})
    {
        // The reason phrase "X" is arbitrary; only the status number is read.
        response = "HTTP/1.1 " + QByteArray::number(status) + " X\r\nContent-Type: application/json\r\n";
        // A null array leaves the header out, but an empty or blank one still sends it. That is
        // how the "blank header" case differs from "no header".
        if (!lastModified.isNull())
            response += "Last-Modified: " + lastModified + "\r\n";
        response += "Content-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
    }

    // Both fields are public, so a test can change the reply or go silent between syncs.
    QByteArray response;
    bool silent = false;

private:
    QTcpServer m_server;
    QByteArray m_request;
};

struct ReleaseFeed : ::testing::Test {
    FeedServer server;
};

} // namespace

TEST(RemoteBuildInfo, FeedUrl)
{
    // Surrounding spaces and one trailing slash are trimmed before "/releases.win.json" is
    // appended. Blank input yields an empty URL.
    EXPECT_EQ(RemoteBuildInfoCache::feedUrl(u" https://x.pt/rel "_s), QUrl(u"https://x.pt/rel/releases.win.json"_s));
    EXPECT_EQ(RemoteBuildInfoCache::feedUrl(u"https://x.pt/rel/"_s), QUrl(u"https://x.pt/rel/releases.win.json"_s));
    EXPECT_TRUE(RemoteBuildInfoCache::feedUrl(u"  "_s).isEmpty());
}

TEST_F(ReleaseFeed, PublishesTheLatestVersionAndLastModified)
{
    // "1.2.10" is expected as the latest even though, compared as text, it sorts before "1.2.9".
    server.reply(200, R"({"releases":[{"version":"1.2.9"},{"version":"1.2.10"}]})", "Sun, 06 Nov 1994 08:49:37 GMT");
    RemoteBuildInfoCache cache(getFeedOverHttp, server.baseUrl());
    // Before any sync the cache publishes the placeholder version "?".
    EXPECT_EQ(cache.current().version, u"?"_s);
    QSignalSpy spy(&cache, &RemoteBuildInfoCache::changed);

    // waitFor runs the event loop until the task ends. That lets the FeedServer lambdas answer on
    // this same thread.
    EXPECT_TRUE(QCoro::waitFor(cache.sync()));
    EXPECT_TRUE(server.request().startsWith("GET /feed/releases.win.json HTTP/1.1\r\n")) << server.request().toStdString();
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(cache.current().version, u"1.2.10"_s);
    ASSERT_TRUE(cache.current().lastModified.has_value());
    // The GMT header is kept as the same instant but handed out in local time, so it is compared
    // after converting back to UTC.
    EXPECT_EQ(cache.current().lastModified->toUTC(), QDateTime(QDate(1994, 11, 6), QTime(8, 49, 37), QTimeZone::utc()));
    EXPECT_EQ(cache.current().lastModified->timeSpec(), Qt::LocalTime);
}

TEST_F(ReleaseFeed, MissingBlankOrBadHeaderAndNoVersion)
{
    struct Case {
        const char *why;
        QByteArray header;
        QByteArray body;
        QString version;
    };
    // A missing, blank or unreadable Last-Modified still publishes the version but gives no date.
    // A feed without a version publishes "?" yet keeps a date from a good header.
    const Case cases[] = {
        {"no header", QByteArray(), R"({"version":"2.0.0"})", u"2.0.0"_s},
        {"blank header", " ", R"({"version":"2.0.0"})", u"2.0.0"_s},
        {"unreadable header", "last tuesday", R"({"version":"2.0.0"})", u"2.0.0"_s},
        {"feed names no version", "Sun, 06 Nov 1994 08:49:37 GMT", R"({"other":true})", u"?"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.why);
        server.reply(200, c.body, c.header);
        // A new cache for each case keeps a value published in an earlier case from showing
        // through.
        RemoteBuildInfoCache cache(getFeedOverHttp, server.baseUrl());
        EXPECT_TRUE(QCoro::waitFor(cache.sync()));
        EXPECT_EQ(cache.current().version, c.version);
        // True only for the one case whose header parses.
        EXPECT_EQ(cache.current().lastModified.has_value(), QByteArray(c.why) == "feed names no version");
    }
}

TEST_F(ReleaseFeed, FailuresKeepThePublishedValue)
{
    RemoteBuildInfoCache cache(getFeedOverHttp, server.baseUrl());
    // The reply is set after the cache is built. No request is sent before sync is called.
    server.reply(200, R"({"version":"1.0.0"})");
    ASSERT_TRUE(QCoro::waitFor(cache.sync()));
    // The spy starts after the first good sync, so it counts only changes caused by the failure
    // cases.
    QSignalSpy spy(&cache, &RemoteBuildInfoCache::changed);

    struct Case {
        const char *why;
        int status;
        QByteArray body;
    };
    const Case cases[] = {
        {"not found", 404, R"({"version":"9.0.0"})"},
        {"server error", 500, R"({"version":"9.0.0"})"},
        {"redirect status without a target", 304, R"({"version":"9.0.0"})"},
        {"body is not JSON", 200, "<html>"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.why);
        server.reply(c.status, c.body);
        // Each failing status or non-JSON body makes sync return false and leaves "1.0.0"
        // published.
        EXPECT_FALSE(QCoro::waitFor(cache.sync()));
        EXPECT_EQ(cache.current().version, u"1.0.0"_s);
    }
    EXPECT_EQ(spy.count(), 0);
}

TEST_F(ReleaseFeed, GivesUpAfterTheTimeOut)
{
    server.silent = true;
    RemoteBuildInfoCache cache(getFeedOverHttp, server.baseUrl());
    // The shorter time-out keeps the test quick. Against a silent server, sync returns false once
    // it passes.
    cache.setTimeout(300ms);
    QSignalSpy spy(&cache, &RemoteBuildInfoCache::changed);
    EXPECT_FALSE(QCoro::waitFor(cache.sync()));
    EXPECT_EQ(cache.current().version, u"?"_s);
    EXPECT_EQ(spy.count(), 0);
}

TEST_F(ReleaseFeed, NoServerOrNoBaseUrlIsASilentFailure)
{
    // Without a base URL, sync fails without any request.
    RemoteBuildInfoCache none(getFeedOverHttp, QString());
    EXPECT_FALSE(QCoro::waitFor(none.sync()));

    QTcpServer closed;
    // Listening and then closing yields a port nothing listens on, so the connection is refused
    // rather than left hanging.
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
    const quint16 port = closed.serverPort();
    closed.close();
    RemoteBuildInfoCache refused(getFeedOverHttp, u"http://127.0.0.1:%1/"_s.arg(port));
    EXPECT_FALSE(QCoro::waitFor(refused.sync()));
    EXPECT_EQ(refused.current().version, u"?"_s);
}
