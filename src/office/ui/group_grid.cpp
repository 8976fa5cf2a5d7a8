/*
 * Keeps one button per group and opens the tapped group as a page on the navigator. A button is
 * bound to a place and not to a group, so a tap opens whatever group holds that place at the time.
 * buttonWidth() feeds both the height reported to the layout and the placing of the buttons, which
 * keeps the two in agreement.
 */
#include "office/ui/group_grid.h"

#include "kit/navigator.h"
#include "office/column_layout.h"
#include "office/ui/group_button.h"
#include "office/ui/group_detail_screen.h"

#include <QPointer>
#include <QStyle>

namespace velk::office {

namespace {

constexpr double kAspect = 1.3; // a button's width over its height

} // namespace

GroupGrid::GroupGrid(QList<TileGroup> groups, bool light, QWidget *parent)
    : QWidget(parent)
    , m_light(light)
{
    setObjectName(QStringLiteral("groupGrid"));
    setGroups(std::move(groups));
}

void GroupGrid::setGroups(QList<TileGroup> groups)
{
    m_groups = std::move(groups);
    while (m_buttons.size() > m_groups.size())
        delete m_buttons.takeLast();
    while (m_buttons.size() < m_groups.size()) {
        auto *button = new GroupButton(this);
        // The index stays right for the button's whole life, because buttons are added and removed
        // only at the end.
        const int index = int(m_buttons.size());
        QPointer<GroupGrid> self(this);
        button->setOnTap([self, index] {
            if (self)
                self->open(index);
        });
        button->show();
        m_buttons.append(button);
    }
    for (qsizetype i = 0; i < m_buttons.size(); ++i)
        m_buttons[i]->setGroup(m_groups[i]);
    updateGeometry();
    // Buttons may have been added with the grid's size unchanged, so they are placed by hand; the
    // handler does not use its event, so null will do.
    resizeEvent(nullptr);
}

int GroupGrid::buttonWidth(int width) const
{
    // Never below 1, even when the margins and gap leave no room.
    return std::max(1, int((width - 2 * ColumnLayout::kMargin - ColumnLayout::kGap) / 2));
}

int GroupGrid::heightForWidth(int width) const
{
    // Five groups take three rows; a button 130 wide is 100 high.
    const int rows = int(m_groups.size() + 1) / 2;
    const int height = int(buttonWidth(width) / kAspect);
    return int(2 * ColumnLayout::kMargin) + rows * height + std::max(0, rows - 1) * int(ColumnLayout::kGap);
}

QSize GroupGrid::sizeHint() const
{
    return {460, heightForWidth(460)};
}

void GroupGrid::resizeEvent(QResizeEvent *)
{
    const int w = buttonWidth(width());
    const int h = int(w / kAspect);
    const int margin = int(ColumnLayout::kMargin);
    const int gap = int(ColumnLayout::kGap);
    for (qsizetype i = 0; i < m_buttons.size(); ++i) {
        const QRect logical(margin + int(i % 2) * (w + gap), margin + int(i / 2) * (h + gap), w, h);
        m_buttons[i]->setGeometry(QStyle::visualRect(layoutDirection(), rect(), logical));
    }
}

void GroupGrid::open(int index)
{
    // A place beyond the current groups opens nothing, nor does a tap with no navigator found. The
    // page gets its own copy of the group.
    if (index >= m_groups.size())
        return;
    if (Navigator *navigator = Navigator::of(this))
        navigator->push(new GroupDetailScreen(m_groups[index], m_light));
}

} // namespace velk::office
