#pragma once

#include <QList>
#include <QWidget>

#include <functional>

#include "kit/screen_namespaces.h"

class QLabel;

namespace velk::i18n {
struct FloorEditorL;
}

namespace velk::floor {
struct EObj;
}

namespace velk::kit {
class OfficeChip;
}

namespace velk::floor {

class FloorItemActions;
class FloorRotationControls;
class FloorStepper;
class FloorSwatch;
class FloorTextField;

// The properties of the one selected decor object (an underlay picture
// too): label, size, font, turn, the label's direction, the colour and the
// item actions. Made for one object and never given another: the label
// field keeps what is typed in it, everything else is read from the object
// on every setData.
class FloorObjectProps : public QWidget
{
    Q_OBJECT
public:
    struct Actions
    {
        // A coalescing edit of the object.
        std::function<void(std::function<void(floor::EObj &)>)> change;
        std::function<void()> duplicate;
        std::function<void()> remove;
    };

    FloorObjectProps(floor::EObj *object, Actions actions, QWidget *parent = nullptr);

    const floor::EObj *object() const { return m_object; }
    void setData(const FloorEditorL &t);

    FloorTextField *labelField() const { return m_label; }
    FloorStepper *widthStepper() const { return m_width; }
    FloorStepper *heightStepper() const { return m_height; }
    FloorStepper *fontStepper() const { return m_font; }
    FloorRotationControls *rotation() const { return m_rotation; }
    // "Авто", "Горизонтально", "Вертикально".
    const QList<kit::OfficeChip *> &directionChips() const { return m_directions; }
    // None first, then the eleven colours.
    const QList<FloorSwatch *> &swatches() const { return m_swatches; }
    FloorItemActions *actions() const { return m_actions; }

private:
    void edit(std::function<void(floor::EObj &)> mutation);

    floor::EObj *m_object;
    Actions m_do;
    FloorTextField *m_label = nullptr;
    FloorStepper *m_width = nullptr;
    FloorStepper *m_height = nullptr;
    FloorStepper *m_font = nullptr;
    FloorRotationControls *m_rotation = nullptr;
    QLabel *m_directionHeading = nullptr;
    QList<kit::OfficeChip *> m_directions;
    QLabel *m_colourHeading = nullptr;
    QList<FloorSwatch *> m_swatches;
    FloorItemActions *m_actions = nullptr;
};

} // namespace velk::floor
