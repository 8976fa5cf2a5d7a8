#include "await.h"
#include "counter_orders.h"
#include "started_location.h"
#include "test_main.h"
#include "ui/page_window.h"
#include "ui/shown_toast.h"

#include "displays/pickup_desk.h"
#include "displays/ui/board_close_button.h"
#include "displays/ui/pickup_board_view.h"
#include "displays/ui/pickup_half.h"
#include "displays/ui/pickup_screen.h"
#include "displays/ui/pickup_tile.h"
#include "kit/floor_offline_mark.h"
#include "kit/new_sound_player.h"
#include "kit/office/bar_button.h"
#include "kit/press_ink.h"
#include "kit/velk_toast.h"
#include "platform/clock.h"
#include "platform/sound_player.h"
#include "standin.h"
#include "sync/live_refresh.h"
#include "sync/offline_store.h"
#include "sync/orders_feed.h"
#include "sync/outbox.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTest>

using namespace velk;
using namespace velk::core;
using namespace velk::kit;
using namespace velk::displays;
using namespace velk::platform;
using namespace Qt::StringLiterals;

namespace {

// The pickup screen over a first page, on the test clock, against the
// stand-in; its chime goes to a recording player.
struct ShownPickup
{
    TestClock clock;
    standin::StandIn service;
    std::unique_ptr<StartedLocation> location;
    std::unique_ptr<velktest::PageWindow> page;
    // The fixture never deletes the screen itself; Qt clears this pointer when the screen is
    // destroyed.
    QPointer<PickupScreen> screen;

    explicit ShownPickup(const std::function<void(standin::StandIn &)> &seed, QSize size = {1100, 760},
                         bool down = false)
    {
        // The clock and the sound maker go in before the location and the screen are created, so
        // neither starts out with the real ones.
        Clock::setInstance(&clock);
        setSoundPlayerMaker([] { return std::make_unique<RecordingSoundPlayer>(); });
        if (!service.listen())
            return;
        seed(service);
        location = std::make_unique<StartedLocation>(service, u"loc-center"_s);
        // Both waits finish before the service may go down, so the seeded orders are already kept
        // locally when the screen opens.
        velktest::await(OfflineStore::instance().sync());
        velktest::await(OfflineStore::instance().feed().refreshOrders());
        // Going down this late makes the screen start without a service while the store still
        // holds its orders. Any earlier and there would be nothing to show.
        if (down)
            service.setDown(true);
        page = std::make_unique<velktest::PageWindow>(size);
        const RosterUser cashier{.id = u"u-cashier"_s,
                                 .name = u"Тимур Юсупов"_s,
                                 .role = u"cashier"_s,
                                 .permissions = {u"order.pay"_s},
                                 .accessTypes = {u"till"_s}};
        screen = new PickupScreen(ServiceClient(u"loc-center"_s), cashier);
        page->show(screen);
        // The desk's live refresh must exist and have come to rest, otherwise a refresh still
        // running could change the tiles under a test's first click.
        QTRY_VERIFY(screen->desk().liveRefresh() && !screen->desk().liveRefresh()->isRefreshing());
    }

    ~ShownPickup()
    {
        // Members are destroyed only after this body ends, when the clock is already uninstalled.
        // The page and then the location are therefore dropped by hand first, while the test clock
        // is still in place.
        page.reset();
        location.reset();
        setSoundPlayerMaker({});
        Clock::setInstance(nullptr);
    }

    // Keeps the order of the tiles, so comparing with a list checks their sequence as well as
    // their numbers.
    QStringList numbers(PickupHalf *half) const
    {
        QStringList out;
        for (PickupTile *tile : half->tiles())
            out.append(tile->number());
        return out;
    }

    // The unchecked cast holds because the constructor's maker builds nothing but recording
    // players. A null stays null through it, so a test checks the pointer before reading what was
    // played.
    RecordingSoundPlayer *sounds() const { return static_cast<RecordingSoundPlayer *>(screen->audio()); }
};

// The last argument tells whether the order is paid: 36 is the unpaid one. Numbers are shown
// padded to three digits, so 7 appears as 007 in the cooking half, and 35 and 36 as 035 and 036 in
// the ready half.
void threeOrders(standin::StandIn &service)
{
    placeCounterOrder(service, "o-1", 35, "ready", true);
    placeCounterOrder(service, "o-2", 36, "ready", false);
    placeCounterOrder(service, "o-3", 7, "in_progress", true);
}

} // namespace

// The pickup screen as the cashier sees and taps it: the halves side by
// side or stacked, the offline mark, a hand-out with its toast and undo,
// and the board mode with its way back.
class PickupScreenTest : public QObject
{
    Q_OBJECT

private slots:
    void layout_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("side");
        QTest::addColumn<int>("tileWidth");
        QTest::newRow("wide") << QSize(1100, 760) << true << PickupTile::kWidth;
        // 600 and 599 stand on either side of the switch, so moving it by one pixel fails a row.
        QTest::newRow("just wide") << QSize(600, 760) << true << PickupTile::kWidth;
        QTest::newRow("narrow") << QSize(599, 760) << false << PickupTile::kCompactWidth;
    }

    // From 600 px the halves stand side by side, the cooking band keeping
    // an empty line beside the ready band's hint; narrower they stack with
    // the compact tiles.
    void layout()
    {
        QFETCH(QSize, size);
        QFETCH(bool, side);
        QFETCH(int, tileWidth);
        ShownPickup shown(threeOrders, size);
        PickupScreen *screen = shown.screen;
        QCOMPARE(screen->sideBySide(), side);
        QCOMPARE(shown.numbers(screen->cookingHalf()), QStringList{u"007"_s});
        QCOMPARE(shown.numbers(screen->readyHalf()), (QStringList{u"035"_s, u"036"_s}));
        QCOMPARE(screen->readyHalf()->tiles().first()->width(), tileWidth);
        const QRect cooking = screen->cookingHalf()->geometry();
        const QRect ready = screen->readyHalf()->geometry();
        if (side) {
            // QRect's right() is the last column inside the rectangle, so a strict comparison
            // means the halves share no pixel.
            QVERIFY(cooking.right() < ready.left());
            QCOMPARE(cooking.top(), ready.top());
        } else {
            QVERIFY(cooking.bottom() < ready.top());
            QCOMPARE(cooking.left(), ready.left());
        }
        QVERIFY(screen->readyHalf()->hint()->isVisible());
        QCOMPARE(screen->readyHalf()->hint()->text(), u"Нажмите на номер, чтобы выдать заказ"_s);
        QVERIFY(!screen->cookingHalf()->hint()->isVisible());
        // Works in both directions: side by side the bands must be equally high, stacked they must
        // differ, since the cooking band then keeps no empty line.
        QCOMPARE(screen->cookingHalf()->band()->height() == screen->readyHalf()->band()->height(), side);
        QVERIFY(!screen->offlineMark()->isVisible());
    }

    // Nothing yet: both empty texts, no hint, no mark.
    void empty()
    {
        ShownPickup shown([](standin::StandIn &) {});
        QVERIFY(shown.screen->cookingHalf()->showsEmpty());
        QCOMPARE(shown.screen->cookingHalf()->empty()->text(), u"Сейчас ничего не готовится"_s);
        QVERIFY(shown.screen->readyHalf()->showsEmpty());
        QCOMPARE(shown.screen->readyHalf()->empty()->text(), u"Готовых заказов пока нет"_s);
        QVERIFY(!shown.screen->readyHalf()->hint()->isVisible());
    }

    // The service gone: the kept orders and the mark; a tap still hands
    // out through the outbox, and the toast's "Вернуть" brings the number
    // back with a chime.
    void offlineHandOutAndUndo()
    {
        ShownPickup shown(threeOrders, {1100, 760}, true);
        PickupScreen *screen = shown.screen;
        QTRY_VERIFY(screen->offlineMark()->isVisible());
        QCOMPARE(screen->offlineMark()->text(), u"Нет связи"_s);
        QTest::mouseClick(screen->readyHalf()->tiles().first(), Qt::LeftButton);
        // Compared at once, without waiting: the tile has to leave during the click itself,
        // whatever the service does.
        QCOMPARE(shown.numbers(screen->readyHalf()), QStringList{u"036"_s});
        QTRY_COMPARE(velktest::shownToastText(screen), u"№ 035 выдан"_s);
        VelkToast *toast = velktest::shownToast(screen);
        QVERIFY(toast);
        // With the service down the hand-out stays queued as a single entry.
        QCOMPARE(OfflineStore::instance().outbox().entries().size(), 1);
        QAbstractButton *undo = nullptr;
        // The undo button is found by its label among the toast's children.
        for (QAbstractButton *button : toast->findChildren<QAbstractButton *>())
            if (button->text() == u"Вернуть"_s)
                undo = button;
        QVERIFY(undo);
        QTest::mouseClick(undo, Qt::LeftButton);
        QTRY_COMPARE(shown.numbers(screen->readyHalf()), (QStringList{u"035"_s, u"036"_s}));
        QVERIFY(shown.sounds());
        // One chime in all: neither the first showing of the ready orders nor the hand-out made a
        // sound, only the number's return.
        QCOMPARE(shown.sounds()->played, QStringList{u"sounds/board-chime.wav"_s});
        // Undoing does not take the queued hand-out back; it adds a second entry after it, so the
        // count goes from 1 to 2.
        QCOMPARE(OfflineStore::instance().outbox().entries().size(), 2);
    }

    // An unpaid number stays, with the warning.
    void unpaidTapWarns()
    {
        ShownPickup shown(threeOrders);
        // The last ready tile is 036, the order seeded as unpaid.
        QTest::mouseClick(shown.screen->readyHalf()->tiles().last(), Qt::LeftButton);
        QTRY_COMPARE(velktest::shownToastText(shown.screen),
                     u"Заказ № 036 не оплачен. Сначала примите оплату в «Заказах»"_s);
        // Read after the warning has appeared, so the tap has been dealt with and is known to have
        // queued nothing.
        QVERIFY(OfflineStore::instance().outbox().entries().empty());
        QCOMPARE(shown.numbers(shown.screen->readyHalf()), (QStringList{u"035"_s, u"036"_s}));
    }

    // The footer's button turns the screen into the board; its close
    // button, at the top right, turns it back.
    void boardModeAndBack()
    {
        ShownPickup shown(threeOrders);
        PickupScreen *screen = shown.screen;
        QCOMPARE(screen->boardButton()->label(), u"Табло для гостей"_s);
        // The click is sent to the button's ink widget, as mouseClick delivers straight to the
        // widget it is given.
        QTest::mouseClick(screen->boardButton()->ink(), Qt::LeftButton);
        QTRY_VERIFY(screen->showsBoard());
        // Repainting runs with the board and must stop with it, which the last check of this test
        // confirms.
        QVERIFY(screen->desk().boardRepainting());
        QCOMPARE(screen->board()->readyTexts(), (QStringList{u"035"_s, u"036"_s}));
        QCOMPARE(screen->board()->cookingTexts(), QStringList{u"007"_s});
        BoardCloseButton *close = screen->closeButton();
        QVERIFY(close->isVisible());
        QCOMPARE(close->toolTip(), u"Выйти из табло"_s);
        // topRight() is the last pixel inside the button, hence the extra 1: with a margin of 8 on
        // a screen 1100 wide it lies at x 1091.
        QCOMPARE(close->geometry().topRight(), QPoint(screen->width() - 1 - 8, 8));
        QCOMPARE(close->size(), QSize(52, 52));
        QTest::mouseClick(close, Qt::LeftButton);
        QTRY_VERIFY(!screen->showsBoard());
        QVERIFY(!screen->desk().boardRepainting());
    }
};

VELK_TEST(PickupScreenTest)

#include "pickup_screen_test.moc"
