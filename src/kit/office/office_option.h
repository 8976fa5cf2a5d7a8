#pragma once

#include <QString>
#include <QVariant>

#include "platform/namespaces.h"

namespace velk::kit {

// One choice of a back-office picker: a value (a null QVariant is allowed)
// and the label shown for it. Lists of options keep the order given.
struct OfficeOption
{
    QVariant value;
    QString label;
};

} // namespace velk::kit
