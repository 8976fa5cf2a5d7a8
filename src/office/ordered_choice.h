#pragma once

#include "platform/namespaces.h"

#include <QStringList>

namespace velk::office {

// A choice of several values kept in order: the values held first, in
// their stored order, then those ticked since, in the order they were
// ticked. Ticking a held value takes it out; anything else goes at the end.
inline void toggleOrdered(QStringList &values, const QString &value)
{
    if (!values.removeAll(value))
        values.append(value);
}

} // namespace velk::office
