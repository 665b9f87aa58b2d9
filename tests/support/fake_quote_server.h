// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include <QAbstractHttpServer>
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QUrlQuery>

class QTcpSocket;

namespace lumedra::test {

/**
 * A stand-in for the two quote services on loopback: the price ticker
 * (/api/v3/ticker/price?symbol=…) and the quote CSV (/q/l/?s=…). Each symbol answers what a
 * test sets: a body with a status, or nothing at all (a request that hangs). Unknown symbols get
 * 404. Every request is recorded with its User-Agent.
 */
class FakeQuoteServer final : public QAbstractHttpServer
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FakeQuoteServer)

public:
    struct Answer {
        int status = 200;
        QByteArray body;
        bool hang = false;
    };
    struct Request {
        QString path;
        QUrlQuery query;
        QByteArray userAgent;
    };

    FakeQuoteServer();

    /// "http://127.0.0.1:{port}"
    QString url() const;

    /// The ticker's answer for @p pair ("BTCUSDT", "EURUSDT").
    void setTicker(const QString &pair, Answer answer);
    /// A ticker answer with the price as the service writes it, a text.
    void setTickerPrice(const QString &pair, const QString &price);
    /// The CSV's answer for @p symbol as requested ("aapl.us").
    void setCsv(const QString &symbol, Answer answer);
    /// A CSV answer whose close is @p close ("213.49" or "N/D").
    void setCsvClose(const QString &symbol, const QString &close);

    const QList<Request> &requests() const { return m_requests; }
    void clearRequests() { m_requests.clear(); }

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override;
    void missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) override;

private:
    quint16 m_port = 0;
    QHash<QString, Answer> m_ticker;
    QHash<QString, Answer> m_csv;
    QList<Request> m_requests;
    QList<QTcpSocket *> m_held;
};

} // namespace lumedra::test
