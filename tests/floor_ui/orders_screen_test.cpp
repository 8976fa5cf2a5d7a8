#include "../shell_ui/shell_ui_fixture.h"
#include "await.h"
#include "test_main.h"

#include "floor/board/board_colours.h"
#include "floor/board/orders_board.h"
#include "floor/ui/board/active_orders_table.h"
#include "floor/ui/board/board_card_list.h"
#include "floor/ui/board/board_card_view.h"
#include "floor/ui/board/board_notice_view.h"
#include "floor/ui/board/board_tab_body.h"
#include "floor/ui/board/board_tab_strip.h"
#include "floor/ui/board/orders_screen.h"
#include "floor/ui/board/orders_tab_view.h"
#include "floor/ui/board/unpaid_checks_table.h"
#include "kit/kit_button.h"
#include "kit/modal.h"
#include "kit/navigator.h"
#include "kit/office/bar_button.h"
#include "kit/office/office_footer_bar.h"
#include "kit/office/office_icon_button.h"
#include "kit/till/chip.h"
#include "kit/till/option_chooser.h"
#include "sync/offline_store.h"
#include "sync/orders_feed.h"
#include "sync/outbox.h"

#include <QLabel>
#include <QPointer>
#include <QTest>

using namespace velk;
using namespace velk::core;
using namespace velk::sync;
using namespace velk::floor;
using namespace velk::kit;
using namespace Qt::StringLiterals;

namespace {

const QString kBoardLoc = u"loc-center"_s;

RosterUser boardUser()
{
    return {.id = u"u-cashier"_s, .name = u"Тимур"_s, .role = u"cashier"_s, .accessTypes = {u"till"_s}};
}

// The demo location's store, started against the stand-in (synced when it
// answers) and cleared after.
struct BoardStore
{
    explicit BoardStore(TestDevice &device)
    {
        velkHttp().identity().setToken(device.service.issueToken(kBoardLoc));
        velktest::await(OfflineStore::instance().start(kBoardLoc));
        velktest::await(OfflineStore::instance().sync());
    }
    ~BoardStore() { OfflineStore::instance().clear(); }
};

// The board pushed in a window of the given size, over a page of its own.
struct BoardOpened
{
    QWidget window;
    Navigator *navigator = nullptr;
    OrdersScreen *screen = nullptr;

    explicit BoardOpened(QSize size = {1280, 800}, int tab = 0, bool waitForLoad = true,
                         RosterUser user = boardUser())
    {
        window.resize(size);
        navigator = new Navigator(&window);
        navigator->resize(window.size());
        navigator->push(new QWidget);
        screen = new OrdersScreen(ServiceClient(kBoardLoc), std::move(user), tab);
        navigator->push(screen);
        window.show();
        QTest::qWaitForWindowExposed(&window);
        if (waitForLoad)
            QTRY_VERIFY(!screen->board().loading());
    }

    // The body of the dialog on top; none while no dialog shows.
    QWidget *sheet() const
    {
        const QList<QWidget *> bodies = window.findChildren<QWidget *>(u"orderSheet"_s);
        return bodies.isEmpty() ? nullptr : bodies.last();
    }

    QStringList sheetButtons() const
    {
        QStringList labels;
        if (QWidget *body = sheet())
            for (const KitButton *button : body->findChildren<KitButton *>())
                labels.append(button->text());
        return labels;
    }

    QStringList tabs() const
    {
        QStringList labels;
        for (int i = 0; i < 3; ++i)
            labels.append(screen->tabStrip()->tab(i)->text());
        return labels;
    }

    bool noticeShown(BoardNoticeView *notice) const
    {
        return notice->isVisibleTo(screen) && !notice->isHidden();
    }
};

Json boardOrder(const std::string &id, int number)
{
    return {{"id", id},        {"locationId", "loc-center"}, {"number", number},
            {"status", "new"}, {"total", 2500000},           {"items", Json::array()}};
}

} // namespace

// The orders board's page: its tabs and their labels, the spinner, the
// notices on each tab, the refresh control and the cards' and table's
// layout by width, the refused cards' buttons and the way back.
class OrdersScreenTest : public QObject
{
    Q_OBJECT

private slots:
    // A store that never loaded the feed: no count, the spinner while the
    // load runs, no empty notice; once loaded, the empty notice and a count.
    void firstLoad()
    {
        TestDevice device;
        device.service.setDown(true);
        // The start's sync and orders refresh fail against the closed port
        // before the service is back, so neither lands on the board's load.
        BoardStore store(device);
        velktest::await(OfflineStore::instance().feed().refreshOrders());
        device.service.setDown(false);
        device.service.script("GET", u"/api/orders"_s, {.held = true});
        BoardOpened opened({1280, 800}, 0, false);
        BoardTabBody *body = opened.screen->tabBody(0);
        QTRY_VERIFY(opened.screen->board().loading());
        QCOMPARE(opened.tabs().value(0), u"Заказы"_s);
        QVERIFY(body->spinnerShown());
        QVERIFY(body->emptyNotice()->isHidden());
        QVERIFY(!opened.screen->refreshButton()->isEnabled());

        device.service.clearScripts();
        QTRY_VERIFY(device.service.releaseHeld() > 0 || !opened.screen->board().loading());
        QTRY_VERIFY(!opened.screen->board().loading());
        // The demo location has one banquet booked; the counts follow the
        // store, which takes the answer after the board does.
        QTRY_COMPARE(opened.tabs(), (QStringList{u"Заказы · 0"_s, u"Доставки · 0"_s, u"Банкеты · 1"_s}));
        QVERIFY(!body->spinnerShown());
        QVERIFY(!body->emptyNotice()->isHidden());
        QCOMPARE(body->emptyNotice()->text(), u"Активных заказов нет"_s);
        QVERIFY(opened.screen->refreshButton()->isEnabled());
    }

    // Without the service the board keeps what the store holds and says it
    // is offline on every tab; "Обновить" with the service back clears it.
    void offlineOnEveryTab()
    {
        TestDevice device;
        device.service.state()["orders"].push_back(boardOrder("o-1", 12));
        BoardStore store(device);
        device.service.setDown(true);
        BoardOpened opened;
        QCOMPARE(opened.tabs().value(0), u"Заказы · 1"_s);
        for (int tab = 0; tab < 3; ++tab) {
            opened.screen->setTab(tab);
            BoardNoticeView *notice = opened.screen->tabBody(tab)->offlineNotice();
            QVERIFY2(!notice->isHidden(), qPrintable(QString::number(tab)));
            QCOMPARE(notice->text(),
                     u"Нет связи с сервером. Эти списки видны только онлайн: нажмите «Обновить», "
                     "когда связь появится."_s);
        }
        opened.screen->setTab(0);
        QVERIFY(!opened.screen->ordersTab()->activeTable()->isHidden());

        device.service.setDown(false);
        QTest::mouseClick(opened.screen->refreshButton(), Qt::LeftButton);
        QTRY_VERIFY(!opened.screen->board().loading());
        QVERIFY(opened.screen->tabBody(2)->offlineNotice()->isHidden());
    }

    // Each row: the window's width, whether the refresh is the text button,
    // whether the tabs share the strip, the widest amount column and whether
    // the orders table is in columns.
    void widths_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("textRefresh");
        QTest::addColumn<bool>("sharedTabs");
        QTest::addColumn<int>("amountAtMost");
        QTest::addColumn<bool>("tableWide");
        QTest::newRow("599") << 599 << false << false << 150 << false;
        QTest::newRow("600") << 600 << true << true << 320 << false;
        QTest::newRow("800: the table fits its columns") << 800 << true << true << 320 << true;
    }

    void widths()
    {
        QFETCH(int, width);
        QFETCH(bool, textRefresh);
        QFETCH(bool, sharedTabs);
        QFETCH(int, amountAtMost);
        QFETCH(bool, tableWide);
        TestDevice device;
        device.service.state()["orders"].push_back(boardOrder("o-1", 12));
        BoardStore store(device);
        // A cash operation of a large amount waits: its card has an amount column.
        device.service.setDown(true);
        QVERIFY(OfflineStore::instance().outbox().enqueueCashOp(
            u"shift-x"_s, {{"type", "in"}, {"amount", 123456789012}, {"clientUuid", "cash-1"}}));
        BoardOpened opened({width, 800});
        QCOMPARE(opened.screen->refreshButton()->isVisible(), textRefresh);
        QCOMPARE(opened.screen->refreshIcon()->isVisible(), !textRefresh);
        QCOMPARE(opened.screen->refreshIcon()->toolTip(), u"Обновить"_s);
        QCOMPARE(opened.screen->tabStrip()->shared(), sharedTabs);
        const QList<BoardCardView *> pending = opened.screen->ordersTab()->pendingCards()->views();
        QCOMPARE(pending.size(), 1);
        QTRY_VERIFY(pending[0]->width() > 0);
        QVERIFY(!pending[0]->amountColumn().isEmpty());
        QVERIFY2(pending[0]->amountColumn().width() <= amountAtMost,
                 qPrintable(QString::number(pending[0]->amountColumn().width())));
        // The table is wide from 720 of its own width (the tab's margins take 24).
        QCOMPARE(opened.screen->ordersTab()->activeTable()->wide(), tableWide);
    }

    // At 719 wide the table has no header, at 720 its six columns: the
    // first row starts lower by the header.
    void tableByWidth()
    {
        ActiveOrdersTable table([](const Json &) {});
        table.setRows({boardOrder("o-1", 1), boardOrder("o-2", 2)}, OrderRowText(nullptr, u"ru"_s, {}));
        table.resize(719, table.heightForWidth(719));
        QVERIFY(!table.wide());
        QCOMPARE(table.rowRect(0).top(), 1);
        QCOMPARE(table.rowAt(table.rowRect(1).center().y()), 1);
        table.resize(720, table.heightForWidth(720));
        QVERIFY(table.wide());
        QCOMPARE(table.rowRect(0).top(), 1 + ActiveOrdersTable::kHeaderHeight + 1);
        QCOMPARE(table.rowAt(10), -1);
        QCOMPARE(table.rowAt(table.rowRect(1).center().y()), 1);
    }

    // A neutral card has a 1-pixel border, a red or grey one 2 pixels.
    void borders()
    {
        BoardCardView card;
        card.setCard({.colour = boardColour::border, .title = u"a"_s});
        QCOMPARE(card.borderWidth(), 1);
        card.setCard({.colour = boardColour::red, .title = u"a"_s});
        QCOMPARE(card.borderWidth(), 2);
        card.setCard({.colour = boardColour::grey, .title = u"a"_s});
        QCOMPARE(card.borderWidth(), 2);
    }

    // A refused sale's card: "Повторить" puts it back in the queue at once
    // (both buttons off until the list repaints), and it shows as waiting.
    void refusedCardButtons()
    {
        TestDevice device;
        BoardStore store(device);
        device.service.script("POST", u"/api/orders"_s,
                              {.status = 422, .body = R"({"message":"Нет"})", .times = 1});
        QVERIFY(OfflineStore::instance().outbox().enqueueOrder(
            {{"clientUuid", "sale-r"},
             {"locationId", "loc-center"},
             {"cashierId", "u-cashier"},
             {"total", 5000},
             {"lines", Json::array({{{"productId", "p-latte"}}})}}));
        QTRY_COMPARE(OfflineStore::instance().outbox().rejected().size(), 1);
        device.service.setDown(true);
        BoardOpened opened;
        const QList<BoardCardView *> refused = opened.screen->ordersTab()->rejectedCards()->views();
        QCOMPARE(refused.size(), 1);
        QCOMPARE(refused[0]->card().title, u"Продажа не принята"_s);
        const QList<KitButton *> buttons = refused[0]->buttons();
        QCOMPARE(buttons.size(), 2);
        QCOMPARE(buttons[0]->text(), u"Повторить"_s);
        QCOMPARE(buttons[1]->text(), u"Скрыть"_s);
        // The store's notice repaints the list at once; the buttons are off
        // in between, so a second tap finds nothing.
        bool offOnTap = false;
        // The store outlives the test: the watch ends with it, before what it reads goes.
        QObject watch;
        connect(
            &OfflineStore::instance().outbox(), &Outbox::changed, &watch,
            [&] { offOnTap = offOnTap || !buttons[1]->isEnabled(); }, Qt::DirectConnection);
        QTest::mouseClick(buttons[0], Qt::LeftButton);
        QVERIFY(offOnTap);
        QVERIFY(opened.screen->ordersTab()->rejectedCards()->views().isEmpty());
        QCOMPARE(opened.screen->ordersTab()->pendingCards()->views().size(), 1);
        QCOMPARE(opened.screen->ordersTab()->pendingHeading()->text(), u"Ждут отправки на сервер: 1"_s);
    }

    // A tap on an order's row opens its dialog with the moves of its state,
    // and "Закрыть" leaves it without a request; a tap on an unpaid check
    // opens the check's, whose "Отменить заказ" asks first and, confirmed,
    // sends the cancellations of its orders in turn with the reason.
    void rowsOpenTheirDialogs()
    {
        TestDevice device;
        device.service.addDemoOrders();
        BoardStore store(device);
        // The owner: the service takes a cancellation only from a user who
        // may cancel orders.
        BoardOpened opened(
            {1280, 800}, 0, true,
            {.id = u"u-owner"_s, .name = u"Азиза"_s, .role = u"owner"_s, .accessTypes = {u"till"_s}});
        ActiveOrdersTable *active = opened.screen->ordersTab()->activeTable();
        QTRY_VERIFY(!opened.screen->board().unpaid().isEmpty());
        int row = -1;
        for (int i = 0; i < active->rows().size(); ++i)
            if (active->rows()[i].value("id", std::string()) == "ord-table-a")
                row = i;
        QVERIFY(row >= 0);
        QTest::mouseClick(active, Qt::LeftButton, {}, active->rowRect(row).center());
        QTRY_VERIFY(opened.sheet());
        QCOMPARE(opened.sheetButtons(),
                 (QStringList{u"Дозаказать"_s, u"Предоплата"_s, u"Закрыть счёт стола"_s, u"Закрыть"_s}));
        QTest::mouseClick(opened.sheet()->findChild<KitButton *>(u"sheet_close"_s), Qt::LeftButton);
        QTRY_VERIFY(!opened.sheet());

        UnpaidChecksTable *checks = opened.screen->ordersTab()->unpaidTable();
        QVERIFY(checks->isVisibleTo(opened.screen));
        QCOMPARE(checks->checks().first().value("id", std::string()), "chk-demo-1");
        QTest::mouseClick(checks, Qt::LeftButton, {}, checks->rowRect(0).center());
        QTRY_VERIFY(opened.sheet());
        QCOMPARE(opened.sheetButtons(), (QStringList{u"Оплатить"_s, u"Отменить заказ"_s, u"Закрыть"_s}));
        QTest::mouseClick(opened.sheet()->findChild<KitButton *>(u"sheet_cancel"_s), Qt::LeftButton);
        KitButton *confirm = nullptr;
        QTRY_VERIFY((confirm = opened.window.findChild<KitButton *>(u"confirmOk"_s)) != nullptr);
        QCOMPARE(confirm->text(), u"Отменить"_s);
        QTest::mouseClick(confirm, Qt::LeftButton);
        QTRY_COMPARE(device.service.logFor("POST", u"/api/orders/ord-check-2/status"_s).size(), 1);
        const QList<standin::Request> first =
            device.service.logFor("POST", u"/api/orders/ord-check-1/status"_s);
        QCOMPARE(first.size(), 1);
        QCOMPARE(first[0].json().value("cancelReason", std::string()), "Не оплачен, отменён кассиром");
    }

    // The demo's deliveries in the service's order, each with the buttons
    // of its state; "Отдать курьеру" opens the picker titled "Курьер", whose
    // courier goes out with the request, and the reloaded card is on its way.
    void deliveriesTab()
    {
        TestDevice device;
        device.service.addDemoOrders();
        BoardStore store(device);
        BoardOpened opened({1280, 800}, 1);
        QCOMPARE(opened.screen->currentTab(), 1);
        QTRY_COMPARE(opened.tabs().value(1), u"Доставки · 2"_s);
        QList<BoardCardView *> cards = opened.screen->deliveryCards()->views();
        QStringList shown;
        for (const BoardCardView *card : cards) {
            QStringList buttons;
            for (const KitButton *button : card->buttons())
                buttons.append(button->text());
            shown.append(card->card().title.section(u" · "_s, 0, 0) + u": "_s + buttons.join(u", "_s));
        }
        QCOMPARE(shown, (QStringList{u"№ 207: Отдать курьеру, Оплатить"_s, u"№ 209: Доставлено, Оплатить"_s,
                                     u"№ 210: Оплатить"_s}));
        QVERIFY(opened.screen->tabBody(1)->emptyNotice()->isHidden());

        QTest::mouseClick(cards[0]->buttons()[0], Qt::LeftButton);
        OptionChooser *chooser = nullptr;
        QTRY_VERIFY((chooser = opened.window.findChild<OptionChooser *>()) != nullptr);
        QStringList options;
        for (const Chip *chip : chooser->chips())
            options.append(chip->text());
        QCOMPARE(options.value(0), u"Без курьера"_s);
        QVERIFY(options.contains(u"Рустам Курбанов"_s));
        QTest::mouseClick(chooser->chips()[options.indexOf(u"Рустам Курбанов"_s)], Qt::LeftButton);
        QTRY_COMPARE(device.service.count("PATCH", u"/api/orders/ord-kds-3/delivery"_s), 1);
        const Json sent = device.service.logFor("PATCH", u"/api/orders/ord-kds-3/delivery"_s)[0].json();
        QVERIFY(sent ==
                (Json{{"userId", "u-cashier"}, {"status", "on_the_way"}, {"courierId", "u-courier"}}));
        QTRY_VERIFY(opened.screen->deliveryCards()->views().value(0) &&
                    opened.screen->deliveryCards()->views()[0]->card().detail.contains(u"Курьер: Рустам"_s));
        QCOMPARE(opened.screen->deliveryCards()->views()[0]->card().colour, boardColour::blue);
    }

    // "Открыть в кассе" closes the board with the banquet for the screen
    // that waits for it; an opened banquet has no buttons, and cancelling
    // asks with the banquet's own buttons, "Оставить банкет" sending nothing.
    void banquetsTab()
    {
        TestDevice device;
        device.service.addDemoOrders();
        BoardStore store(device);
        QWidget window;
        window.resize(1280, 800);
        auto *navigator = new Navigator(&window);
        navigator->resize(window.size());
        navigator->push(new QWidget);
        QPointer<OrdersScreen> screen = new OrdersScreen(ServiceClient(kBoardLoc), boardUser(), 2);
        // Held by the waiting task too: it may end after this test has.
        const auto result = std::make_shared<std::optional<Json>>();
        const auto closed = std::make_shared<bool>(false);
        [](Navigator *navigator, OrdersScreen *screen, std::shared_ptr<std::optional<Json>> result,
           std::shared_ptr<bool> closed) -> QCoro::Task<> {
            *result = co_await navigator->push<Json>(screen);
            *closed = true;
        }(navigator, screen, result, closed);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_VERIFY(!screen->board().loading());
        QTRY_COMPARE(screen->banquetCards()->views().size(), 4);
        BoardCardView *today = nullptr;
        for (BoardCardView *card : screen->banquetCards()->views()) {
            if (card->card().title.contains(u"Отабек"_s))
                QVERIFY(card->buttons().isEmpty());
            if (card->card().title.contains(u"Дильноза"_s))
                today = card;
        }
        QVERIFY(today);
        QCOMPARE(today->buttons().size(), 2);

        QTest::mouseClick(today->buttons()[1], Qt::LeftButton);
        KitButton *keep = nullptr;
        QTRY_VERIFY((keep = window.findChild<KitButton *>(u"confirmCancel"_s)) != nullptr);
        QCOMPARE(keep->text(), u"Оставить банкет"_s);
        QCOMPARE(window.findChild<KitButton *>(u"confirmOk"_s)->text(), u"Отменить банкет"_s);
        QTest::mouseClick(keep, Qt::LeftButton);
        QTRY_VERIFY(!window.findChild<KitButton *>(u"confirmCancel"_s));
        // The question's layer gone, a tap reaches the card again.
        QTRY_VERIFY(!window.findChild<ModalRoute *>());
        QCOMPARE(device.service.count("PATCH", u"/api/reservations/res-banquet-today"_s), 0);

        QTest::mouseClick(today->buttons()[0], Qt::LeftButton);
        QTRY_VERIFY(*closed);
        QVERIFY(*result);
        QCOMPARE((*result)->value("id", std::string()), "res-banquet-today");
        QCOMPARE((*result)->value("preorder", Json()).value("total", 0), 16400000);
        QTRY_VERIFY(!screen);
    }
};

VELK_TEST(OrdersScreenTest)
#include "orders_screen_test.moc"
