// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <utility>

namespace lumedra {

/**
 * Reads one HTTP/1.x response from the bytes of a connection as they arrive: the status line,
 * the headers, then a body framed by Content-Length, by chunks, or by the end of the
 * connection. Interim answers (100 Continue) are skipped. A gzip body is inflated once whole.
 */
class HttpResponseReader
{
public:
    /// @p bodiless: the request was a HEAD, whose answer has headers only.
    explicit HttpResponseReader(bool bodiless = false) : m_bodiless(bodiless) {}

    /// Takes the next bytes of the connection. Bytes after a complete response are an error:
    /// nothing is pipelined, so a server that sends them is out of step.
    void feed(QByteArrayView bytes);
    /// The server closed the connection: completes a body read until the close, fails otherwise.
    void closed();

    bool isComplete() const { return m_state == State::complete; }
    bool hasFailed() const { return m_state == State::failed; }
    /// True once any byte came: a connection that fails before then may be retried.
    bool hasStarted() const { return m_started; }
    QString error() const { return m_error; }

    int status() const { return m_status; }
    /// The value of the first header named @p name (case-insensitive); empty when absent.
    QByteArray header(QByteArrayView name) const;
    QByteArray body() const { return m_body; }
    QByteArray takeBody() { return std::move(m_body); }
    /// True when the connection may carry another request after this answer.
    bool keepsAlive() const { return m_keepAlive; }

    /// Largest status line plus headers accepted.
    static constexpr qsizetype kMaxHeadBytes = 64 * 1024;

private:
    enum class State { head, sizedBody, chunkSize, chunkData, chunkEnd, trailers, bodyToClose, complete, failed };

    void run();
    bool readHead();
    bool readLine(QByteArrayView &line);
    void startBody();
    void finish();
    void fail(QString message);

    bool m_bodiless = false;
    bool m_started = false;
    State m_state = State::head;
    QByteArray m_buffer;
    qsizetype m_pos = 0;
    int m_status = 0;
    int m_minorVersion = 1;
    bool m_sawStatusLine = false;
    bool m_keepAlive = true;
    qint64 m_remaining = 0;
    qsizetype m_headBytes = 0;
    QList<std::pair<QByteArray, QByteArray>> m_headers;
    QByteArray m_body;
    QString m_error;
};

/**
 * Inflates gzip data (RFC 1952, members one after another). On failure @p error says why: the
 * data is damaged, or it expands past kInflateFreeBytes by more than kInflateRatio times its
 * size, as no answer of ours does but a small hostile one can (to gigabytes).
 */
QByteArray gunzip(QByteArrayView data, QString *error);
inline constexpr qsizetype kInflateFreeBytes = 10 * 1024 * 1024;
inline constexpr qsizetype kInflateRatio = 100;

} // namespace lumedra
