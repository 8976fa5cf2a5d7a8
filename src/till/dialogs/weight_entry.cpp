/*
 * Builds a weight from keypad presses as text with a decimal comma, and reads that text as whole
 * thousandths. The key handler keeps typed text well formed, while a proposed weight enters
 * through the constructor and skips those limits. The validity check, the value and the amount all
 * go through the same reading, so they agree on rounding.
 */
#include "till/dialogs/weight_entry.h"

#include "core/numbers/format.h"
#include "core/numbers/number_entry.h"

#include <limits>

namespace velk::till {

WeightEntry::WeightEntry(const QString &unit, std::optional<double> initial)
    : m_decimals(weightDecimals(unit))
    , m_entry(initial ? formatWeight(unit, *initial) : QString())
{}

QStringList WeightEntry::keys() const
{
    // The number keys, with the comma in place of "C" for a unit with decimals.
    QStringList keys = NumberEntry::keys();
    if (m_decimals > 0)
        keys[keys.indexOf(QStringLiteral("C"))] = QStringLiteral(",");
    return keys;
}

void WeightEntry::press(QStringView key)
{
    // The first key replaces a proposed weight instead of adding to it; even a backspace then
    // clears it whole.
    if (m_fresh) {
        m_entry.clear();
        m_fresh = false;
    }
    if (key == u"⌫") {
        m_entry.chop(1);
        return;
    }
    if (key == u"C") {
        m_entry.clear();
        return;
    }
    const qsizetype comma = m_entry.indexOf(u',');
    if (key == u",") {
        // A comma on an empty entry becomes "0,", and a second comma is ignored.
        if (m_decimals > 0 && comma < 0)
            m_entry = m_entry.isEmpty() ? QStringLiteral("0,") : m_entry + u',';
        return;
    }
    // Other scripts have characters that count as digits too, so only the ASCII ones are let in.
    if (key.size() != 1 || !key[0].isDigit() || key[0].unicode() >= 0x80)
        return;
    // A lone zero is replaced, so 0 then 5 gives "5" and not "05".
    if (m_entry == u"0") {
        m_entry = key.toString();
        return;
    }
    // With three decimals, "1,25" has two after the comma and takes one more digit; "1,250" takes
    // none.
    const bool room = comma >= 0 ? m_entry.size() - comma - 1 < m_decimals : m_entry.size() < kMaxWholeChars;
    if (room)
        m_entry += key;
}

std::optional<qint64> WeightEntry::thousandths() const
{
    if (m_entry.isEmpty())
        return std::nullopt;
    // A proposed weight may carry a sign or more than five whole digits; it
    // is read as it stands and saturates rather than overflowing.
    QStringView rest(m_entry);
    const bool negative = rest.startsWith(u'-');
    if (negative)
        rest = rest.mid(1);
    const qsizetype comma = rest.indexOf(u',');
    const QStringView whole = comma < 0 ? rest : rest.left(comma);
    const QStringView fraction = comma < 0 ? QStringView() : rest.mid(comma + 1);
    constexpr qint64 kCap = std::numeric_limits<qint64>::max() / 10;
    qint64 t = 0;
    for (QChar c : whole) {
        if (!c.isDigit())
            return std::nullopt;
        t = std::min(kCap, t * 10 + c.digitValue());
    }
    // Compared before multiplying, so the product cannot pass the cap.
    t = t > kCap / 1000 ? kCap : t * 1000;
    qint64 scale = 100;
    for (qsizetype i = 0; i < fraction.size(); ++i) {
        if (!fraction[i].isDigit())
            return std::nullopt;
        // "1,2345" goes 1000, 1200, 1230, 1234, and the fourth decimal, 5, rounds it to 1235.
        // Later decimals are only checked to be digits. The sign is put on last, so halves round
        // away from zero.
        if (i < 3) {
            t = std::min(kCap, t + fraction[i].digitValue() * scale);
            scale /= 10;
        } else if (i == 3 && fraction[i].digitValue() >= 5) {
            t = std::min(kCap, t + 1);
        }
    }
    return negative ? -t : t;
}

std::optional<double> WeightEntry::value() const
{
    const auto t = thousandths();
    return t ? std::optional<double>(double(*t) / 1000.0) : std::nullopt;
}

bool WeightEntry::isValid() const
{
    const auto t = thousandths();
    return t && *t > 0 && *t <= kMaxThousandths;
}

qint64 WeightEntry::amount(qint64 unitPrice) const
{
    const auto v = value();
    return v ? lineAmount(unitPrice, *v) : 0;
}

QString WeightEntry::display() const
{
    return m_entry.isEmpty() ? QStringLiteral("0") : m_entry;
}

} // namespace velk::till
