#pragma once

#include <QString>

#include <optional>

#include "platform/namespaces.h"

namespace velk::kit {

// The pure side of the on-screen keyboard's editing keys: what a key press
// makes of a field's text and selection. Offsets count UTF-16 code units, as
// the text input system does.

// A field's text with its selection; -1 offsets mean the field reports none.
struct EditingValue
{
    QString text;
    int selectionStart = -1;
    int selectionEnd = -1;

    bool operator==(const EditingValue &) const = default;
};

// One replacement: the range [start, end) of the old text becomes `text`,
// leaving the caret collapsed at `caret` in `result`.
struct KeyboardEdit
{
    int start = 0;
    int end = 0;
    QString text;
    EditingValue result;

    bool operator==(const KeyboardEdit &) const = default;
};

// The replaced range of a key press: the selection, ordered; the end of the
// text when the field reports no selection (or an offset past the text).
std::pair<int, int> editRange(const EditingValue &value);

// Typing `text` over the selection (or at the caret).
KeyboardEdit insertEdit(const EditingValue &value, const QString &text);

// Backspace: the selection when there is one, else the whole user-perceived
// character before the caret (a letter with its combining marks, an emoji
// sequence); none at the very start.
std::optional<KeyboardEdit> backspaceEdit(const EditingValue &value);

// Shift and caps lock of the letter keys. Two taps on shift closer than
// kDoubleTapMs, with no other key between them, lock the capitals.
class ShiftState
{
public:
    static constexpr qint64 kDoubleTapMs = 350;

    bool shift() const { return m_shift; }
    bool capsLock() const { return m_capsLock; }

    // A tap on the shift key at `nowMs` (a monotonic time).
    void tap(qint64 nowMs);
    // Any other editing key: breaks a pending double tap.
    void otherKey() { m_lastTapMs.reset(); }
    // A letter went in: a one-shot shift is used up.
    void letterTyped();
    // Capitals until the shift key says otherwise (a field that takes
    // capital letters only), or back to lower case.
    void setCapsLock(bool on);

private:
    bool m_shift = false;
    bool m_capsLock = false;
    std::optional<qint64> m_lastTapMs;
};

} // namespace velk::kit
