/*
 * Carries out the user's actions on the floor document, keeps the selection and history beside it,
 * and saves the result. An edit goes through change(), which takes a snapshot before the mutation,
 * or, for drags and handles, through one checkpoint() followed by live() calls. The selection
 * holds raw pointers into the document's records, so code that replaces or removes records also
 * has to clear or rebuild it. During a save m_saving turns edits away; it falls when the save
 * fails or when the store's menu shows the saved plan and the editor has reloaded it.
 */
#include "floor/editor/floor_editor.h"

#include "core/menu/menu.h"
#include "core/service/api_rejected.h"
#include "core/service/table_requests.h"
#include "floor/editor/canvas_math.h"
#include "floor/editor/decor_preset.h"
#include "i18n/floor_editor_l.h"
#include "i18n/string_table.h"
#include "sync/offline_store.h"

#include <QPointer>

#include <algorithm>
#include <utility>

namespace velk::floor {

namespace {

QStringList stringsOf(const Json &list)
{
    QStringList out;
    for (const Json &item : list)
        out.append(QString::fromStdString(item.get<std::string>()));
    return out;
}

} // namespace

FloorEditor::FloorEditor(OfflineStore &store, ServiceClient api, QString userId, QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_api(std::move(api))
    , m_userId(std::move(userId))
{
    load();
    // A save whose refresh did not bring the saved plan waits for the store
    // to bring it; otherwise the editor does not follow the store.
    connect(&m_store, &OfflineStore::changed, this, [this] {
        if (m_awaited && reloadWhenSaved())
            emit changed();
    });
}

void FloorEditor::setMultiSelect(bool on)
{
    if (m_saving || m_multiSelect == on)
        return;
    m_multiSelect = on;
    emit changed();
}

void FloorEditor::setMoveUnderlay(bool on)
{
    if (m_saving || m_moveUnderlay == on)
        return;
    m_moveUnderlay = on;
    if (on)
        selectOnly(underlay());
    emit changed();
}

void FloorEditor::setUploading(bool on)
{
    if (m_uploading == on)
        return;
    m_uploading = on;
    emit changed();
}

// ---- document and history ---------------------------------------------------

void FloorEditor::load()
{
    const auto menu = m_store.menu();
    load(menu ? menu->tables : QList<MenuTable>(), menu ? menu->floorObjects : QList<FloorObject>());
}

void FloorEditor::load(const QList<MenuTable> &tables, const QList<FloorObject> &objects)
{
    // The old records go here while the selection may still point to them, so it is cleared before
    // `changed` lets listeners look. The history goes too: undo does not reach back past a load.
    m_doc.load(tables, objects);
    m_history.clear();
    m_selection.clear();
    m_unsaved = false;
    emit changed();
}

void FloorEditor::checkpoint(bool coalesce)
{
    m_history.checkpoint(m_doc, coalesce);
}

// Changes the document without a history step, so the caller must have made a checkpoint first; a
// drag does this once and then comes here for each movement.
void FloorEditor::live(const std::function<void(FloorDocument &)> &mutation)
{
    mutation(m_doc);
    m_unsaved = true;
    emit changed();
}

void FloorEditor::change(const std::function<void(FloorDocument &)> &mutation, bool coalesce)
{
    // Comes first, so that the snapshot shows the document before the mutation. It copies the
    // records and leaves the document's own in place, so item pointers held by the caller stay
    // valid.
    checkpoint(coalesce);
    live(mutation);
}

void FloorEditor::undoStep()
{
    if (m_saving)
        return;
    if (auto snapshot = m_history.undo(m_doc))
        restore(std::move(*snapshot));
}

void FloorEditor::redoStep()
{
    if (m_saving)
        return;
    if (auto snapshot = m_history.redo(m_doc))
        restore(std::move(*snapshot));
}

void FloorEditor::restore(FloorDocument snapshot)
{
    // The snapshot left the history for good, so its records become the
    // document's own without another copy.
    const QString hall = snapshot.currentHall;
    // The snapshot brings its own current hall, so an undo can also switch the hall.
    m_doc = std::move(snapshot);
    m_doc.currentHall = m_doc.halls.contains(hall) ? hall : m_doc.halls.first();
    m_selection.clear();
    m_unsaved = true;
    emit changed();
}

// ---- halls and adding --------------------------------------------------------

QString FloorEditor::hallLabel(const QString &hall) const
{
    return hall.isEmpty() ? floorEditorL().unnamedHall : hall;
}

void FloorEditor::setCurrentHall(const QString &hall)
{
    if (m_saving || !m_doc.halls.contains(hall))
        return;
    // Switching halls is not an edit: it makes no history step and leaves m_unsaved as it is.
    m_doc.currentHall = hall;
    m_selection.clear();
    emit changed();
}

QString FloorEditor::proposedHallName() const
{
    const QString pattern = floorEditorL().newHallName;
    // Starts at the number the new hall would have and counts up past names in use: with two
    // halls, one of them already carrying number 3, it proposes number 4.
    qsizetype n = m_doc.halls.size() + 1;
    const auto named = [&](qsizetype number) {
        return fmt(pattern, {{QStringLiteral("n"), QString::number(number)}});
    };
    while (m_doc.halls.contains(named(n)))
        ++n;
    return named(n);
}

FloorEditor::HallAnswer FloorEditor::addHall(const QString &answer)
{
    const QString name = answer.trimmed();
    if (m_saving || name.isEmpty())
        return HallAnswer::Nothing;
    if (m_doc.halls.contains(name))
        return HallAnswer::Taken;
    m_selection.clear();
    change([&](FloorDocument &doc) {
        doc.halls.append(name);
        doc.currentHall = name;
    });
    return HallAnswer::Done;
}

FloorEditor::HallAnswer FloorEditor::renameHall(const QString &answer)
{
    const QString name = answer.trimmed();
    // The hall's own name has to be caught before the next test, which would answer Taken for it.
    if (m_saving || name.isEmpty() || name == m_doc.currentHall)
        return HallAnswer::Nothing;
    if (m_doc.halls.contains(name))
        return HallAnswer::Taken;
    const QString from = m_doc.currentHall;
    change([&](FloorDocument &doc) { doc.renameHall(from, name); });
    return HallAnswer::Done;
}

void FloorEditor::deleteHall()
{
    if (m_saving)
        return;
    // removeHall() drops the hall's records, so the selection must not keep pointers to them.
    m_selection.clear();
    const QString hall = m_doc.currentHall;
    change([&](FloorDocument &doc) { doc.removeHall(hall); });
}

void FloorEditor::addTable(bool round)
{
    if (m_saving)
        return;
    const QString word = floorEditorL().tableWord;
    change([&](FloorDocument &doc) { selectOnly(doc.addTable(round, word)); });
}

void FloorEditor::addObject(const QString &tool)
{
    const auto preset = DecorPreset::of(tool, floorEditorL());
    if (m_saving || !preset)
        return;
    change([&](FloorDocument &doc) {
        auto object = std::make_shared<EObj>();
        object->zone = doc.currentHall;
        object->kind = preset->kind;
        object->width = preset->width;
        object->height = preset->height;
        object->label = preset->label;
        object->color = preset->color;
        // The object gets its position before it joins the list, because hallBoxes() takes the box
        // of an object there without testing for one.
        const QPointF at = doc.freeSpot(object->width, object->height);
        object->x = at.x();
        object->y = at.y();
        doc.objects.append(object);
        selectOnly(object.get());
    });
}

void FloorEditor::addBatch(int count)
{
    if (m_saving || count < 1)
        return;
    const QString word = floorEditorL().tableWord;
    // One change around the loop makes the batch a single undo step. Each new table is in the
    // document when the next is added, so places and numbers move on: if 4 was the largest number,
    // a batch of 3 gets 5, 6 and 7.
    change([&](FloorDocument &doc) {
        for (int i = 0; i < count; ++i)
            doc.addTable(false, word);
        m_selection.clear();
    });
}

// ---- selection ---------------------------------------------------------------

EItem *FloorEditor::handleItem() const
{
    EItem *item = sel();
    return item && item->placed() && item->zone == m_doc.currentHall ? item : nullptr;
}

void FloorEditor::selectOnly(EItem *item)
{
    m_selection.clear();
    if (item)
        m_selection.append(item);
}

void FloorEditor::toggle(EItem *item)
{
    if (!m_selection.removeOne(item))
        m_selection.append(item);
}

// A plain press on an item that is already selected changes nothing, so a group can be dragged by
// one of its items; narrowing the group to that item is left to tap().
void FloorEditor::press(EItem *item, bool additive)
{
    if (m_saving)
        return;
    if (additive)
        toggle(item);
    else if (!isSelected(item))
        selectOnly(item);
    else
        return;
    emit changed();
}

void FloorEditor::tap(EItem *item, bool additive)
{
    if (m_saving || additive || m_selection.size() <= 1)
        return;
    selectOnly(item);
    emit changed();
}

void FloorEditor::longPress(EItem *item)
{
    if (m_saving)
        return;
    toggle(item);
    emit changed();
}

void FloorEditor::tapEmpty()
{
    clearSelection();
}

void FloorEditor::clearSelection()
{
    if (m_saving || m_selection.isEmpty())
        return;
    m_selection.clear();
    emit changed();
}

void FloorEditor::selectAll()
{
    if (m_saving)
        return;
    m_selection.clear();
    for (EItem *item : m_doc.hallItems()) {
        if (!item->isPicture())
            m_selection.append(item);
    }
    emit changed();
}

void FloorEditor::marquee(const QRectF &marquee, bool additive)
{
    if (m_saving)
        return;
    if (!additive)
        m_selection.clear();
    for (EItem *item : m_doc.hallItems()) {
        // An additive marquee can meet items that are already selected; one listed twice would be
        // duplicated twice.
        if (canvas::marqueeTakes(marquee, *item) && !m_selection.contains(item))
            m_selection.append(item);
    }
    emit changed();
}

// ---- item actions ------------------------------------------------------------

void FloorEditor::deleteSelected()
{
    if (m_saving || m_selection.isEmpty())
        return;
    const QList<EItem *> doomed = m_selection;
    change([&](FloorDocument &doc) {
        for (EItem *item : doomed) {
            if (item->isTable()) {
                const auto *table = static_cast<ETable *>(item);
                // The id is read before removeIf() drops the record, after which the pointer may
                // dangle.
                if (table->id)
                    doc.deletedTableIds.append(*table->id);
                doc.tables.removeIf([&](const auto &one) { return one.get() == item; });
            } else {
                doc.objects.removeIf([&](const auto &one) { return one.get() == item; });
            }
        }
        m_selection.clear();
    });
}

void FloorEditor::duplicateSelected()
{
    if (m_saving || m_selection.isEmpty())
        return;
    const QList<EItem *> sources = m_selection;
    const QString word = floorEditorL().tableWord;
    change([&](FloorDocument &doc) {
        QList<EItem *> copies;
        const bool single = sources.size() == 1;
        for (EItem *item : sources) {
            if (item->isPicture())
                continue;
            QPointF at;
            const int seats = item->isTable() ? static_cast<ETable *>(item)->seats : 0;
            // A single table gets a free spot with room for its chairs. A lone object or the items
            // of a group shift by 20 units each way, so a group keeps its layout; an item off the
            // plan has no position to shift and needs a free spot.
            if (item->isTable() && single)
                at = doc.freeSpot(item->width, item->height, seats);
            else if (item->placed())
                at = {*item->x + 20, *item->y + 20};
            else
                at = doc.freeSpot(item->width, item->height, seats);
            // Keeps the copy from passing the right and bottom edges: a 100 wide item at x = 890
            // would land at 910 and is put at 900.
            at = {std::min(at.x(), FloorDocument::kPlanWidth - item->width),
                  std::min(at.y(), FloorDocument::kPlanHeight - item->height)};
            if (item->isTable()) {
                const auto *source = static_cast<ETable *>(item);
                // Built field by field rather than copied, so that `id` stays unset: with the
                // source's id the save would send two rows for one saved table.
                auto table = std::make_shared<ETable>();
                table->zone = source->zone;
                table->seats = source->seats;
                table->width = source->width;
                table->height = source->height;
                table->round = source->round;
                table->fontSize = source->fontSize;
                table->rotation = source->rotation;
                table->name = word + QLatin1Char(' ') + QString::number(doc.nextNumber());
                table->x = at.x();
                table->y = at.y();
                doc.tables.append(table);
                copies.append(table.get());
            } else {
                auto object = std::make_shared<EObj>(*static_cast<EObj *>(item));
                object->x = at.x();
                object->y = at.y();
                doc.objects.append(object);
                copies.append(object.get());
            }
        }
        m_selection = copies;
    });
}

void FloorEditor::placeTable(ETable *table)
{
    if (m_saving || !table)
        return;
    // `table` must be a record of m_doc, as the mutation writes through the pointer and not
    // through `doc`.
    change([&](FloorDocument &doc) {
        const QPointF at = doc.freeSpot(table->width, table->height, table->seats);
        table->x = at.x();
        table->y = at.y();
        selectOnly(table);
    });
}

void FloorEditor::takeOff(ETable *table)
{
    if (m_saving || !table)
        return;
    change([&](FloorDocument &) {
        // Only the position goes; the table keeps its hall and id.
        table->x.reset();
        table->y.reset();
        m_selection.clear();
    });
}

void FloorEditor::moveToHall(ETable *table, const QString &hall)
{
    if (m_saving || !table || !m_doc.halls.contains(hall))
        return;
    change([&](FloorDocument &doc) {
        table->zone = hall;
        // The position survives only for a placed table that goes to the current hall; otherwise
        // it becomes (20, 20), whatever stands there.
        if (hall != doc.currentHall || !table->placed()) {
            table->x = 20;
            table->y = 20;
        }
        m_selection.clear();
    });
}

void FloorEditor::align(arrange::Align kind)
{
    if (m_saving)
        return;
    change([&](FloorDocument &) { arrange::align(m_selection, kind); });
}

void FloorEditor::distribute(bool horizontal)
{
    if (m_saving)
        return;
    change([&](FloorDocument &) { arrange::distribute(m_selection, horizontal); });
}

// ---- underlay ------------------------------------------------------------------

EObj *FloorEditor::underlay() const
{
    for (const auto &object : m_doc.objects) {
        if (object->isPicture() && object->zone == m_doc.currentHall)
            return object.get();
    }
    return nullptr;
}

void FloorEditor::placeUnderlay(const QString &image, int width, int height)
{
    if (m_saving) {
        // The save's reload would drop it; it goes in once the save is over.
        m_pendingUnderlay = Upload{image, width, height};
        return;
    }
    const QSizeF size = arrange::underlayFit(width, height);
    change([&](FloorDocument &doc) {
        // Removes the old picture so that the hall keeps one. The hall is the one current now,
        // which need not be the one shown when an upload began.
        doc.objects.removeIf(
            [&](const auto &one) { return one->isPicture() && one->zone == doc.currentHall; });
        auto picture = std::make_shared<EObj>();
        picture->kind = QStringLiteral("image");
        picture->image = image;
        picture->zone = doc.currentHall;
        picture->x = 0;
        picture->y = 0;
        picture->width = size.width();
        picture->height = size.height();
        doc.objects.prepend(picture);
        m_moveUnderlay = false;
        m_selection.clear();
    });
}

QCoro::Task<std::optional<QString>> FloorEditor::uploadUnderlay(QByteArray bytes, QString name)
{
    // Texts and the user id are copied before the wait, since the editor may be destroyed during
    // it. The failure paths use only locals, and after a success `self` is tested first. An empty
    // result means there is no error to show, also when the editor is gone.
    const QString failed = floorEditorL().underlayFailed;
    const QString userId = m_userId;
    QPointer<FloorEditor> self(this);
    // Named, not a temporary inside the wait: this compiler destroys those twice.
    TableRequests api(m_api);
    FloorImage image;
    try {
        image = co_await api.uploadFloorImage(std::move(bytes), std::move(name), userId);
    } catch (const ApiRejected &refused) {
        co_return refused.text();
    } catch (const std::exception &) {
        co_return failed;
    }
    if (!self)
        co_return std::nullopt;
    placeUnderlay(image.image, image.width, image.height);
    co_return std::nullopt;
}

void FloorEditor::endSaving()
{
    // The flag must fall first, or placeUnderlay() would only put the upload back in the waiting
    // slot. The exchange empties that slot, so the upload goes in once.
    m_saving = false;
    if (auto upload = std::exchange(m_pendingUnderlay, std::nullopt))
        placeUnderlay(upload->image, upload->width, upload->height);
}

// ---- dragging ------------------------------------------------------------------

void FloorEditor::startMove(EItem *item)
{
    if (m_saving)
        return;
    if (!isSelected(item)) {
        selectOnly(item);
        emit changed();
    }
    // One checkpoint for the whole drag: moveBy() and endMove() go through live(), so a single
    // undo puts the items back.
    checkpoint();
}

void FloorEditor::moveBy(QPointF offset)
{
    if (m_saving)
        return;
    live([&](FloorDocument &) { canvas::moveBy(m_selection, canvas::clampedOffset(m_selection, offset)); });
}

void FloorEditor::endMove()
{
    if (m_saving)
        return;
    live([&](FloorDocument &) {
        for (EItem *item : std::as_const(m_selection))
            canvas::snap(*item);
    });
}

void FloorEditor::startHandle()
{
    if (!m_saving)
        checkpoint();
}

void FloorEditor::resizeBy(EItem *item, QPointF offset)
{
    if (m_saving)
        return;
    live([&](FloorDocument &) {
        canvas::resize(*item, canvas::unrotate(offset, item->rotation), item->rotation);
    });
}

void FloorEditor::endResize(EItem *item)
{
    if (m_saving)
        return;
    live([&](FloorDocument &) { canvas::snap(*item); });
}

void FloorEditor::rotateToward(EItem *item, QPointF pointer, bool shift)
{
    const auto box = item->box();
    if (m_saving || !box)
        return;
    // The angle comes from the pointer's direction seen from the centre and is not added up from
    // movements, so errors do not build up over a long drag. An item without a box was left alone
    // above.
    const int angle = canvas::rotationAngle(pointer - box->center(), shift);
    live([&](FloorDocument &) { item->rotation = canvas::normalized(angle); });
}

// ---- saving --------------------------------------------------------------------

QCoro::Task<FloorEditor::SaveResult> FloorEditor::save()
{
    if (m_saving)
        co_return SaveResult{};
    // Set before the first wait, so that edits are turned away between building the body and the
    // reload that replaces the document.
    m_saving = true;
    emit changed();
    const FloorEditorL &t = floorEditorL();
    const Json body = m_doc.saveBody(m_userId, t.tableWord);
    SavedPlan plan;
    for (const Json &table : body["tables"]) {
        if (table.contains("id"))
            plan.ids.insert(QString::fromStdString(table.at("id").get<std::string>()));
    }
    plan.count = qsizetype(body["tables"].size());
    const QStringList deleted = stringsOf(body["deletedTableIds"]);
    plan.deleted = QSet<QString>(deleted.begin(), deleted.end());
    const QString saved = t.saved;
    const QString failed = t.saveFailed;
    const QString userId = m_userId;

    QPointer<FloorEditor> self(this);
    TableRequests api(m_api);
    try {
        co_await api.saveFloor(deleted, body["objects"], body["tables"], userId);
    } catch (const ApiRejected &refused) {
        if (!self)
            co_return SaveResult{};
        // A failed save keeps the document and its history, so the user can go on editing and save
        // again; an underlay that was waiting goes in now.
        endSaving();
        emit changed();
        co_return SaveResult{SaveOutcome::Failed, refused.text()};
    } catch (const std::exception &) {
        if (!self)
            co_return SaveResult{};
        endSaving();
        emit changed();
        co_return SaveResult{SaveOutcome::Failed, failed};
    }
    if (!self)
        co_return SaveResult{};
    // A refresh that starts after the save, so it can hold the saved plan;
    // a sync already running when the save was stored may not.
    co_await m_store.syncNow();
    if (!self)
        co_return SaveResult{};
    m_awaited = std::move(plan);
    // Cleared before the reload, because endSaving() may place a waiting underlay there and mark
    // the document unsaved again.
    m_unsaved = false;
    // If the store does not show the plan yet, m_saving stays true and the store's next `changed`
    // signal tries again, although Saved is already returned.
    reloadWhenSaved();
    emit changed();
    co_return SaveResult{SaveOutcome::Saved, saved};
}

bool FloorEditor::reloadWhenSaved()
{
    const auto menu = m_store.menu();
    if (!m_awaited || !menu)
        return false;
    // The menu counts as the saved plan when the table count fits, the ids sent are there and the
    // deleted ones are gone. A new table has no known id, so only the count speaks for it: rows a,
    // b and one new table need a menu of three tables with a and b among them.
    if (menu->tables.size() != m_awaited->count)
        return false;
    QSet<QString> ids;
    for (const MenuTable &table : menu->tables)
        ids.insert(table.id);
    if (!ids.contains(m_awaited->ids) || ids.intersects(m_awaited->deleted))
        return false;
    // Halls without items live only in the open editor: they stay.
    const QStringList halls = m_doc.halls;
    const QString hall = m_doc.currentHall;
    // Makes later store changes leave the editor alone; otherwise a matching menu would reload
    // over newer edits.
    m_awaited.reset();
    load();
    for (const QString &name : halls) {
        if (!m_doc.halls.contains(name))
            m_doc.halls.append(name);
    }
    // load() falls back to the first hall when the current one is not on the menu, so the earlier
    // choice is restored now that its tab is back.
    m_doc.currentHall = m_doc.halls.contains(hall) ? hall : m_doc.halls.first();
    // Comes last so that a waiting underlay goes into the reloaded document, not into the one
    // load() throws away.
    endSaving();
    return true;
}

} // namespace velk::floor
