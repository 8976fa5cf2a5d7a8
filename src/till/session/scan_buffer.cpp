/*
 * Tells a scanner's burst from slow typing: each key-down first passes keyDown(), which drops the
 * text after a long gap, and Enter then takes what is left.
 */
#include "till/session/scan_buffer.h"

namespace velk::till {

void ScanBuffer::keyDown(qint64 atMs)
{
    if (!m_lastKeyMs || atMs - *m_lastKeyMs > kGapMs)
        m_text.clear();
    m_lastKeyMs = atMs;
}

void ScanBuffer::key(const QString &text, qint64 atMs)
{
    keyDown(atMs);
    if (text.size() == 1 && text[0].unicode() >= 33 && text[0].unicode() <= 126)
        m_text += text;
}

std::optional<QString> ScanBuffer::enter(qint64 atMs)
{
    // Enter is timed as well: coming 51 ms after the last character, it finds an empty buffer.
    keyDown(atMs);
    const QString code = std::exchange(m_text, QString());
    if (code.size() < kMinCodeLength)
        return std::nullopt;
    return code;
}

} // namespace velk::till
