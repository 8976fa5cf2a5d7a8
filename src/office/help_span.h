#pragma once

#include "platform/namespaces.h"

#include <QString>

namespace velk::office {

// A run of an article's text: plain, bold, or a link to another article by
// its slug. Never HTML: the page sets each run as characters.
struct HelpSpan
{
    enum class Kind { Plain, Bold, Link };

    Kind kind = Kind::Plain;
    QString text;
    QString target; // a link's slug

    friend bool operator==(const HelpSpan &, const HelpSpan &) = default;
};

} // namespace velk::office
