/*
 * Rebuilds the field from its digits and counts those that stood before the caret: "1a2b" with
 * caret 3 becomes "12" with caret 2.
 */
#include "core/numbers/digits_input_rule.h"

namespace velk::core {

EditResult DigitsInputRule::edit(const QString &text, int caret) const
{
    QString digits;
    int at = 0;
    for (qsizetype i = 0; i < text.size() && (!m_limit || digits.size() < *m_limit); ++i) {
        if (text[i] < u'0' || text[i] > u'9')
            continue;
        digits += text[i];
        at += i < caret;
    }
    if (digits.isEmpty())
        return {};
    return {digits, at};
}

} // namespace velk::core
