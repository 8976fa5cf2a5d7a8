#pragma once

#include "office/help_span.h"
#include "platform/namespaces.h"

#include <QList>
#include <QString>

namespace velk::office {

// One block of an article's body as the help markup reads it: a heading
// (its text alone, no runs), a list (one line of runs per item), a callout
// or a paragraph (one line of runs).
struct HelpBlock
{
    enum class Kind { Heading, Numbered, Bulleted, Warning, Note, Paragraph };

    Kind kind = Kind::Paragraph;
    QString heading;
    QList<QList<HelpSpan>> lines;

    friend bool operator==(const HelpBlock &, const HelpBlock &) = default;
};

} // namespace velk::office
