#pragma once

#include "core/json.h"
#include "platform/namespaces.h"

#include <QList>
#include <QString>

#include <optional>

namespace velk::office {

// A size scale as its form edits it, and how the list reads a stored one.
// A stored size keeps its id whatever it is renamed to, so the products
// priced by it keep their prices; a size added here has none until saved.
class SizeScaleDraft
{
public:
    static constexpr int kNameLimit = 60;
    static constexpr int kSizeLimit = 40;

    struct Entry
    {
        std::optional<QString> id;
        QString name;
    };

    // From the stored scale; none for a new one, which starts with one
    // empty entry.
    explicit SizeScaleDraft(std::optional<Json> row = std::nullopt);

    // The list's subtitle: the size names joined by ", ", then "  ·  ",
    // then "Блюд: {count}" (productCount, 0 when absent). `dishes` is the
    // count's text with its "{count}".
    static QString subtitle(const Json &row, const QString &dishes);

    QString name;

    const QList<Entry> &entries() const { return m_entries; }
    // A new entry, without id, after the others (sizes are never reordered).
    void addEntry();
    void removeEntry(qsizetype index);
    void setEntryName(qsizetype index, const QString &text);

    // A trimmed name and one size that is not blank.
    bool isValid() const;
    // The save body without `id`, and what the unsaved-changes guard
    // compares: `name` trimmed, `sizes` of the entries that are not blank
    // in display order, each with its `id` when it has one and its trimmed
    // `name`.
    Json fields() const;

    const std::optional<Json> &row() const { return m_row; }

private:
    std::optional<Json> m_row;
    QList<Entry> m_entries;
};

} // namespace velk::office
