/*
 * Stacks a caption label over a given control in a new widget and returns the pair.
 */
#include "office/ui/captioned.h"

#include "kit/clamped_text.h"
#include "kit/theme.h"

#include <QVBoxLayout>

namespace velk::office {

QWidget *captioned(const QString &caption, QWidget *control, QWidget *parent)
{
    auto *pair = new QWidget(parent);
    auto *column = new QVBoxLayout(pair);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto *label = new ClampedText(13, 400, palette::officeSecondary, 1, pair);
    label->setText(caption);
    column->addWidget(label);
    // The layout gives the control the pair as its parent, so the pair deletes it.
    column->addWidget(control);
    pair->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);
    return pair;
}

} // namespace velk::office
