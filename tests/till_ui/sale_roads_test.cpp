#include "app/composition.h"
#include "await.h"
#include "demo_till.h"
#include "file_size_limit.h"
#include "installed_stores.h"
#include "test_main.h"
#include "ui/shown_toast.h"
#include "ui/widget_input.h"

#include "core/menu/menu.h"
#include "core/menu/menu_source.h"
#include "core/service/shift_requests.h"
#include "core/uuid.h"
#include "floor/ui/tables/table_picker_screen.h"
#include "kit/modal.h"
#include "kit/navigator.h"
#include "kit/office/bar_button.h"
#include "kit/paper/slip_view.h"
#include "kit/till/primary_button.h"
#include "kit/toast_host.h"
#include "kit/velk_toast.h"
#include "platform/cups_spooler.h"
#include "printer_sink.h"
#include "printing/printer_settings.h"
#include "printing/receipt_printer.h"
#include "private_cups.h"
#include "standin.h"
#include "sync/cash_shift.h"
#include "sync/offline_store.h"
#include "sync/outbox.h"
#include "sync/outbox_journal.h"
#include "till/session/till_session.h"
#include "till/ui/screen/sale_roads.h"
#include "till/ui/screen/till_bottom_bar.h"
#include "till/ui/screen/till_pay_button.h"
#include "till/ui/screen/till_screen.h"
#include "till/ui/screen/till_screen_flows.h"

#include <QAbstractButton>
#include <QApplication>
#include <QScopeGuard>

#include <QTest>

using namespace velk;
using namespace velk::platform;
using namespace velk::core;
using namespace velk::sync;
using namespace velk::printing;
using namespace velk::till;
using namespace velk::floor;
using namespace velk::kit;
using namespace Qt::StringLiterals;

namespace {

// Must be the id of the first location in the service's state: roads() edits the location by index
// 0 but its store settings by this id.
const QString kRoadLocation = u"loc-center"_s;

// Comparing the dumped text lets QCOMPARE print both JSON values when they differ.
QString js(const Json &value)
{
    return QString::fromStdString(value.dump());
}

// How a row sets up the till before the road runs.
enum class Setup {
    Plain,
    Empty,
    NoPayRight,
    TableRequired,
    DiscountWithoutRight,
    CertificateWithoutCustomer,
    NoShiftNoManage,
    NoConnectionForShift,
    // The payment dialog answers nothing, so the order must stay on the till although the shift
    // has been opened by then.
    PaymentCancelled,
    Change,
    // The whole 1200000 counts as already paid, which leaves nothing to ask the payment dialog
    // for.
    PrepaidCoversTotal,
    // A balance of 50000 against an order of 100000 capped at 30 %: the cap decides, and 30000 is
    // used.
    Bonus50000,
    // A balance of 20000 lies below the 30000 cap, so here the balance decides.
    Bonus20000,
    // A cap of 100 % and a balance of 150000: the order's own 100000 is the limit, and nothing is
    // left to pay.
    BonusCoversDue,
    // The order carries a banquetId, which is what makes prepay() refuse it.
    Reservation,
    PrepaymentTaken,
};

} // namespace

// The macro has to stand at global scope, so the unnamed namespace is closed around it. QTest
// needs the metatype to carry a Setup in a data column.
Q_DECLARE_METATYPE(Setup)

namespace {

// None is the system printer mode with an empty name, Sink a network printer that listens, Refused
// the same address with the sink refusing, and CupsQueue a raw queue that forwards to the sink.
enum class Printer { None, Sink, Refused, CupsQueue };

// The loyalty search notes that it opened and finds nobody.
class NotedSearches : public TillScreenFlows
{
public:
    // Keeps a reference, so the list has to outlive this object.
    explicit NotedSearches(QStringList &dialogs)
        : m_dialogs(dialogs)
    {}
    // An empty result leaves the order without a customer, and so the certificate row ends in its
    // toast instead of going on to the shift.
    QCoro::Task<std::optional<LoyaltyCustomer>> pickCustomer(QWidget *, ServiceClient, QString) override
    {
        m_dialogs.append(u"customer"_s);
        co_return std::nullopt;
    }

private:
    QStringList &m_dialogs;
};

} // namespace

Q_DECLARE_METATYPE(Printer)

// The three roads of an order leaving the till, run against the stand-in's
// demo location with the dialogs answered in their place: what each check
// refuses and says, what the outbox holds, what the service got and whether
// the order stayed.
class SaleRoadsTest : public QObject
{
    Q_OBJECT

private:
    standin::StandIn m_service;
    // Made anew in init() and released last in cleanup(), after the offline store has been
    // cleared.
    std::unique_ptr<InstalledStores> m_stores;
    std::unique_ptr<Navigator> m_nav;
    // The providers capture the fixture and read this member when called, so replacing the pointer
    // reaches them without registering them again.
    std::shared_ptr<const Menu> m_menu; // as the stand-in serves it
    // Turns null when the screen is destroyed, which receiptNumbersRunThroughTheShift() waits for
    // between sales.
    QPointer<TillScreen> m_till;
    QStringList m_dialogs; // the dialogs the road opened, with what they were given
    // Declared after m_dialogs because it binds to that list, and members are built in the order
    // of declaration.
    NotedSearches m_searches{m_dialogs};
    // No value means the cashier cancelled. A value with empty payments means paid in cash, with
    // the amount worked out from what is due.
    std::optional<PaymentResult> m_payment;
    // No value closes the bonus dialog without an answer; a value is what the cashier asks for,
    // before the dialog's limit is applied.
    std::optional<qint64> m_bonus;
    // The answer to the number dialog, which the roads use to ask for the cash in the drawer when
    // they open a shift.
    std::optional<qint64> m_shiftCash;

    // Valid only while a till is open, since it goes through m_till.
    TillSession &session() const { return m_till->session(); }

    MenuProduct product(const QString &id) const { return menuProduct(*m_menu, id); }

    // The overriding price keeps the expected totals independent of what the demo menu charges for
    // the product.
    void addAt(const QString &productId, qint64 price)
    {
        OrderLine line = session().makeLine(product(productId));
        line.priceOverride = price;
        session().add(line);
    }

    QString toastText() const { return velktest::shownToastText(m_nav.get()); }

    static RosterUser user(QStringList permissions)
    {
        return RosterUser{.id = u"u-cashier"_s,
                          .name = u"Тимур Юсупов"_s,
                          .permissions = std::move(permissions),
                          .accessTypes = {u"till"_s}};
    }

    // Counts instead of stopping at the first match, so an order delivered twice shows up as 2 and
    // fails a comparison with 1.
    int ordersAtService(const QString &clientUuid)
    {
        int found = 0;
        for (const auto &order : m_service.state()["orders"])
            found += order.value("clientUuid", std::string()) == clientUuid.toStdString();
        return found;
    }

    // Entries of earlier rows may still wait for their delivery.
    static bool pendingHas(const QString &clientUuid)
    {
        return OfflineStore::instance().outbox().queuedIds().contains(clientUuid);
    }

    // The location's settings as a row changed them at the service, in the
    // menu the till sells from.
    void fetchMenu()
    {
        // Has to run after a row has changed the location at the service and before the till
        // opens; the menu fetched in init() predates those changes.
        m_menu = signInDemoTill(m_service, kRoadLocation);
        MenuSource::setProvider([this] { return m_menu; });
    }

    // The wait gives the session time to learn of the clock-in done in init(). A failed
    // QTRY_VERIFY returns from this helper only, so a caller that must not go on has to check
    // currentTestFailed() itself.
    void openTill(const RosterUser &cashier)
    {
        m_till = new TillScreen(tillContext(), ServiceClient(kRoadLocation), cashier);
        m_nav->push(m_till);
        settle();
        QTRY_VERIFY(session().personalShiftOpen() == true);
    }

    // The store of the run, and the test's own menu to sell from.
    TillContext tillContext()
    {
        return {OfflineStore::instance(), [this] { return std::shared_ptr<const Menu>(m_menu); }};
    }

private slots:
    // The service listens once for the whole run; init() resets its state between tests.
    void initTestCase() { QVERIFY(m_service.listen()); }

    void init()
    {
        m_service.reset();
        // The table picker comes from the floor, as wired.
        installComposition();
        m_stores = std::make_unique<InstalledStores>();
        // Each row's outbox of its own: a sale one row left waiting must not
        // stand in front of the next row's, nor of another run's.
        OutboxJournal::setFolder(m_stores->path(u"journal"_s));
        m_menu = signInDemoTill(m_service, kRoadLocation);
        velktest::await(OfflineStore::instance().start(kRoadLocation));
        // After the store's start, which puts its own menu in as the source.
        MenuSource::setProvider([this] { return m_menu; });
        // Clocks the cashier in before any till exists, because openTill() waits for the personal
        // shift to be open.
        velktest::await(ShiftRequests(ServiceClient(kRoadLocation)).clockIn(u"u-cashier"_s));
        m_dialogs.clear();
        // Starts from a payment that goes through; the cancelled row clears it later and the
        // change row fills in its change.
        m_payment = PaymentResult{};
        m_bonus.reset();
        m_shiftCash = 100;
        // The answers belong to SaleRoads and not to one screen, so they outlast a till and
        // cleanup() has to put the empty set back.
        SaleRoads::Dialogs &answers = SaleRoads::dialogs();
        answers.pickNumber = [this](QWidget *, QString title, qint64) -> QCoro::Task<std::optional<qint64>> {
            // The title goes into the log, so a row can tell that the number asked for was the
            // opening cash.
            m_dialogs.append(u"number "_s + title);
            co_return m_shiftCash;
        };
        answers.pickBonus = [this](QWidget *, QString, qint64 most) -> QCoro::Task<std::optional<qint64>> {
            // Logs the limit the road offered, which is how the rows check the cap: 30 % of 100000
            // gives "bonus 30000".
            m_dialogs.append(u"bonus %1"_s.arg(most));
            // Keeps the answer within the limit: a wish of 1000000 with a limit of 20000 returns
            // 20000.
            co_return m_bonus ? std::optional(std::min(*m_bonus, most)) : std::nullopt;
        };
        answers.takePayment =
            [this](QWidget *, QString, qint64 due, std::optional<SalesAggregator>,
                   PaymentPanel::ProgressAction) -> QCoro::Task<std::optional<PaymentResult>> {
            // The amount due is logged before the answer is looked at, so a cancelled payment also
            // leaves its entry.
            m_dialogs.append(u"payment %1"_s.arg(due));
            if (!m_payment)
                co_return std::nullopt;
            PaymentResult result = *m_payment;
            // Cash handed over is the due plus the change: 1200000 due with 300000 change gives a
            // payment of 1500000.
            if (result.payments.empty())
                result.payments = Json::array({Json{{"method", "cash"}, {"amount", due + result.change}}});
            co_return result;
        };
        answers.takePrepayment = [this](QWidget *, QString,
                                        qint64 total) -> QCoro::Task<std::optional<Json>> {
            m_dialogs.append(u"prepayment %1"_s.arg(total));
            // Takes a quarter of the total by card: 25000 of 100000.
            co_return Json::array({Json{{"method", "card"}, {"amount", total / 4}}});
        };
        setTillScreenFlows(&m_searches);
        m_nav = std::make_unique<Navigator>();
        m_nav->resize(1280, 800);
        // A plain page under the till, so that closing the till does not empty the navigator.
        m_nav->push(new QWidget);
        m_nav->show();
    }

    void cleanup()
    {
        // The screens go first, while the store, the menu source and the dialogs they use are
        // still in place. The events are then allowed to settle before any of those is taken away.
        m_nav.reset();
        settle();
        SaleRoads::dialogs() = {};
        setTillScreenFlows(nullptr);
        removeComposition();
        // The provider captures this fixture, so it must not stay registered beyond the test.
        MenuSource::setProvider({});
        OfflineStore::instance().clear();
        m_stores.reset();
    }

    // The dialogs column lists the expected log in order of opening, an empty toast means none may
    // be shown, and queued tells whether the order must leave the till. A row refused with no
    // dialogs also proves that the refusal came before the question about the shift.
    void roads_data()
    {
        QTest::addColumn<QString>("road");
        QTest::addColumn<Setup>("setup");
        QTest::addColumn<QStringList>("dialogs");
        QTest::addColumn<QString>("toast");
        QTest::addColumn<bool>("queued");

        const QString shift = u"number Открыть смену: наличные в кассе"_s;
        QTest::newRow("empty order") << u"pay"_s << Setup::Empty << QStringList() << QString() << false;
        QTest::newRow("no order.pay") << u"pay"_s << Setup::NoPayRight << QStringList()
                                      << u"У вашей роли нет прав на приём оплаты"_s << false;
        QTest::newRow("prepay without order.pay") << u"prepay"_s << Setup::NoPayRight << QStringList()
                                                  << u"У вашей роли нет прав на приём оплаты"_s << false;
        // Sending takes no money, so the missing right to take payments must not stop it.
        QTest::newRow("send without order.pay")
            << u"send"_s << Setup::NoPayRight << QStringList{shift} << u"Отправлено на кухню"_s << true;
        QTest::newRow("table required")
            << u"pay"_s << Setup::TableRequired << QStringList()
            << u"На этой точке заказ пробивается только на стол. Выберите стол"_s << false;
        QTest::newRow("discount without the right")
            << u"send"_s << Setup::DiscountWithoutRight << QStringList()
            << u"У вашей роли нет прав на скидку"_s << false;
        // The customer search is opened first, and the toast follows only because it comes back
        // empty.
        QTest::newRow("certificate without a customer")
            << u"pay"_s << Setup::CertificateWithoutCustomer << QStringList{u"customer"_s}
            << u"Для продажи сертификата выберите покупателя"_s << false;
        QTest::newRow("no shift, no shift.manage")
            << u"pay"_s << Setup::NoShiftNoManage << QStringList()
            << u"Смена не открыта. Попросите менеджера открыть смену"_s << false;
        // The opening cash is still asked for; the road fails after the answer, when the shift has
        // to be opened at the service.
        QTest::newRow("no connection to open the shift")
            << u"send"_s << Setup::NoConnectionForShift << QStringList{shift}
            << u"Нет связи с сервером: смену можно открыть только онлайн"_s << false;
        // The shift comes before the payment, so its question is in the log even though no sale
        // follows.
        QTest::newRow("payment cancelled") << u"pay"_s << Setup::PaymentCancelled
                                           << QStringList{shift, u"payment 1200000"_s} << QString() << false;
        QTest::newRow("paid in cash")
            << u"pay"_s << Setup::Plain << QStringList{shift, u"payment 1200000"_s} << u"Оплачено"_s << true;
        QTest::newRow("paid with change")
            << u"pay"_s << Setup::Change << QStringList{shift, u"payment 1200000"_s}
            << u"Оплачено. Сдача 3 000 UZS"_s << true;
        // With nothing due the payment dialog is skipped, and the shift is the only question.
        QTest::newRow("prepaid equal to the total")
            << u"pay"_s << Setup::PrepaidCoversTotal << QStringList{shift} << u"Оплачено"_s << true;
        // The payment dialog gets what the bonus leaves: 100000 less 30000 is 70000.
        QTest::newRow("bonus 50 000 at 30 %")
            << u"pay"_s << Setup::Bonus50000 << QStringList{shift, u"bonus 30000"_s, u"payment 70000"_s}
            << u"Оплачено"_s << true;
        QTest::newRow("bonus 20 000")
            << u"pay"_s << Setup::Bonus20000 << QStringList{shift, u"bonus 20000"_s, u"payment 80000"_s}
            << u"Оплачено"_s << true;
        // The bonus takes the full 100000, so no payment dialog may follow it.
        QTest::newRow("bonus covers the due")
            << u"pay"_s << Setup::BonusCoversDue << QStringList{shift, u"bonus 100000"_s} << u"Оплачено"_s
            << true;
        QTest::newRow("prepay on a reservation")
            << u"prepay"_s << Setup::Reservation << QStringList()
            << u"Уже внесён депозит: проведите оплату через Кассу"_s << false;
        // The dialog is given the full 100000 and takes 25000, so 75000 remains, shown as 750 UZS.
        QTest::newRow("prepayment taken")
            << u"prepay"_s << Setup::PrepaymentTaken << QStringList{shift, u"prepayment 100000"_s}
            << u"Предоплата принята, заказ отправлен. Остаток 750 UZS в «Заказах»"_s << true;
    }

    // Prepares the till in a fixed order: rights and service settings first, as the menu and the
    // till are built from them, then the order's lines, then changes to the order itself. The road
    // runs once, and the checks split on whether the order should have left.
    void roads()
    {
        QFETCH(QString, road);
        QFETCH(Setup, setup);
        QFETCH(QStringList, dialogs);
        QFETCH(QString, toast);
        QFETCH(bool, queued);

        QStringList permissions{u"order.pay"_s, u"shift.manage"_s, u"order.discount"_s};
        if (setup == Setup::NoPayRight)
            permissions.removeAll(u"order.pay"_s);
        if (setup == Setup::DiscountWithoutRight)
            permissions.removeAll(u"order.discount"_s);
        if (setup == Setup::NoShiftNoManage)
            permissions.removeAll(u"shift.manage"_s);
        Json &location = m_service.state()["locations"][0];
        QCOMPARE(location.value("id", std::string()), kRoadLocation.toStdString());
        if (setup == Setup::TableRequired)
            location["capabilities"]["requireTable"] = true;
        // The cap is a percentage of the order, written for every row so that the bonus rows do
        // not depend on the demo data.
        m_service.state()["store"][kRoadLocation.toStdString()]["loyalty"]["bonusMaxPayment"] =
            setup == Setup::BonusCoversDue ? 100 : 30;
        fetchMenu();
        openTill(user(permissions));
        // openTill() may have failed inside the helper, and without a session the steps below have
        // nothing to work on.
        if (QTest::currentTestFailed())
            return;

        if (setup != Setup::Empty) {
            // The demo menu's gift certificate, sold at the tea's price.
            addAt(setup == Setup::CertificateWithoutCustomer ? u"p-gift-100"_s : u"p-tea"_s, 1200000);
            QCOMPARE(session().active().lines.size(), 1);
        }
        if (setup == Setup::DiscountWithoutRight)
            session().update([&] { session().active().discountPercent = 10; });
        if (setup == Setup::CertificateWithoutCustomer)
            QVERIFY(session().active().lines[0].product.isGiftCertificate);
        if (setup == Setup::NoConnectionForShift) {
            // A location whose shifts open only online.
            m_service.state()["locations"][0]["capabilities"]["offlineOps"] = false;
            // The sync brings the changed capability into the store's own menu. It has to finish
            // before the service goes down, or the store would still hold the old setting.
            velktest::await(OfflineStore::instance().syncNow());
            QVERIFY(!OfflineStore::instance().menu()->capabilities.offlineOps);
            m_service.setDown(true);
        }
        if (setup == Setup::PaymentCancelled)
            m_payment.reset();
        if (setup == Setup::Change)
            m_payment->change = 300000;
        if (setup == Setup::PrepaidCoversTotal)
            session().update([&] { session().active().prepaid = 1200000; });
        if (setup == Setup::Bonus50000 || setup == Setup::Bonus20000 || setup == Setup::BonusCoversDue ||
            setup == Setup::PrepaymentTaken) {
            // Lowers the tea from 1200000 to 100000, which makes the percentages and the quarter
            // easy to follow.
            session().update([&] { session().active().lines[0].priceOverride = 100000; });
            QCOMPARE(session().active().total(), 100000);
        }
        if (setup == Setup::Bonus50000 || setup == Setup::Bonus20000 || setup == Setup::BonusCoversDue) {
            // More than any limit in these rows, so the dialog's limit decides what is used.
            m_bonus = 1'000'000;
            session().setCustomer(LoyaltyCustomer{.id = u"cust-1"_s,
                                                  .phone = u"+998901234567"_s,
                                                  .bonusBalance = setup == Setup::Bonus20000   ? 20000
                                                                  : setup == Setup::Bonus50000 ? 50000
                                                                                               : 150000});
        }
        if (setup == Setup::Reservation)
            session().update([&] { session().active().banquetId = u"bq-1"_s; });
        // A copy, because after a successful road the session's active order is a new one with
        // another clientUuid.
        const TillOrder before = session().active();

        SaleRoads &roads = m_till->roads();
        velktest::await(road == u"pay"_s      ? roads.pay()
                        : road == u"prepay"_s ? roads.prepay()
                                              : roads.sendToKitchen());
        settle();

        QCOMPARE(toastText(), toast);
        QCOMPARE(m_dialogs, dialogs);
        QVERIFY(!session().busy());
        // A refused road must leave the same order with the same number of lines, and neither the
        // outbox nor the service may know of it.
        if (!queued) {
            QCOMPARE(session().active().clientUuid, before.clientUuid);
            QCOMPARE(session().active().lines.size(), before.lines.size());
            QVERIFY(!pendingHas(before.clientUuid));
            QCOMPARE(ordersAtService(before.clientUuid), 0);
            // Besides the toast, the refusal takes the cashier to the table picker, which may
            // appear a little later.
            if (setup == Setup::TableRequired)
                QTRY_VERIFY(qobject_cast<TablePickerScreen *>(m_nav->top()));
            return;
        }
        QVERIFY(session().active().clientUuid != before.clientUuid);
        QVERIFY(session().active().isEmpty());
        // Delivery runs on after the road has returned, hence the retrying comparison. Exactly one
        // order has to arrive.
        QTRY_COMPARE(ordersAtService(before.clientUuid), 1);
        Json sent;
        for (const auto &order : m_service.state()["orders"]) {
            if (order.value("clientUuid", std::string()) == before.clientUuid.toStdString())
                sent = order;
        }
        QCOMPARE(sent.value("cashierId", std::string()), std::string("u-cashier"));
        QVERIFY(sent.value("shiftId", std::string()).size() > 0);
        // Only a paid order leaves a receipt to reprint; a prepaid or sent one does not.
        if (road == u"pay"_s)
            QVERIFY(session().lastReceipt().has_value());
        else
            QVERIFY(!session().lastReceipt().has_value());
        const Json payments = sent.value("payments", Json::array());
        // Money paid earlier is sent as one payment with the method "prepayment", so the payments
        // still add up to the total.
        if (setup == Setup::PrepaidCoversTotal)
            QCOMPARE(js(payments), js(Json::array({Json{{"method", "prepayment"}, {"amount", 1200000}}})));
        // A sale covered by bonuses still carries one payment, with the amount 0. The default of
        // -1 makes a missing amount fail instead of passing for zero.
        if (setup == Setup::BonusCoversDue) {
            QCOMPARE(payments.size(), size_t(1));
            QCOMPARE(payments[0].value("amount", qint64(-1)), qint64(0));
            QCOMPARE(sent.value("bonusUsed", qint64(0)), qint64(100000));
        }
        if (setup == Setup::Bonus50000)
            QCOMPARE(sent.value("bonusUsed", qint64(0)), qint64(30000));
        // The advance travels under "prepayments", apart from "payments", which the next check
        // expects to be empty.
        if (setup == Setup::PrepaymentTaken)
            QCOMPARE(js(sent.value("prepayments", Json())),
                     js(Json::array({Json{{"method", "card"}, {"amount", 25000}}})));
        if (road != u"pay"_s)
            QCOMPARE(js(payments), u"[]"_s);
    }

    // A store that refuses every write: the order stays with its lines, the
    // toast says it was not saved, the busy flag clears, and nothing reaches
    // the service, neither now nor after the store starts again.
    void refusedStorageKeepsTheOrder()
    {
        openTill(user({u"order.pay"_s, u"shift.manage"_s}));
        addAt(u"p-tea"_s, 1200000);
        // The shift first, so that the only write refused is the sale's.
        velktest::await(OfflineStore::instance().shift().open(u"u-cashier"_s, 0));
        QVERIFY(OfflineStore::instance().shift().id());
        const TillOrder before = session().active();
        {
            // The limit lasts to the end of this block, so the restart of the store further down
            // can write again.
            velktest::FileSizeLimit full(1);
            QVERIFY(full.isSet());
            // The refused write is expected to log a warning. QTest fails the test if no matching
            // message comes.
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u".*"_s));
            velktest::await(m_till->roads().pay());
        }
        settle();
        QCOMPARE(toastText(), u"Заказ не сохранён на кассе и не отправлен. Попробуйте ещё раз"_s);
        QVERIFY(!session().busy());
        QCOMPARE(session().active().clientUuid, before.clientUuid);
        QCOMPARE(session().active().lines.size(), 1);
        QVERIFY(!session().lastReceipt());
        QVERIFY(!pendingHas(before.clientUuid));

        // Clearing and starting the store makes it read back what is on disk, so a half-written
        // sale would turn up in the outbox or at the service.
        OfflineStore::instance().clear();
        velktest::await(OfflineStore::instance().start(kRoadLocation));
        MenuSource::setProvider([this] { return m_menu; });
        velktest::await(OfflineStore::instance().sync());
        QVERIFY(!pendingHas(before.clientUuid));
        QCOMPARE(ordersAtService(before.clientUuid), 0);
    }

    // After a payment the receipt goes to the configured printer; a printer
    // that refuses shows the toast and the sale stands; the preview says
    // whether a printer is set, prints the same lines and closes, or stays
    // open on a failure.
    void printing_data()
    {
        QTest::addColumn<Printer>("printer");
        QTest::newRow("no printer") << Printer::None;
        QTest::newRow("network sink") << Printer::Sink;
        QTest::newRow("refused connection") << Printer::Refused;
        QTest::newRow("raw queue of the system's spooler") << Printer::CupsQueue;
    }

    void printing()
    {
        QFETCH(Printer, printer);
        standin::PrinterSink sink;
        QVERIFY(sink.isListening());
        PrinterSettings settings;
        PrivateCups cups;
        std::optional<CupsSpooler> spooler;
        // Declared after the spooler and so run before it is destroyed, on early returns too; the
        // global instance never points at a dead object.
        const auto spoolerBack = qScopeGuard([] { Spooler::setInstance(nullptr); });
        if (printer == Printer::CupsQueue) {
            QString why;
            if (!cups.start(&why))
                QSKIP(qPrintable(u"no private CUPS scheduler: "_s + why));
            // The queue forwards to the same sink as the network row, so both rows can compare the
            // bytes that arrive.
            QVERIFY(cups.addRawQueue(u"velk-receipt"_s, u"socket://127.0.0.1:%1"_s.arg(sink.port())));
            Spooler::setInstance(&spooler.emplace(cups.server()));
            settings.useWindows = true;
            settings.windowsPrinter = u"velk-receipt"_s;
        } else if (printer != Printer::None) {
            settings.useWindows = false;
            settings.host = u"127.0.0.1"_s;
            settings.port = sink.port();
        } else {
            settings.useWindows = true;
            // The system printer mode with an empty name is how the settings say that no printer
            // is set.
            settings.windowsPrinter.clear();
        }
        // Has to be saved before the sale, since the receipt is printed as part of paying.
        settings.save();
        if (printer == Printer::Refused)
            sink.setMode(standin::PrinterSink::Mode::Refuse);

        openTill(user({u"order.pay"_s, u"shift.manage"_s}));
        addAt(u"p-tea"_s, 1200000);
        velktest::await(m_till->roads().pay());
        QVERIFY(session().active().isEmpty()); // the sale stands whatever the printer does
        QVERIFY(session().lastReceipt());
        const QStringList receipt = *session().lastReceipt();
        const bool printed = printer == Printer::Sink || printer == Printer::CupsQueue;
        if (printed) {
            // Allows 30 seconds, because in the CUPS row the job passes through a separate
            // scheduler before it reaches the sink.
            QTRY_COMPARE_WITH_TIMEOUT(sink.jobs().size(), 1, 30000);
            QCOMPARE(sink.jobs()[0],
                     ReceiptPrinter::encode(receipt,
                                            OfflineStore::instance().menu().get())); // unchanged on the way
        }
        if (printer == Printer::Refused)
            QTRY_VERIFY(toastText().startsWith(
                u"Чек не напечатан: Принтер 127.0.0.1:%1 не отвечает"_s.arg(sink.port())));
        if (printer == Printer::None)
            QCOMPARE(toastText(), u"Оплачено"_s);

        // Not awaited, because the test has to press the button while the preview is open.
        m_till->roads().reprint();
        QTRY_VERIFY(qobject_cast<ModalRoute *>(m_nav->top()));
        auto *modal = qobject_cast<ModalRoute *>(m_nav->top());
        auto *print = modal->findChild<PrimaryButton *>(u"slip-print"_s);
        QVERIFY(print);
        QCOMPARE(print->text(), printer == Printer::None ? u"Принтер не настроен"_s : u"Печать"_s);
        auto *slip = modal->findChild<SlipView *>();
        QVERIFY(slip);
        print->click();
        if (printed) {
            QTRY_COMPARE_WITH_TIMEOUT(sink.jobs().size(), 2, 30000);
            // The reprint must match the first print byte for byte.
            QCOMPARE(sink.jobs()[1], sink.jobs()[0]);
            QTRY_VERIFY(!qobject_cast<ModalRoute *>(m_nav->top()));
            return;
        }
        if (printer == Printer::None)
            QTRY_VERIFY(toastText().startsWith(u"Принтер не настроен: "_s));
        else
            QTRY_VERIFY(toastText().startsWith(u"Принтер 127.0.0.1:%1 не отвечает"_s.arg(sink.port())));
        QCOMPARE(m_nav->top(), modal); // it stays for another try
        QCOMPARE(slip->blocks().isEmpty(), receipt.isEmpty());
    }

    // Paper numbers run on through the shift however often the till is
    // opened: two sales with the till closed and opened again between them
    // print № 1 and № 2, the service keeps those numbers for copies, and a
    // new shift starts again at № 1.
    void receiptNumbersRunThroughTheShift()
    {
        standin::PrinterSink sink;
        PrinterSettings{.useWindows = false, .host = u"127.0.0.1"_s, .port = sink.port()}.save();
        const RosterUser cashier = user({u"order.pay"_s, u"shift.manage"_s});
        // The argument is the number of jobs the sink has received so far, not in this sale.
        // Waiting for that count before closing the till ensures that the receipt has arrived.
        const auto sell = [&](int printed) {
            openTill(cashier);
            addAt(u"p-tea"_s, 1200000);
            velktest::await(m_till->roads().pay());
            QTRY_COMPARE(sink.jobs().size(), printed);
            m_nav->popFrom(m_till);
            QTRY_VERIFY(!m_till);
        };
        // Returns the first printed line that starts with the number sign, or an empty string when
        // there is none, which then fails the comparison.
        const auto numberOnPaper = [&](int job) {
            for (const QString &line : sink.paper(job).texts()) {
                if (line.trimmed().startsWith(u"№ "_s))
                    return line.trimmed();
            }
            return QString();
        };
        sell(1);
        // The till opened again starts its order at the shift's next number.
        openTill(cashier);
        QTRY_COMPARE(session().active().number, 2);
        // This till is closed without a sale, and the next sale must still print № 2: opening a
        // till uses up no number.
        m_nav->popFrom(m_till);
        QTRY_VERIFY(!m_till);
        sell(2);
        QCOMPARE(numberOnPaper(0), u"№ 1"_s);
        QCOMPARE(numberOnPaper(1), u"№ 2"_s);

        // Both sales have to be at the service before their numbers are read from its state.
        velktest::await(OfflineStore::instance().outbox().flush());
        QList<int> kept;
        for (const auto &order : m_service.state()["orders"]) {
            if (order.contains("receiptNumber"))
                kept.append(order["receiptNumber"].get<int>());
        }
        QCOMPARE(kept, (QList<int>{1, 2}));

        // A new shift: the numbers start again.
        const QString shiftId = *OfflineStore::instance().shift().id();
        velktest::await(
            ShiftRequests(ServiceClient(kRoadLocation)).closeShift(shiftId, 0, u"u-cashier"_s, newUuid()));
        // The shift was closed by a direct request to the service, so the local store has to be
        // told; the next payment then opens a new shift.
        OfflineStore::instance().shift().markClosed();
        sell(3);
        QVERIFY(OfflineStore::instance().shift().id() != shiftId);
        QCOMPARE(numberOnPaper(2), u"№ 1"_s);
    }

    // Reprint before any sale is a toast, not a preview; pre-check on an
    // empty order does nothing; neither queues anything.
    void reprintAndPreCheckWithoutAnything()
    {
        openTill(user({u"order.pay"_s}));
        const QWidget *top = m_nav->top();
        // An earlier test's sale may still wait for its delivery.
        const QStringList queued = OfflineStore::instance().outbox().queuedIds();
        velktest::await(m_till->roads().reprint());
        QCOMPARE(toastText(), u"На этой смене ещё не было оплаченных чеков"_s);
        QCOMPARE(m_nav->top(), top);
        velktest::await(m_till->roads().preCheck());
        QCOMPARE(m_nav->top(), top);
        QCOMPARE(OfflineStore::instance().outbox().queuedIds(), queued);
    }

    // The bar on the running till at 400 wide keeps "Чек" and "Ещё"; at 600
    // everything; without order.pay there is no pay button.
    void barOnTheTill_data()
    {
        // kept is the number of buttons left in the row, with -1 for nothing moved behind the
        // "more" button. At 400 wide the row keeps one button beside the pay button and three
        // without it.
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("canPay");
        QTest::addColumn<int>("kept");
        QTest::newRow("400") << 400 << true << 1;
        QTest::newRow("600") << 600 << true << -1;
        QTest::newRow("400 without order.pay") << 400 << false << 3;
    }

    void barOnTheTill()
    {
        QFETCH(int, width);
        QFETCH(bool, canPay);
        QFETCH(int, kept);
        m_nav->resize(width, 800);
        openTill(user(canPay ? QStringList{u"order.pay"_s} : QStringList{}));
        addAt(u"p-tea"_s, 1200000);
        settle();
        TillBottomBar *bar = m_till->bottomBar();
        QVERIFY(bar->isVisible());
        const QList<TillBarButton> row = bar->rowButtons();
        if (kept < 0) {
            QVERIFY(bar->heldButtons().isEmpty());
            QVERIFY(!bar->moreButton()->isVisible());
        } else {
            QCOMPARE(row.size(), kept);
            QCOMPARE(row.first().label, u"Чек"_s);
            QVERIFY(bar->moreButton()->isVisible());
        }
        QCOMPARE(bar->payButton() != nullptr, canPay);
        // The line's 1200000 is shown in whole sums, as 12 000 UZS.
        if (canPay)
            QCOMPARE(bar->payButton()->amountText(), u"12 000 UZS"_s);
    }
};

// The class with Q_OBJECT is defined in a .cpp, so the moc output has to be included after it.
VELK_TEST(SaleRoadsTest)
#include "sale_roads_test.moc"
