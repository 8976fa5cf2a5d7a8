#pragma once

#include "core/roster_user.h"
#include "core/service/service_client.h"
#include "kit/screen_namespaces.h"

#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>

class QBoxLayout;
class QLabel;

namespace velk::floor {
class FloorEditor;
}

namespace velk::kit {
class BarButton;
}

namespace velk::floor {

class FloorEditorCanvas;
class FloorEditorToolbar;
class FloorHallTabs;
class FloorSidePanel;

// The back office's floor plan editor: hall tabs and tools over the canvas,
// a side panel beside it (below it under 900 px), "Назад" and "Сохранить"
// in the footer. The frame mirrors in right-to-left languages; the plan does
// not. Back navigation asks first while there are unsaved changes.
class FloorEditorScreen : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kWideFrom = 900;

    FloorEditorScreen(ServiceClient api, RosterUser user, QWidget *parent = nullptr);
    ~FloorEditorScreen() override;

    FloorEditor &editor() const { return *m_editor; }
    FloorEditorCanvas *canvas() const { return m_canvas; }
    FloorHallTabs *hallTabs() const { return m_hallTabs; }
    FloorEditorToolbar *toolbar() const { return m_toolbar; }
    kit::BarButton *saveButton() const { return m_save; }
    QLabel *unsavedNotice() const { return m_notice; }
    // The keyboard's focus node, around the whole body.
    QWidget *keys() const { return m_body; }
    // The panels of the selection.
    FloorSidePanel *sidePanel() const { return m_sidePanel; }

    // What the item shortcuts (Ctrl/⌘+D, Delete, Backspace) and the
    // underlay tool run: the editor's duplicate and delete until others are
    // given; the underlay tool picks a picture until given.
    struct ItemActions
    {
        std::function<void()> duplicate;
        std::function<void()> remove;
        std::function<void()> underlay;
    };
    void setItemActions(ItemActions actions) { m_itemActions = std::move(actions); }

    QCoro::Task<> save();
    QCoro::Task<> back();
    // Asks for a picture (or a PDF) and lays it under the current hall; a
    // failure ends in a toast with the plan as it was. Nothing while one is
    // on its way. The file is read (a PDF drawn) off the UI thread.
    QCoro::Task<> pickUnderlay();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void retranslate();
    void refresh();
    bool shortcut(QKeyEvent *event);
    QCoro::Task<> addHall();
    QCoro::Task<> renameHall();
    QCoro::Task<> deleteHall();
    QCoro::Task<> addBatch();

    RosterUser m_user;
    floor::FloorEditor *m_editor = nullptr;
    QWidget *m_body = nullptr;
    QBoxLayout *m_work = nullptr;
    FloorHallTabs *m_hallTabs = nullptr;
    FloorEditorToolbar *m_toolbar = nullptr;
    FloorEditorCanvas *m_canvas = nullptr;
    FloorSidePanel *m_sidePanel = nullptr;
    QWidget *m_canvasSlot = nullptr; // where the canvas lies in the layout
    QLabel *m_notice = nullptr;
    kit::BarButton *m_save = nullptr;
    ItemActions m_itemActions;
    quint64 m_underlayRequest = 0; // the latest pick of an underlay
};

} // namespace velk::floor
