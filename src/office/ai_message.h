#pragma once

#include "platform/namespaces.h"

#include <QString>

namespace velk::office {

// One turn of the assistant's chat: what the user asked ("user") or the
// answer ("assistant").
struct AiMessage
{
    QString role;
    QString content;

    friend bool operator==(const AiMessage &, const AiMessage &) = default;
};

} // namespace velk::office
