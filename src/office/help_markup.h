#pragma once

#include "office/help_block.h"
#include "office/help_span.h"
#include "platform/namespaces.h"

#include <QList>
#include <QString>

namespace velk::office {

// The help articles' own small markup. Blocks are parted by blank lines:
// "## " heads a heading, lines that all begin "1. " (any number) or "- "
// make a list, "!> " and "> " open a warning and a note, anything else is
// a paragraph. In running text **bold** and [label](slug) are the only
// marks; whatever the rules do not recognise is shown as its characters.
QList<HelpBlock> readHelpBody(const QString &body);

// The runs of one line of running text, left to right, never nested.
QList<HelpSpan> readHelpSpans(const QString &text);

} // namespace velk::office
