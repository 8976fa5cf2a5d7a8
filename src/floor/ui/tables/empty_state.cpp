/*
 * Builds a styled, word-wrapping label that its parent owns, or the caller when there is no
 * parent.
 */
#include "floor/ui/tables/empty_state.h"

#include "kit/fonts.h"
#include "kit/theme.h"

#include <QLabel>

namespace velk::floor {

QLabel *floorEmptyState(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    // Otherwise QLabel would guess the format and might read the text as markup.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setContentsMargins(24, 24, 24, 24);
    kit::setFont(label, 16);
    QPalette colours = label->palette();
    colours.setColor(QPalette::WindowText, QColor::fromRgba(palette::tillSecondary));
    label->setPalette(colours);
    return label;
}

} // namespace velk::floor
