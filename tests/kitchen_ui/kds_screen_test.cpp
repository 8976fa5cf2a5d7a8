#include "await.h"
#include "started_location.h"
#include "test_main.h"
#include "ui/page_window.h"
#include "ui/shown_toast.h"
#include "ui/widget_input.h"

#include "kit/floor_offline_mark.h"
#include "kit/kit_button.h"
#include "kit/modal.h"
#include "kit/navigator.h"
#include "kit/office/office_chip.h"
#include "kitchen/display/kds_desk.h"
#include "kitchen/display/kds_rules.h"
#include "kitchen/ui/kds_bar_tab.h"
#include "kitchen/ui/kds_board_view.h"
#include "kitchen/ui/kds_dishes_view.h"
#include "kitchen/ui/kds_empty_view.h"
#include "kitchen/ui/kds_screen.h"
#include "platform/clock.h"
#include "standin.h"
#include "sync/offline_store.h"
#include "sync/orders_feed.h"
#include "sync/outbox.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace velk;
using namespace velk::core;
using namespace velk::kit;
using namespace velk::kitchen;
using namespace velk::platform;
using namespace Qt::StringLiterals;

namespace {

// Everything but the id, number and lines is fixed. The total is not worked out from the lines, so
// it must not be used to check sums.
Json kitchenOrder(const std::string &id, int number, Json lines)
{
    return {{"id", id},
            {"locationId", "loc-center"},
            {"number", number},
            {"status", "new"},
            {"paid", false},
            {"total", 5000},
            {"tableId", "t-2"},
            {"cashierId", "u-cashier"},
            {"createdAt", "2026-03-02T08:55:00.000Z"},
            {"lines", std::move(lines)}};
}

// Item ids have to be unique across the seeded orders, because queued() reports them without their
// order.
Json dish(const std::string &id, const std::string &productId, const std::string &status = "new")
{
    return {{"id", id}, {"productId", productId}, {"quantity", 1}, {"unitPrice", 100}, {"status", status}};
}

// Two orders at the stand-in: plov and tea at table 2, samsa and water at the
// counter.
void twoOrders(standin::StandIn &service)
{
    service.state()["orders"].push_back(
        kitchenOrder("o-1", 31, Json::array({dish("i-1", "p-plov"), dish("i-2", "p-tea")})));
    service.state()["orders"].push_back(
        kitchenOrder("o-2", 32, Json::array({dish("i-3", "p-samsa"), dish("i-4", "p-water")})));
}

// The display over a first page, on the test clock, against the stand-in.
struct ShownKitchen
{
    // Declared first so that it outlives the other members, which are destroyed in reverse order
    // while the clock may still be asked for the time.
    TestClock clock;
    standin::StandIn service;
    std::unique_ptr<StartedLocation> location;
    std::unique_ptr<velktest::PageWindow> page;
    // A QPointer turns null when the widget is deleted, so it cannot dangle after the page is
    // gone.
    QPointer<KdsScreen> screen;

    explicit ShownKitchen(const std::function<void(standin::StandIn &)> &seed, QSize size = {1100, 760},
                          bool down = false)
    {
        // Set before anything else is started, so that the location and the screen read the test
        // clock from their first moment.
        Clock::setInstance(&clock);
        if (!service.listen())
            return;
        // The orders must be in place before the location starts and syncs, or the screen would
        // open without them.
        seed(service);
        location = std::make_unique<StartedLocation>(service, u"loc-center"_s);
        velktest::await(OfflineStore::instance().sync());
        // The orders are read once while the service still answers and only then is it cut off.
        // The other way round the read would fail, and there would be no kept orders to show
        // offline.
        if (down) {
            velktest::await(OfflineStore::instance().feed().refreshOrders());
            service.setDown(true);
        }
        page = std::make_unique<velktest::PageWindow>(size);
        screen = new KdsScreen(ServiceClient(u"loc-center"_s));
        page->show(screen);
    }

    ~ShownKitchen()
    {
        // The window goes before the location whose data it shows. The clock instance is cleared
        // last, while `clock` still exists, because members are destroyed after this body has run.
        page.reset();
        location.reset();
        Clock::setInstance(nullptr);
    }

    KdsDesk &desk() const { return screen->desk(); }

    QStringList queued() const
    {
        // Gives one string per outbox entry in queue order: the item ids joined by commas, a
        // blank, then the status, as in "i-1,i-2 ready". An entry without `itemIds` gives just the
        // blank and its status.
        QStringList out;
        for (const Json &entry : OfflineStore::instance().outbox().entries()) {
            QStringList ids;
            for (const Json &id : entry.value("itemIds", Json::array()))
                ids.append(json::toText(id));
            out.append(ids.join(u',') + u' ' + json::toText(entry.value("status", Json())));
        }
        return out;
    }

    QList<OfficeChip *> chips() const { return screen->chips(); }

    QStringList chipTexts() const
    {
        // A selected chip gets " *" after its text, so one list comparison checks the labels,
        // their order and the selection together.
        QStringList out;
        for (OfficeChip *chip : screen->chips())
            out.append(chip->text() + (chip->isSelected() ? u" *"_s : QString()));
        return out;
    }

    void tap(const QRect &rect)
    {
        // Places on the board that are not shown come back as a null rectangle, which fails here.
        // QVERIFY returns from this helper only: the test is marked failed, but its next line
        // still runs.
        QVERIFY(rect.isValid());
        // Cards and dishes are areas of the board and not widgets of their own, so the click goes
        // to the board at a point in its coordinates.
        QTest::mouseClick(screen->board(), Qt::LeftButton, {}, rect.center());
    }

    // Null while no dialog is open, which the tests use to wait for one.
    ModalRoute *modal() const { return page->window.findChild<ModalRoute *>(); }
};

} // namespace

// The kitchen display as the cook sees and taps it: the strip, the chips,
// the board or the dishes, the empty views, the bar, the reason dialog.
class KdsScreenTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this after each test function and each data row. The ShownKitchen of that run
    // is a local there, so it has already been destroyed.
    void cleanup() { settle(); }

    // The frame over two orders; a tap on a dish and on a header go to the
    // outbox, "Вернуть" takes the header's back, "Блюда" sums the dishes.
    void boardAndItsTaps()
    {
        ShownKitchen shown(twoOrders);
        KdsScreen *screen = shown.screen;
        // The first page is not settled when the constructor returns, so this retries. The plain
        // comparisons after it rely on the board being up.
        QTRY_COMPARE(screen->mainPage(), u"board"_s);
        QCOMPARE(screen->title()->text(), u"Кухня · 2 в работе"_s);
        QVERIFY(!screen->offlineMark()->isVisible());
        QCOMPARE(shown.chipTexts(), (QStringList{u"Все цеха *"_s, u"Бар"_s, u"Горячий цех"_s}));
        QCOMPARE(screen->count()->text(), u"2"_s);
        // The expected text goes through local time as well, so the check holds in any time zone
        // of the machine.
        QCOMPARE(screen->clock()->text(), shown.clock.now().toLocalTime().toString(u"HH:mm"_s));
        QVERIFY(screen->ordersTab()->marked());
        QVERIFY(!screen->dishesTab()->marked());
        // Three columns fit at the default width of 1100, and a column without cards is still
        // listed, as an empty one.
        QCOMPARE(screen->board()->columnsShown(), (QList<QStringList>{{u"o-1"_s}, {u"o-2"_s}, {}}));

        // A tap moves a single dish one step on, here from new to in_progress.
        shown.tap(screen->board()->itemRect(u"o-1"_s, u"i-1"_s));
        QCOMPARE(shown.queued(), QStringList{u"i-1 in_progress"_s});
        // The header takes the whole order at once: both dishes go to ready in one entry, although
        // they stood at different statuses.
        shown.tap(screen->board()->headerRect(u"o-1"_s));
        QCOMPARE(shown.queued(), (QStringList{u"i-1 in_progress"_s, u"i-1,i-2 ready"_s}));
        // Nothing left to cook at table 2: the card goes.
        QCOMPARE(screen->title()->text(), u"Кухня · 1 в работе"_s);
        QCOMPARE(screen->board()->cardRect(u"o-1"_s), QRect());
        QTest::mouseClick(screen->undoTab(), Qt::LeftButton);
        // Undo gives each dish the status it had before the header tap, not a common one. The
        // statuses differ, so two entries are needed, and mid(2) skips the two queued earlier.
        QCOMPARE(shown.queued().mid(2), (QStringList{u"i-1 in_progress"_s, u"i-2 new"_s}));
        QVERIFY(screen->board()->cardRect(u"o-1"_s).isValid());

        QTest::mouseClick(screen->dishesTab(), Qt::LeftButton);
        QCOMPARE(screen->mainPage(), u"dishes"_s);
        QVERIFY(screen->dishesTab()->marked());
        QCOMPARE(screen->dishes()->rows().size(), 3); // plov, tea, samsa; the water is goods
        QTest::mouseClick(screen->ordersTab(), Qt::LeftButton);
        QCOMPARE(screen->mainPage(), u"board"_s);
    }

    // A chip keeps its station's dishes and those without one.
    void stationChips()
    {
        ShownKitchen shown(twoOrders);
        KdsScreen *screen = shown.screen;
        QTRY_COMPARE(shown.chips().size(), 3);
        QTest::mouseClick(shown.chips()[1], Qt::LeftButton); // Бар: the tea
        QCOMPARE(shown.chipTexts(), (QStringList{u"Все цеха"_s, u"Бар *"_s, u"Горячий цех"_s}));
        // The second order has nothing for the bar, so it leaves the board and the title's count
        // along with it. The first order stays because of its tea.
        QCOMPARE(screen->title()->text(), u"Кухня · 1 в работе"_s);
        QVERIFY(screen->board()->itemRect(u"o-1"_s, u"i-2"_s).isValid());
        // The card of o-1 is still there, but the plov belongs to another station and has no place
        // on it.
        QCOMPARE(screen->board()->itemRect(u"o-1"_s, u"i-1"_s), QRect());
        QTest::mouseClick(shown.chips()[0], Qt::LeftButton);
        QCOMPARE(screen->title()->text(), u"Кухня · 2 в работе"_s);
    }

    void barWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("shown");
        // The two widths sit on either side of the limit: 479 hides the clock and the count, 480
        // is the first width that shows them.
        QTest::newRow("479") << 479 << false;
        QTest::newRow("480") << 480 << true;
    }

    // The clock and the count need room.
    void barWidth()
    {
        QFETCH(int, width);
        QFETCH(bool, shown);
        ShownKitchen kitchen(twoOrders, {width, 700});
        QTRY_COMPARE(kitchen.screen->mainPage(), u"board"_s);
        QCOMPARE(kitchen.screen->clock()->isVisible(), shown);
        QCOMPARE(kitchen.screen->count()->isVisible(), shown);
    }

    void mainArea_data()
    {
        QTest::addColumn<bool>("withOrders"); // only a ready one when not
        QTest::addColumn<bool>("down");
        QTest::addColumn<QString>("page");
        QTest::addColumn<bool>("mark");
        QTest::addColumn<QString>("text");
        // The seeded order is already ready, so with the service up there is nothing to cook and
        // the text says so.
        QTest::newRow("all cooked") << false << false << u"empty"_s << false
                                    << u"Все заказы приготовлены. Новые появятся здесь сами."_s;
        // Same flags as the row below. The expected page "empty" is what makes mainArea() seed a
        // ready dish here. The missing connection then decides the text, not the fact that all is
        // cooked.
        QTest::newRow("kept orders, no service")
            << true << true << u"empty"_s << true
            << u"Нет связи с сервером. Заказы появятся, когда связь вернётся."_s;
        QTest::newRow("to cook, no service") << true << true << u"board"_s << true << QString();
    }

    void mainArea()
    {
        QFETCH(bool, withOrders);
        QFETCH(bool, down);
        QFETCH(QString, page);
        QFETCH(bool, mark);
        QFETCH(QString, text);
        // True for the second row alone. In the first row `withOrders` is false, which makes the
        // dish ready through the other half of the condition below, and in the third both halves
        // are false, so the dish is new.
        const bool allReady = page == u"empty" && withOrders;
        ShownKitchen shown(
            [&](standin::StandIn &service) {
                service.state()["orders"].push_back(kitchenOrder(
                    "o-1", 31,
                    Json::array({dish("i-1", "p-plov", allReady || !withOrders ? "ready" : "new")})));
            },
            {1100, 760}, down);
        QTRY_COMPARE(shown.screen->mainPage(), page);
        QTRY_COMPARE(shown.screen->offlineMark()->isVisible(), mark);
        if (!text.isEmpty())
            QCOMPARE(shown.screen->emptyView()->text(), text);
    }

    // While nothing is kept and nothing was read, a spinner.
    void spinnerUntilTheFirstRead()
    {
        // The service is cut off during seeding, before the location's first sync, so no orders
        // can have been kept. Compare `down`, which cuts it off after a read.
        ShownKitchen shown([](standin::StandIn &service) { service.setDown(true); });
        QCOMPARE(shown.screen->mainPage(), u"spinner"_s);
        QVERIFY(!shown.screen->offlineMark()->isVisible());
    }

    void removalReason_data()
    {
        QTest::addColumn<QString>("preset");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("sent");
        // An empty reason is not sent as such: the request carries a fixed text instead, and
        // blanks count as empty.
        QTest::newRow("nothing chosen") << QString() << QString() << u"Без причины"_s;
        QTest::newRow("blanks") << QString() << u"   "_s << u"Без причины"_s;
        QTest::newRow("own text trimmed") << QString() << u"  Сгорело "_s << u"Сгорело"_s;
        QTest::newRow("preset") << u"Нет ингредиента"_s << QString() << u"Нет ингредиента"_s;
        // Both are given, and the typed text replaces the preset instead of being added to it.
        QTest::newRow("typing after a preset") << u"Ошибка кассира"_s << u"Упал"_s << u"Упал"_s;
    }

    // A long press on a dish asks for the reason, which goes with the removal.
    void removalReason()
    {
        QFETCH(QString, preset);
        QFETCH(QString, typed);
        QFETCH(QString, sent);
        ShownKitchen shown(twoOrders);
        KdsScreen *screen = shown.screen;
        QTRY_COMPARE(screen->mainPage(), u"board"_s);
        // Held where the dish stands now: a board laid out again between
        // reading its place and the press (the menu's sync landing on a
        // busy machine) moves the dish from under a press read before.
        for (int tries = 0; tries < 3 && !shown.modal(); ++tries) {
            const QPoint at = screen->board()->itemRect(u"o-1"_s, u"i-1"_s).center();
            QTest::mousePress(screen->board(), Qt::LeftButton, {}, at);
            // The hold is measured on the test clock, so it is advanced by exactly the threshold
            // instead of sleeping. The release must come after that, or the press would count as a
            // tap.
            shown.clock.advance(KdsBoardView::kLongPressMs);
            QTest::mouseRelease(screen->board(), Qt::LeftButton, {}, at);
            (void)QTest::qWaitFor([&] { return shown.modal() != nullptr; }, 3000);
        }
        QVERIFY(shown.modal());
        QVERIFY(shown.queued().isEmpty()); // a long press is no tap
        QWidget *modal = shown.modal();
        QCOMPARE(modal->findChild<QLabel *>(u"reasonSubtitle"_s)->text(), u"Плов"_s);
        // The presets share one object name, so the right button is found by its text.
        if (!preset.isEmpty()) {
            for (KitButton *button : modal->findChildren<KitButton *>(u"reasonPreset"_s))
                if (button->text() == preset)
                    QTest::mouseClick(button, Qt::LeftButton);
        }
        if (!typed.isEmpty()) {
            auto *field = modal->findChild<QLineEdit *>(u"reasonField"_s);
            field->setFocus();
            typeText(field, typed);
        }
        QTest::mouseClick(modal->findChild<KitButton *>(u"reasonConfirm"_s), Qt::LeftButton);
        // Waits until exactly one removal has reached the service, which also makes reading the
        // first log entry below valid.
        QTRY_COMPARE(shown.service.count("DELETE", u"/api/orders/o-1/items/i-1"_s), 1);
        const QList<standin::Request> removal =
            shown.service.logFor("DELETE", u"/api/orders/o-1/items/i-1"_s);
        QCOMPARE(json::toText(removal[0].json().value("reason", Json())), sent);
        // The board reads the orders again after the removal's answer: on a
        // busy machine that can take longer than the default wait.
        QTRY_COMPARE_WITH_TIMEOUT(screen->board()->itemRect(u"o-1"_s, u"i-1"_s), QRect(), 30000);
    }

    // A card's close button asks; left, nothing is sent.
    void cancelAsksFirst()
    {
        ShownKitchen shown(twoOrders);
        KdsScreen *screen = shown.screen;
        QTRY_COMPARE(screen->mainPage(), u"board"_s);
        // The close area belongs to the card and not to a dish, so the dialog that opens is about
        // the whole order.
        shown.tap(screen->board()->closeRect(u"o-2"_s));
        QTRY_VERIFY(shown.modal());
        // The dialog uses the same object names as the one for removing a dish. The text on the
        // confirm button is what tells them apart here.
        QCOMPARE(shown.modal()->findChild<KitButton *>(u"reasonConfirm"_s)->text(), u"Отменить заказ"_s);
        QTest::mouseClick(shown.modal()->findChild<KitButton *>(u"reasonConfirm"_s), Qt::LeftButton);
        // Cancelling posts a status for the order, unlike removing a dish, which sends a DELETE
        // for the item.
        QTRY_COMPARE(shown.service.count("POST", u"/api/orders/o-2/status"_s), 1);
        QTRY_COMPARE(screen->board()->cardRect(u"o-2"_s), QRect());
        QCOMPARE(screen->title()->text(), u"Кухня · 1 в работе"_s);
    }
};

VELK_TEST(KdsScreenTest)
#include "kds_screen_test.moc"
