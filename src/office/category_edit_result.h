#pragma once

#include "platform/namespaces.h"

#include <QString>

#include <optional>

namespace velk::office {

// What the category form closes with when the user saved or deleted; none
// when it was left. Absent values go to the service as JSON null.
struct CategoryEditResult
{
    QString name; // trimmed; empty for a delete
    std::optional<QString> color;
    std::optional<qint64> cookTimeMinutes;
    // The cooking-time field was changed. A row that came without its cooking
    // time (one seeded from the till's snapshot) keeps the service's value
    // unless the user typed one.
    bool cookTimeEdited = false;
    std::optional<QString> parentId;
    bool remove = false;
};

} // namespace velk::office
