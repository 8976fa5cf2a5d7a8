/*
 * Picks the wording that fits a count. The language code selects a rule, the rule and the count
 * give an index, and PluralForms looks that index up in its list, so forms must be given in index
 * order. pluralFormCount states how many indexes each rule can yield and must change together with
 * pluralFormIndex.
 */
#include "i18n/plural_forms.h"

#include "i18n/string_table.h"

#include <algorithm>

namespace velk::i18n {

namespace {

enum class Rule {
    Single,       // one form whatever the count (id, vi)
    OneOther,     // 1 / the rest (uz, en, es, pt, tr)
    ZeroOneOther, // 0 and 1 / the rest (fr)
    Slavic,       // 1, 21 / 2-4, 22-24 / the rest, the teens with the rest (ru)
    Arabic,       // 0 / 1 / 2 / 3-10 / 11-99 / the rest, by the last two digits
};

Rule ruleOf(QStringView language)
{
    if (language == u"ru")
        return Rule::Slavic;
    if (language == u"ar")
        return Rule::Arabic;
    if (language == u"fr")
        return Rule::ZeroOneOther;
    if (language == u"id" || language == u"vi")
        return Rule::Single;
    // Takes every code not named above, unknown ones included.
    return Rule::OneOther;
}

} // namespace

int pluralFormCount(QStringView language)
{
    switch (ruleOf(language)) {
    case Rule::Single:
        return 1;
    case Rule::OneOther:
    case Rule::ZeroOneOther:
        return 2;
    case Rule::Slavic:
        return 3;
    case Rule::Arabic:
        return 6;
    }
    return 1;
}

// The size is computed in unsigned arithmetic, because negating the lowest qint64 would overflow.
int pluralFormIndex(QStringView language, qint64 n)
{
    // A negative count reads like its size.
    const quint64 v = n < 0 ? quint64(0) - quint64(n) : quint64(n);
    const quint64 mod10 = v % 10;
    const quint64 mod100 = v % 100;
    switch (ruleOf(language)) {
    case Rule::Single:
        return 0;
    case Rule::OneOther:
        return v == 1 ? 0 : 1;
    case Rule::ZeroOneOther:
        return v <= 1 ? 0 : 1;
    case Rule::Slavic:
        // 21 and 101 take the first form; 11 is excluded here and falls through to the last.
        if (mod10 == 1 && mod100 != 11)
            return 0;
        // 22 gives 1, while 12 to 14 and 112 to 114 give 2.
        if (mod10 >= 2 && mod10 <= 4 && (mod100 < 12 || mod100 > 14))
            return 1;
        return 2;
    case Rule::Arabic:
        if (v == 0)
            return 0;
        if (v == 1)
            return 1;
        if (v == 2)
            return 2;
        // From here the last two digits decide: 103 gives 3 and 111 gives 4.
        if (mod100 >= 3 && mod100 <= 10)
            return 3;
        if (mod100 >= 11)
            return 4;
        // Left are counts above 2 ending in 00, 01 or 02, such as 100 or 202.
        return 5;
    }
    return 0;
}

// One form with {n} makes the whole set phrases, so count() puts no figure before the others
// either.
PluralForms::PluralForms(QStringView language, QStringList forms)
    : m_language(language.toString())
    , m_forms(std::move(forms))
    , m_phrases(std::any_of(m_forms.cbegin(), m_forms.cend(),
                            [](const QString &form) { return form.contains(u"{n}"); }))
{}

QString PluralForms::word(qint64 n) const
{
    if (m_forms.isEmpty())
        return QString();
    const int at = pluralFormIndex(m_language, n);
    // A list shorter than the rule expects falls back to its last form: with two Russian forms, 5
    // has index 2 and takes the second.
    return m_forms.value(at, m_forms.last());
}

QString PluralForms::count(qint64 n) const
{
    const QString form = word(n);
    const QString figure = QString::number(n);
    if (m_phrases)
        return fmt(form, {{QStringLiteral("n"), figure}});
    return figure + u' ' + form;
}

} // namespace velk::i18n
