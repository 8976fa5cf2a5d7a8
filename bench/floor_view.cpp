// The floor plan view over a busy hall: 200 tables with chairs and texts and
// 40 decor objects at 1280 x 800. Measured: a repaint after one table's row
// changed, and each step of a pan and of a zoom (the drawings stretched
// while the plan moves). A first paint from nothing is reported beside them.

#include "floor/ui/plan/floor_plan_view.h"

#include "bench_stats.h"

#include "core/json.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace velk;
using namespace velk::platform;
using namespace velk::core;
using namespace velk::floor;

namespace {

// Each of the three series below (row change, zoom, pan) takes this many samples.
constexpr int kRounds = 15;

// The plan is larger than the 1280 x 800 view: tables stand 20 across at a pitch of 100 and 10
// down at 110, ending at y = 1080, and the decor below them reaches x = 1980 and y = 1260.
FloorPlanData busyHall()
{
    FloorPlanData data;
    data.userId = QStringLiteral("u1");
    data.currency = QStringLiteral("сум");
    for (int i = 0; i < 200; ++i) {
        const Json table{{"id", "t" + std::to_string(i)},
                         {"name", std::to_string(i + 1)},
                         {"x", 20 + (i % 20) * 100},
                         {"y", 20 + (i / 20) * 110},
                         {"width", i % 3 == 0 ? 80 : 70},
                         {"height", 70},
                         {"seats", 2 + i % 7},
                         {"shape", i % 5 == 0 ? "circle" : "rect"}};
        data.tables.append(MenuTable::fromJson(table));
        // Only even tables get a row, 100 of the 200. The row's key must equal the table's id, "t"
        // and the index. Half of these rows name waiter u1, the same id as data.userId, and the
        // other half u2.
        if (i % 2 == 0)
            data.rows.insert(QString::number(i).prepend(u't'), Json{{"tableId", "t" + std::to_string(i)},
                                                                    {"total", 1000000 + i * 1000},
                                                                    {"guestCount", 2},
                                                                    {"openedAt", "2026-03-02T08:00:00Z"},
                                                                    {"waiterId", i % 4 == 0 ? "u1" : "u2"},
                                                                    {"waiterName", "Алия"}});
    }
    static const char *const colors[] = {"#7DD3FC", "#C9A27A", "#2F855A", "#8B5E3C", "#F5A524", ""};
    for (int i = 0; i < 40; ++i) {
        Json object{{"x", (i % 10) * 200},
                    {"y", 1110 + (i / 10) * 40},
                    {"width", 180},
                    {"height", 30},
                    {"label", "Зона " + std::to_string(i)}};
        // Tests the entry's first character, so an empty string leaves the colour key out instead
        // of storing an empty value.
        if (*colors[i % 6])
            object["color"] = colors[i % 6];
        data.objects.append(FloorObject::fromJson(object));
    }
    return data;
}

// Times the rendering alone. Callers change the view before calling, so the cost of setData,
// zoomTo or panBy is not in the figure.
double paintMs(FloorPlanView &view, QImage &target)
{
    QElapsedTimer timer;
    timer.start();
    QPainter painter(&target);
    view.render(&painter);
    return double(timer.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    FloorPlanData data = busyHall();
    FloorPlanView view;
    view.resize(1280, 800);
    view.setData(data);
    QImage target(1280, 800, QImage::Format_ARGB32_Premultiplied);
    // Taken before any other paint, since the next one already finds the view warm.
    const double first = paintMs(view, target);
    paintMs(view, target); // warm

    std::vector<double> rowMs, panMs, zoomMs;
    for (int round = 0; round < kRounds; ++round) {
        // Table t0 is even, so its row exists. The total starts at 1000000 and then goes 2000000,
        // 2000100 and so on, so every round hands the view a value it has not had before.
        data.rows[QStringLiteral("t0")]["total"] = 2000000 + round * 100;
        view.setData(data);
        rowMs.push_back(paintMs(view, target));
    }
    // The jump to 2 is painted untimed, so the first zoom sample measures a small step and not the
    // jump. The point is the middle of the view.
    view.zoomTo(2, QPointF(640, 400));
    paintMs(view, target);
    for (int round = 0; round < kRounds; ++round) {
        // Runs from 2.05 up to 2.75 and never repeats a scale. The pan loop after it starts from
        // the last one.
        view.zoomTo(2 + 0.05 * (round + 1), QPointF(640, 400));
        zoomMs.push_back(paintMs(view, target));
    }
    for (int round = 0; round < kRounds; ++round) {
        // The sideways steps alternate, while each round asks for 8 more downwards, 120 over the
        // 15 rounds, so no two rounds ask for the same position.
        view.panBy(QPointF(round % 2 ? 12 : -12, 8));
        panMs.push_back(paintMs(view, target));
    }
    std::printf("tables: 200, objects: 40, viewport 1280x800, rounds: %d\n", kRounds);
    std::printf("first paint from nothing: %.2f ms\n", first);
    std::printf("pan step: median %.3f ms (budget <= 8 ms)\n", bench::median(panMs));
    std::printf("zoom step: median %.3f ms (budget <= 8 ms)\n", bench::median(zoomMs));
    std::printf("floor_view_row_repaint: %.3f ms (budget <= 8 ms)\n", bench::median(rowMs));
    return 0;
}
