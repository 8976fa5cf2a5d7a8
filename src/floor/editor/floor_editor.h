#pragma once

#include "core/service/service_client.h"
#include "floor/editor/arrange.h"
#include "floor/editor/editor_history.h"
#include "floor/editor/floor_document.h"
#include "platform/namespaces.h"

#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QSet>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace velk::sync {
class OfflineStore;
} // namespace velk::sync

namespace velk::floor {

// The floor plan editor's state: the document, its history, the selection
// and the save. The screen draws it and forwards input; every operation
// here is one state update and fires changed() once.
//
// While a save runs (the request, the refresh after it and, when that
// refresh did not bring the saved plan, until a store notification does)
// the editor is held: edits and selection take nothing, so nothing made
// meanwhile can be dropped by the reload or sent twice.
class FloorEditor : public QObject
{
    Q_OBJECT
public:
    enum class HallAnswer { Nothing, Taken, Done };
    Q_ENUM(HallAnswer)
    enum class SaveOutcome { Ignored, Saved, Failed };
    struct SaveResult
    {
        SaveOutcome outcome = SaveOutcome::Ignored;
        QString text; // the toast to show
    };

    // The plan is read from the store's menu, and a save waits for the store
    // to bring it back.
    FloorEditor(OfflineStore &store, ServiceClient api, QString userId, QObject *parent = nullptr);

    const FloorDocument &document() const { return m_doc; }
    bool unsaved() const { return m_unsaved; }
    bool saving() const { return m_saving; }
    bool held() const { return m_saving; }
    bool multiSelect() const { return m_multiSelect; }
    void setMultiSelect(bool on);
    // Underlay pictures take the pointer only while this is on; turning it
    // on selects the current hall's picture. Not an edit of the plan.
    bool moveUnderlay() const { return m_moveUnderlay; }
    void setMoveUnderlay(bool on);
    // An underlay picture is on its way to the service.
    bool uploading() const { return m_uploading; }
    void setUploading(bool on);
    bool canUndo() const { return m_history.canUndo(); }
    bool canRedo() const { return m_history.canRedo(); }

    // ---- document and history ----

    // The store's current plan, history and selection emptied.
    void load();
    void load(const QList<MenuTable> &tables, const QList<FloorObject> &objects);
    void checkpoint(bool coalesce = false);
    // Runs the mutation on the document and marks it unsaved.
    void live(const std::function<void(FloorDocument &)> &mutation);
    void change(const std::function<void(FloorDocument &)> &mutation, bool coalesce = false);
    void undoStep();
    void redoStep();

    // ---- halls and adding ----

    QString hallLabel(const QString &hall) const;
    void setCurrentHall(const QString &hall);
    QString proposedHallName() const;
    // The dialogs' answers; Taken asks for the warning.
    HallAnswer addHall(const QString &answer);
    HallAnswer renameHall(const QString &answer);
    void deleteHall();
    void addTable(bool round = false);
    void addObject(const QString &tool);
    void addBatch(int count);

    // ---- selection ----

    const QList<EItem *> &selection() const { return m_selection; }
    bool isSelected(const EItem *item) const { return m_selection.contains(item); }
    // The one selected item; none for none or several.
    EItem *sel() const { return m_selection.size() == 1 ? m_selection.first() : nullptr; }
    // The item the handles belong to: the one selected, placed, of the current hall.
    EItem *handleItem() const;
    void press(EItem *item, bool additive);
    void tap(EItem *item, bool additive);
    void longPress(EItem *item);
    void tapEmpty();
    void selectAll();
    void clearSelection();
    // Drag end on empty canvas; `marquee` in plan units.
    void marquee(const QRectF &marquee, bool additive);

    // ---- item actions: each one undo step ----

    // Removes the selection; saved tables' ids go to the deleted ids.
    void deleteSelected();
    // Copies the selection (underlay pictures excepted) and selects the
    // copies: one table at the hall's free spot, anything else 20 units right
    // and down, kept on the plan; copied tables get the next numbers.
    void duplicateSelected();
    // An unplaced table put at the current hall's free spot and selected.
    void placeTable(ETable *table);
    // The table off the plan, the selection cleared.
    void takeOff(ETable *table);
    // Within the current hall the table keeps its place (an unplaced one
    // goes to (20, 20)); into another hall it goes to (20, 20) there. The
    // selection is cleared either way.
    void moveToHall(ETable *table, const QString &hall);
    // Also a step when too few items take part.
    void align(arrange::Align kind);
    void distribute(bool horizontal);

    // ---- underlay ----

    // The current hall's first underlay picture.
    EObj *underlay() const;
    // An uploaded picture replaces the current hall's: fitted at (0, 0) at
    // the head of the objects, the move switch off, the selection cleared.
    // During a save it waits for the save to end.
    void placeUnderlay(const QString &image, int width, int height);
    // Sends a picture for the current hall and places what the service kept.
    // The refusal's text, or the upload failure text for anything else, when
    // it did not go; the plan is then as it was. None once placed (or when
    // the editor went meanwhile).
    QCoro::Task<std::optional<QString>> uploadUnderlay(QByteArray bytes, QString name);

    // ---- dragging on the canvas, offsets in plan units ----

    void startMove(EItem *item);
    void moveBy(QPointF offset);
    void endMove();
    void startHandle();
    // `offset` as the pointer moved on the plan; turned into the item's frame here.
    void resizeBy(EItem *item, QPointF offset);
    void endResize(EItem *item);
    void rotateToward(EItem *item, QPointF pointer, bool shift);

    // ---- saving ----

    QCoro::Task<SaveResult> save();

Q_SIGNALS:
    void changed();

private:
    struct SavedPlan
    {
        QSet<QString> ids;
        QSet<QString> deleted;
        qsizetype count = 0;
    };

    void restore(FloorDocument snapshot);
    void selectOnly(EItem *item);
    void toggle(EItem *item);
    // Loads the store's plan when it is the one saved; false while it is not.
    bool reloadWhenSaved();
    // The save is over: the editor takes edits again.
    void endSaving();

    struct Upload
    {
        QString image;
        int width = 0;
        int height = 0;
    };

    OfflineStore &m_store;
    ServiceClient m_api;
    QString m_userId;
    FloorDocument m_doc;
    EditorHistory m_history;
    QList<EItem *> m_selection;
    bool m_unsaved = false;
    bool m_saving = false;
    bool m_multiSelect = false;
    bool m_moveUnderlay = false;
    bool m_uploading = false;
    std::optional<SavedPlan> m_awaited;
    std::optional<Upload> m_pendingUnderlay;
};

} // namespace velk::floor
