/*
 * Keeps a keypad number as the text of its digits and derives the number, the minor units and the
 * grouped display from that text when asked. A flag beside the text marks a value merely proposed
 * by the constructor: the first press wipes it, while setValue lowers the flag so the next key
 * extends the value.
 */
#include "core/numbers/number_entry.h"

#include "core/numbers/format.h"

namespace velk::core {

NumberEntry::NumberEntry(std::optional<qint64> initial)
    : m_entry(initial ? QString::number(*initial) : QString())
    , m_fresh(true)
{}

QStringList NumberEntry::keys()
{
    return {QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("9"), QStringLiteral("4"),
            QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("1"), QStringLiteral("2"),
            QStringLiteral("3"), QStringLiteral("C"), QStringLiteral("0"), QStringLiteral("⌫")};
}

void NumberEntry::press(QStringView key)
{
    // Runs before the key is looked at, so ⌫ on a proposed 250 leaves the entry empty, not 25.
    if (m_fresh) {
        m_entry.clear();
        m_fresh = false;
    }
    if (key == u"⌫") {
        m_entry.chop(1);
    } else if (key == u"C") {
        m_entry.clear();
    } else if (key.size() == 1 && key[0].isDigit() && key[0].unicode() < 0x80) {
        // A lone 0 is replaced, so leading zeros cannot build up: 0 then 5 gives 5.
        if (m_entry == u"0")
            m_entry = key.toString();
        else if (m_entry.size() < kMaxDigits)
            m_entry += key;
    }
}

void NumberEntry::setValue(std::optional<qint64> value)
{
    m_entry = value ? QString::number(*value) : QString();
    m_fresh = false;
}

std::optional<qint64> NumberEntry::value() const
{
    bool ok = false;
    const qint64 v = m_entry.toLongLong(&ok);
    return ok ? std::optional<qint64>(v) : std::nullopt;
}

bool NumberEntry::isValid(qint64 min, qint64 max) const
{
    const auto v = value();
    return v && min <= *v && *v <= max;
}

qint64 NumberEntry::minorUnits() const
{
    // Nine digits times 100 fit easily; a longer proposed value is never
    // valid as an amount, so it counts as nothing.
    const auto v = value();
    return v && *v >= 0 && *v <= 999'999'999 ? *v * 100 : 0;
}

QString NumberEntry::display() const
{
    if (m_entry.isEmpty())
        return QStringLiteral("0");
    // The sign is set aside so that it is not counted as a digit: -123456 reads "-123 456".
    if (m_entry.startsWith(u'-'))
        return u'-' + groupThousands(QStringView(m_entry).mid(1));
    return groupThousands(m_entry);
}

} // namespace velk::core
