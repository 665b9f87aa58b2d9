// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "devserver_instance.h"
#include "support/await_task.h"
#include "support/backend_failure.h"

#include "storage/memory_session_store.h"
#include "storage/hosted/supabase_backend.h"

#include <QCoro/QCoroNetworkReply>
#include <QCoro/QCoroTask>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace lumedra::test {


// The client talks to the development server's URL with its anonymous key. The session store is
// empty unless given, and autoRefresh lets a test turn token refresh off.
inline std::unique_ptr<SupabaseBackend> hostedClient(DevServerInstance &server,
                                                     std::shared_ptr<SessionStore> store = {},
                                                     bool autoRefresh = true)
{
    SupabaseBackend::Options options;
    options.url = server.url();
    options.anonKey = server.anonKey();
    options.sessionStore = std::move(store);
    options.autoRefresh = autoRefresh;
    return std::make_unique<SupabaseBackend>(std::move(options));
}

/// A raw HTTP exchange with the stand-in server, bypassing the client under test.
struct RawReply {
    // Stays 0 when the reply carries no HTTP status, for example when the request failed or timed
    // out, since an invalid variant converts to 0.
    int status = 0;
    QByteArray body;
    // Captured because redirects are not followed, so a 3xx target can be checked.
    QByteArray location;
};

inline QCoro::Task<RawReply> rawRequestTask(QByteArray verb, QUrl url, QList<std::pair<QByteArray, QByteArray>> headers,
                                            QByteArray body)
{
    // Lives in the coroutine frame across the co_await. The reply, declared later, is destroyed
    // before it.
    QNetworkAccessManager network;
    QNetworkRequest request(url);
    // With a manual redirect policy a 303 comes back as-is instead of being followed;
    // signUpAndConfirm depends on seeing it.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    for (const auto &[k, v] : headers)
        request.setRawHeader(k, v);
    std::unique_ptr<QNetworkReply> reply(network.sendCustomRequest(request, verb, body));
    // Waits at most 20 s; after a time-out the reply's status and body are read as they stand.
    co_await qCoro(*reply).waitForFinished(std::chrono::milliseconds(20000));
    co_return RawReply{reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), reply->readAll(),
                       reply->rawHeader("Location")};
}

inline RawReply rawRequest(const QByteArray &verb, const QString &url, QList<std::pair<QByteArray, QByteArray>> headers = {},
                           const QByteArray &body = {})
{
    // fromEncoded keeps an already-encoded URL, such as a mailed link, exactly as written. await
    // blocks until the task ends.
    return await(rawRequestTask(verb, QUrl::fromEncoded(url.toUtf8()), std::move(headers), body));
}

/// A REST call as the server sees it, with @p token as the bearer (the project key when empty).
inline RawReply rawRest(DevServerInstance &server, const QByteArray &verb, const QString &pathAndQuery,
                        const QString &token = {}, const QByteArray &body = {}, const QByteArray &prefer = {})
{
    // The apikey header is always the project key. The bearer falls back to that key when no token
    // is given, so the call runs as the anonymous role.
    QList<std::pair<QByteArray, QByteArray>> headers = {
        {"apikey", server.anonKey().toUtf8()},
        {"Authorization", "Bearer " + (token.isEmpty() ? server.anonKey() : token).toUtf8()},
        {"Content-Type", "application/json"}};
    if (!prefer.isEmpty())
        headers.append({"Prefer", prefer});
    // pathAndQuery is appended verbatim after /rest/v1/, so filters in it must already be encoded.
    return rawRequest(verb, server.url() + u"/rest/v1/" + pathAndQuery, headers, body);
}

/// Signs @p email up through @p client and confirms the address by opening the mailed link.
inline void signUpAndConfirm(DevServerInstance &server, Backend &client, const QString &email,
                             const QString &password, const Json &metadata = Json::object())
{
    await(client.signUp(email, password, metadata, QStringLiteral("http://127.0.0.1:9/registo-confirmado.html")));
    // Takes the last signup mail sent to this address. An ASSERT here only returns from this
    // helper, so callers must check for a fatal failure themselves.
    const auto mail = server.lastMail(email, QStringLiteral("signup"));
    ASSERT_TRUE(mail);
    const RawReply opened = rawRequest("GET", mail->link);
    // The server answers the opened link with a 303. Its body is printed when the status differs.
    ASSERT_EQ(opened.status, 303) << opened.body.constData();
}

/// Lets the event loop run (timers, replies) for @p ms.
inline void runFor(int ms)
{
    // Unlike waitUntil, this has no condition and reports no failure; events run for the whole
    // period.
    QTest::qWait(ms);
}

} // namespace lumedra::test
