#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

#include "platform/namespaces.h"

namespace velk::till {

// What the weight keypad holds: the typed weight of a product sold by weight,
// with a decimal comma and as many decimals as its unit takes (three for
// kilograms and litres, none otherwise). The value is kept in whole
// thousandths, so the amount line is integer arithmetic throughout.
class WeightEntry
{
public:
    static constexpr int kMaxWholeChars = 5;
    static constexpr qint64 kMaxThousandths = 99'999'000;

    WeightEntry(const QString &unit, std::optional<double> initial);

    int decimals() const { return m_decimals; }
    // The keypad's keys: "," for a unit with decimals, "C" for one without.
    QStringList keys() const;
    void press(QStringView key);

    const QString &text() const { return m_entry; }
    // The entry rounded to thousandths (halves away from zero); none while
    // empty. "0," reads as 0.
    std::optional<qint64> thousandths() const;
    std::optional<double> value() const;
    // 0 < value ≤ 99 999.
    bool isValid() const;
    // The line amount at a unit price (minor units); 0 without a value.
    qint64 amount(qint64 unitPrice) const;
    // "0" while empty, else the entry as typed.
    QString display() const;

private:
    int m_decimals = 0;
    QString m_entry;
    bool m_fresh = true;
};

} // namespace velk::till
