#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

#include "kit/screen_namespaces.h"

namespace velk::i18n {
struct FloorEditorL;
}

namespace velk::kit {
class EdgeFadeScroll;
class OfficeChip;
class OfficeIconButton;
} // namespace velk::kit

namespace velk::floor {

class FloorToolButton;

// The floor editor's tools: tables (one, round, several), the decor tools,
// the underlay, then undo, redo and the multi-select chip.
class FloorEditorToolbar : public QWidget
{
    Q_OBJECT
public:
    struct Actions
    {
        std::function<void(bool round)> addTable;
        std::function<void()> addBatch;
        std::function<void(const QString &tool)> addObject;
        std::function<void()> underlay;
        std::function<void()> undo;
        std::function<void()> redo;
        std::function<void(bool on)> multiSelect;
    };
    struct State
    {
        bool canUndo = false;
        bool canRedo = false;
        bool multiSelect = false;
        bool uploading = false;
    };

    explicit FloorEditorToolbar(Actions actions, QWidget *parent = nullptr);

    void setTexts(const FloorEditorL &t);
    void setState(const State &state);

    // The button of a tool: "table", "round", "several", a decor tool, "underlay".
    FloorToolButton *tool(const QString &name) const { return m_tools.value(name); }
    kit::OfficeIconButton *undoButton() const { return m_undo; }
    kit::OfficeIconButton *redoButton() const { return m_redo; }
    kit::OfficeChip *multiSelectChip() const { return m_multi; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Actions m_actions;
    State m_state;
    QHash<QString, FloorToolButton *> m_tools;
    kit::OfficeIconButton *m_undo = nullptr;
    kit::OfficeIconButton *m_redo = nullptr;
    kit::OfficeChip *m_multi = nullptr;
};

} // namespace velk::floor
