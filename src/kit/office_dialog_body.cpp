/*
 * Stacks a scrolling content area over an optional block of actions that stays outside the scroll,
 * all of it owned by this widget through Qt parenting.
 */
#include "kit/office_dialog_body.h"

#include "kit/content_scroll.h"

#include <QVBoxLayout>

namespace velk::kit {

OfficeDialogBody::OfficeDialogBody(QWidget *content, QWidget *actions, QWidget *parent)
    : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // The insets scroll with the content.
    auto *inset = new QWidget;
    auto *insetColumn = new QVBoxLayout(inset);
    // With actions, the 12 here and the 8 above them add up to the same 20 that content alone gets
    // below it.
    insetColumn->setContentsMargins(20, 16, 20, actions ? 12 : 20);
    insetColumn->setSpacing(0);
    insetColumn->addWidget(content);
    m_scroll = new ContentScroll(inset, this);
    column->addWidget(m_scroll, 1);

    if (actions) {
        auto *actionsInset = new QVBoxLayout;
        actionsInset->setContentsMargins(20, 8, 20, 20);
        actionsInset->addWidget(actions);
        column->addLayout(actionsInset);
    }
}

} // namespace velk::kit
