#include "core/numbers/money_input_formatter.h"

#include "core/numbers/format.h"

#include <QList>

#include <algorithm>

namespace velk::core {

// The caret counts the typed digits that survive before it, so a swallowed
// leading zero does not push it past the digit that follows.
EditResult MoneyInputFormatter::edit(const QString &text, int caret) const
{
    caret = std::clamp(caret, 0, int(text.size()));
    QString digits;
    QList<int> from; // where each kept digit stood in the typed text
    for (int i = 0; i < text.size(); ++i) {
        if (text[i] >= u'0' && text[i] <= u'9') {
            digits.append(text[i]);
            from.append(i);
        }
    }
    if (digits.isEmpty())
        return {QString(), std::nullopt};

    qsizetype lead = 0;
    while (lead + 1 < digits.size() && digits[lead] == u'0')
        ++lead;
    digits.remove(0, lead);
    from.remove(0, lead);
    if (digits.size() > kMaxDigits) {
        digits.truncate(kMaxDigits);
        from.resize(kMaxDigits);
    }

    const int before = int(std::count_if(from.cbegin(), from.cend(), [caret](int i) { return i < caret; }));
    const QString shown = groupThousands(digits);
    return {shown, caretAfterTyped(shown, before)};
}

} // namespace velk::core
