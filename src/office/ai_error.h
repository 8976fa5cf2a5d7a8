#pragma once

#include "platform/namespaces.h"

#include <QString>

namespace velk::office {

// What the assistant's error box says: a title, and a detail when there is one.
struct AiError
{
    QString title;
    QString detail;

    friend bool operator==(const AiError &, const AiError &) = default;
};

} // namespace velk::office
