#pragma once

#include "platform/namespaces.h"

#include <QString>

namespace velk::kitchen {

// One copy that did not print.
struct KitchenPrintFailure
{
    QString station; // "Кухня" for the default bucket
    bool isDuplicate = false;
    QString error;

    // As the till and the tables screen show it, in the interface language.
    QString text() const;

    bool operator==(const KitchenPrintFailure &) const = default;
};

} // namespace velk::kitchen
