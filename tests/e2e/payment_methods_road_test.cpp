#include "test_main.h"

#include "pos_client.h"
#include "standin.h"

#include <QTest>

using namespace Qt::StringLiterals;

using standin::Json;

// The shipped client as the demo owner (PIN 1111), the day already open:
// "Click" hidden in "Типы оплат" of the office home; once the home is
// refreshed, the till's payment no longer offers it. A method added there
// then lands last.
class PaymentMethodsRoadTest : public QObject
{
    Q_OBJECT

private:
    standin::StandIn m_service; // the demo data of scripts/run
    PosClient m_client;

    std::optional<Json> method(const std::string &id)
    {
        for (const Json &row : m_service.state()["store"]["loc-center"]["paymentMethods"]) {
            if (row.value("id", std::string()) == id)
                return row;
        }
        return std::nullopt;
    }

    // "КАССА" with a latte on the order: what the payment offers, into
    // `offers`; back to the till.
    void readPaymentOffers(QString &offers)
    {
        m_client.click(kLatteTile.x(), kLatteTile.y());
        m_client.clearLog();
        QVERIFY2(m_client.pressPayUntilShown(), qPrintable(m_client.log()));
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.lastSaid(u"payment offers"_s).has_value(),
                                  qPrintable(m_client.log()), 30000);
        offers = m_client.lastSaid(u"payment offers"_s).value_or(QString());
        m_client.xdotool({u"key"_s, u"Escape"_s});
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.lastScreen() == u"TillScreen till"_s, qPrintable(m_client.log()),
                                  30000);
    }

private slots:
    void initTestCase() { m_client.setUp(m_service); }

    void cleanup() { m_client.stop(); }

    void ownerHidesClickAndTheTillNoLongerOffersIt()
    {
        PosClient::openDayOnService(m_service, "u-owner");
        m_client.openOfficeHome(m_service, u"1111"_s);
        if (QTest::currentTestFailed())
            return;

        // The till offers Click while it is shown.
        QString offers;
        m_client.enterTill();
        readPaymentOffers(offers);
        QCOMPARE(offers, u"cash | card_terminal | click"_s);
        m_client.leaveTill();

        // "Типы оплат": Click's "Скрыть"; its row then says it is hidden.
        m_client.openTile(u"оплат"_s, u"tilePaymentMethods"_s,
                          u"PaymentMethodsScreen paymentMethodsScreen"_s);
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.lastSaid(u"payment method rows"_s) ==
                                      u"Наличные | Карта | Click | Перевод (hidden)"_s,
                                  qPrintable(m_client.log()), 30000);
        m_client.tapPlaced(u"paymentMethodToggle-pm-click"_s, u"payment methods"_s);
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.lastSaid(u"payment method rows"_s) ==
                                      u"Наличные | Карта | Click (hidden) | Перевод (hidden)"_s,
                                  qPrintable(m_client.log()), 30000);
        QCOMPARE(method("pm-click")->value("active", true), false);
        m_client.backToOfficeHome();

        // The home's refresh brings the till the new snapshot; the till is
        // asked again while a sync may still be on its way.
        for (int tries = 0; tries < 10 && !QTest::currentTestFailed(); ++tries) {
            m_client.tapPlaced(u"cabinetRefresh"_s);
            m_client.enterTill();
            readPaymentOffers(offers);
            if (offers == u"cash | card_terminal"_s)
                break;
            m_client.leaveTill();
        }
        QCOMPARE(offers, u"cash | card_terminal"_s);
        m_client.leaveTill();

        // "Добавить", "Payme" typed, "Сохранить": the new method is the
        // last row, and the service keeps it last and shown. The home's
        // search still shows the tile.
        const QString screen = u"PaymentMethodsScreen paymentMethodsScreen"_s;
        m_client.clearLog();
        QVERIFY2(m_client.pressPlacedUntilShown(u"tilePaymentMethods"_s, screen), qPrintable(m_client.log()));
        const QString rows = u"Наличные | Карта | Click (hidden) | Перевод (hidden)"_s;
        QTRY_COMPARE_WITH_TIMEOUT(m_client.lastSaid(u"payment method rows"_s).value_or(QString()), rows,
                                  30000);
        m_client.tapPlaced(u"paymentMethodsAdd"_s, u"payment methods"_s);
        QTRY_VERIFY2_WITH_TIMEOUT(
            m_client.placed(u"paymentMethodsNewName"_s, u"payment methods"_s).has_value(),
            qPrintable(m_client.log()), 30000);
        m_client.tapPlaced(u"paymentMethodsNewName"_s, u"payment methods"_s);
        m_client.type(u"Payme"_s);
        m_client.tapPlaced(u"paymentMethodsSaveNew"_s, u"payment methods"_s);
        QTRY_COMPARE_WITH_TIMEOUT(m_client.lastSaid(u"payment method rows"_s).value_or(QString()),
                                  rows + u" | Payme"_s, 30000);
        const Json methods = m_service.state()["store"]["loc-center"]["paymentMethods"];
        QCOMPARE(methods.back().value("label", std::string()), std::string("Payme"));
        QVERIFY(methods.back().value("active", true));
    }
};

VELK_TEST(PaymentMethodsRoadTest)
#include "payment_methods_road_test.moc"
