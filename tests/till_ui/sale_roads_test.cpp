#include "await.h"
#include "demo_till.h"
#include "installed_stores.h"
#include "test_main.h"
#include "ui/widget_input.h"

#include "core/menu.h"
#include "core/menu_source.h"
#include "core/shift_requests.h"
#include "kit/navigator.h"
#include "kit/toast_host.h"
#include "kit/velk_toast.h"
#include "standin.h"
#include "sync/offline_store.h"
#include "till/customer_display_seam.h"
#include "till/kitchen_tickets_seam.h"
#include "till/till_session.h"
#include "till/ui/sale_roads.h"
#include "till/ui/table_picker_screen.h"
#include "till/ui/till_screen.h"
#include "till/ui/till_screen_seams.h"

#include <QApplication>
#include <QTest>

using namespace velk;
using namespace Qt::StringLiterals;

namespace {

const QString kRoadLocation = u"loc-center"_s;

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
    PaymentCancelled,
    Change,
    PrepaidCoversTotal,
    Bonus50000,
    Bonus20000,
    BonusCoversDue,
    Reservation,
    PrepaymentTaken,
};

} // namespace

Q_DECLARE_METATYPE(Setup)

// The three roads of an order leaving the till, run against the stand-in's
// demo location with the dialogs answered in their place: what each check
// refuses and says, what the outbox holds, what the service got and whether
// the order stayed.
class SaleRoadsTest : public QObject
{
    Q_OBJECT

private:
    standin::StandIn m_service;
    std::unique_ptr<InstalledStores> m_stores;
    std::unique_ptr<Navigator> m_nav;
    std::shared_ptr<Menu> m_menu;
    QPointer<TillScreen> m_till;
    QStringList m_dialogs; // the dialogs the road opened, with what they were given
    std::optional<PaymentResult> m_payment;
    std::optional<qint64> m_bonus;
    std::optional<qint64> m_shiftCash;

    TillSession &session() const { return m_till->session(); }

    MenuProduct product(const QString &id) const
    {
        for (const MenuProduct &p : m_menu->products) {
            if (p.id == id)
                return p;
        }
        qFatal("no product %s", qPrintable(id));
    }

    void addAt(const QString &productId, qint64 price)
    {
        OrderLine line = session().makeLine(product(productId));
        line.priceOverride = price;
        session().add(line);
    }

    QString toastText() const
    {
        ToastHost *host = ToastHost::of(m_nav.get());
        return host && host->current() && !host->current()->isClosed() ? host->current()->message()
                                                                       : QString();
    }

    static RosterUser user(QStringList permissions)
    {
        return RosterUser{.id = u"u-cashier"_s,
                          .name = u"Тимур Юсупов"_s,
                          .permissions = std::move(permissions),
                          .accessTypes = {u"till"_s}};
    }

    int ordersAtService(const QString &clientUuid)
    {
        int found = 0;
        for (const auto &order : m_service.state()["orders"])
            found += order.value("clientUuid", std::string()) == clientUuid.toStdString();
        return found;
    }

    void openTill(const RosterUser &cashier)
    {
        m_till = new TillScreen(ServiceClient(kRoadLocation), cashier);
        m_nav->push(m_till);
        settle();
        QTRY_VERIFY(session().personalShiftOpen() == true);
    }

private slots:
    void initTestCase() { QVERIFY(m_service.listen()); }

    void init()
    {
        m_service.reset();
        m_stores = std::make_unique<InstalledStores>();
        m_menu = std::const_pointer_cast<Menu>(signInDemoTill(m_service, kRoadLocation));
        velktest::await(OfflineStore::instance().start(kRoadLocation));
        // The till sells from this copy, which rows change.
        MenuSource::setProvider([this] { return std::shared_ptr<const Menu>(m_menu); });
        velktest::await(ShiftRequests(ServiceClient(kRoadLocation)).clockIn(u"u-cashier"_s));
        m_dialogs.clear();
        m_payment = PaymentResult{};
        m_bonus.reset();
        m_shiftCash = 100;
        SaleRoads::Dialogs &answers = SaleRoads::dialogs();
        answers.pickNumber = [this](QWidget *, QString title, qint64) -> QCoro::Task<std::optional<qint64>> {
            m_dialogs.append(u"number "_s + title);
            co_return m_shiftCash;
        };
        answers.pickBonus = [this](QWidget *, QString, qint64 most) -> QCoro::Task<std::optional<qint64>> {
            m_dialogs.append(u"bonus %1"_s.arg(most));
            co_return m_bonus ? std::optional(std::min(*m_bonus, most)) : std::nullopt;
        };
        answers.takePayment =
            [this](QWidget *, QString, qint64 due, std::optional<SalesAggregator>,
                   PaymentPanel::ProgressAction) -> QCoro::Task<std::optional<PaymentResult>> {
            m_dialogs.append(u"payment %1"_s.arg(due));
            if (!m_payment)
                co_return std::nullopt;
            PaymentResult result = *m_payment;
            if (result.payments.empty())
                result.payments = Json::array({Json{{"method", "cash"}, {"amount", due + result.change}}});
            co_return result;
        };
        answers.takePrepayment = [this](QWidget *, QString,
                                        qint64 total) -> QCoro::Task<std::optional<Json>> {
            m_dialogs.append(u"prepayment %1"_s.arg(total));
            co_return Json::array({Json{{"method", "card"}, {"amount", total / 4}}});
        };
        tillScreenSeams().pickCustomer = [this](QWidget *, ServiceClient,
                                                QString) -> QCoro::Task<std::optional<LoyaltyCustomer>> {
            m_dialogs.append(u"customer"_s);
            co_return std::nullopt;
        };
        m_nav = std::make_unique<Navigator>();
        m_nav->resize(1280, 800);
        m_nav->push(new QWidget);
        m_nav->show();
    }

    void cleanup()
    {
        m_nav.reset();
        settle();
        SaleRoads::dialogs() = {};
        tillScreenSeams() = {};
        kitchenTickets() = {};
        customerDisplay() = {};
        MenuSource::setProvider({});
        OfflineStore::instance().clear();
        m_stores.reset();
    }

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
        QTest::newRow("send without order.pay")
            << u"send"_s << Setup::NoPayRight << QStringList{shift} << u"Отправлено на кухню"_s << true;
        QTest::newRow("table required")
            << u"pay"_s << Setup::TableRequired << QStringList()
            << u"На этой точке заказ пробивается только на стол. Выберите стол"_s << false;
        QTest::newRow("discount without the right")
            << u"send"_s << Setup::DiscountWithoutRight << QStringList()
            << u"У вашей роли нет прав на скидку"_s << false;
        QTest::newRow("certificate without a customer")
            << u"pay"_s << Setup::CertificateWithoutCustomer << QStringList{u"customer"_s}
            << u"Для продажи сертификата выберите покупателя"_s << false;
        QTest::newRow("no shift, no shift.manage")
            << u"pay"_s << Setup::NoShiftNoManage << QStringList()
            << u"Смена не открыта. Попросите менеджера открыть смену"_s << false;
        QTest::newRow("no connection to open the shift")
            << u"send"_s << Setup::NoConnectionForShift << QStringList{shift}
            << u"Нет связи с сервером: смену можно открыть только онлайн"_s << false;
        QTest::newRow("payment cancelled") << u"pay"_s << Setup::PaymentCancelled
                                           << QStringList{shift, u"payment 1200000"_s} << QString() << false;
        QTest::newRow("paid in cash")
            << u"pay"_s << Setup::Plain << QStringList{shift, u"payment 1200000"_s} << u"Оплачено"_s << true;
        QTest::newRow("paid with change")
            << u"pay"_s << Setup::Change << QStringList{shift, u"payment 1200000"_s}
            << u"Оплачено. Сдача 3 000 UZS"_s << true;
        QTest::newRow("prepaid equal to the total")
            << u"pay"_s << Setup::PrepaidCoversTotal << QStringList{shift} << u"Оплачено"_s << true;
        QTest::newRow("bonus 50 000 at 30 %")
            << u"pay"_s << Setup::Bonus50000 << QStringList{shift, u"bonus 30000"_s, u"payment 70000"_s}
            << u"Оплачено"_s << true;
        QTest::newRow("bonus 20 000")
            << u"pay"_s << Setup::Bonus20000 << QStringList{shift, u"bonus 20000"_s, u"payment 80000"_s}
            << u"Оплачено"_s << true;
        QTest::newRow("bonus covers the due")
            << u"pay"_s << Setup::BonusCoversDue << QStringList{shift, u"bonus 100000"_s} << u"Оплачено"_s
            << true;
        QTest::newRow("prepay on a reservation")
            << u"prepay"_s << Setup::Reservation << QStringList()
            << u"Уже внесён депозит: проведите оплату через Кассу"_s << false;
        QTest::newRow("prepayment taken")
            << u"prepay"_s << Setup::PrepaymentTaken << QStringList{shift, u"prepayment 100000"_s}
            << u"Предоплата принята, заказ отправлен. Остаток 750 UZS в «Заказах»"_s << true;
    }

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
        if (setup == Setup::TableRequired)
            m_menu->capabilities.requireTable = true;
        m_menu->loyalty.bonusMaxPayment = setup == Setup::BonusCoversDue ? 100 : 30;
        openTill(user(permissions));
        if (QTest::currentTestFailed())
            return;

        if (setup != Setup::Empty) {
            addAt(u"p-tea"_s, 1200000);
            QCOMPARE(session().active().lines.size(), 1);
        }
        if (setup == Setup::DiscountWithoutRight)
            session().update([&] { session().active().discountPercent = 10; });
        if (setup == Setup::CertificateWithoutCustomer)
            session().update([&] { session().active().lines[0].product.isGiftCertificate = true; });
        if (setup == Setup::NoConnectionForShift)
            m_service.setDown(true);
        if (setup == Setup::PaymentCancelled)
            m_payment.reset();
        if (setup == Setup::Change)
            m_payment->change = 300000;
        if (setup == Setup::PrepaidCoversTotal)
            session().update([&] { session().active().prepaid = 1200000; });
        if (setup == Setup::Bonus50000 || setup == Setup::Bonus20000 || setup == Setup::BonusCoversDue ||
            setup == Setup::PrepaymentTaken) {
            session().update([&] { session().active().lines[0].priceOverride = 100000; });
            QCOMPARE(session().active().total(), 100000);
        }
        if (setup == Setup::Bonus50000 || setup == Setup::Bonus20000 || setup == Setup::BonusCoversDue) {
            m_bonus = 1'000'000;
            session().setCustomer(LoyaltyCustomer{.id = u"cust-1"_s,
                                                  .phone = u"+998901234567"_s,
                                                  .bonusBalance = setup == Setup::Bonus20000   ? 20000
                                                                  : setup == Setup::Bonus50000 ? 50000
                                                                                               : 150000});
        }
        if (setup == Setup::Reservation)
            session().update([&] { session().active().banquetId = u"bq-1"_s; });
        const TillOrder before = session().active();

        SaleRoads &roads = m_till->roads();
        velktest::await(road == u"pay"_s      ? roads.pay()
                        : road == u"prepay"_s ? roads.prepay()
                                              : roads.sendToKitchen());
        settle();

        QCOMPARE(toastText(), toast);
        QCOMPARE(m_dialogs, dialogs);
        QVERIFY(!session().busy());
        const Outbox &outbox = OfflineStore::instance().outbox();
        if (!queued) {
            QCOMPARE(session().active().clientUuid, before.clientUuid);
            QCOMPARE(session().active().lines.size(), before.lines.size());
            QCOMPARE(outbox.pending().size(), 0);
            QCOMPARE(ordersAtService(before.clientUuid), 0);
            if (setup == Setup::TableRequired)
                QTRY_VERIFY(qobject_cast<TablePickerScreen *>(m_nav->top()));
            return;
        }
        QVERIFY(session().active().clientUuid != before.clientUuid);
        QVERIFY(session().active().isEmpty());
        QTRY_COMPARE(ordersAtService(before.clientUuid), 1);
        Json sent;
        for (const auto &order : m_service.state()["orders"]) {
            if (order.value("clientUuid", std::string()) == before.clientUuid.toStdString())
                sent = order;
        }
        QCOMPARE(sent.value("cashierId", std::string()), std::string("u-cashier"));
        QVERIFY(sent.value("shiftId", std::string()).size() > 0);
        if (road == u"pay"_s)
            QVERIFY(session().lastReceipt().has_value());
        else
            QVERIFY(!session().lastReceipt().has_value());
        const Json payments = sent.value("payments", Json::array());
        if (setup == Setup::PrepaidCoversTotal)
            QCOMPARE(js(payments), js(Json::array({Json{{"method", "prepayment"}, {"amount", 1200000}}})));
        if (setup == Setup::BonusCoversDue) {
            QCOMPARE(payments.size(), size_t(1));
            QCOMPARE(payments[0].value("amount", qint64(-1)), qint64(0));
            QCOMPARE(sent.value("bonusUsed", qint64(0)), qint64(100000));
        }
        if (setup == Setup::Bonus50000)
            QCOMPARE(sent.value("bonusUsed", qint64(0)), qint64(30000));
        if (setup == Setup::PrepaymentTaken)
            QCOMPARE(js(sent.value("prepayments", Json())),
                     js(Json::array({Json{{"method", "card"}, {"amount", 25000}}})));
        if (road != u"pay"_s)
            QCOMPARE(js(payments), u"[]"_s);
    }
};

VELK_TEST(SaleRoadsTest)
#include "sale_roads_test.moc"
