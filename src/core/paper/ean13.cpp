/*
 * Checks EAN-13 codes, reads weight labels out of them and draws their bars. Both parseWeightLabel
 * and ean13Modules pass the code through isValidEan13 first, and the fixed slices, digit lookups
 * and table indexes after it rely on that check. The bar patterns all derive from one table: set C
 * is computed from set A, and set B from set C.
 */
#include "core/paper/ean13.h"

#include <array>

namespace velk::core {

namespace {

bool isAsciiDigit(QChar c)
{
    // Compared by code unit because QChar::isDigit also accepts digits of other scripts, for which
    // the subtraction in digitAt would not give 0 to 9.
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

bool allAsciiDigits(QStringView text)
{
    for (QChar c : text) {
        if (!isAsciiDigit(c))
            return false;
    }
    return true;
}

int digitAt(QStringView text, qsizetype i)
{
    // The caller must have checked that `i` is in range and that the character is an ASCII digit.
    return text[i].unicode() - u'0';
}

// Set A patterns, seven modules each, most significant bit first; set C is
// their complement and set B set C read backwards.
constexpr std::array<quint8, 10> kSetA = {0b0001101, 0b0011001, 0b0010011, 0b0111101, 0b0100011,
                                          0b0110001, 0b0101111, 0b0111011, 0b0110111, 0b0001011};
// Which left digits use set B, by the first digit; bit 5 is the second digit.
constexpr std::array<quint8, 10> kParityB = {0b000000, 0b001011, 0b001101, 0b001110, 0b010011,
                                             0b011001, 0b011100, 0b010101, 0b010110, 0b011010};

quint8 setC(int digit)
{
    // The mask drops the eighth bit that the complement sets: digit 0 goes from 0001101 to
    // 1110010.
    return quint8(~kSetA[digit] & 0x7F);
}

quint8 setB(int digit)
{
    // Bit 0 moves to bit 6, bit 1 to bit 5 and so on: for digit 0, 1110010 becomes 0100111.
    const quint8 c = setC(digit);
    quint8 reversed = 0;
    for (int bit = 0; bit < 7; ++bit) {
        if (c & (1 << bit))
            reversed |= quint8(1 << (6 - bit));
    }
    return reversed;
}

void appendPattern(QList<bool> &modules, quint8 pattern, int width)
{
    // The highest of the `width` bits goes first, so leading zeros of a pattern are kept as light
    // modules.
    for (int bit = width - 1; bit >= 0; --bit)
        modules.append((pattern >> bit) & 1);
}

} // namespace

std::optional<int> ean13CheckDigit(QStringView digits)
{
    if (digits.size() < 12 || !allAsciiDigits(digits.first(12)))
        return std::nullopt;
    int sum = 0;
    // Weights alternate 1, 3 from the left. For 220001501234 the even indexes add 11 and the odd
    // ones 9 * 3 = 27, which makes 38 and a check digit of 2.
    for (qsizetype i = 0; i < 12; ++i)
        sum += digitAt(digits, i) * (i % 2 == 0 ? 1 : 3);
    // The outer remainder turns 10 into 0 when the sum is a multiple of ten.
    return (10 - sum % 10) % 10;
}

bool isValidEan13(QStringView code)
{
    if (code.size() != 13 || !allAsciiDigits(code))
        return false;
    return ean13CheckDigit(code) == digitAt(code, 12);
}

std::optional<WeightLabel> parseWeightLabel(QStringView code)
{
    if (!isValidEan13(code))
        return std::nullopt;
    const QStringView prefix = code.first(2);
    // Both sides are two ASCII digits, so comparing them as text orders them as numbers.
    if (prefix < u"22" || prefix > u"29")
        return std::nullopt;
    // 2200015012342 splits into prefix 22, number 00015, weight 01234 (1234 grams) and check digit
    // 2.
    const int grams = code.sliced(7, 5).toInt();
    if (grams == 0)
        return std::nullopt;
    return WeightLabel{.grams = grams, .plu = code.sliced(2, 5).toString(), .prefix = prefix.toString()};
}

double weightFromGrams(int grams, const QString &unit)
{
    const QString u = unit.trimmed().toLower();
    if (u == u"kg" || u == u"кг" || u == u"l" || u == u"л")
        return grams / 1000.0;
    return grams;
}

bool barcodeMatchesPlu(const QString &barcode, const QString &plu, const QString &prefix)
{
    const QString code = barcode.trimmed();
    if (code.isEmpty())
        return false;
    if (code == plu || code == prefix + plu)
        return true;
    // The same number written shorter: both all digits, so the values fit.
    if (code.size() > plu.size() || plu.isEmpty() || !allAsciiDigits(code) || !allAsciiDigits(plu))
        return false;
    // Leading zeros vanish in the conversion, so 15 equals 00015.
    return code.toLongLong() == plu.toLongLong();
}

QList<bool> ean13Modules(QStringView code)
{
    if (!isValidEan13(code))
        return {};
    QList<bool> modules;
    modules.reserve(95);
    // The symbol adds up to 3 + 6 * 7 + 5 + 6 * 7 + 3 = 95 modules, the amount reserved.
    appendPattern(modules, 0b101, 3);
    const quint8 parity = kParityB[digitAt(code, 0)];
    for (qsizetype i = 1; i <= 6; ++i) {
        const int digit = digitAt(code, i);
        // Digit 1 reads bit 5 and digit 6 reads bit 0. A first digit of 1 has parity 001011, so
        // left digits 3, 5 and 6 use set B.
        const bool useB = (parity >> (6 - i)) & 1;
        appendPattern(modules, useB ? setB(digit) : kSetA[digit], 7);
    }
    appendPattern(modules, 0b01010, 5);
    for (qsizetype i = 7; i <= 12; ++i)
        appendPattern(modules, setC(digitAt(code, i)), 7);
    appendPattern(modules, 0b101, 3);
    return modules;
}

} // namespace velk::core
