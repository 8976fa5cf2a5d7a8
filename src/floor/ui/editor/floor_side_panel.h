#pragma once

#include <QScrollArea>

#include <functional>

#include "kit/screen_namespaces.h"

namespace velk::floor {
class FloorEditor;
struct EItem;
} // namespace velk::floor

namespace velk::floor {

class FloorEmptyPanel;
class FloorGroupPanel;
class FloorObjectProps;
class FloorTableProps;

// The dark panel beside the floor editor's canvas. It shows what fits the
// selection: the group panel for two or more items, the property panel of
// the one selected table or object, or, with nothing selected, the help,
// the underlay and the tables not on the plan. A property panel belongs to
// its item: selecting another item makes a fresh one (with fresh text
// fields); the same item's panel is only brought up to date.
class FloorSidePanel : public QScrollArea
{
    Q_OBJECT
public:
    FloorSidePanel(floor::FloorEditor &editor, std::function<void()> pickUnderlay, QWidget *parent = nullptr);

    // Follows the editor's state and language; call on every change.
    void refresh();

    FloorEmptyPanel *emptyPanel() const { return m_empty; }
    FloorGroupPanel *groupPanel() const { return m_group; }
    // The property panel shown now, if any.
    FloorTableProps *tableProps() const { return m_tableProps; }
    FloorObjectProps *objectProps() const { return m_objectProps; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void dropProps();

    floor::FloorEditor &m_editor;
    QWidget *m_content = nullptr;
    FloorEmptyPanel *m_empty = nullptr;
    FloorGroupPanel *m_group = nullptr;
    FloorTableProps *m_tableProps = nullptr;
    FloorObjectProps *m_objectProps = nullptr;
    const floor::EItem *m_propsItem = nullptr;
};

} // namespace velk::floor
