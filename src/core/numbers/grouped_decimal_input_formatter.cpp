#include "core/numbers/grouped_decimal_input_formatter.h"

#include "core/numbers/format.h"

#include <QList>

#include <algorithm>

namespace velk::core {

namespace {

struct Kept
{
    QChar c;
    int from; // where the character stood in the typed text
};

} // namespace

GroupedDecimalInputFormatter::GroupedDecimalInputFormatter(int decimals)
    : m_decimals(std::max(0, decimals))
{}

// The caret counts the typed characters that survive before it (the "0" put
// before a leading point counts with that point). Counting typed characters
// alone would leave the caret before the point after "," and turn a following
// "5" into "5." instead of "0.5".
EditResult GroupedDecimalInputFormatter::edit(const QString &text, int caret) const
{
    caret = std::clamp(caret, 0, int(text.size()));
    QList<Kept> integer;
    QList<Kept> fraction;
    std::optional<Kept> point;
    for (int i = 0; i < text.size(); ++i) {
        QChar c = text[i];
        if (c == u',')
            c = u'.';
        if (c == u'.') {
            if (!point)
                point = Kept{c, i};
            continue; // a second point is dropped
        }
        if (c < u'0' || c > u'9')
            continue;
        if (!point)
            integer.append({c, i});
        else if (fraction.size() < m_decimals)
            fraction.append({c, i});
    }
    if (m_decimals == 0)
        point.reset();

    while (integer.size() > 1 && integer.first().c == u'0')
        integer.removeFirst();
    if (integer.isEmpty() && point)
        integer.append({u'0', point->from});

    QString digits;
    int before = 0;
    for (const Kept &k : integer) {
        digits.append(k.c);
        before += k.from < caret;
    }
    QString shown = groupThousands(digits);
    if (point) {
        shown.append(u'.');
        before += point->from < caret;
        for (const Kept &k : fraction) {
            shown.append(k.c);
            before += k.from < caret;
        }
    }

    return {shown, caretAfterTyped(shown, before)};
}

} // namespace velk::core
