#pragma once

#include "platform/namespaces.h"

#include <QString>

#include <optional>
#include <string_view>
#include <utility>

namespace velk::office {

// A text that mostly ends in a running number ("ord-50009", "1042"), kept
// without a buffer of its own for each text: the part before the number is
// shared with every text that starts alike, and the number is held as a
// number. A text that does not end so is held whole.
class NumberedText
{
public:
    NumberedText() = default;
    explicit NumberedText(QString whole)
        : m_stem(std::move(whole))
    {}
    NumberedText(QString stem, qint64 number)
        : m_stem(std::move(stem))
        , m_number(number)
    {}

    // The bytes of `utf8` before the number that ends it, and the number;
    // none when no number ends it that reads back the same (no digits, a
    // leading zero, more digits than 64 bits surely hold).
    static std::optional<std::pair<std::string_view, qint64>> split(std::string_view utf8);

    QString text() const;
    bool isEmpty() const { return m_number < 0 && m_stem.isEmpty(); }

private:
    QString m_stem;
    qint64 m_number = -1; // none: the stem is the whole text
};

} // namespace velk::office
