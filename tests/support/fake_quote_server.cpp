// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "fake_quote_server.h"

#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QTcpServer>
#include <QTcpSocket>

#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace lumedra::test {

FakeQuoteServer::FakeQuoteServer()
{
    // Port 0 lets the system pick a free loopback port. If listen fails, bind is skipped and
    // m_port keeps its initial value.
    auto *tcp = new QTcpServer(this);
    if (tcp->listen(QHostAddress::LocalHost, 0)) {
        bind(tcp);
        m_port = tcp->serverPort();
    }
}

QString FakeQuoteServer::url() const
{
    return u"http://127.0.0.1:%1"_s.arg(m_port);
}

void FakeQuoteServer::setTicker(const QString &pair, Answer answer)
{
    m_ticker.insert(pair, std::move(answer));
}

void FakeQuoteServer::setTickerPrice(const QString &pair, const QString &price)
{
    // For example, pair "BTCUSDT" and price "1.5" give {"symbol":"BTCUSDT","price":"1.5"} with
    // status 200.
    setTicker(pair, {200, R"({"symbol":")" + pair.toUtf8() + R"(","price":")" + price.toUtf8() + "\"}", false});
}

void FakeQuoteServer::setCsv(const QString &symbol, Answer answer)
{
    m_csv.insert(symbol, std::move(answer));
}

void FakeQuoteServer::setCsvClose(const QString &symbol, const QString &close)
{
    // One CRLF data row with the upper-cased symbol, the close in the open, high, low and close
    // columns, and volume 1000. The answer is stored under the symbol as given, and the lookup
    // compares the raw "s" value exactly.
    const QByteArray s = symbol.toUpper().toUtf8();
    const QByteArray c = close.toUtf8();
    setCsv(symbol, {200,
                    "Symbol,Date,Time,Open,High,Low,Close,Volume\r\n" + s + ",2026-05-01,22:00:00," + c + "," + c + ","
                        + c + "," + c + ",1000\r\n",
                    false});
}

bool FakeQuoteServer::handleRequest(const QHttpServerRequest &request, QTcpSocket *socket)
{
    const QString path = request.url().path();
    const QUrlQuery query(request.url());
    // Every request is recorded first, including ones that hang or get a 404.
    m_requests.append({path, query, request.value("User-Agent")});
    std::optional<Answer> answer;
    if (path == u"/api/v3/ticker/price"_s) {
        const QString pair = query.queryItemValue(u"symbol"_s, QUrl::FullyDecoded);
        // An unknown pair gets a 400 with an error body, and an unknown symbol or path gets a 404.
        // Returning true marks each request as handled.
        answer = m_ticker.value(pair, Answer{400, R"({"code":-1121,"msg":"Invalid symbol."})", false});
    } else if (path == u"/q/l/"_s) {
        const QString symbol = query.queryItemValue(u"s"_s, QUrl::FullyDecoded);
        answer = m_csv.value(symbol, Answer{404, "Not found", false});
    } else {
        answer = Answer{404, "Not found", false};
    }
    // A hanging answer keeps the socket in m_held and writes nothing.
    if (answer->hang) {
        // No answer at all: the socket stays open until the client gives up.
        m_held.append(socket);
        return true;
    }
    QHttpServerResponder responder = makeResponder(request, socket);
    responder.writeStatusLine(static_cast<QHttpServerResponder::StatusCode>(answer->status));
    // The content type is chosen by path prefix: "/q/" paths get CSV, all others JSON, including
    // the 404.
    responder.writeHeader("Content-Type", path.startsWith(u"/q/"_s) ? "text/csv" : "application/json");
    responder.writeHeader("Content-Length", QByteArray::number(answer->body.size()));
    responder.writeBody(answer->body);
    return true;
}

void FakeQuoteServer::missingHandler(const QHttpServerRequest &request, QTcpSocket *socket)
{
    // Any request handleRequest did not take gets a bare 404.
    QHttpServerResponder responder = makeResponder(request, socket);
    responder.write(QHttpServerResponder::StatusCode::NotFound);
}

} // namespace lumedra::test
