// Gallery entries of the floor plan's drawings: tables in every state and
// mark, decor of every class, the plan view of a sample hall, the till's
// table picker and the floor plan editor over the stand-in's demo location.
#include "gallery.h"

#include "core/http/http.h"
#include "core/http/picture_url.h"
#include "core/json.h"
#include "core/menu/menu.h"
#include "core/roster_user.h"
#include "floor/editor/floor_editor.h"
#include "floor/floor_plan.h"
#include "floor/ui/editor/floor_editor_canvas.h"
#include "floor/ui/editor/floor_editor_screen.h"
#include "floor/ui/editor/floor_hall_tabs.h"
#include "floor/ui/editor/floor_tool_button.h"
#include "floor/ui/plan/floor_object_shape.h"
#include "floor/ui/plan/floor_plan_view.h"
#include "floor/ui/plan/floor_table_shape.h"
#include "floor/ui/tables/table_picker_screen.h"
#include "i18n/floor_l.h"
#include "kit/board_pictures.h"
#include "kit/floor_offline_mark.h"
#include "kit/keyboard/virtual_keyboard.h"
#include "kit/navigator.h"
#include "platform/clock.h"
#include "standin.h"
#include "sync/offline_store.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

#include <qcoro/qcorotask.h>

using namespace velk;
using namespace velk::platform;
using namespace velk::i18n;
using namespace velk::core;
using namespace velk::sync;
using namespace velk::till;
using namespace velk::floor;
using namespace velk::kit;

namespace {

// The dark page colour behind the sheets and plan views that page() wraps.
const QColor kPage(0x16, 0x16, 0x18);

// The name doubles as the id, so names must differ wherever tables are looked up by id. Position
// stays at its default: TableSheet lays its tables out by grid cell and reads just width and
// height from here.
MenuTable table(const char *name, int seats, int width, int height, bool round = false)
{
    MenuTable out;
    out.id = QString::fromUtf8(name);
    out.name = QString::fromUtf8(name);
    out.seats = seats;
    out.width = width;
    out.height = height;
    out.round = round;
    return out;
}

// `extra` must be the text of a JSON object, at least "{}", because keys are then set on it by
// name. The three keys set here win over the same keys in `extra`.
Json row(const QDateTime &now, const char *extra)
{
    Json out = json::parse(extra);
    out["total"] = 18450000;
    out["guestCount"] = 3;
    // Counted back from the `now` passed in, so a drawing given the same `now` has a tab opened 47
    // minutes ago, whatever the time of the run.
    out["openedAt"] = json::toStd(now.addSecs(-47 * 60).toString(Qt::ISODateWithMs));
    return out;
}

TableReservation reservation(const QDateTime &startsAt, const char *kind)
{
    TableReservation out;
    out.kind = QString::fromUtf8(kind);
    // Changes the zone the time is expressed in, not the instant: a start 30 minutes ahead stays
    // 30 minutes ahead.
    out.startsAt = startsAt.toLocalTime();
    return out;
}

// Tables of every look, in a grid with room for their chairs.
class TableSheet : public QWidget
{
protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(0x21, 0x21, 0x26));
        // Read once per paint and given to both the rows and the shapes, so ages and reservation
        // times are measured from one instant.
        const QDateTime now = Clock::instance().now();
        struct Cell
        {
            TableShapeArgs args;
        };
        QList<TableShapeArgs> cells;
        // Returns the new cell's index rather than a reference, since a later append may move the
        // list's storage. The index lets a caller set one more field on the cell just added, as in
        // cells[add(...)].pressed.
        const auto add = [&](MenuTable t, std::optional<Json> r, TableState state) {
            TableShapeArgs a;
            a.table = std::move(t);
            a.row = std::move(r);
            a.state = state;
            a.currency = QStringLiteral("сум");
            cells.append(a);
            return cells.size() - 1;
        };
        // The state is passed by hand and not worked out from the row, so the two must be kept
        // matching here. Seats run from 0 to 20 to show the chairs at both ends.
        add(table("1", 4, 90, 90), std::nullopt, TableState::Free);
        add(table("2", 4, 120, 90), row(now, R"({"waiterName":"Алия"})"), TableState::Mine);
        add(table("3", 5, 90, 90), row(now, R"({"waiterId":"x"})"), TableState::Others);
        add(table("4", 6, 120, 90), row(now, R"({"prepState":"ready"})"), TableState::Ready);
        add(table("5", 3, 120, 90), row(now, R"({"prepState":"late"})"), TableState::Late);
        add(table("6", 10, 160, 80), row(now, R"({"billRequestedAt":"x"})"), TableState::Precheck);
        add(table("7", 6, 110, 110, true), std::nullopt, TableState::Free);
        add(table("8", 20, 130, 130, true), row(now, "{}"), TableState::Mine);
        add(table("9", 1, 90, 60), std::nullopt, TableState::Free);
        cells[add(table("10", 0, 90, 90), std::nullopt, TableState::Free)].pressed = true;
        cells[add(table("11", 4, 90, 90), row(now, "{}"), TableState::Mine)].pressed = true;
        cells[add(table("12", 4, 90, 90), row(now, R"({"waiterId":"x"})"), TableState::Others)].dimmed = true;
        // Starts 30 minutes after `now`, so it is still to come; the banquet on table 14 began 10
        // minutes before it.
        cells[add(table("13", 4, 120, 90), std::nullopt, TableState::Free)].reservation =
            reservation(now.addSecs(30 * 60), "table");
        cells[add(table("14", 4, 120, 90), std::nullopt, TableState::Free)].reservation =
            reservation(now.addSecs(-10 * 60), "banquet");
        cells[add(table("15", 4, 120, 90), std::nullopt, TableState::Free)].selected = true;
        // Fifteen cells fill five columns by three rows exactly. A sixteenth would land in a
        // fourth row, below the widget's edge, unless the 3.0 in the cell height grows too.
        const int columns = 5;
        const double cellW = width() / double(columns);
        const double cellH = height() / 3.0;
        for (qsizetype i = 0; i < cells.size(); ++i) {
            TableShapeArgs &a = cells[i];
            a.scale = 1.1;
            // The box has to use the same scale that goes into the arguments, or the table and its
            // details would be drawn to different sizes. A 120 by 90 table gets 132 by 99.
            const QSizeF size(a.table.width * a.scale, a.table.height * a.scale);
            // i / columns is whole-number division and gives the row; the added 0.5 moves to the
            // middle of the cell. For i = 7, table 8, that is column 2, row 1, so the centre is at
            // 2.5 cell widths and 1.5 cell heights.
            const QPointF centre((i % columns + 0.5) * cellW, (i / columns + 0.5) * cellH);
            FloorTableShape::paint(
                painter, QRectF(centre - QPointF(size.width() / 2, size.height() / 2), size), a, now);
        }
    }
};

// Goes through FloorObject::fromJson, so fields left out of the text take whatever that reader
// gives them, as they would for a stored plan.
FloorObject object(const char *fields)
{
    return FloorObject::fromJson(json::parse(fields));
}

// One decor object of each class, some turned, one selected.
class DecorSheet : public QWidget
{
protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(0x21, 0x21, 0x26));
        // Coordinates are in a plan space of 950 by 650, not in pixels. Several objects leave out
        // the kind or the colour, and the last one has "oops" for a colour, to show how the shape
        // copes with text that names none.
        const QList<FloorObject> objects = {
            object(R"({"x":40,"y":40,"width":300,"height":24,"label":"Стена"})"),
            object(R"({"x":40,"y":110,"width":300,"height":24,"label":"Кухня"})"),
            object(R"({"x":400,"y":40,"width":160,"height":16,"color":"#7DD3FC"})"),
            object(R"({"x":400,"y":110,"width":100,"height":12,"color":"#C9A27A"})"),
            object(R"({"x":620,"y":30,"width":90,"height":90,"kind":"circle","color":"#2F855A"})"),
            object(R"({"x":760,"y":40,"width":60,"height":60,"kind":"circle"})"),
            object(R"({"x":40,"y":280,"width":300,"height":70,"color":"#8B5E3C","label":"Бар"})"),
            object(R"({"x":400,"y":260,"width":200,"height":120,"color":"#F5A524","label":"Терраса"})"),
            object(R"({"x":640,"y":260,"width":160,"height":80,"kind":"half","label":"Сцена"})"),
            object(
                R"({"x":640,"y":380,"width":160,"height":80,"kind":"half","color":"#A78BFA","label":"VIP"})"),
            object(R"({"x":40,"y":420,"width":140,"height":90,"label":"Склад"})"),
            object(R"({"x":220,"y":420,"width":100,"height":100,"kind":"circle","label":"Колонна"})"),
            object(R"({"x":860,"y":60,"width":24,"height":300,"label":"Коридор"})"),
            object(
                R"({"x":360,"y":440,"width":200,"height":40,"kind":"label","label":"Зал у окна","fontSize":26})"),
            object(
                R"({"x":600,"y":520,"width":200,"height":40,"kind":"label","label":"Наоборот","rotation":180})"),
            object(R"({"x":40,"y":560,"width":200,"height":30,"label":"Тонкая","rotation":90})"),
            object(R"({"x":300,"y":560,"width":120,"height":60,"color":"oops","label":"Без цвета"})"),
        };
        // The smaller ratio fits the sheet both ways without distorting it: at 1900 by 975 the
        // ratios are 2.0 and 1.5, and 1.5 is used. Before turning, the boxes reach to 884 across
        // and 620 down, so new ones should stay within 950 by 650.
        const double scale = std::min(width() / 950.0, height() / 650.0);
        for (qsizetype i = 0; i < objects.size(); ++i) {
            const FloorObject &o = objects[i];
            const QRectF box(o.x * scale, o.y * scale, o.width * scale, o.height * scale);
            // Saved and restored around each object, so that one object's turn does not carry over
            // to the next.
            painter.save();
            // `true` combines the turn with the painter's current transform instead of replacing
            // it. The box is already scaled, so the turn is made in widget coordinates.
            painter.setTransform(rotatedOnPlan(o.rotation, box), true);
            // Index 11 is the round "Колонна", drawn as selected. An object inserted before it in
            // the list moves the selection to another one.
            FloorObjectShape::paint(painter, box, o, scale, i == 11);
            painter.restore();
        }
    }
};

// Returns a page without a parent, ready to be pushed on the navigator; the layout makes the
// content and the mark its children.
QWidget *page(QWidget *content, bool offline = false)
{
    auto *page = new QWidget;
    // A plain child widget does not paint its palette's window colour by itself; without this the
    // page colour set below would not show.
    page->setAutoFillBackground(true);
    QPalette colours = page->palette();
    colours.setColor(QPalette::Window, kPage);
    page->setPalette(colours);
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(16, 16, 16, 16);
    // The mark has stretch 0 and the content 1, so the content takes the spare height. The leading
    // alignment keeps the mark at its own width instead of spreading it across the column.
    if (offline)
        column->addWidget(new FloorOfflineMark(floorL().offline, QColor(0xFF, 0xD6, 0x0A)), 0,
                          Qt::AlignLeading);
    column->addWidget(content, 1);
    return page;
}

// A hall of the demo café: decor of every class and tables in every state.
FloorPlanData sampleHall(const QDateTime &now)
{
    FloorPlanData data;
    // The ids are the keys for the rows and reservations below, so renaming a table here means
    // renaming it there. Sizes, shape and rotation are given just where a table departs from the
    // reader's defaults.
    const Json tables = json::parse(R"([
        {"id":"t1","name":"1","x":80,"y":80,"seats":4},
        {"id":"t2","name":"2","x":230,"y":80,"seats":4,"width":120},
        {"id":"t3","name":"3","x":410,"y":80,"seats":6,"width":120,"shape":"circle","height":120},
        {"id":"t4","name":"4","x":80,"y":260,"seats":2,"width":70,"height":70},
        {"id":"t5","name":"5","x":230,"y":250,"seats":8,"width":160,"height":80,"rotation":90},
        {"id":"t6","name":"6","x":420,"y":280,"seats":4},
        {"id":"t7","name":"7","x":80,"y":430,"seats":10,"width":200,"height":80},
        {"id":"t8","name":"8","x":360,"y":440,"seats":4,"rotation":45}])");
    for (const Json &t : tables)
        data.tables.append(MenuTable::fromJson(t));
    // Plan coordinates as for the tables: walls along the top and left, then a window and a door
    // laid over them. The image entry spans 700 by 600 from the origin, under the whole hall.
    const Json objects = json::parse(R"([
        {"x":20,"y":20,"width":660,"height":16},
        {"x":20,"y":20,"width":16,"height":560},
        {"x":120,"y":20,"width":160,"height":16,"color":"#7DD3FC"},
        {"x":20,"y":200,"width":16,"height":100,"color":"#C9A27A","rotation":90},
        {"x":600,"y":60,"width":70,"height":70,"kind":"circle","color":"#2F855A"},
        {"x":560,"y":220,"width":110,"height":300,"color":"#8B5E3C","label":"Бар"},
        {"x":60,"y":400,"width":460,"height":140,"color":"#F5A524","label":"Терраса"},
        {"x":340,"y":200,"width":40,"height":40,"kind":"circle"},
        {"kind":"image","image":"pictures/underlay.png","x":0,"y":0,"width":700,"height":600}])");
    for (const Json &o : objects)
        data.objects.append(FloorObject::fromJson(o));
    // This id decides whose tables are whose: t2's row has the same waiterId, while t3, t5 and t7
    // belong to u2. Together with dimOthers below it sets the user's own table apart.
    data.userId = QStringLiteral("u1");
    data.currency = QStringLiteral("сум");
    data.rows.insert(QStringLiteral("t2"), row(now, R"({"waiterId":"u1","waiterName":"Алия"})"));
    data.rows.insert(QStringLiteral("t3"), row(now, R"({"waiterId":"u2","prepState":"late"})"));
    data.rows.insert(QStringLiteral("t5"), row(now, R"({"waiterId":"u2","billRequestedAt":"x"})"));
    data.rows.insert(QStringLiteral("t7"), row(now, R"({"waiterId":"u2"})"));
    // t6 is reserved 25 minutes ahead, while t7 and t8 have banquets that began 5 minutes ago. t7
    // also has an open row and t8 has none, so a begun banquet is seen both with guests and
    // without. t1 and t4 have neither row nor reservation.
    data.reservations.insert(QStringLiteral("t6"), reservation(now.addSecs(25 * 60), "table"));
    data.reservations.insert(QStringLiteral("t7"), reservation(now.addSecs(-5 * 60), "banquet"));
    data.reservations.insert(QStringLiteral("t8"), reservation(now.addSecs(-5 * 60), "banquet"));
    data.dimOthers = true;
    return data;
}

} // namespace

VELK_GALLERY_ENTRY("floor-tables", "states",
                   [](gallery::Stage &stage) { stage.navigator->push(page(new TableSheet, true)); });

VELK_GALLERY_ENTRY("floor-decor", "classes",
                   [](gallery::Stage &stage) { stage.navigator->push(page(new DecorSheet)); });

VELK_GALLERY_ENTRY("floor-plan", "hall", [](gallery::Stage &stage) {
    auto *view = new FloorPlanView;
    // Where the stage has a clock, the sample's times must come from it, or the ages and
    // reservations would be off from the time the view goes by. Without one the system time
    // serves.
    view->setData(sampleHall(stage.clock ? Clock::instance().now() : QDateTime::currentDateTimeUtc()));
    stage.navigator->push(page(view));
});

VELK_GALLERY_ENTRY("floor-plan", "zoomed", [](gallery::Stage &stage) {
    auto *view = new FloorPlanView;
    view->setData(sampleHall(Clock::instance().now()));
    stage.navigator->push(page(view));
    // The point zoomed at is a share of the view's size, so the layout must have run first. In a
    // view 1000 wide the point lies 300 from the left.
    gallery::waitUntil([view] { return view->width() > 100; }, 1000);
    view->zoomTo(2.5, QPointF(view->width() * 0.3, view->height() * 0.3));
    // The condition never holds, so the wait ends by its limit alone and gives the view time to
    // settle after the zoom.
    gallery::waitUntil([] { return false; }, 300);
});

// ---- table picker ---------------------------------------------------------

namespace {

// The demo location's store, synced with a stand-in that lives as long as
// `owner`; t-3 has an open tab.
void demoStore(QObject *owner)
{
    auto *service = new standin::StandIn({}, owner);
    // Must come before baseUrl() is used below, as the address to call depends on the port being
    // listened on.
    service->listen();
    // Put into the service's state before the store syncs; an order added after that would be
    // missing from what the store has fetched.
    service->state()["orders"].push_back({{"id", "o-gallery"},
                                          {"locationId", "loc-center"},
                                          {"tableId", "t-3"},
                                          {"status", "open"},
                                          {"lines", standin::Json::array()}});
    // The address and token are set before the store starts, since its requests go out with them.
    // Both they and the store are shared by the whole process, so a later entry has to set or
    // clear them for itself.
    velkHttp().identity().setBase(service->baseUrl());
    velkHttp().identity().setToken(service->issueToken(QStringLiteral("loc-center")));
    // Each waitFor runs the event loop until the task is done, so the menu is there when the
    // function returns and callers can read it at once.
    QCoro::waitFor(OfflineStore::instance().start(QStringLiteral("loc-center")));
    QCoro::waitFor(OfflineStore::instance().sync());
}

} // namespace

VELK_GALLERY_ENTRY("table-picker", "plan-buttons", [](gallery::Stage &stage) {
    demoStore(stage.window);
    // Stays empty if the location has no t-4; the picker then opens without a current table, as in
    // the no-menu entry.
    std::optional<MenuTable> current;
    for (const MenuTable &table : OfflineStore::instance().menu()->tables) {
        if (table.id == QLatin1String("t-4"))
            current = table;
    }
    auto *picker = new TablePickerScreen(QStringLiteral("u-anna"), current);
    stage.navigator->push(picker);
    // Holds the entry until the plan inside the picker has been laid out, so the picture is not
    // taken of a half-built screen.
    gallery::waitUntil([picker] { return picker->plan()->width() > 100; }, 1000);
});

VELK_GALLERY_ENTRY("table-picker", "no-menu", [](gallery::Stage &stage) {
    // The store is shared, so what an earlier entry synced is dropped first; otherwise the result
    // would depend on the order of the run.
    OfflineStore::instance().clear();
    stage.navigator->push(new TablePickerScreen(QStringLiteral("u-anna"), std::nullopt));
});

// ---- floor plan editor -------------------------------------------------------

namespace {

// Works on whatever the shared store holds, so callers run demoStore() or clear() first. The
// returned screen has been pushed on the navigator, and callers borrow it.
FloorEditorScreen *openFloorEditor(gallery::Stage &stage)
{
    const RosterUser owner{.id = QStringLiteral("u-owner"), .name = QStringLiteral("Азиза Каримова")};
    auto *editor = new FloorEditorScreen(ServiceClient(QStringLiteral("loc-center")), owner);
    stage.navigator->push(editor);
    // The canvas gets a positive scale once it has fitted the plan. Callers that turn plan points
    // into widget points with toWidget() need that scale to be set.
    gallery::waitUntil([editor] { return editor->canvas()->scale() > 0; }, 1000);
    return editor;
}

// The pointer is borrowed from the document and is good just as long as the document keeps that
// table. Null when no table has the id.
EItem *demoTable(FloorEditorScreen *editor, const char *id)
{
    for (const auto &table : editor->editor().document().tables) {
        if (table->id == QLatin1String(id))
            return table.get();
    }
    return nullptr;
}

// `at` is in the widget's own coordinates, and `buttons` are those held down during the event.
// sendEvent() handles the event before returning, so it can live on the stack and a series of
// calls arrives in order.
void mouse(QWidget *widget, QEvent::Type type, QPointF at, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, at, widget->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

} // namespace

VELK_GALLERY_ENTRY("floor-editor", "empty", [](gallery::Stage &stage) {
    OfflineStore::instance().clear();
    openFloorEditor(stage);
});

VELK_GALLERY_ENTRY("floor-editor", "handles", [](gallery::Stage &stage) {
    demoStore(stage.window);
    FloorEditorScreen *editor = openFloorEditor(stage);
    EItem *table = demoTable(editor, "t-3");
    // The turn is made through change(), like the editor's other edits, and before the press, so
    // the handles are shown on a table already at 30 degrees.
    editor->editor().change([table](FloorDocument &) { table->rotation = 30; });
    editor->editor().press(table, false);
});

VELK_GALLERY_ENTRY("floor-editor", "marquee", [](gallery::Stage &stage) {
    demoStore(stage.window);
    FloorEditorScreen *editor = openFloorEditor(stage);
    FloorEditorCanvas *canvas = editor->canvas();
    // The points are plan coordinates, converted for the canvas. The press must land on a free
    // spot of the plan, or it would take hold of an item instead of starting a selection box.
    mouse(canvas, QEvent::MouseButtonPress, canvas->toWidget({20, 160}), Qt::LeftButton);
    mouse(canvas, QEvent::MouseMove, canvas->toWidget({120, 200}), Qt::LeftButton);
    // No release follows, so the box stays on screen, from (20, 160) to (300, 300) on the plan.
    mouse(canvas, QEvent::MouseMove, canvas->toWidget({300, 300}), Qt::LeftButton);
});

VELK_GALLERY_ENTRY("floor-editor", "unsaved", [](gallery::Stage &stage) {
    demoStore(stage.window);
    FloorEditorScreen *editor = openFloorEditor(stage);
    // The added table is the unsaved change: it is made after the sync and nothing here saves it.
    editor->editor().addTable(true);
});

// A new hall's name asked over the editor, the panel closed: one keyboard
// toggle, the dialog's, none on the editor's footer under the barrier.
VELK_GALLERY_ENTRY("floor-editor", "hall-name", [](gallery::Stage &stage) {
    demoStore(stage.window);
    // Set up before the editor opens, so the keyboard's host is there when the screens with text
    // fields appear.
    gallery::keyboardHost(stage);
    FloorEditorScreen *editor = openFloorEditor(stage);
    editor->hallTabs()->addChip()->click();
    Navigator *navigator = stage.navigator;
    // top() is asked again on each check, because the dialog becomes the top page some time after
    // the click. The field is looked up anew afterwards, as the wait may end at its limit without
    // one.
    gallery::waitUntil([navigator] { return navigator->top()->findChild<QLineEdit *>() != nullptr; }, 1000);
    if (QLineEdit *field = navigator->top()->findChild<QLineEdit *>())
        gallery::focusField(field);
    // Comes after the focus, so that a panel opened by focusing the field is closed again while
    // the field keeps the focus.
    gallery::keyboard().hide();
    QCoreApplication::processEvents();
});

// Tables added eight at once stand with their chairs apart.
VELK_GALLERY_ENTRY("floor-editor", "batch", [](gallery::Stage &stage) {
    OfflineStore::instance().clear();
    FloorEditorScreen *editor = openFloorEditor(stage);
    editor->editor().addBatch(8);
});

// Every tool's new item on an empty hall, each on the next free spot of the
// plan below the tools, the last one selected; labels in the language shown.
VELK_GALLERY_ENTRY("floor-editor", "new-items", [](gallery::Stage &stage) {
    OfflineStore::instance().clear();
    FloorEditorScreen *editor = openFloorEditor(stage);
    editor->editor().addTable(false);
    editor->editor().addTable(true);
    // Together with the two tables this makes eleven items. The order counts: each item takes the
    // next free spot, and "text", being last, is the one left selected.
    for (const char *tool : {"wall", "window", "door", "column", "area", "half", "bar", "plant", "text"})
        editor->editor().addObject(QString::fromLatin1(tool));
});

VELK_GALLERY_ENTRY("floor-editor", "narrow", [](gallery::Stage &stage) {
    demoStore(stage.window);
    // Resized before the editor opens, so the screen is built and the plan fitted at the narrow
    // width from the start.
    stage.window->resize(820, stage.size.height());
    FloorEditorScreen *editor = openFloorEditor(stage);
    editor->editor().addObject(QStringLiteral("bar"));
});

// ---- the editor's side panel -------------------------------------------------

namespace {

// A room's plan as a photo might show it: pale paper, dark walls, a door gap.
QByteArray underlayPng()
{
    QImage plan(1000, 700, QImage::Format_RGB32);
    // A new QImage holds undefined pixels, so the paper colour must fill it before the walls are
    // drawn.
    plan.fill(QColor(0xF4, 0xF1, 0xEA));
    QPainter painter(&plan);
    painter.setPen(QPen(QColor(0x30, 0x30, 0x30), 14));
    painter.drawRect(40, 40, 920, 620);
    painter.drawLine(520, 40, 520, 330);
    // The gap is the paper colour painted over the bottom wall. At 16 wide against the wall's 14
    // it covers the wall with one pixel to spare on each side, and the pen's default square ends
    // lengthen it by 8 each way, from about 412 to 548.
    painter.setPen(QPen(QColor(0xF4, 0xF1, 0xEA), 16));
    painter.drawLine(420, 660, 540, 660);
    // Painting ends here, before the image is read for saving.
    painter.end();
    QByteArray bytes;
    // The buffer writes straight into `bytes`, which must therefore outlive it.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    plan.save(&buffer, "PNG");
    return bytes;
}

} // namespace

VELK_GALLERY_ENTRY("floor-editor-panel", "table", [](gallery::Stage &stage) {
    demoStore(stage.window);
    FloorEditorScreen *editor = openFloorEditor(stage);
    editor->editor().press(demoTable(editor, "t-3"), false);
});

VELK_GALLERY_ENTRY("floor-editor-panel", "round-table", [](gallery::Stage &stage) {
    demoStore(stage.window);
    FloorEditorScreen *editor = openFloorEditor(stage);
    editor->editor().addTable(true);
});

VELK_GALLERY_ENTRY("floor-editor-panel", "object", [](gallery::Stage &stage) {
    demoStore(stage.window);
    FloorEditorScreen *editor = openFloorEditor(stage);
    FloorEditor &floorEditor = editor->editor();
    floorEditor.addObject(QStringLiteral("area"));
    // The cast is unchecked and holds because addObject() has just left its new object selected;
    // with a table selected it would be wrong.
    auto *area = static_cast<EObj *>(floorEditor.sel());
    floorEditor.change([area](FloorDocument &) {
        area->color = QStringLiteral("#6D28D9");
        area->textRotation = 270;
    });
    floorEditor.press(area, false);
});

VELK_GALLERY_ENTRY("floor-editor-panel", "group", [](gallery::Stage &stage) {
    demoStore(stage.window);
    FloorEditorScreen *editor = openFloorEditor(stage);
    FloorEditor &floorEditor = editor->editor();
    // A reference to the live document, walked while press() runs, so the loop relies on press()
    // changing the selection and not the list.
    const auto &tables = floorEditor.document().tables;
    int picked = 0;
    for (const auto &table : tables) {
        // Takes the first three tables that stand on the plan in the current hall; if the hall has
        // two, the group is those two. The `true` adds each to the selection instead of starting
        // it over.
        if (picked < 3 && table->placed() && table->zone == floorEditor.document().currentHall) {
            floorEditor.press(table.get(), true);
            ++picked;
        }
    }
});

VELK_GALLERY_ENTRY("floor-editor-panel", "unplaced", [](gallery::Stage &stage) {
    demoStore(stage.window);
    FloorEditorScreen *editor = openFloorEditor(stage);
    FloorEditor &floorEditor = editor->editor();
    for (const char *id : {"t-2", "t-4"}) {
        // demoTable() searches the document's tables and nothing else, so the cast to ETable
        // holds. A null stays null through it, and an id that is not there is skipped.
        if (auto *table = static_cast<ETable *>(demoTable(editor, id)))
            floorEditor.takeOff(table);
    }
});

VELK_GALLERY_ENTRY("floor-editor-panel", "underlay", [](gallery::Stage &stage) {
    demoStore(stage.window);
    FloorEditorScreen *editor = openFloorEditor(stage);
    FloorEditor &floorEditor = editor->editor();
    // Shared between the coroutine and the wait below, so the flag lives until the last of them
    // lets go of it.
    auto done = std::make_shared<bool>(false);
    // The lambda captures nothing and takes its values as parameters. Parameters are copied into
    // the coroutine's frame, while captures would live in the temporary lambda object, which is
    // gone at the end of the statement, possibly before the upload is done.
    [](QPointer<FloorEditor> target, std::shared_ptr<bool> over) -> QCoro::Task<> {
        // Kept as locals of the coroutine, the bytes and the name last until the upload has
        // finished, even across its suspensions.
        const QByteArray bytes = underlayPng();
        const QString name = QStringLiteral("plan.png");
        co_await target->uploadUnderlay(bytes, name);
        *over = true;
    }(&floorEditor, done);
    gallery::waitUntil([done] { return *done; });
    const EObj *picture = floorEditor.underlay();
    // Stays empty when there is no underlay or its path gives no address, and the wait below is
    // then skipped.
    const std::optional<QString> url =
        picture ? absolutePictureUrl(picture->image.value_or(QString())) : std::nullopt;
    // The upload being over does not mean the picture can be drawn: it is loaded separately. The
    // wait ends as soon as the state leaves Loading, so a failed load does not hold it up.
    if (url)
        gallery::waitUntil(
            [url] { return BoardPictures::instance().state(*url) != BoardPictures::State::Loading; });
});
