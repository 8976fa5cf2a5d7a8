/*
 * Holds the plan being edited and turns it into the body of a save. load() replaces the contents
 * with the menu's tables and objects, the editing methods then change the records in place, and
 * saveBody() reads them out hall by hall. An item belongs to a hall by its `zone` string alone, so
 * a change to `halls` has to keep the zones in step. The raw pointers handed out point to records
 * owned by `tables` and `objects` and are valid only as long as those records.
 */
#include "floor/editor/floor_document.h"

#include "floor/chair_place.h"
#include "floor/floor_plan.h"

#include <QRegularExpression>

#include <limits>

namespace velk::floor {

namespace {

constexpr double kGap = 10;
constexpr double kRaster = 20;

// Without seats there are no chairs, so no room is kept around the item.
double chairReach(int seats)
{
    return seats > 0 ? kChairReach : 0;
}

// Touching edges do not overlap.
bool overlaps(const QRectF &a, const QRectF &b)
{
    return a.left() < b.right() && b.left() < a.right() && a.top() < b.bottom() && b.top() < a.bottom();
}

Json nullable(const std::optional<QString> &text)
{
    return text ? Json(text->toStdString()) : Json(nullptr);
}

Json nullable(const std::optional<int> &number)
{
    return number ? Json(*number) : Json(nullptr);
}

// Hall by hall in tab order, list order within a hall.
template <typename Item>
QList<Item *> inHallOrder(const QList<std::shared_ptr<Item>> &items, const QStringList &halls)
{
    // An item whose zone is not among `halls` is left out here, and so from a save.
    QList<Item *> out;
    for (const QString &hall : halls) {
        for (const auto &item : items) {
            if (item->zone == hall)
                out.append(item.get());
        }
    }
    return out;
}

// The unnamed hall is an empty string in the editor and null in the body.
Json zoneOf(const QString &zone)
{
    return zone.isEmpty() ? Json(nullptr) : Json(zone.toStdString());
}

} // namespace

void FloorDocument::load(const QList<MenuTable> &menuTables, const QList<FloorObject> &menuObjects)
{
    halls = hallKeys(menuTables, menuObjects);
    const QString first = halls.isEmpty() ? QString() : halls.first();
    // When hallKeys() finds none, one unnamed hall is put in, so first() below has a value.
    if (halls.isEmpty())
        halls = QStringList{QString()};
    if (!halls.contains(currentHall))
        currentHall = halls.first();
    tables.clear();
    for (const MenuTable &table : menuTables)
        tables.append(ETable::of(table));
    objects.clear();
    for (const FloorObject &object : menuObjects)
        objects.append(EObj::of(object, first));
    deletedTableIds.clear();
}

FloorDocument FloorDocument::copy() const
{
    FloorDocument out;
    out.tables.reserve(tables.size());
    // Makes new records, since copying the list would copy only the pointers and an edit would
    // then reach into the undo snapshots too.
    for (const auto &table : tables)
        out.tables.append(std::make_shared<ETable>(*table));
    out.objects.reserve(objects.size());
    for (const auto &object : objects)
        out.objects.append(std::make_shared<EObj>(*object));
    out.halls = halls;
    out.deletedTableIds = deletedTableIds;
    out.currentHall = currentHall;
    return out;
}

quint64 FloorDocument::nextNumber() const
{
    // ASCII digits only; a number too large for 64 bits, or one whose
    // successor would not fit, counts as no number.
    static const QRegularExpression trailing(QStringLiteral("([0-9]+)\\s*$"));
    quint64 largest = 0;
    // Looks through the tables of all halls: "Table 3", "Bar 12" and "Patio" give 13.
    for (const auto &table : tables) {
        const QRegularExpressionMatch match = trailing.match(table->name);
        if (!match.hasMatch())
            continue;
        bool ok = false;
        const quint64 number = match.captured(1).toULongLong(&ok, 10);
        if (ok && number < std::numeric_limits<quint64>::max())
            largest = std::max(largest, number);
    }
    return largest + 1;
}

QList<QRectF> FloorDocument::hallBoxes() const
{
    QList<QRectF> out;
    for (const auto &table : tables) {
        if (table->zone == currentHall && table->placed())
            out.append(*table->box());
    }
    for (const auto &object : objects) {
        if (object->zone == currentHall)
            out.append(*object->box());
    }
    return out;
}

// Scans row by row from the top left, so the result is the highest free corner and then the
// leftmost. The limits keep 10 units at the right and bottom: a width of 100 is tried up to x =
// 880. With one 100 by 80 object at (20, 20), grown to 10..130 across, another of that size
// without seats collides at x = 20 to 120 and gets (140, 20).
QPointF FloorDocument::freeSpot(double width, double height, int seats) const
{
    QList<QRectF> taken = hallBoxes();
    // The placed tables come first, each with its chairs around it.
    qsizetype index = 0;
    for (const auto &table : tables) {
        // Must pick the same tables in the same order as hallBoxes(), or the index would widen
        // another item's box.
        if (table->zone == currentHall && table->placed()) {
            const double around = chairReach(table->seats);
            taken[index++].adjust(-around, -around, around, around);
        }
    }
    for (QRectF &box : taken)
        box.adjust(-kGap, -kGap, kGap, kGap);
    // The new table's chair reach is added to the candidate and each neighbour's to its box, so
    // between two tables both reaches and 10 units stay clear.
    const double own = chairReach(seats);
    for (double y = kRaster; y + height <= kPlanHeight - kGap; y += kRaster) {
        for (double x = kRaster; x + width <= kPlanWidth - kGap; x += kRaster) {
            const QRectF candidate = QRectF(x, y, width, height).adjusted(-own, -own, own, own);
            bool free = true;
            for (const QRectF &box : taken) {
                if (overlaps(candidate, box)) {
                    free = false;
                    break;
                }
            }
            if (free)
                return {x, y};
        }
    }
    return {kRaster, kRaster};
}

QList<EItem *> FloorDocument::hallItems() const
{
    QList<EItem *> out;
    for (const auto &object : objects) {
        if (object->zone == currentHall && object->isPicture())
            out.append(object.get());
    }
    QList<EItem *> layers[6];
    for (const auto &object : objects) {
        // The clamp keeps the index inside the six layers whatever decorLayer() returns; within a
        // layer the list order stays.
        if (object->zone == currentHall && !object->isPicture())
            layers[std::clamp(decorLayer(object->view()), 0, 5)].append(object.get());
    }
    for (const auto &layer : layers)
        out.append(layer);
    for (const auto &table : tables) {
        if (table->zone == currentHall && table->placed())
            out.append(table.get());
    }
    return out;
}

ETable *FloorDocument::addTable(bool round, const QString &tableWord)
{
    auto table = std::make_shared<ETable>();
    table->round = round;
    table->width = round ? 90 : 100;
    table->height = round ? 90 : 80;
    const QPointF at = freeSpot(table->width, table->height, table->seats);
    table->x = at.x();
    table->y = at.y();
    table->name = tableWord + QLatin1Char(' ') + QString::number(nextNumber());
    table->zone = currentHall;
    tables.append(table);
    return table.get();
}

void FloorDocument::removeHall(const QString &hall)
{
    // The ids have to be noted before the records go. A table without an id is not known to the
    // service, so there is nothing to delete there.
    for (const auto &table : std::as_const(tables)) {
        if (table->zone == hall && table->id)
            deletedTableIds.append(*table->id);
    }
    tables.removeIf([&](const auto &table) { return table->zone == hall; });
    objects.removeIf([&](const auto &object) { return object->zone == hall; });
    halls.removeAll(hall);
    // `halls` must not stay empty, so deleting the last hall leaves one unnamed hall.
    if (halls.isEmpty())
        halls.append(QString());
    currentHall = halls.first();
}

// `to` must not be in `halls` yet: the name would stand there twice, and the hall order would list
// its items twice. FloorEditor turns taken names away before it calls this.
void FloorDocument::renameHall(const QString &from, const QString &to)
{
    for (const auto &table : std::as_const(tables)) {
        if (table->zone == from)
            table->zone = to;
    }
    for (const auto &object : std::as_const(objects)) {
        if (object->zone == from)
            object->zone = to;
    }
    const qsizetype at = halls.indexOf(from);
    if (at >= 0)
        halls[at] = to;
    currentHall = to;
}

QList<ETable *> FloorDocument::tablesInHallOrder() const
{
    return inHallOrder(tables, halls);
}

QList<EObj *> FloorDocument::objectsInHallOrder() const
{
    return inHallOrder(objects, halls);
}

Json FloorDocument::saveBody(const QString &userId, const QString &tableWord) const
{
    // Every table saved without a name gets a number of its own, counting on
    // from the names as they stand.
    quint64 next = nextNumber();
    Json tableRows = Json::array();
    for (const ETable *table : tablesInHallOrder()) {
        Json row = Json::object();
        if (table->id)
            row["id"] = table->id->toStdString();
        QString name = table->name.trimmed();
        // The number is counted on here because the document's own names stay empty: with "Table
        // 4" and two unnamed tables the rows get 5 and 6.
        if (name.isEmpty())
            name = tableWord + QLatin1Char(' ') + QString::number(next++);
        row["name"] = name.toStdString();
        row["zone"] = zoneOf(table->zone);
        row["seats"] = table->seats;
        // A table that is off the plan is sent with null for both coordinates.
        row["x"] = table->placed() ? Json(planUnits(*table->x)) : Json(nullptr);
        row["y"] = table->placed() ? Json(planUnits(*table->y)) : Json(nullptr);
        row["width"] = planUnits(table->width);
        row["height"] = planUnits(table->height);
        row["shape"] = table->round ? "circle" : "rect";
        row["fontSize"] = nullable(table->fontSize);
        row["rotation"] = table->rotation;
        tableRows.push_back(std::move(row));
    }
    Json objectRows = Json::array();
    for (const EObj *object : objectsInHallOrder()) {
        Json row = Json::object();
        row["zone"] = zoneOf(object->zone);
        row["kind"] = object->kind.toStdString();
        row["label"] = nullable(object->label);
        row["x"] = planUnits(object->x.value_or(0));
        row["y"] = planUnits(object->y.value_or(0));
        row["width"] = planUnits(object->width);
        row["height"] = planUnits(object->height);
        row["color"] = nullable(object->color);
        row["fontSize"] = nullable(object->fontSize);
        row["rotation"] = object->rotation;
        row["textRotation"] = nullable(object->textRotation);
        // Unlike the object's other optional fields, `image` is left out rather than sent as null.
        if (object->image)
            row["image"] = object->image->toStdString();
        objectRows.push_back(std::move(row));
    }
    Json deleted = Json::array();
    for (const QString &id : deletedTableIds)
        deleted.push_back(id.toStdString());
    Json body = Json::object();
    body["userId"] = userId.toStdString();
    body["tables"] = std::move(tableRows);
    body["deletedTableIds"] = std::move(deleted);
    body["objects"] = std::move(objectRows);
    return body;
}

} // namespace velk::floor
