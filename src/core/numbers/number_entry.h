#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

#include "platform/namespaces.h"

namespace velk::core {

// What the number keypads hold: the digits typed, in whole currency units
// (or guests, portions...). The first key replaces a proposed value instead
// of extending it. Nine digits at most: callers multiply by 100, and a tenth
// digit would take that product past what a 64-bit money count holds.
class NumberEntry
{
public:
    static constexpr int kMaxDigits = 9;

    // The initial value is proposed as typed; one outside the caller's bounds
    // (a negative one too) is shown but not valid until changed.
    explicit NumberEntry(std::optional<qint64> initial = std::nullopt);

    // The keypad's keys, three to a row: 7 8 9, 4 5 6, 1 2 3, C 0 ⌫.
    static QStringList keys();

    // A keypad key: a digit, "C" (empty) or "⌫" (last digit off).
    void press(QStringView key);
    // The digits of a value as if typed (the next key extends them); none
    // empties the entry.
    void setValue(std::optional<qint64> value);

    const QString &text() const { return m_entry; }
    bool isEmpty() const { return m_entry.isEmpty(); }
    // None while empty.
    std::optional<qint64> value() const;
    bool isValid(qint64 min, qint64 max) const;
    // Minor units: the value times 100; 0 while empty.
    qint64 minorUnits() const;
    // "0" while empty, else the digits grouped by three: "1 234 567".
    QString display() const;

private:
    QString m_entry;
    bool m_fresh = false;
};

} // namespace velk::core
