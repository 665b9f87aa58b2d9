// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "storage/http_response_reader.h"

#include <zlib.h>

#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

namespace {

/// True when the comma-separated header value @p list holds @p token (case-insensitive).
bool listHas(QByteArrayView list, QByteArrayView token)
{
    // QByteArray::fromRawData wraps the view without copying so that split() can be used, and each
    // piece is trimmed before the comparison. For example, "keep-alive, Upgrade" holds "upgrade".
    for (QByteArrayView item : QByteArray::fromRawData(list.data(), list.size()).split(',')) {
        if (item.trimmed().compare(token, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

} // namespace

// The output starts at four times the input size, or at least 4096 bytes, and doubles whenever it
// fills. The expansion limit is checked before each inflate step, so the output can overshoot the
// limit by at most one step.
QByteArray gunzip(QByteArrayView data, QString *error)
{
    error->clear();
    QByteArray out;
    z_stream zs{};
    // 16 + window bits: a gzip wrapper, not zlib's.
    if (inflateInit2(&zs, 16 + MAX_WBITS) != Z_OK) {
        *error = u"The server's compressed answer cannot be read"_s;
        return {};
    }
    zs.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.data()));
    zs.avail_in = uInt(data.size());
    out.resize(std::max<qsizetype>(data.size() * 4, 4096));
    qsizetype written = 0;
    int rc = Z_OK;
    while (true) {
        // With 1 KiB of input, this trips once the output passes 10 MiB, because that is already
        // more than 100 times the input. With 1 MiB of input, it trips only past 100 MiB. The max
        // with 1 avoids dividing by zero on empty input.
        if (written > kInflateFreeBytes && written / std::max<qsizetype>(data.size(), 1) > kInflateRatio) {
            inflateEnd(&zs);
            *error = u"The server's compressed answer expands too far to be read"_s;
            return {};
        }
        // Growing only when the buffer is full guarantees that each inflate call gets some output
        // room.
        if (written == out.size())
            out.resize(out.size() * 2);
        zs.next_out = reinterpret_cast<Bytef *>(out.data() + written);
        // zlib counts free space in uInt, so a larger buffer is offered in pieces no bigger than
        // that.
        zs.avail_out = uInt(std::min<qsizetype>(out.size() - written, std::numeric_limits<uInt>::max()));
        const uInt before = zs.avail_out;
        rc = inflate(&zs, Z_NO_FLUSH);
        written += before - zs.avail_out;
        // Resetting keeps the gzip setting and starts the next member. Bytes after the last member
        // that are not gzip make the next inflate fail, so the body counts as damaged.
        if (rc == Z_STREAM_END) {
            // A body may hold several members one after another.
            if (zs.avail_in == 0)
                break;
            if (inflateReset(&zs) != Z_OK)
                break;
            continue;
        }
        // A Z_BUF_ERROR with no output room only means the buffer is full, so the loop grows it
        // and goes on. With room left, it means the input ran out before the stream ended.
        if (rc != Z_OK && !(rc == Z_BUF_ERROR && zs.avail_out == 0))
            break;
    }
    inflateEnd(&zs);
    // rc is Z_STREAM_END only when the last member ended exactly at the end of the input.
    if (rc != Z_STREAM_END) {
        *error = u"The server's compressed answer is damaged"_s;
        return {};
    }
    out.truncate(written);
    return out;
}

// m_started is set before the completeness check, so stray bytes after an answer count as having
// started.
void HttpResponseReader::feed(QByteArrayView bytes)
{
    if (bytes.isEmpty() || m_state == State::failed)
        return;
    m_started = true;
    if (m_state == State::complete) {
        fail(u"The server sent more than one answer"_s);
        return;
    }
    // run() parses as far as the buffer allows; unread bytes wait from m_pos for the next feed.
    m_buffer.append(bytes);
    run();
}

void HttpResponseReader::closed()
{
    // Only a body framed by the close completes here. A complete or failed reader is left
    // untouched.
    if (m_state == State::bodyToClose) {
        finish();
        return;
    }
    if (m_state != State::complete && m_state != State::failed)
        fail(m_started ? u"The server closed the connection in the middle of its answer"_s
                       : u"The server closed the connection without answering"_s);
}

// This is a linear scan, so a header named more than once answers with its first value.
QByteArray HttpResponseReader::header(QByteArrayView name) const
{
    for (const auto &[key, value] : m_headers) {
        if (QByteArrayView(key).compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

// A line ends at LF, with an optional CR before it. The view points into m_buffer and is valid
// only until the buffer is appended to or compacted. When no LF has arrived yet, m_pos is left
// unchanged.
bool HttpResponseReader::readLine(QByteArrayView &line)
{
    const qsizetype end = m_buffer.indexOf('\n', m_pos);
    if (end < 0)
        return false;
    qsizetype length = end - m_pos;
    if (length > 0 && m_buffer.at(end - 1) == '\r')
        --length;
    line = QByteArrayView(m_buffer.constData() + m_pos, length);
    m_pos = end + 1;
    return true;
}

// The state machine loops until it is complete or has failed, or jumps to compact when it needs
// more bytes.
void HttpResponseReader::run()
{
    while (m_state != State::complete && m_state != State::failed) {
        const qsizetype available = m_buffer.size() - m_pos;
        switch (m_state) {
        case State::head:
            if (!readHead())
                goto compact;
            break;
        case State::sizedBody:
        case State::chunkData: {
            // For example, with 10 bytes remaining and 4 available, it takes 4 and waits for the
            // other 6.
            const qsizetype take = qsizetype(std::min<qint64>(m_remaining, available));
            if (take == 0)
                goto compact;
            m_body.append(m_buffer.constData() + m_pos, take);
            m_pos += take;
            m_remaining -= take;
            if (m_remaining == 0) {
                if (m_state == State::sizedBody)
                    finish();
                else
                    m_state = State::chunkEnd;
            }
            break;
        }
        case State::chunkSize: {
            QByteArrayView line;
            if (!readLine(line)) {
                // A chunk-size line longer than 1024 bytes is refused, so the buffer cannot grow
                // without bound while waiting for it.
                if (available > 1024)
                    fail(u"The server's answer has a malformed chunk"_s);
                goto compact;
            }
            // Extensions after ';' are ignored, so "1a;x=y" gives 26. The 15-digit limit keeps the
            // hex value below 2^60, well inside qint64.
            const qsizetype semicolon = line.indexOf(';');
            const QByteArrayView digits = (semicolon < 0 ? line : line.first(semicolon)).trimmed();
            bool ok = false;
            const qint64 size = digits.size() <= 15 ? QByteArray(digits.data(), digits.size()).toLongLong(&ok, 16) : -1;
            // A signed line such as "-5" parses but is rejected by the size check.
            if (!ok || size < 0) {
                fail(u"The server's answer has a malformed chunk"_s);
                break;
            }
            m_remaining = size;
            // A zero size marks the last chunk, which trailers and a blank line follow.
            m_state = size == 0 ? State::trailers : State::chunkData;
            break;
        }
        case State::chunkEnd: {
            QByteArrayView line;
            if (!readLine(line)) {
                // Each chunk's data must be followed by an empty line, so two or more bytes
                // without an LF cannot be a valid line end.
                if (available >= 2) // the line is "\r\n" and nothing else
                    fail(u"The server's answer has a malformed chunk"_s);
                goto compact;
            }
            if (!line.isEmpty())
                fail(u"The server's answer has a malformed chunk"_s);
            else
                m_state = State::chunkSize;
            break;
        }
        case State::trailers: {
            // Trailers count with the head towards its limit: they are headers too.
            QByteArrayView line;
            const qsizetype before = m_pos;
            if (!readLine(line)) {
                if (m_headBytes + available > kMaxHeadBytes)
                    fail(u"The server's answer has oversized headers"_s);
                goto compact;
            }
            // The counted bytes include the line ending.
            m_headBytes += m_pos - before;
            if (m_headBytes > kMaxHeadBytes)
                fail(u"The server's answer has oversized headers"_s);
            else if (line.isEmpty())
                finish();
            break;
        }
        case State::bodyToClose:
            // Everything is kept until closed() is called; this framing has no size limit.
            m_body.append(m_buffer.constData() + m_pos, available);
            m_pos += available;
            goto compact;
        case State::complete:
        case State::failed:
            break;
        }
    }
    // Leftover bytes after a complete answer mean the server is out of step, because requests are
    // never pipelined.
    if (m_state == State::complete && m_pos < m_buffer.size()) {
        fail(u"The server sent more than one answer"_s);
        return;
    }
// The unread bytes are moved to the front, which invalidates any earlier views into m_buffer.
compact:
    if (m_pos == m_buffer.size()) {
        m_buffer.clear();
        m_pos = 0;
    } else if (m_pos > 0) {
        m_buffer.remove(0, m_pos);
        m_pos = 0;
    }
}

// Returns false when it needs more bytes or has failed, and true once a head is done. After an
// interim answer, the state is still head, so run() reads the next head.
bool HttpResponseReader::readHead()
{
    QByteArrayView line;
    while (true) {
        const qsizetype before = m_pos;
        if (!readLine(line)) {
            // The limit counts the bytes of a line that is still partial, so a head without line
            // breaks cannot grow past it.
            if (m_headBytes + (m_buffer.size() - m_pos) > kMaxHeadBytes)
                fail(u"The server's answer has oversized headers"_s);
            return false;
        }
        m_headBytes += m_pos - before;
        if (m_headBytes > kMaxHeadBytes) {
            fail(u"The server's answer has oversized headers"_s);
            return false;
        }
        if (!m_sawStatusLine) {
            // "HTTP/1.1 200 OK": the version, three digits, an optional reason.
            if (line.size() < 12 || !line.startsWith("HTTP/1.") || line.at(8) != ' '
                || (line.size() > 12 && line.at(12) != ' ')) {
                fail(u"The server's answer is not HTTP"_s);
                return false;
            }
            bool ok = false;
            const int status = QByteArray(line.data() + 9, 3).toInt(&ok);
            if (!ok || status < 100 || status > 599) {
                fail(u"The server's answer is not HTTP"_s);
                return false;
            }
            m_status = status;
            m_minorVersion = line.at(7) - '0';
            m_sawStatusLine = true;
            continue;
        }
        if (line.isEmpty())
            break;
        // A line with no colon, or with an empty name, fails. Names and values are trimmed, and
        // duplicate headers are kept in order.
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0) {
            fail(u"The server's answer has a malformed header"_s);
            return false;
        }
        m_headers.emplaceBack(line.first(colon).trimmed().toByteArray(), line.sliced(colon + 1).trimmed().toByteArray());
    }
    // For example, "100 Continue" followed by "200 OK": the 1xx head is dropped whole, including
    // its byte count.
    if (m_status >= 100 && m_status < 200) {
        // An interim answer; the real one follows.
        m_sawStatusLine = false;
        m_headers.clear();
        m_headBytes = 0;
        return true;
    }
    startBody();
    return true;
}

void HttpResponseReader::startBody()
{
    const QByteArray connection = header("Connection");
    // HTTP/1.1 stays open unless the server says "close". HTTP/1.0 stays open only with
    // "keep-alive", so a 1.0 answer without a Connection header ends the connection.
    m_keepAlive = m_minorVersion >= 1 ? !listHas(connection, "close") : listHas(connection, "keep-alive");
    // These answers carry no body, whatever their length headers say.
    if (m_bodiless || m_status == 204 || m_status == 304) {
        finish();
        return;
    }
    const QByteArray coding = header("Transfer-Encoding");
    // Transfer-Encoding takes precedence over Content-Length. A list that holds "chunked" anywhere
    // is read as chunks.
    if (!coding.isEmpty()) {
        if (!listHas(coding, "chunked")) {
            // Framed by the end of the connection (RFC 9112 §6.3).
            m_keepAlive = false;
            m_state = State::bodyToClose;
            return;
        }
        m_state = State::chunkSize;
        return;
    }
    const QByteArray length = header("Content-Length");
    if (length.isEmpty()) {
        m_keepAlive = false;
        m_state = State::bodyToClose;
        return;
    }
    bool ok = false;
    // A value that is not a single number, such as "5, 5", fails to parse.
    const qint64 size = length.toLongLong(&ok);
    if (!ok || size < 0) {
        fail(u"The server's answer has an invalid length"_s);
        return;
    }
    m_remaining = size;
    // The reservation is capped at 64 MiB, so a large claimed length does not allocate everything
    // up front.
    m_body.reserve(qsizetype(std::min<qint64>(size, 64 * 1024 * 1024)));
    m_state = State::sizedBody;
    if (size == 0)
        finish();
}

void HttpResponseReader::finish()
{
    m_state = State::complete;
    // Only the first Content-Encoding header is used. A list such as "gzip, br" is treated as an
    // unknown encoding.
    const QByteArray encoding = header("Content-Encoding").trimmed().toLower();
    if (encoding.isEmpty() || encoding == "identity" || m_body.isEmpty())
        return;
    if (encoding != "gzip" && encoding != "x-gzip") {
        fail(u"The server's answer uses an unknown encoding (%1)"_s.arg(QString::fromLatin1(encoding)));
        return;
    }
    QString error;
    QByteArray plain = gunzip(m_body, &error);
    if (!error.isEmpty()) {
        fail(std::move(error));
        return;
    }
    m_body = std::move(plain);
}

void HttpResponseReader::fail(QString message)
{
    // Clearing keep-alive means the connection is never reused; any later feed is ignored.
    m_state = State::failed;
    m_keepAlive = false;
    m_error = std::move(message);
}

} // namespace lumedra
