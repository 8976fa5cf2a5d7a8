/*
 * Cuts the byte stream at CR, LF or CRLF and carries what a chunk leaves open into the next
 * feed(): the unfinished line, a final CR whose LF may still come, and whether the current line is
 * being skipped. reset() clears all three, so that a new stream does not continue a line of the
 * old one.
 */
#include "sync/sse_line_splitter.h"

namespace velk::sync {

QList<QByteArray> SseLineSplitter::feed(QByteArrayView chunk)
{
    QList<QByteArray> lines;
    qsizetype start = 0;
    const qsizetype size = chunk.size();
    // An empty chunk leaves the flag set, so "a\r", "" and "\nb" still give one line end.
    if (m_afterCr && size > 0) {
        m_afterCr = false;
        if (chunk[0] == '\n')
            start = 1;
    }
    for (qsizetype i = start; i < size; ++i) {
        const char c = chunk[i];
        if (c != '\r' && c != '\n')
            continue;
        if (!m_overlong) {
            m_partial.append(chunk.sliced(start, i - start));
            if (m_partial.size() <= kMaxLine)
                lines.append(m_partial);
        }
        m_partial.clear();
        m_overlong = false;
        if (c == '\r') {
            if (i + 1 < size) {
                if (chunk[i + 1] == '\n')
                    ++i;
            } else {
                m_afterCr = true;
            }
        }
        start = i + 1;
    }
    if (start < size && !m_overlong) {
        m_partial.append(chunk.sliced(start));
        if (m_partial.size() > kMaxLine) {
            m_partial.clear();
            m_overlong = true;
        }
    }
    return lines;
}

void SseLineSplitter::reset()
{
    m_partial.clear();
    m_afterCr = false;
    m_overlong = false;
}

} // namespace velk::sync
