#pragma once

#include <QString>

#include <optional>

#include "platform/namespaces.h"

namespace velk::till {

// The keyboard-wedge scanner's buffer. A scanner types a whole code in one
// quick burst; a person types slower. Every key-down more than kGapMs after
// the one before starts the buffer again, so only a burst is ever long
// enough to count as a code. Times are the clock's monotonic milliseconds.
class ScanBuffer
{
public:
    static constexpr qint64 kGapMs = 50;     // a gap of exactly this still keeps the burst
    static constexpr int kMinCodeLength = 6; // shorter texts are not codes

    // A printable key went down at `atMs`: its text is kept when it is one
    // ASCII character from '!' to '~'.
    void key(const QString &text, qint64 atMs);
    // Enter went down at `atMs`: the buffer is emptied, and its text given
    // back when it is long enough to be a code.
    std::optional<QString> enter(qint64 atMs);

    const QString &text() const { return m_text; }

private:
    void keyDown(qint64 atMs);

    QString m_text;
    std::optional<qint64> m_lastKeyMs;
};

} // namespace velk::till
