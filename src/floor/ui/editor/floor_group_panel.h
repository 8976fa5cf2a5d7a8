#pragma once

#include "floor/editor/arrange.h"
#include "kit/screen_namespaces.h"

#include <QList>
#include <QWidget>

#include <functional>

class QLabel;

namespace velk::i18n {
struct FloorEditorL;
}

namespace velk::floor {

class FloorItemActions;
class FloorToolButton;

// What the side panel shows for two or more selected items: how many, six
// ways to line them up, two to space them evenly (from three items), and
// copy and delete for them all.
class FloorGroupPanel : public QWidget
{
    Q_OBJECT
public:
    struct Actions
    {
        std::function<void(floor::arrange::Align)> align;
        std::function<void(bool horizontal)> distribute;
        std::function<void()> duplicate;
        std::function<void()> remove;
    };

    explicit FloorGroupPanel(Actions actions, QWidget *parent = nullptr);

    void setData(const FloorEditorL &t, qsizetype selected);

    QLabel *heading() const { return m_heading; }
    // Left, centre, right, top, middle, bottom, then horizontally and vertically.
    const QList<FloorToolButton *> &tools() const { return m_tools; }
    FloorItemActions *actions() const { return m_actions; }

private:
    QLabel *m_heading = nullptr;
    QLabel *m_alignHeading = nullptr;
    QList<FloorToolButton *> m_tools;
    FloorItemActions *m_actions = nullptr;
};

} // namespace velk::floor
