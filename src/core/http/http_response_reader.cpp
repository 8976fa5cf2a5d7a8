/*
 * Turns the bytes of one HTTP/1.1 answer into status, headers and body, in whatever pieces they
 * arrive. feed() adds the bytes to m_pending and runs the step machine in process(), which stops
 * when the current step lacks bytes and resumes at that step on the next call. startBody() picks
 * the framing once the final head is in; after that m_left and the cap decide how much goes into
 * m_body. Done and Failed are final. The owner must call closed() when the connection ends,
 * because a body with neither length nor chunks is completed only there.
 */
#include "core/http/http_response_reader.h"
#include "core/http/capped_body.h"

#include <algorithm>
#include <string_view>

namespace velk::core {

namespace {

// A blank is not a token character, so a header line such as "Name : x" is refused by
// headerLine().
bool isTokenChar(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
           std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

bool isHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Every value of a header that may be given several times or as a list, in
// order, each trimmed.
QList<QByteArray> listValues(const HttpHeaders &headers, const QByteArray &name)
{
    QList<QByteArray> values;
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) != 0)
            continue;
        // An empty value still yields one empty element, so startBody() sees a bare
        // "Content-Length:" as malformed, not as missing.
        for (const QByteArray &part : value.split(','))
            values.append(part.trimmed());
    }
    return values;
}

} // namespace

HttpResponseReader::HttpResponseReader(qint64 maxBody, bool headRequest)
    : m_maxBody(maxBody)
    , m_headRequest(headRequest)
{}

void HttpResponseReader::feed(QByteArrayView bytes)
{
    if (m_state == State::Done || m_state == State::Failed)
        return;
    m_pending.append(bytes);
    process();
    // The bytes read are dropped once per call, after the steps have run, so that m_at stays a
    // valid offset throughout process().
    m_pending.remove(0, m_at);
    m_at = 0;
}

void HttpResponseReader::closed()
{
    if (m_state == State::Body && m_step == Step::ToClose)
        finish();
    else if (m_state == State::Head)
        fail(QStringLiteral("closed before the head"));
    else if (m_state == State::Body)
        fail(QStringLiteral("cut short"));
}

// Runs steps until one lacks bytes or the state leaves Head and Body. A helper that returns false
// has either failed the answer or needs more input; both mean stop, and m_step tells the next
// feed() where to go on.
void HttpResponseReader::process()
{
    QByteArray line;
    while (m_state == State::Head || m_state == State::Body) {
        switch (m_step) {
        case Step::StatusLine:
            if (!readLine(line, kMaxHeadBytes))
                return;
            // An empty line before the status line is tolerated.
            if (!line.isEmpty() && !statusLine(line))
                return;
            // Skipped empty lines still count towards the head's cap, so a peer that sends nothing
            // else fails in the end.
            if (!line.isEmpty())
                m_step = Step::HeaderLines;
            break;
        case Step::HeaderLines:
            if (!readLine(line, kMaxHeadBytes))
                return;
            if (!line.isEmpty()) {
                if (!headerLine(line))
                    return;
                break;
            }
            // After a 101 the connection changes protocol, so no final HTTP/1.1 answer can be
            // waited for.
            if (m_status == 101) {
                fail(QStringLiteral("switching protocols"));
                return;
            }
            if (m_status < 200) {
                // An interim answer: the real one follows.
                m_status = 0;
                // m_lineBytes is kept, so interim heads and the final one share one 64 KiB
                // allowance and an endless run of 1xx answers fails.
                m_headers.clear();
                m_step = Step::StatusLine;
                break;
            }
            // Set before startBody(), so status() and headers() hold even when the framing is then
            // refused.
            m_headRead = true;
            m_state = State::Body;
            if (!startBody())
                return;
            break;
        // A length of 0 finishes here at once, without waiting for another feed().
        case Step::Length:
            if (!appendLeft())
                return;
            finish();
            break;
        case Step::ToClose:
            // The bytes themselves do not show where this body ends; closed() completes it.
            append(available());
            return;
        case Step::ChunkSize:
            if (!readLine(line, kMaxChunkLineBytes) || !chunkSize(line))
                return;
            break;
        case Step::ChunkData:
            if (!appendLeft())
                return;
            m_step = Step::ChunkEnd;
            break;
        case Step::ChunkEnd:
            // Two bytes leave room for CRLF or a bare LF. Longer data already fails in readLine();
            // a single stray byte before LF gets through to the check below.
            if (!readLine(line, 2))
                return;
            if (!line.isEmpty()) {
                fail(QStringLiteral("a chunk longer than its size"));
                return;
            }
            m_step = Step::ChunkSize;
            break;
        case Step::Trailers:
            // Nothing here changes the body; the fields are read past.
            if (!readLine(line, kMaxHeadBytes))
                return;
            if (line.isEmpty())
                finish();
            break;
        }
    }
}

// A line ends at LF, with or without the CR before it. The head and the
// trailers together, and a chunk's size line, have a cap: a peer that never
// ends a line is not buffered without end.
bool HttpResponseReader::readLine(QByteArray &line, qint64 cap)
{
    const bool counted =
        m_step == Step::StatusLine || m_step == Step::HeaderLines || m_step == Step::Trailers;
    // The head's allowance runs across lines: with 65,000 bytes counted, the next line may take
    // 536, its LF included. For these steps the cap argument is not used.
    const qint64 room = counted ? kMaxHeadBytes - m_lineBytes : cap;
    const qsizetype end = m_pending.indexOf('\n', m_at);
    // An unfinished line is measured by what has arrived, so it fails as soon as it outgrows its
    // room.
    const qint64 length = end < 0 ? available() : end - m_at + 1;
    if (length > room) {
        fail(counted ? QStringLiteral("head too large") : QStringLiteral("chunk size line too long"));
        return false;
    }
    // m_at does not move for a partial line; the next feed() scans it again from its start.
    if (end < 0)
        return false;
    line = m_pending.mid(m_at, end - m_at);
    if (line.endsWith('\r'))
        line.chop(1);
    m_at = end + 1;
    if (counted)
        m_lineBytes += length;
    return true;
}

bool HttpResponseReader::statusLine(const QByteArray &line)
{
    // "HTTP/1.x NNN[ reason]"
    const bool shaped = line.size() >= 12 && line.startsWith("HTTP/1.") && line[7] >= '0' && line[7] <= '9' &&
                        line[8] == ' ' && (line.size() == 12 || line[12] == ' ');
    int status = 0;
    // In "HTTP/1.1 404 Not Found" positions 9 to 11 give 4, 40, then 404. A non-digit resets the
    // value to 0, which the range check below refuses.
    for (int i = 9; shaped && i < 12; ++i) {
        if (line[i] < '0' || line[i] > '9') {
            status = 0;
            break;
        }
        status = status * 10 + (line[i] - '0');
    }
    if (!shaped || status < 100 || status > 599) {
        fail(QStringLiteral("not an HTTP/1 status line"));
        return false;
    }
    m_status = status;
    return true;
}

bool HttpResponseReader::headerLine(const QByteArray &line)
{
    // A folded line (one starting with a blank) is refused, as is a name with
    // anything but token characters: two readers must not disagree on where
    // a field or the body ends.
    const qsizetype colon = line.indexOf(':');
    const QByteArray name = line.left(colon);
    if (colon <= 0 || !std::all_of(name.begin(), name.end(), isTokenChar)) {
        fail(QStringLiteral("a malformed header line"));
        return false;
    }
    m_headers.append({name, line.mid(colon + 1).trimmed()});
    return true;
}

bool HttpResponseReader::startBody()
{
    // Only identity bodies are asked for; coded bytes would pass for the
    // file itself.
    for (const QByteArray &coding : listValues(m_headers, "Content-Encoding")) {
        if (!coding.isEmpty() && coding.compare("identity", Qt::CaseInsensitive) != 0) {
            fail(QStringLiteral("a content coding not asked for"));
            return false;
        }
    }
    // These answers have no body even if they announce a length, so they must finish before the
    // framing headers are read; otherwise the reader would wait for bytes that never come.
    if (m_headRequest || m_status == 204 || m_status == 304) {
        finish();
        return true;
    }
    QList<QByteArray> codings = listValues(m_headers, "Transfer-Encoding");
    // Empty list elements count for nothing: "chunked," is still plain chunked.
    codings.removeAll(QByteArray());
    if (!codings.isEmpty()) {
        // Chunked framing wins over any length given beside it.
        if (codings.size() != 1 || codings[0].compare("chunked", Qt::CaseInsensitive) != 0) {
            fail(QStringLiteral("a transfer coding other than chunked"));
            return false;
        }
        m_step = Step::ChunkSize;
        return true;
    }
    const QList<QByteArray> lengths = listValues(m_headers, "Content-Length");
    if (lengths.isEmpty()) {
        m_step = Step::ToClose; // the body ends with the connection
        return true;
    }
    // Repeated lengths must agree as text: "5, 5" passes, "5, 05" fails. The limit of 18 digits
    // keeps the number within qint64, so the conversion below cannot overflow.
    for (const QByteArray &length : lengths) {
        if (length != lengths[0] || length.isEmpty() || length.size() > 18 ||
            !std::all_of(length.begin(), length.end(), [](char c) { return c >= '0' && c <= '9'; })) {
            fail(QStringLiteral("a malformed or ambiguous length"));
            return false;
        }
    }
    m_left = lengths[0].toLongLong();
    if (m_left > m_maxBody) {
        m_tooLarge = true;
        fail(QStringLiteral("answer larger than the cap"));
        return false;
    }
    m_step = Step::Length;
    return true;
}

bool HttpResponseReader::chunkSize(const QByteArray &line)
{
    // "<hex size>[ ;extension...]": extensions say nothing we use.
    const qsizetype semicolon = line.indexOf(';');
    QByteArray digits = (semicolon < 0 ? line : line.left(semicolon)).trimmed();
    if (digits.isEmpty() || !std::all_of(digits.begin(), digits.end(), isHexDigit)) {
        fail(QStringLiteral("a malformed chunk size"));
        return false;
    }
    // Leading zeros go first so that the digit count reflects the size: "001A" becomes "1A", 26
    // bytes. Fifteen hex digits stay below 2^60 and fit a qint64; more give -1 and count as over
    // the cap.
    while (digits.size() > 1 && digits[0] == '0')
        digits.remove(0, 1);
    const qint64 size = digits.size() > 15 ? -1 : digits.toLongLong(nullptr, 16);
    if (size < 0 || m_body.size() + size > m_maxBody) {
        m_tooLarge = true;
        fail(QStringLiteral("answer larger than the cap"));
        return false;
    }
    m_left = size;
    // Gives the trailers a full allowance of their own, whatever the head used.
    m_lineBytes = 0;
    m_step = size == 0 ? Step::Trailers : Step::ChunkData;
    return true;
}

// Moves n pending bytes into the body; n must not exceed available(). For a body that runs to the
// close, this is the one place where the cap is checked.
bool HttpResponseReader::append(qint64 n)
{
    if (m_body.size() + n > m_maxBody) {
        m_tooLarge = true;
        fail(QStringLiteral("answer larger than the cap"));
        return false;
    }
    CappedBody::makeRoom(m_body, n, m_maxBody);
    m_body.append(m_pending.constData() + m_at, n);
    m_at += n;
    return true;
}

bool HttpResponseReader::appendLeft()
{
    // With 10 bytes left and 4 pending, 4 are taken, 6 stay due and the result is false, so
    // process() waits for the next feed().
    const qint64 n = qMin<qint64>(m_left, available());
    if (!append(n))
        return false;
    m_left -= n;
    return m_left == 0;
}

// Ends the answer for good. The partial body is dropped, so takeBody() cannot hand out a cut one;
// status and headers stay.
void HttpResponseReader::fail(const QString &why)
{
    m_state = State::Failed;
    m_failure = why;
    m_body.clear();
}

// process() stops after this, so bytes beyond the end of the body are not read.
void HttpResponseReader::finish()
{
    m_state = State::Done;
}

} // namespace velk::core
