/*
 * Splits a text into a stem and its trailing number, and joins them again without loss.
 */
#include "office/numbered_text.h"

namespace velk::office {

std::optional<std::pair<std::string_view, qint64>> NumberedText::split(std::string_view utf8)
{
    // No byte of a longer UTF-8 sequence is an ASCII digit.
    size_t start = utf8.size();
    while (start > 0 && utf8[start - 1] >= '0' && utf8[start - 1] <= '9')
        --start;
    const std::string_view digits = utf8.substr(start);
    // Eighteen nines still fit in a qint64, so the loop below cannot overflow; "a007" is refused
    // because 7 would be written back without its zeros.
    if (digits.empty() || digits.size() > 18 || (digits.size() > 1 && digits.front() == '0'))
        return std::nullopt;
    qint64 number = 0;
    for (const char digit : digits)
        number = number * 10 + (digit - '0');
    return std::pair{utf8.substr(0, start), number};
}

QString NumberedText::text() const
{
    // Below 0 means no number, so a real 0 is still written.
    return m_number < 0 ? m_stem : m_stem + QString::number(m_number);
}

} // namespace velk::office
