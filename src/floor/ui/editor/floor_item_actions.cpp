/*
 * Lays out the copy, take-off and delete buttons in a wrapping row and wires each straight to its
 * callback. Which buttons exist is settled at construction; setTexts() then supplies their
 * captions and makes the row measure itself again.
 */
#include "floor/ui/editor/floor_item_actions.h"

#include "floor/ui/editor/floor_tool_button.h"
#include "i18n/floor_editor_l.h"
#include "kit/flow_layout.h"

namespace velk::floor {

namespace {

constexpr QChar kCopyIcon{0xe14d};
constexpr QChar kUnplaceIcon{0xe53c};
constexpr QChar kDeleteIcon{0xe872};
const QColor kDeleteInk(0xB3, 0x26, 0x1E);

} // namespace

FloorItemActions::FloorItemActions(Actions actions, QWidget *parent)
    : QWidget(parent)
{
    auto *row = new FlowLayout(this, 8);
    row->setContentsMargins(0, 12, 0, 0);
    m_copy = new FloorToolButton(kCopyIcon, QString());
    m_copy->setObjectName(QStringLiteral("itemCopy"));
    connect(m_copy, &QAbstractButton::clicked, this, actions.duplicate);
    row->addWidget(m_copy);
    // An empty function tests false, so m_unplace stays null and later code, as well as callers of
    // unplaceButton(), must check for that.
    if (actions.unplace) {
        m_unplace = new FloorToolButton(kUnplaceIcon, QString());
        m_unplace->setObjectName(QStringLiteral("itemUnplace"));
        connect(m_unplace, &QAbstractButton::clicked, this, actions.unplace);
        row->addWidget(m_unplace);
    }
    m_delete = new FloorToolButton(kDeleteIcon, QString());
    m_delete->setObjectName(QStringLiteral("itemDelete"));
    m_delete->setInk(kDeleteInk);
    connect(m_delete, &QAbstractButton::clicked, this, actions.remove);
    row->addWidget(m_delete);
}

void FloorItemActions::setTexts(const FloorEditorL &t)
{
    m_copy->setText(t.copy);
    if (m_unplace)
        m_unplace->setText(t.takeOffPlan);
    m_delete->setText(t.deleteItem);
    // The list may hold a null m_unplace, hence the check inside the loop.
    for (QWidget *button : {static_cast<QWidget *>(m_copy), static_cast<QWidget *>(m_unplace),
                            static_cast<QWidget *>(m_delete)}) {
        if (button)
            button->updateGeometry();
    }
    // New captions change the button widths, so sizes the layout may have kept from the old texts
    // are dropped.
    layout()->invalidate();
}

} // namespace velk::floor
