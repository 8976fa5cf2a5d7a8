/*
 * Adds up character advances kept in one flat table, each measured at its first use. fits() puts a
 * margin on that sum before comparing.
 */
#include "kit/rough_text_width.h"

namespace velk::kit {

namespace {

constexpr char16_t kPlainEnd = 0x0500;
constexpr float kUnknown = -1;
// Remembers that the font lacks the character, so it is not asked again.
constexpr float kMissing = -2;

bool isPlain(char16_t c)
{
    return (c >= 0x20 && c < 0x7F) || (c >= 0xA0 && c < 0x250) || (c >= 0x400 && c < kPlainEnd) ||
           (c >= 0x2010 && c <= 0x2027) || (c >= 0x2030 && c <= 0x205E) || (c >= 0x20A0 && c <= 0x20CF) ||
           c == 0x2116 || c == 0x2212; // "Чек №12", "−1 500"
}

// Where a plain character's advance is kept: the ranges one after another.
int plainIndex(char16_t c)
{
    // Only codes that passed isPlain() may come here; others would land on a wrong slot.
    if (c < kPlainEnd)
        return c;
    if (c <= 0x205E)
        return kPlainEnd + (c - 0x2010);
    if (c <= 0x20CF)
        return kPlainEnd + (0x205F - 0x2010) + (c - 0x20A0);
    // The last two slots: 0x2116 gets 1280 + 79 + 48 = 1407 and 0x2212 gets 1408, which makes
    // kPlainChars 1409.
    return kPlainEnd + (0x205F - 0x2010) + (0x20D0 - 0x20A0) + (c == 0x2116 ? 0 : 1);
}

constexpr int kPlainChars = kPlainEnd + (0x205F - 0x2010) + (0x20D0 - 0x20A0) + 2;

} // namespace

RoughTextWidth::RoughTextWidth(const QFont &font)
    : m_exact(font)
    , m_advances(kPlainChars, kUnknown)
{}

std::optional<qreal> RoughTextWidth::of(QStringView text)
{
    qreal sum = 0;
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        if (!isPlain(c))
            return std::nullopt;
        float &advance = m_advances[size_t(plainIndex(c))];
        if (advance == kUnknown)
            advance = m_exact.inFont(ch) ? float(m_exact.horizontalAdvance(ch)) : kMissing;
        if (advance == kMissing)
            return std::nullopt;
        sum += advance;
    }
    return sum;
}

bool RoughTextWidth::fits(QStringView text, qreal width)
{
    const std::optional<qreal> rough = of(text);
    // A rough width of 100 needs about 105; text without an answer counts as not fitting.
    return rough && *rough * 1.03 + 2 <= width;
}

} // namespace velk::kit
