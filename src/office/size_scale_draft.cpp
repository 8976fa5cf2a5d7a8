/*
 * Turns a stored size scale into editable entries and back into the body of a save. The
 * constructor reads the name and sizes, the entry methods change the list by display position, and
 * fields() trims and filters the result. isValid() and fields() share one test for blank names, so
 * the body of a valid draft has at least one size.
 */
#include "office/size_scale_draft.h"

#include "i18n/string_table.h"
#include "office/stock_captions.h"
#include "office/stock_components.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace velk::office {

SizeScaleDraft::SizeScaleDraft(std::optional<Json> row)
    : m_row(std::move(row))
{
    if (!m_row) {
        // Gives the form a row to type in; left blank, it never reaches fields().
        m_entries.append(Entry{});
        return;
    }
    const Json &stored = *m_row;
    name = memberText(stored, "name");
    for (const Json &size : objectsOf(stored.is_object() ? stored.value("sizes", Json()) : Json())) {
        Entry entry;
        // An id of another type, null included, leaves the entry without one, just like a size
        // added in the form.
        if (const auto id = size.find("id"); id != size.end() && (id->is_string() || id->is_number()))
            entry.id = jsonText(*id);
        entry.name = memberText(size, "name");
        m_entries.append(entry);
    }
}

QString SizeScaleDraft::subtitle(const Json &row, const QString &dishes)
{
    QStringList sizes;
    for (const Json &size : objectsOf(row.is_object() ? row.value("sizes", Json()) : Json()))
        sizes.append(memberText(size, "name"));
    qint64 count = 0;
    if (row.is_object()) {
        if (const auto found = row.find("productCount"); found != row.end() && found->is_number()) {
            const double value = found->get<double>();
            // A fraction is cut off, so 3.9 counts as 3. Infinity and NaN become 0 because they
            // cannot be converted to an integer.
            count = std::isfinite(value) ? qint64(std::trunc(value)) : 0;
        }
    }
    return sizes.join(QStringLiteral(", ")) + QStringLiteral("  ·  ") +
           fmt(dishes, {{QStringLiteral("count"), QString::number(count)}});
}

void SizeScaleDraft::addEntry()
{
    m_entries.append(Entry{});
}

void SizeScaleDraft::removeEntry(qsizetype index)
{
    // An index outside the list is ignored, so a late call from a row that is already gone changes
    // nothing.
    if (index >= 0 && index < m_entries.size())
        m_entries.removeAt(index);
}

void SizeScaleDraft::setEntryName(qsizetype index, const QString &text)
{
    if (index >= 0 && index < m_entries.size())
        m_entries[index].name = text;
}

bool SizeScaleDraft::isValid() const
{
    return !name.trimmed().isEmpty() &&
           std::any_of(m_entries.begin(), m_entries.end(),
                       [](const Entry &entry) { return !entry.name.trimmed().isEmpty(); });
}

Json SizeScaleDraft::fields() const
{
    Json sizes = Json::array();
    for (const Entry &entry : m_entries) {
        const QString trimmed = entry.name.trimmed();
        // This applies to stored sizes too: clearing the name of one drops it from the body
        // together with its id. Entries "S", "  " and " L " go out as S and L.
        if (trimmed.isEmpty())
            continue;
        Json size = Json::object();
        if (entry.id)
            size["id"] = *entry.id;
        size["name"] = trimmed;
        sizes.push_back(size);
    }
    return Json{{"name", name.trimmed()}, {"sizes", sizes}};
}

} // namespace velk::office
