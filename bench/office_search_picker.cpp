// The office search picker over 20 000 options, as a location's stock items
// are offered when a line is added to a transfer: a tap on the field timed
// to the first frame that shows the dialog, then a name typed letter by
// letter into its search and erased again, each keystroke timed with the
// frame it brings. A first round of each is untimed. Budgets: 100 ms for
// the tap, 16 ms for the 95th percentile of keystrokes.

#include "kit/office/office_search_picker.h"
#include "bench_stats.h"
#include "kit/navigator.h"
#include "kit/theme.h"
#include "window_frame.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPixmap>
#include <QVBoxLayout>

#include <cstdio>
#include <vector>

using namespace velk;
using namespace velk::kit;

namespace {

constexpr int kOptions = 20'000;
constexpr int kTimedRounds = 9;

QList<OfficeOption> stockOptions()
{
    const char *kinds[] = {"Мука", "Сахар", "Молоко",   "Масло", "Рис",     "Соль",
                           "Зира", "Сироп", "Говядина", "Тесто", "Стаканы", "Зелень"};
    const char *units[] = {"kg", "g", "l", "ml", "pcs"};
    QList<OfficeOption> options;
    options.reserve(kOptions);
    for (int i = 0; i < kOptions; ++i) {
        options.append({QStringLiteral("st-%1").arg(i), QStringLiteral("%1 сорт %2 · На точке: %3 %4")
                                                            .arg(QString::fromUtf8(kinds[i % 12]))
                                                            .arg(i)
                                                            .arg(i % 50)
                                                            .arg(QString::fromLatin1(units[i % 5]))});
    }
    return options;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    installVelkTheme(app);

    QWidget window;
    window.resize(1280, 800);
    auto *navigator = new Navigator(&window);
    navigator->resize(window.size());
    auto *page = new QWidget;
    auto *column = new QVBoxLayout(page);
    auto *picker =
        new OfficeSearchPicker(QVariant(), stockOptions(), {}, QStringLiteral("Начните вводить"), page);
    column->addWidget(picker);
    column->addStretch(1);
    navigator->push(page);
    window.show();
    QPixmap canvas(window.size());
    bench::frame(window, canvas);

    std::vector<double> taps;
    std::vector<double> keystrokes;
    const QString typed = QStringLiteral("сахар сорт 12");
    for (int round = 0; round <= kTimedRounds; ++round) {
        const int depth = navigator->depth();
        QElapsedTimer timer;
        timer.start();
        picker->open();
        while (navigator->depth() == depth)
            QCoreApplication::processEvents();
        bench::frame(window, canvas);
        const double tap = double(timer.nsecsElapsed()) / 1e6;
        auto *search = navigator->top()->findChild<QLineEdit *>(QStringLiteral("searchEditor"));
        if (!search) {
            std::fprintf(stderr, "the picker's search did not show\n");
            return 1;
        }
        for (qsizetype i = 0; i < typed.size() * 2; ++i) {
            QElapsedTimer key;
            key.start();
            if (i < typed.size())
                search->insert(QString(typed[i]));
            else
                search->backspace();
            bench::frame(window, canvas);
            if (round > 0)
                keystrokes.push_back(double(key.nsecsElapsed()) / 1e6);
        }
        if (round > 0)
            taps.push_back(tap);
        navigator->popFromWith(navigator->top(), QVariant());
        while (navigator->depth() != depth)
            QCoreApplication::processEvents();
        bench::frame(window, canvas);
    }
    std::printf("options: %d, window 1280x800, taps timed: %zu, keystrokes timed: %zu\n", kOptions,
                taps.size(), keystrokes.size());
    std::printf("tap to first frame, median: %.2f ms\n", bench::median(taps));
    std::printf("office_search_picker tap: %.2f ms (budget <= 100 ms)\n", bench::percentile95(taps));
    std::printf("keystroke median: %.2f ms\n", bench::median(keystrokes));
    std::printf("office_search_picker keystroke: %.2f ms (budget <= 16 ms)\n",
                bench::percentile95(keystrokes));
    return 0;
}
