// The shift receipts list at 5 000 cached receipts: from the cache's text to
// the rows drawn (the text read as the store reads its lists, the screen's
// state taking them newest first, the list model and its shown view laid out
// and painted with the row painter), against reading that text alone in the
// same run. Target: at most twice the read.

#include "bench_stats.h"
#include "core/json.h"
#include "till/receipts/receipt_row_list.h"
#include "till/receipts/shift_receipts.h"
#include "till/ui/receipts/receipt_row_delegate.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QListView>
#include <QPixmap>

#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

using namespace velk;
using namespace velk::platform;
using namespace velk::core;
using namespace velk::till;

namespace {

constexpr int kReceipts = 5'000;
constexpr int kWarmUp = 2;
constexpr int kTimedRounds = 9;

// A long day's receipts as the service lists them, oldest first.
std::string shiftText()
{
    const char *states[] = {"sent", "pending", "failed", "manual"};
    Json rows = Json::array();
    for (int i = 0; i < kReceipts; ++i) {
        const int minute = i % 60;
        const int hour = 3 + (i / 60) % 15;
        Json row{{"id", "order-" + std::to_string(100000 + i)},
                 {"number", 1000 + i},
                 {"createdAt", "2026-03-02T" + std::string(hour < 10 ? "0" : "") + std::to_string(hour) +
                                   ":" + std::string(minute < 10 ? "0" : "") + std::to_string(minute) +
                                   ":00.000Z"},
                 {"total", 125'000 + i * 137}};
        if (i % 5)
            row["fiscalStatus"] = states[i % 4];
        rows.push_back(row);
    }
    return rows.dump();
}

// The cache's text as a list of rows, as the store keeps it.
QList<Json> read(const std::string &text)
{
    const Json parsed = Json::parse(text);
    QList<Json> rows;
    rows.reserve(qsizetype(parsed.size()));
    for (const Json &row : parsed)
        rows.append(row);
    return rows;
}

double timed(const std::function<void()> &run)
{
    QElapsedTimer clock;
    clock.start();
    run();
    return double(clock.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const std::string text = shiftText();
    const std::optional<QString> openShift = QStringLiteral("shift-1");

    ShiftReceipts state;
    ReceiptRowList rows;
    QListView view;
    view.setModel(&rows);
    view.setUniformItemSizes(true);
    view.setItemDelegate(new ReceiptRowDelegate(&view));
    view.resize(1024, 640);
    view.show();
    QPixmap canvas(view.viewport()->size());

    const auto readAlone = [&] {
        volatile qsizetype count = read(text).size();
        (void)count;
    };
    const auto show = [&] {
        const auto ticket = state.beginLoad(openShift);
        state.showCached(*ticket, read(text));
        rows.setRows(*state.rows(), QStringLiteral("UZS"));
        view.doItemsLayout();
        view.viewport()->render(&canvas);
    };

    for (int i = 0; i < kWarmUp; ++i) {
        readAlone();
        show();
    }
    std::vector<double> reads;
    std::vector<double> shows;
    for (int round = 0; round < kTimedRounds; ++round) {
        reads.push_back(timed(readAlone));
        shows.push_back(timed(show));
    }
    const double read = bench::median(reads);
    const double shown = bench::median(shows);
    std::printf("receipts: %d, rows in the model: %d\n", kReceipts, rows.rowCount());
    std::printf("read alone: %.2f ms, read and shown: %.2f ms\n", read, shown);
    std::printf("receipts_list: ratio %.2f (target <= 2)\n", shown / read);
    return 0;
}
