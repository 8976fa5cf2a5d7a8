#include "test_main.h"

#include "pos_client.h"
#include "standin.h"

#include <QSet>
#include <QTest>

using namespace Qt::StringLiterals;

using standin::Json;

namespace {

// Where the 1280×800 window draws the list's "Добавить" at the footer's end,
// which the road taps without a name.
constexpr QPoint kFooterEnd{1218, 768};

const QString kTill = u"TillScreen till"_s;

} // namespace

// The shipped client as the demo owner (PIN 1111), the day already open:
// "Студент" 10 % added in "Скидки" of the office home; after the sync the
// till's discount chooser offers it, and a sale paid with it reaches the
// stand-in with the 10 % discount. Then Wolt, which the location has not
// taken yet, added from "Быстро добавить" of "Агрегаторы", shows in the
// till's channel row.
class DiscountsAndAggregatorsRoadTest : public QObject
{
    Q_OBJECT

private:
    standin::StandIn m_service; // the demo data of scripts/run
    PosClient m_client;
    QSet<std::string> m_seeded; // the ids of the orders the seed holds

    Json &locationRows(const char *resource) { return m_service.state()["store"]["loc-center"][resource]; }

    QList<Json> newOrders()
    {
        QList<Json> out;
        for (const Json &order : m_service.state()["orders"]) {
            if (!m_seeded.contains(order.value("id", std::string())))
                out.append(order);
        }
        return out;
    }

    std::optional<Json> rowWith(const char *resource, const char *key, const std::string &value)
    {
        for (const Json &row : locationRows(resource)) {
            if (row.value(key, std::string()) == value)
                return row;
        }
        return std::nullopt;
    }

private slots:
    void initTestCase()
    {
        for (const Json &order : m_service.state()["orders"])
            m_seeded.insert(order.value("id", std::string()));
        m_client.setUp(m_service);
    }

    void cleanup() { m_client.stop(); }

    void ownerAddsADiscountAndWoltAndTheTillOffersThem()
    {
        // The location works with Uzum Tezkor but not yet with Wolt; the cash
        // shift is open and the owner clocked in, so "Заказы" opens the till.
        Json &aggregators = locationRows("aggregators");
        for (auto it = aggregators.begin(); it != aggregators.end();) {
            if (it->value("key", std::string()) == "wolt")
                it = aggregators.erase(it);
            else
                ++it;
        }
        PosClient::openDayOnService(m_service, "u-owner");

        m_client.openOfficeHome(m_service, u"1111"_s);
        if (QTest::currentTestFailed())
            return;

        // "Скидки": the list, "Добавить", the name and the percentage typed,
        // "Сохранить"; the list then holds the new preset.
        m_client.openTile(u"скидки"_s, u"tileDiscounts"_s, u"MenuDiscountsScreen discountsScreen"_s);
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.log().contains(u"velk.screen: discounts: Сотрудник"_s),
                                  qPrintable(m_client.log()), 30000);
        m_client.clearLog();
        QVERIFY2(m_client.pressUntilShown(kFooterEnd.x(), kFooterEnd.y(), u"DiscountForm discountForm"_s),
                 qPrintable(m_client.log()));
        m_client.typeIntoForm(u"discount form"_s, u"discountName"_s, u"Студент"_s, u"\"name\":\"Студент\""_s);
        m_client.typeIntoForm(u"discount form"_s, u"discountValue"_s, u"10"_s, u"\"value\":10,"_s);
        const QPoint save = *m_client.placed(u"formSave"_s, u"discount form"_s);
        m_client.clearLog();
        m_client.click(save.x(), save.y());
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.log().contains(u" | Студент 10%"_s), qPrintable(m_client.log()),
                                  30000);
        const std::optional<Json> preset = rowWith("discountPresets", "name", "Студент");
        QVERIFY(preset);
        QCOMPARE(preset->value("kind", std::string()), std::string("percent"));
        QCOMPARE(preset->value("value", 0), 10);
        QCOMPARE(preset->value("isActive", false), true);
        const QString presetChip =
            u"discountPreset-"_s + QString::fromStdString(preset->value("id", std::string()));
        m_client.backToOfficeHome();

        // The till: no Wolt among the channels yet. "Латте" (28 000), the
        // preset from the discount chooser, paid in cash.
        m_client.enterTill();
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.placed(u"channel-uzum_tezkor"_s, u"order panel"_s).has_value(),
                                  qPrintable(m_client.log()), 30000);
        QVERIFY2(!m_client.placed(u"channel-wolt"_s, u"order panel"_s), qPrintable(m_client.log()));
        m_client.click(kLatteTile.x(), kLatteTile.y());
        m_client.openChooserOffering(presetChip);
        if (QTest::currentTestFailed())
            return;
        const QPoint chip = *m_client.placed(presetChip, u"discount chooser"_s);
        m_client.clearLog();
        m_client.click(chip.x(), chip.y());
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.lastScreen() == kTill, qPrintable(m_client.log()), 30000);
        m_client.payInCash();

        QTRY_COMPARE_WITH_TIMEOUT(newOrders().size(), 1, 30000);
        const Json sale = newOrders().first();
        QCOMPARE(sale.value("subtotal", qint64(0)), qint64(2800000));
        QCOMPARE(sale.value("discount", qint64(0)), qint64(280000));
        QCOMPARE(sale.value("discountName", std::string()), std::string("Студент"));
        QCOMPARE(sale.value("total", qint64(0)), qint64(2520000));
        m_client.leaveTill();

        // "Агрегаторы": Wolt from "Быстро добавить", its dialog saved as the
        // preset fills it; the stand-in keeps the row under Wolt's key.
        // The log since the page opened holds where it placed the presets.
        m_client.openTile(u"агрегат"_s, u"tileAggregators"_s, u"AggregatorsScreen aggregatorsScreen"_s);
        QVERIFY2(
            m_client.pressPlacedUntilShown(u"aggregatorPreset-wolt"_s, u"ModalRoute"_s, u"aggregators"_s),
            qPrintable(m_client.log()));
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.drawn(u"ModalRoute"_s), qPrintable(m_client.log()), 30000);
        m_client.tapPlaced(u"dialogSave"_s, u"aggregator dialog"_s);
        QTRY_VERIFY2_WITH_TIMEOUT(rowWith("aggregators", "key", "wolt").has_value(),
                                  qPrintable(m_client.log()), 30000);
        const Json wolt = *rowWith("aggregators", "key", "wolt");
        QCOMPARE(wolt.value("label", std::string()), std::string("Wolt"));
        QCOMPARE(wolt.value("commissionPercent", 0), 20);
        QCOMPARE(wolt.value("active", false), true);
        m_client.backToOfficeHome();

        m_client.enterTill();
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.placed(u"channel-wolt"_s, u"order panel"_s).has_value(),
                                  qPrintable(m_client.log()), 30000);
    }
};

VELK_TEST(DiscountsAndAggregatorsRoadTest)
#include "discounts_and_aggregators_road_test.moc"
