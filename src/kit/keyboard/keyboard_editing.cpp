/*
 * Works out what a key press makes of a field's text and caret, and keeps the shift state, without
 * touching a widget. Both edits start from the ordered range of editRange() and return the
 * replaced range together with the resulting text and caret.
 */
#include "kit/keyboard/keyboard_editing.h"

#include <QTextBoundaryFinder>

#include <algorithm>

namespace velk::kit {

std::pair<int, int> editRange(const EditingValue &value)
{
    const int length = int(value.text.size());
    int start = std::min(value.selectionStart, value.selectionEnd);
    int end = std::max(value.selectionStart, value.selectionEnd);
    if (start < 0 || end < 0 || end > length)
        start = end = length;
    return {start, end};
}

KeyboardEdit insertEdit(const EditingValue &value, const QString &text)
{
    const auto [start, end] = editRange(value);
    QString next = value.text;
    next.replace(start, end - start, text);
    const int caret = start + int(text.size());
    return {start, end, text, {next, caret, caret}};
}

std::optional<KeyboardEdit> backspaceEdit(const EditingValue &value)
{
    auto [start, end] = editRange(value);
    // Reached only with a caret at the very start, or with an empty field: a selection from 0 has
    // an end above 0 and goes on.
    if (start == 0 && end == 0)
        return std::nullopt;
    if (start == end) {
        // The previous grapheme boundary: the length of all but the last
        // cluster before the caret.
        QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, value.text);
        finder.setPosition(start);
        const qsizetype previous = finder.toPreviousBoundary();
        start = previous < 0 ? 0 : int(previous);
    }
    QString next = value.text;
    next.remove(start, end - start);
    return KeyboardEdit{start, end, QString(), {next, start, start}};
}

void ShiftState::tap(qint64 nowMs)
{
    // Taps at 1000 and 1300 ms are 300 apart, under 350, so the second locks the capitals; one
    // exactly 350 ms later only flips shift.
    const bool doubleTap = m_lastTapMs && nowMs - *m_lastTapMs < kDoubleTapMs;
    m_lastTapMs = nowMs;
    if (m_capsLock) {
        m_capsLock = false;
        m_shift = false;
    } else if (doubleTap) {
        m_capsLock = true;
        m_shift = true;
    } else {
        m_shift = !m_shift;
    }
}

void ShiftState::setCapsLock(bool on)
{
    m_capsLock = on;
    m_shift = on;
    // Without this, the next tap could pair with one made before the lock was set.
    m_lastTapMs.reset();
}

void ShiftState::letterTyped()
{
    if (!m_capsLock)
        m_shift = false;
}

} // namespace velk::kit
