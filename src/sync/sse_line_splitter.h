#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

#include "platform/namespaces.h"

namespace velk::sync {

// Cuts a server-sent-event stream into lines as its chunks arrive. A line
// ends at CR, LF or CRLF, and a CRLF may be torn between two chunks: the LF
// that follows a chunk-final CR is not a second, empty line.
//
// Works on bytes: CR and LF never occur inside a UTF-8 sequence, so each
// whole line can be decoded on its own. A partial line at the end of the
// stream is not a line and is never given out.
class SseLineSplitter
{
public:
    // The service's lines are short; a line longer than this is outside input
    // gone wrong. It is skipped whole rather than held in memory.
    static constexpr qsizetype kMaxLine = 64 * 1024;

    // The lines completed by this chunk, without their line ends.
    QList<QByteArray> feed(QByteArrayView chunk);
    void reset();

private:
    QByteArray m_partial;
    bool m_afterCr = false;  // the previous chunk ended with CR
    bool m_overlong = false; // the current line passed kMaxLine
};

} // namespace velk::sync
