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
struct ETable;
}

namespace velk::kit {
class OfficeChip;
class ToggleSwitch;
} // namespace velk::kit

namespace velk::floor {

class FloorToolButton;

// The side panel with nothing selected: a short help, the underlay (the
// switch that lets its picture move, or the button that picks one) and the
// current hall's tables that are not on the plan, one chip each.
class FloorEmptyPanel : public QWidget
{
    Q_OBJECT
public:
    struct Actions
    {
        std::function<void()> pickUnderlay;
        std::function<void(bool on)> moveUnderlay;
        std::function<void(floor::ETable *table)> place;
    };
    struct State
    {
        bool hasUnderlay = false;
        bool moveUnderlay = false;
        bool uploading = false;
        QList<floor::ETable *> unplaced; // the current hall's, in table-list order
    };

    explicit FloorEmptyPanel(Actions actions, QWidget *parent = nullptr);

    void setData(const FloorEditorL &t, const State &state);

    kit::ToggleSwitch *moveSwitch() const { return m_switch; }
    QWidget *moveRow() const { return m_switchRow; }
    FloorToolButton *underlayButton() const { return m_underlay; }
    const QList<kit::OfficeChip *> &chips() const { return m_chips; }

private:
    Actions m_actions;
    QLabel *m_help = nullptr;
    QLabel *m_underlayHeading = nullptr;
    QLabel *m_underlayHint = nullptr;
    QWidget *m_switchRow = nullptr;
    QLabel *m_switchLabel = nullptr;
    kit::ToggleSwitch *m_switch = nullptr;
    FloorToolButton *m_underlay = nullptr;
    QWidget *m_unplacedBox = nullptr;
    QLabel *m_unplacedHeading = nullptr;
    QLabel *m_unplacedHint = nullptr;
    QWidget *m_chipRow = nullptr;
    QList<kit::OfficeChip *> m_chips;
    QList<floor::ETable *> m_chipTables;
};

} // namespace velk::floor
