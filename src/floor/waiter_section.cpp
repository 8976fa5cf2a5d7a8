/*
 * Splits the floor's rows by waiter in one pass, adding up the totals on the way, then sorts each
 * section's rows by opening time.
 */
#include "floor/waiter_section.h"

#include "floor/tables_floor.h"
#include "sync/lenient_json.h"

#include <algorithm>

namespace velk::floor {

QList<WaiterSection> WaiterSection::of(const TablesFloor &floor, const QString &userId,
                                       const QString &userName)
{
    QList<WaiterSection> sections{{.id = userId, .name = userName}};
    for (const QString &tableId : floor.order) {
        const Json *row = floor.row(tableId);
        if (!row)
            continue;
        // Rows without a waiterId share the key "", so they gather in one section.
        const QString key = lenient::text(*row, "waiterId").value_or(QString());
        auto section = std::find_if(sections.begin(), sections.end(),
                                    [&](const WaiterSection &s) { return s.id == key; });
        if (section == sections.end()) {
            sections.append(
                {.id = key, .name = lenient::text(*row, "waiterName").value_or(QStringLiteral("-"))});
            // Appending may move the list's storage, so the iterator is taken anew.
            section = sections.end() - 1;
        }
        section->rows.append(row);
        section->total += lenient::money(*row, "total");
    }
    for (WaiterSection &section : sections) {
        std::stable_sort(section.rows.begin(), section.rows.end(), [](const Json *a, const Json *b) {
            const std::string *left = lenient::textRef(*a, "openedAt");
            const std::string *right = lenient::textRef(*b, "openedAt");
            // A row with a time goes before one without; two without compare as equal and keep the
            // floor's order.
            if (!left || !right)
                return left && !right;
            // Times are compared as text, byte by byte.
            return *left < *right;
        });
    }
    return sections;
}

} // namespace velk::floor
