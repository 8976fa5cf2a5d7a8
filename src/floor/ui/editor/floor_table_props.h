#pragma once

#include <QStringList>
#include <QWidget>

#include <functional>

#include "kit/screen_namespaces.h"

class QComboBox;
class QLabel;

namespace velk::i18n {
struct FloorEditorL;
}

namespace velk::floor {
struct ETable;
}

namespace velk::floor {

class FloorItemActions;
class FloorRotationControls;
class FloorStepper;
class FloorTextField;
class FloorToolButton;

// The properties of the one selected table: name, seats, shape, size, font,
// turn, hall (with two halls or more) and the item actions. Made for one
// table and never given another: the name field keeps what is typed in it,
// everything else is read from the table on every setData.
class FloorTableProps : public QWidget
{
    Q_OBJECT
public:
    struct Actions
    {
        // A coalescing edit of the table.
        std::function<void(std::function<void(floor::ETable &)>)> change;
        std::function<void()> duplicate;
        std::function<void()> remove;
        std::function<void()> takeOff;
        std::function<void(const QString &hall)> moveToHall;
    };

    FloorTableProps(floor::ETable *table, Actions actions, QWidget *parent = nullptr);

    const floor::ETable *table() const { return m_table; }
    // `halls` in tab order with their display labels.
    void setData(const QStringList &halls, const QStringList &hallLabels, const FloorEditorL &t);

    FloorTextField *nameField() const { return m_name; }
    FloorStepper *seats() const { return m_seats; }
    FloorToolButton *squareSegment() const { return m_square; }
    FloorToolButton *roundSegment() const { return m_round; }
    FloorStepper *widthStepper() const { return m_width; }
    FloorStepper *heightStepper() const { return m_height; }
    FloorStepper *fontStepper() const { return m_font; }
    FloorRotationControls *rotation() const { return m_rotation; }
    QComboBox *hallBox() const { return m_hallBox; }
    FloorItemActions *actions() const { return m_actions; }

private:
    void edit(std::function<void(floor::ETable &)> mutation);

    floor::ETable *m_table;
    Actions m_do;
    QStringList m_halls;
    FloorTextField *m_name = nullptr;
    FloorStepper *m_seats = nullptr;
    FloorToolButton *m_square = nullptr;
    FloorToolButton *m_round = nullptr;
    FloorStepper *m_width = nullptr;
    FloorStepper *m_height = nullptr;
    FloorStepper *m_font = nullptr;
    FloorRotationControls *m_rotation = nullptr;
    QWidget *m_hallRow = nullptr;
    QLabel *m_hallLabel = nullptr;
    QComboBox *m_hallBox = nullptr;
    FloorItemActions *m_actions = nullptr;
};

} // namespace velk::floor
