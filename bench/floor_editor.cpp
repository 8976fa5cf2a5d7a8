// The floor plan editor over a full hall: 200 tables and 50 decor objects on
// a 1400 x 800 canvas. Measured: one drag update (the move and the repaint
// after it) of a single table and of a 20-item selection, and the
// checkpoint a drag takes at its start (a copy of the whole document).

#include "floor/editor/floor_editor.h"
#include "floor/ui/editor/floor_editor_canvas.h"

#include "bench_stats.h"
#include "sync/offline_store.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>

#include <cstdio>
#include <vector>

using namespace velk;
using namespace velk::core;
using namespace velk::sync;
using namespace velk::floor;

namespace {

// Both the drag loop and the checkpoint loop run this many times. The count is odd, so the
// alternating drag steps don't cancel out: 21 steps of -1.5 and 20 of +1.5 leave the move 1.5 left
// and 0.75 up in total.
constexpr int kRounds = 41;

// Lays the tables in 20 columns by 10 rows, filled row by row. Table 23, for example, is in column
// 3 of row 1, at x = 10 + 3 * 49 = 157 and y = 10 + 52 = 62. At 40 x 40 the tables never overlap,
// and the last row ends at y = 518, above the decor that starts at 540.
QList<MenuTable> fullHall()
{
    QList<MenuTable> tables;
    for (int i = 0; i < 200; ++i) {
        tables.append(MenuTable{.id = QStringLiteral("t%1").arg(i),
                                .name = QString::number(i + 1),
                                .zone = QStringLiteral("Зал"),
                                .seats = 2 + i % 5,
                                .x = 10 + (i % 20) * 49,
                                .y = 10 + (i / 20) * 52,
                                .width = 40,
                                .height = 40,
                                .round = i % 4 == 0});
    }
    return tables;
}

// Ten columns by five rows, 90 wide at a pitch of 98, from y = 540 down to 680. Every fifth object
// has a label, ten in all.
QList<FloorObject> decor()
{
    static const char *const colors[] = {"#55555C", "#7DD3FC", "#C9A27A", "#2F855A", "#8B5E3C", "#6D28D9"};
    QList<FloorObject> objects;
    for (int i = 0; i < 50; ++i) {
        FloorObject object;
        object.zone = QStringLiteral("Зал");
        object.x = (i % 10) * 98;
        object.y = 540 + (i / 10) * 30;
        object.width = 90;
        object.height = 20;
        object.color = QString::fromLatin1(colors[i % 6]);
        if (i % 5 == 0)
            object.label = QStringLiteral("Зона %1").arg(i);
        objects.append(object);
    }
    return objects;
}

// The timer starts before the change runs, so the figure covers both the edit and the drawing. The
// canvas is rendered straight into the image and no event loop is needed.
double paintMs(FloorEditorCanvas &canvas, QImage &target, const std::function<void()> &change)
{
    QElapsedTimer timer;
    timer.start();
    change();
    QPainter painter(&target);
    canvas.render(&painter);
    return double(timer.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    // QApplication picks its platform plugin while it is constructed, so this has to come first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    FloorEditor editor(OfflineStore::instance(), ServiceClient(QStringLiteral("loc-bench")),
                       QStringLiteral("u-bench"));
    editor.load(fullHall(), decor());
    FloorEditorCanvas canvas(editor);
    canvas.resize(1400 + 2 * FloorEditorCanvas::kMargin, 800 + 2 * FloorEditorCanvas::kMargin);
    QImage target(canvas.size(), QImage::Format_ARGB32_Premultiplied);
    const FloorDocument &doc = editor.document();

    const auto dragMs = [&](int items) {
        editor.clearSelection();
        // Every seventh table is pressed, which spreads the selection over the hall: 20 items
        // reach index 133. With 200 tables, more than 29 items would run past the end of the list.
        for (int i = 0; i < items; ++i)
            editor.press(doc.tables[i * 7].get(), i > 0);
        paintMs(canvas, target, [] {}); // the selection drawn once
        // Called outside paintMs, so what a drag does at its start stays out of the samples.
        editor.startMove(doc.tables[0].get());
        std::vector<double> ms;
        for (int round = 0; round < kRounds; ++round) {
            const QPointF step(round % 2 ? 1.5 : -1.5, round % 2 ? 0.75 : -0.75);
            ms.push_back(paintMs(canvas, target, [&] { editor.moveBy(step); }));
        }
        editor.endMove();
        return bench::median(ms);
    };

    // Has to be the canvas's first paint; any earlier one would leave it warm.
    const double first = paintMs(canvas, target, [] {});
    paintMs(canvas, target, [] {}); // warm
    const double one = dragMs(1);
    const double twenty = dragMs(20);
    std::vector<double> checkpoints;
    for (int round = 0; round < kRounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        editor.checkpoint();
        checkpoints.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::printf("tables: 200, objects: 50, canvas 1400x800, rounds: %d\n", kRounds);
    std::printf("first paint from nothing: %.2f ms\n", first);
    // Read after both drags. The 250 taken off stands for one drawing of each of the 200 tables
    // and 50 objects, so the rest are repeats.
    std::printf("items drawn anew during the drags: %d of 250\n", canvas.itemRenders() - 250);
    std::printf("floor_editor_checkpoint: %.3f ms (budget <= 2 ms)\n", bench::median(checkpoints));
    std::printf("floor_editor_drag_one: %.3f ms (budget <= 8 ms)\n", one);
    std::printf("floor_editor_drag_twenty: %.3f ms (budget <= 8 ms)\n", twenty);
    return 0;
}
