#include "app/app_till_screen_seams.h"
#include "await.h"
#include "demo_till.h"
#include "installed_stores.h"
#include "test_main.h"
#include "ui/shown_toast.h"
#include "ui/widget_input.h"

#include "core/menu/menu.h"
#include "core/menu/menu_source.h"
#include "core/service/shift_requests.h"
#include "kit/modal.h"
#include "kit/navigator.h"
#include "kit/office/bar_button.h"
#include "kit/text_block.h"
#include "kit/theme.h"
#include "kit/toast_host.h"
#include "kit/unsaved_guard.h"
#include "kit/velk_toast.h"
#include "standin.h"
#include "sync/offline_store.h"
#include "sync/outbox.h"
#include "till/session/till_session.h"
#include "till/ui/holds/parked_row.h"
#include "till/ui/holds/parked_sheet.h"
#include "till/ui/screen/till_bottom_bar.h"
#include "till/ui/screen/till_screen.h"
#include "till/ui/screen/till_screen_flows.h"
#include "till/ui/screen/till_screen_seams.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QTest>

using namespace velk;
using namespace velk::platform;
using namespace velk::core;
using namespace velk::sync;
using namespace velk::till;
using namespace velk::kit;
using namespace Qt::StringLiterals;

namespace {

const QString kParkLocation = u"loc-center"_s;

// The run's screens with an orders board that hands back what the test set.
class BoardSeams : public AppTillScreenSeams
{
public:
    explicit BoardSeams(const std::optional<Json> &fromBoard)
        : m_fromBoard(fromBoard)
    {}
    bool hasOrdersBoard() const override { return true; }
    QCoro::Task<std::optional<Json>> openOrders(QWidget *, ServiceClient, RosterUser) override
    {
        co_return m_fromBoard;
    }

private:
    const std::optional<Json> &m_fromBoard;
};

// The banquet form answers what the test set and notes the guests it was
// opened with; the personal shift's flow does nothing.
class BanquetFlows : public TillScreenFlows
{
public:
    BanquetFlows(QList<int> &proposed, const std::optional<BanquetRecord> &booking)
        : m_proposed(proposed)
        , m_booking(booking)
    {}
    QCoro::Task<std::optional<BanquetRecord>> editBanquet(QWidget *, QString, int guests, QList<MenuTable>,
                                                          qint64) override
    {
        m_proposed.append(guests);
        co_return m_booking;
    }
    QCoro::Task<> personalShiftAction(QWidget *, ServiceClient, RosterUser) override { co_return; }

private:
    QList<int> &m_proposed;
    const std::optional<BanquetRecord> &m_booking;
};

} // namespace

// Parked orders and banquets on the till screen: the sheet from the bar,
// reopening from it, booking a banquet through the form, a banquet from the
// orders board, and the question before leaving parked orders behind.
class TillHoldsScreenTest : public QObject
{
    Q_OBJECT

private:
    standin::StandIn m_service;
    std::unique_ptr<InstalledStores> m_stores;
    std::unique_ptr<Navigator> m_nav;
    std::shared_ptr<const Menu> m_menu;
    QPointer<TillScreen> m_till;
    QList<int> m_proposed; // the guests each banquet form was opened with
    std::optional<BanquetRecord> m_booking;
    std::optional<Json> m_fromBoard;
    BoardSeams m_seams{m_fromBoard};
    BanquetFlows m_flows{m_proposed, m_booking};

    TillSession &session() const { return m_till->session(); }

    void open()
    {
        m_till =
            new TillScreen(tillContext(), ServiceClient(kParkLocation),
                           RosterUser{.id = u"u-cashier"_s, .name = u"Тимур"_s, .accessTypes = {u"till"_s}});
        m_nav->push(m_till);
        settle();
        QTRY_VERIFY(session().personalShiftOpen() == true);
    }

    void add(const QString &productId) { QVERIFY(session().add(menuLine(*m_menu, productId))); }

    ModalRoute *modal() const { return qobject_cast<ModalRoute *>(m_nav->top()); }

    void tapIn(const QString &name)
    {
        QVERIFY(modal());
        auto *button = modal()->findChild<QAbstractButton *>(name);
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton);
        settle();
    }

    // A tap lands on the innermost widget under the middle of the button.
    static void tap(QWidget *button)
    {
        const QPoint middle = button->rect().center();
        QWidget *target = button;
        while (QWidget *child = target->childAt(target->mapFrom(button, middle)))
            target = child;
        QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(button, middle));
        settle();
    }

    void tapBar(TillBarButton::Action action)
    {
        BarButton *button = m_till->bottomBar()->button(action);
        QVERIFY(button);
        tap(button);
    }

    QString toastText() const { return velktest::shownToastText(m_nav.get()); }

    // Parks the active order; its hold is saved, or refused by the service.
    void parkActive(bool held)
    {
        if (!held)
            m_service.script("POST", u"/api/reservations"_s,
                             {.status = 422, .body = R"({"message":"Нельзя"})", .times = 1});
        session().park();
        QTRY_VERIFY(!session().holdSaveRunning());
        QCOMPARE(session().unheldParkedCount(), held ? 0 : 1);
    }

    // The store of the run, and the test's own menu to sell from.
    TillContext tillContext()
    {
        return {OfflineStore::instance(), [this] { return std::shared_ptr<const Menu>(m_menu); }};
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_service.listen());
        installVelkTheme(*qApp);
    }

    void init()
    {
        m_service.reset();
        m_stores = std::make_unique<InstalledStores>();
        m_menu = signInDemoTill(m_service, kParkLocation);
        velktest::await(OfflineStore::instance().start(kParkLocation));
        MenuSource::setProvider([this] { return m_menu; });
        velktest::await(ShiftRequests(ServiceClient(kParkLocation)).clockIn(u"u-cashier"_s));
        m_proposed.clear();
        m_booking.reset();
        m_fromBoard.reset();
        setTillScreenSeams(&m_seams);
        setTillScreenFlows(&m_flows);
        m_nav = std::make_unique<Navigator>();
        m_nav->resize(1280, 800);
        m_nav->push(new QWidget);
        m_nav->show();
    }

    void cleanup()
    {
        if (m_till)
            QTRY_VERIFY(!session().holdSaveRunning());
        m_nav.reset();
        settle();
        setTillScreenSeams(nullptr);
        setTillScreenFlows(nullptr);
        MenuSource::setProvider({});
        OfflineStore::instance().clear();
        m_stores.reset();
    }

    // "Отложены" lists the parked orders (none: the empty text); a tap on
    // one reopens it, swapping the active order in, and closes the sheet.
    void parkedSheet()
    {
        open();
        tapBar(TillBarButton::Action::Parked);
        QVERIFY(modal());
        QCOMPARE(modal()->findChild<QLabel *>(u"modalTitle"_s)->text(), u"Отложенные заказы"_s);
        auto *sheet = modal()->findChild<ParkedSheet *>();
        QVERIFY(sheet->emptyText()->isVisibleTo(sheet));
        QCOMPARE(sheet->emptyText()->text(), u"Отложенных заказов нет"_s);
        tapIn(u"modalClose"_s);

        add(u"p-tea"_s);
        add(u"p-tea"_s);
        parkActive(true);
        add(u"p-samsa"_s);
        tapBar(TillBarButton::Action::Parked);
        sheet = modal()->findChild<ParkedSheet *>();
        QVERIFY(!sheet->emptyText()->isVisibleTo(sheet));
        QCOMPARE(sheet->rows().size(), 1);
        QCOMPARE(sheet->rows()[0]->entry().title, u"Заказ 1"_s);
        QCOMPARE(sheet->rows()[0]->entry().items, u"Позиций: 2"_s);
        QTest::mouseClick(sheet->rows()[0], Qt::LeftButton);
        settle();
        QVERIFY(!modal());
        QCOMPARE(session().active().number, 1);
        QCOMPARE(session().parked().size(), 1);
        QCOMPARE(session().parked()[0].lines[0].product.id, u"p-samsa"_s);
        QTRY_COMPARE(m_service.count("PATCH", u"/api/reservations/"_s + *session().active().id), 1);
    }

    void leaving_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<bool>("held");
        QTest::addColumn<QString>("answer"); // the question's button, or none when nothing is asked
        QTest::addColumn<bool>("left");

        QTest::newRow("back, unheld, stays on cancel") << u"back"_s << false << u"confirmCancel"_s << false;
        QTest::newRow("back, unheld, leaves when agreed") << u"back"_s << false << u"confirmOk"_s << true;
        QTest::newRow("Esc, unheld, stays on cancel") << u"esc"_s << false << u"confirmCancel"_s << false;
        QTest::newRow("window close, unheld, stays") << u"window"_s << false << u"confirmCancel"_s << false;
        QTest::newRow("back, all held, leaves at once") << u"back"_s << true << QString() << true;
        QTest::newRow("window close, all held, closes") << u"window"_s << true << QString() << true;
    }

    // Leaving while parked orders exist that no hold keeps asks first,
    // naming how many; with every one held it leaves at once.
    void leaving()
    {
        QFETCH(QString, way);
        QFETCH(bool, held);
        QFETCH(QString, answer);
        QFETCH(bool, left);

        guardWindowClose(m_nav.get(), m_nav.get());
        open();
        add(u"p-tea"_s);
        parkActive(held);
        if (way == u"back")
            tap(m_till->bottomBar()->backButton());
        else if (way == u"esc")
            QTest::keyClick(m_nav->windowHandle(), Qt::Key_Escape);
        else
            static_cast<QWidget *>(m_nav.get())->close();
        settle();
        if (!answer.isEmpty()) {
            QVERIFY(modal());
            QCOMPARE(modal()->findChild<TextBlock *>(u"confirmMessage"_s)->text(),
                     u"Отложенных заказов только на этой кассе: 1. После выхода они пропадут."_s);
            tapIn(answer);
        }
        if (way == u"window") {
            QTRY_COMPARE(m_nav->isVisible(), !left);
        } else {
            QTRY_COMPARE(bool(m_till) && Navigator::isShown(m_till), !left);
            QCOMPARE(m_nav->depth(), left ? 1 : 2);
        }
    }

    // Leaving the till with lines on the order parks it as a hold, says so
    // on the screen below and brings it back under "Отложены" when the till
    // opens again; an empty order leaves without a word. A hold the service
    // refuses leaves the order on this till only: the question asks first
    // and nothing claims it was kept.
    void leavingParksTheOrder_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<QStringList>("products");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<QString>("toast");
        QTest::addColumn<int>("back"); // parked orders the next opening finds

        const QString said = u"Заказ отложен: он ждёт в «Отложены»"_s;
        QTest::newRow("back with lines")
            << u"back"_s << QStringList{u"p-tea"_s, u"p-tea"_s, u"p-samsa"_s} << false << said << 1;
        QTest::newRow("Esc with lines") << u"esc"_s << QStringList{u"p-tea"_s} << false << said << 1;
        QTest::newRow("back, empty") << u"back"_s << QStringList() << false << QString() << 0;
        QTest::newRow("back, hold refused, agreed to leave")
            << u"back"_s << QStringList{u"p-tea"_s} << true << QString() << 0;
    }

    void leavingParksTheOrder()
    {
        QFETCH(QString, way);
        QFETCH(QStringList, products);
        QFETCH(bool, refused);
        QFETCH(QString, toast);
        QFETCH(int, back);

        open();
        for (const QString &product : products)
            add(product);
        const QList<OrderLine> lines = session().active().lines;
        if (refused)
            m_service.script("POST", u"/api/reservations"_s,
                             {.status = 422, .body = R"({"message":"Нельзя"})", .times = 1});
        if (way == u"back")
            tap(m_till->bottomBar()->backButton());
        else
            QTest::keyClick(m_nav->windowHandle(), Qt::Key_Escape);
        if (refused) {
            QTRY_VERIFY(modal() && modal()->findChild<TextBlock *>(u"confirmMessage"_s));
            tapIn(u"confirmOk"_s);
        }
        QTRY_VERIFY(!m_till);
        QCOMPARE(m_nav->depth(), 1);
        QCOMPARE(toastText(), toast);
        QCOMPARE(m_service.count("POST", u"/api/reservations"_s), products.isEmpty() ? 0 : 1);

        open();
        QTRY_COMPARE(session().parked().size(), back);
        if (back) {
            const TillOrder &found = session().parked().first();
            QCOMPARE(found.lines.size(), lines.size());
            for (qsizetype i = 0; i < lines.size(); ++i) {
                QCOMPARE(found.lines[i].product.id, lines[i].product.id);
                QCOMPARE(found.lines[i].qty, lines[i].qty);
            }
        }
        QVERIFY(session().active().isEmpty());
    }

    void banquet_data()
    {
        QTest::addColumn<QStringList>("products");
        QTest::addColumn<int>("guests");
        QTest::addColumn<bool>("down");
        QTest::addColumn<QList<int>>("proposed");
        QTest::addColumn<QString>("toast");
        QTest::addColumn<bool>("kept");

        QTest::newRow("an empty order only says so")
            << QStringList() << 1 << false << QList<int>() << u"Сначала соберите предзаказ банкета в чеке"_s
            << true;
        QTest::newRow("one guest proposes ten, saved")
            << QStringList{u"p-plov"_s} << 1 << false << QList<int>{10}
            << u"Банкет сохранён на 31.12.2026 19:05"_s << false;
        QTest::newRow("four guests propose four, the service down keeps the order")
            << QStringList{u"p-plov"_s, u"p-tea"_s} << 4 << true << QList<int>{4}
            << u"Нет связи с сервером: банкет сохраняется только онлайн"_s << true;
    }

    // "Банкет" books the order through the form; only a stored banquet
    // clears the till.
    void banquet()
    {
        QFETCH(QStringList, products);
        QFETCH(int, guests);
        QFETCH(bool, down);
        QFETCH(QList<int>, proposed);
        QFETCH(QString, toast);
        QFETCH(bool, kept);

        open();
        for (const QString &id : products)
            add(id);
        QVERIFY(session().setGuestCount(guests));
        const QString uuid = session().active().clientUuid;
        m_booking = BanquetRecord{.guests = 25,
                                  .name = u"Алиевы"_s,
                                  .phone = u"+998901234567"_s,
                                  .startsAt = QDateTime(QDate(2026, 12, 31), QTime(19, 5))};
        m_service.setDown(down);
        tapBar(TillBarButton::Action::Banquet);
        QTRY_COMPARE(toastText(), toast);
        QCOMPARE(m_proposed, proposed);
        QCOMPARE(session().active().clientUuid == uuid, kept);
        QCOMPARE(session().active().lines.size(), kept ? products.size() : 0);
        QVERIFY(!session().busy());
        QVERIFY(OfflineStore::instance().outbox().pending().isEmpty());
        m_service.setDown(false);
    }

    // The orders board hands back a banquet with a prepayment and two
    // products the menu no longer has: it opens with the rest, says so, and
    // the order on the till is parked here.
    void banquetFromTheBoard()
    {
        open();
        add(u"p-water"_s);
        m_fromBoard = json::parse(QByteArray(R"({"id":"res-7","guestName":"Алиевы","prepaid":150000,
            "preorder":{"guests":8,"lines":[{"productId":"p-tea","quantity":2},{"productId":"p-old-1"},
            {"productId":"p-old-2"}]}})"));
        tapBar(TillBarButton::Action::Orders);
        QTRY_COMPARE(toastText(), u"2 поз. из предзаказа больше нет в меню, проверьте чек"_s);
        QCOMPARE(session().active().banquetId, std::optional(u"res-7"_s));
        QCOMPARE(session().active().prepaid, 150'000);
        QCOMPARE(session().active().lines.size(), 1);
        QCOMPARE(session().parked().size(), 1);
        QCOMPARE(session().parked()[0].lines[0].product.id, u"p-water"_s);
    }
};

VELK_TEST(TillHoldsScreenTest)
#include "till_holds_screen_test.moc"
