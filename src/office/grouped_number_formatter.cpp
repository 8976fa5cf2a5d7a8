/*
 * Rewrites the text of a number field after an edit in three passes: surplus digits are removed,
 * the rest is reduced to digits and one point, and the result is grouped. Grouping shifts
 * positions, so the caret is carried over as a count of digits and points instead of an index.
 */
#include "office/grouped_number_formatter.h"

#include "core/numbers/decimal.h"
#include "core/numbers/format.h"
#include "office/stock_captions.h"

#include <algorithm>

namespace velk::office {

namespace {

bool counts(QChar c)
{
    return (c >= u'0' && c <= u'9') || c == u'.' || c == u',';
}

} // namespace

EditResult GroupedNumberFormatter::edit(const QString &text, int caret) const
{
    caret = std::clamp(caret, 0, int(text.size()));
    QString typed = text;
    // Digits past what a JSON number carries exactly are not taken: the last
    // ones typed before the caret go first, then those at the end.
    int significant = 0;
    // Leading zeros are free, also after the point: 0.050 counts as two significant digits.
    bool leading = true;
    for (QChar c : typed) {
        if (c >= u'1' && c <= u'9')
            leading = false;
        if (c >= u'0' && c <= u'9' && !leading)
            ++significant;
    }
    for (int excess = significant - Decimal::kMaxInputDigits; excess > 0; --excess) {
        int drop = -1;
        for (int i = caret - 1; i >= 0 && drop < 0; --i) {
            if (typed[i] >= u'0' && typed[i] <= u'9')
                drop = i;
        }
        if (drop < 0) {
            for (int i = int(typed.size()) - 1; i >= 0 && drop < 0; --i) {
                if (typed[i] >= u'0' && typed[i] <= u'9')
                    drop = i;
            }
        }
        typed.remove(drop, 1);
        // Removing a character before the caret shifts it left by one.
        if (drop < caret)
            --caret;
    }

    QString kept;
    kept.reserve(typed.size());
    bool point = false;
    for (QChar c : typed) {
        if (c == u',')
            c = u'.';
        // Later points are skipped: "1.2.3" becomes "1.23".
        if (c == u'.') {
            if (!point)
                kept.append(c);
            point = true;
        } else if (c >= u'0' && c <= u'9') {
            kept.append(c);
        }
    }
    const QString shown = groupDigits(kept);

    // Counted in `typed`, which the caret now refers to: "12a3" with the caret at 3 gives 2.
    int before = 0;
    for (int i = 0; i < caret; ++i)
        before += counts(typed[i]);
    return {shown, caretAfterTyped(shown, before)};
}

} // namespace velk::office
