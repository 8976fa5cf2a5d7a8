/*
 * Holds the key tables of the letter and symbol pages and the cycle of languages. Each table is
 * built on first use and handed out by reference, so callers can keep the reference; an entry is
 * both a key's caption and the text it types.
 */
#include "kit/keyboard/keyboard_layouts.h"

using namespace Qt::StringLiterals;

namespace velk::kit {

namespace {

// Makes one key of each UTF-16 unit, so a key that types two characters has to be appended
// separately.
QStringList chars(const QString &row)
{
    QStringList keys;
    for (const QChar c : row)
        keys << QString(c);
    return keys;
}

// U+02BC, the modifier letter apostrophe, stands alone; the turned comma
// U+02BB belongs to o and g and goes in with them in one key press.
const QString kApostrophe = QString(QChar(0x02BC));
const QString kTurnedComma = QString(QChar(0x02BB));

} // namespace

QString keyboardLanguageLabel(KeyboardLanguage language)
{
    switch (language) {
    case KeyboardLanguage::Ru:
        return u"RU"_s;
    case KeyboardLanguage::Uz:
        return u"UZ"_s;
    case KeyboardLanguage::En:
        break;
    }
    return u"EN"_s;
}

KeyboardLanguage nextKeyboardLanguage(KeyboardLanguage language)
{
    switch (language) {
    case KeyboardLanguage::Ru:
        return KeyboardLanguage::Uz;
    case KeyboardLanguage::Uz:
        return KeyboardLanguage::En;
    case KeyboardLanguage::En:
        // The last language leads back to the first, which closes the cycle.
        break;
    }
    return KeyboardLanguage::Ru;
}

const KeyRows &letterRows(KeyboardLanguage language)
{
    static const KeyRows ru{chars(u"йцукенгшщзхъ"_s), chars(u"фывапролджэ"_s), chars(u"ячсмитьбюё"_s)};
    // The + binds tighter than <<, so letter and turned comma are joined before they are appended:
    // the third row has 7 + 2 = 9 keys, the last two of them typing two characters each.
    static const KeyRows uz{chars(u"qwertyuiop"_s), chars(u"asdfghjkl"_s) << kApostrophe,
                            chars(u"zxcvbnm"_s) << u"o"_s + kTurnedComma << u"g"_s + kTurnedComma};
    static const KeyRows en{chars(u"qwertyuiop"_s), chars(u"asdfghjkl"_s), chars(u"zxcvbnm"_s)};
    switch (language) {
    case KeyboardLanguage::Ru:
        return ru;
    case KeyboardLanguage::Uz:
        return uz;
    case KeyboardLanguage::En:
        break;
    }
    return en;
}

const KeyRows &symbolRows()
{
    static const KeyRows symbols{
        chars(u"1234567890"_s),
        QStringList{u"-"_s, u"/"_s, u":"_s, u";"_s, u"("_s, u")"_s, u"$"_s, u"&"_s, u"@"_s, u"\""_s},
        chars(u".,?!'#%^*_"_s)};
    return symbols;
}

} // namespace velk::kit
