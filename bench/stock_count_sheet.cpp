// The sheet of a stock count of 5 000 lines whose answer discloses book
// quantities and costs. Timed: from the answer in hand to the first frame
// drawn (the count read, the rows made, the list body and panel built, laid
// out and painted); one keystroke in a line's input (the text stored, that
// line's difference made, the frame drawn), at the top and deep in the list;
// one search keystroke; and building the save body from 5 000 typed texts
// with merging the count loaded after it. Budgets: 100 ms to show, 16 ms for
// the slowest keystrokes of each kind, 50 ms for the save body and merge.

#include "office/stock_count_sheet.h"
#include "bench_stats.h"
#include "core/json.h"
#include "kit/office/office_list_body.h"
#include "kit/office/office_search_field.h"
#include "kit/theme.h"
#include "office/ui/stock_count_sheet_view.h"
#include "window_frame.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPixmap>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <cstdio>
#include <vector>

using namespace velk;
using namespace velk::kit;
using namespace velk::office;

namespace {

constexpr int kLines = 5'000;
constexpr int kShowRounds = 7;
constexpr int kTypeRounds = 5;

Json countOf(bool counted)
{
    const char *names[] = {"Мука", "Сахар", "Рис", "Соль", "Молоко", "Масло", "Сироп", "Стаканы"};
    const char *units[] = {"кг", "кг", "кг", "г", "л", "л", "мл", "шт"};
    Json lines = Json::array();
    for (int i = 0; i < kLines; ++i) {
        Json line{{"productId", "st-" + std::to_string(i)},
                  {"name", std::string(names[i % 8]) + " " + std::to_string(i)},
                  {"unit", units[i % 8]},
                  {"expectedQuantity", 10 + i % 17},
                  {"costPerUnit", 1500 + i}};
        line["countedQuantity"] = counted ? Json(8.5 + i % 5) : Json();
        lines.push_back(std::move(line));
    }
    return Json{{"id", "sc-bench"}, {"status", "open"}, {"startedByName", "Азиза"}, {"lines", lines}};
}

struct Sheet
{
    StockCountSheet logic;
    StockCountSheetView *view = nullptr;
    OfficeListBody *body = nullptr;
};

void build(QWidget &window, Sheet &sheet, const Json &answer)
{
    sheet.logic.load(answer);
    sheet.view = new StockCountSheetView(sheet.logic);
    StockCountSheet *logic = &sheet.logic;
    StockCountSheetView *view = sheet.view;
    QObject::connect(view, &StockCountSheetView::typed, view, [logic, view](int line, const QString &text) {
        logic->type(logic->lines()[size_t(line)].productId, text);
        view->refreshLine(line);
    });
    sheet.body = new OfficeListBody(
        {view}, {.onSearch = [view](const QString &query) { view->search(query); }, .wide = true});
    window.layout()->addWidget(sheet.body);
    view->rebuild(QString());
}

// Keystrokes typed into the input of `line` and taken back again.
void typeInto(Sheet &sheet, int line, QWidget &window, QPixmap &canvas, std::vector<double> &times)
{
    sheet.view->beginEdit(line);
    bench::frame(window, canvas);
    QLineEdit *editor = sheet.view->editor();
    const QString typed = QStringLiteral("12,75");
    for (const QChar c : typed) {
        QElapsedTimer timer;
        timer.start();
        editor->insert(QString(c));
        bench::frame(window, canvas);
        times.push_back(bench::millisSince(timer));
    }
    for (qsizetype i = typed.size(); i > 0; --i) {
        QElapsedTimer timer;
        timer.start();
        editor->backspace();
        bench::frame(window, canvas);
        times.push_back(bench::millisSince(timer));
    }
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    installVelkTheme(app);
    const Json answer = countOf(false);
    const Json reloaded = countOf(true);

    QWidget window;
    auto *column = new QVBoxLayout(&window);
    column->setContentsMargins(0, 0, 0, 0);
    window.resize(1280, 800);
    window.show();
    QPixmap canvas(window.size());

    std::vector<double> shows;
    auto sheet = std::make_unique<Sheet>();
    for (int round = 0; round < kShowRounds; ++round) {
        delete sheet->body;
        sheet = std::make_unique<Sheet>();
        QCoreApplication::processEvents();
        QElapsedTimer timer;
        timer.start();
        build(window, *sheet, answer);
        bench::frame(window, canvas);
        shows.push_back(bench::millisSince(timer));
    }

    std::vector<double> keystrokes;
    for (int round = 0; round < kTypeRounds; ++round)
        typeInto(*sheet, 1, window, canvas, keystrokes);
    // Deep in the list: scrolled to its end, the last line typed into.
    QScrollBar *scroll = sheet->body->list()->verticalScrollBar();
    scroll->setValue(scroll->maximum());
    bench::frame(window, canvas);
    for (int round = 0; round < kTypeRounds; ++round)
        typeInto(*sheet, kLines - 1, window, canvas, keystrokes);
    scroll->setValue(0);

    QLineEdit *search = sheet->body->searchField()->editor();
    const QString query = QStringLiteral("мука 12");
    std::vector<double> searches;
    for (int round = 0; round < kTypeRounds; ++round) {
        for (const QChar c : query) {
            QElapsedTimer timer;
            timer.start();
            search->insert(QString(c));
            bench::frame(window, canvas);
            searches.push_back(bench::millisSince(timer));
        }
        for (qsizetype i = query.size(); i > 0; --i) {
            QElapsedTimer timer;
            timer.start();
            search->backspace();
            bench::frame(window, canvas);
            searches.push_back(bench::millisSince(timer));
        }
    }

    std::vector<double> saves;
    for (int round = 0; round < kTypeRounds; ++round) {
        StockCountSheet logic;
        logic.load(answer);
        for (int i = 0; i < kLines; ++i)
            logic.type(logic.lines()[size_t(i)].productId, QString::number(i % 40) + QStringLiteral(",5"));
        QElapsedTimer timer;
        timer.start();
        const StockCountSheet::Outgoing out = logic.buildLines();
        logic.saved(out.revision);
        logic.load(reloaded);
        saves.push_back(bench::millisSince(timer));
        if (out.lines.size() != size_t(kLines) || logic.isChanged())
            std::printf("save body: unexpected result\n");
    }

    std::printf("lines: %d, window 1280x800\n", kLines);
    std::printf("stock_count_sheet_keystroke: %.2f ms (budget <= 16 ms)\n", bench::percentile95(keystrokes));
    std::printf("stock_count_sheet_search: %.2f ms (budget <= 16 ms)\n", bench::percentile95(searches));
    std::printf("stock_count_sheet_save: %.2f ms (budget <= 50 ms)\n", bench::median(saves));
    std::printf("stock_count_sheet: %.2f ms (budget <= 100 ms)\n", bench::median(shows));
    return 0;
}
