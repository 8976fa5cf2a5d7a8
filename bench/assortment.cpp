// The location's assortment of a large menu at 1280 x 800: 20 000 products
// in 300 categories (60 groups of 4 subgroups), one of them holding 2 000.
// Timed: the loaded assortment taken until the first frame with every card
// closed is drawn (the cards made, counted, laid out and painted); a search
// keystroke until drawn, typing a product's name and clearing it again;
// ticking and unticking the category of 2 000 products by its box until
// drawn, the footer's unsaved count included. The stand-in serves from a
// thread of its own. Budgets: 100 ms, 16 ms and 16 ms (95th percentile).

#include "bench_stats.h"
#include "paired_device.h"
#include "window_frame.h"

#include "core/roster_user.h"
#include "kit/navigator.h"
#include "kit/office/office_search_field.h"
#include "kit/theme.h"
#include "office/assortment_editor.h"
#include "office/ui/assortment_card_list.h"
#include "office/ui/assortment_screen.h"
#include "standin.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPixmap>

#include <cstdio>
#include <string>
#include <vector>

using namespace velk;
using namespace velk::core;
using namespace velk::office;

namespace {

constexpr int kGroups = 60;
constexpr int kSubgroups = 4;
constexpr int kProducts = 20'000;
constexpr int kBigCategory = 2'000;
constexpr int kShowRounds = 5;
constexpr int kTypeRounds = 5;
constexpr int kTicks = 30;
const QString kLocation = QStringLiteral("loc-center");

void bigMenu(standin::StandIn &service)
{
    standin::Json categories = standin::Json::array();
    std::vector<std::string> ids;
    for (int g = 0; g < kGroups; ++g) {
        const std::string group = "g" + std::to_string(g);
        categories.push_back({{"id", group}, {"name", "Группа " + std::to_string(g)}});
        ids.push_back(group);
        for (int s = 0; s < kSubgroups; ++s) {
            const std::string sub = group + "s" + std::to_string(s);
            categories.push_back({{"id", sub},
                                  {"name", "Подгруппа " + std::to_string(g) + "." + std::to_string(s)},
                                  {"parentId", group}});
            ids.push_back(sub);
        }
    }
    standin::Json products = standin::Json::array();
    standin::Json assigned = standin::Json::array();
    for (int p = 0; p < kProducts; ++p) {
        const std::string id = "p" + std::to_string(p);
        // The first category holds 2 000; the rest share the others.
        const std::string category = p < kBigCategory ? ids[0] : ids[1 + size_t(p) % (ids.size() - 1)];
        products.push_back({{"id", id},
                            {"name", "Товар номер " + std::to_string(p)},
                            {"categoryId", category},
                            {"isActive", p % 19 != 0}});
        if (p % 3 == 0)
            assigned.push_back(id);
    }
    standin::Json &scope = service.state()["store"]["loc-center"];
    scope["categories"] = categories;
    scope["products"] = products;
    scope["assortment"] = assigned;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    kit::installVelkTheme(app);
    bench::PairedDevice device(kLocation);
    if (!device.listening())
        return 1;
    device.onService(bigMenu);
    const RosterUser user{.id = QStringLiteral("u-owner"),
                          .role = QStringLiteral("owner"),
                          .permissions = {QStringLiteral("menu.manage")}};

    QWidget window;
    window.resize(1280, 800);
    auto *navigator = new kit::Navigator(&window);
    navigator->resize(window.size());
    navigator->push(new QWidget);
    QPixmap canvas(window.size());
    window.show();

    std::vector<double> shows;
    AssortmentScreen *page = nullptr;
    for (int round = 0; round < kShowRounds; ++round) {
        if (page)
            navigator->pop();
        QCoreApplication::processEvents();
        page = new AssortmentScreen(ServiceClient(kLocation), user);
        QElapsedTimer timer;
        // From the moment the answer is read: the cards are made on the change that follows.
        QObject::connect(page->editor(), &AssortmentEditor::loaded, page, [&timer] { timer.start(); });
        navigator->push(page);
        while (page->showing() != u"list")
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        bench::frame(window, canvas);
        shows.push_back(bench::millisSince(timer));
    }

    QLineEdit *search = page->searchField()->editor();
    std::vector<double> keystrokes;
    const QString typed = QStringLiteral("номер 1234");
    for (int round = 0; round < kTypeRounds; ++round) {
        for (const QChar c : typed) {
            QElapsedTimer timer;
            timer.start();
            search->setText(search->text() + c);
            bench::frame(window, canvas);
            keystrokes.push_back(bench::millisSince(timer));
        }
        while (!search->text().isEmpty()) {
            QElapsedTimer timer;
            timer.start();
            search->setText(search->text().chopped(1));
            bench::frame(window, canvas);
            keystrokes.push_back(bench::millisSince(timer));
        }
    }

    std::vector<double> ticks;
    AssortmentCardList *list = page->cardList();
    const QPointF box = list->boxRect(0).center();
    for (int i = 0; i < kTicks; ++i) {
        QElapsedTimer timer;
        timer.start();
        // A tap on the first card's box, as the mouse gives it.
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, box, list->mapToGlobal(box), Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                              Qt::NoModifier);
            QApplication::sendEvent(list, &event);
        }
        bench::frame(window, canvas);
        ticks.push_back(bench::millisSince(timer));
    }

    std::printf("assortment: %d products in %d categories, one of %d, window 1280x800 (%s)\n", kProducts,
                kGroups * (kSubgroups + 1), kBigCategory, qPrintable(page->unsavedLabel()->text()));
    std::printf("assortment_keystroke: %.2f ms (budget <= 16 ms)\n", bench::percentile95(keystrokes));
    std::printf("assortment_category_tick: %.2f ms (budget <= 16 ms)\n", bench::percentile95(ticks));
    std::printf("assortment: %.2f ms (budget <= 100 ms)\n", bench::median(shows));
    return 0;
}
