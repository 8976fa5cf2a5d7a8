#include "test_main.h"

#include "pos_client.h"
#include "standin.h"

#include <QDate>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Where the 1280×800 window draws the stock levels' first row: the demo's
// wheat flour.
constexpr QPoint kFlourRow{300, 226};
const QString kMovement = u"stockMovementDialog"_s;
const QString kStockPath = u"/api/pos/loc-center/stock"_s;
const QString kMenuPath = u"/api/pos/loc-center/menu"_s;

double flourBalance(standin::StandIn &service)
{
    for (const standin::Json &item : service.state()["store"]["loc-center"]["stock"]) {
        if (item.value("id", std::string()) == "st-flour")
            return item.value("balance", -1.0);
    }
    return -1;
}

// Whether the client asked for its menu after the `nth` stock post.
bool menuAfterPost(const standin::StandIn &service, int nth)
{
    int posts = 0;
    for (const standin::Request &request : service.log()) {
        if (request.method == "POST" && request.path == kStockPath)
            ++posts;
        else if (posts > nth && request.method == "GET" && request.path == kMenuPath)
            return true;
    }
    return false;
}

} // namespace

// The shipped client as the demo owner (PIN 1111) takes in flour and writes
// the batch off: "Остатки", the flour, "Приход" of 5 at 12,5 with a
// best-before day picked, "Сохранить"; the stand-in's flour rose by 5. Then
// "Срок годности" lists the batch, "Списать" on it, "Списать" in its
// dialog: "Списано". The stand-in holds both movements and the client
// fetched its menu after each.
class StockPostingRoadTest : public QObject
{
    Q_OBJECT

private:
    standin::StandIn m_service; // the demo data of scripts/run
    PosClient m_client;

    void fill(const QString &field, const QString &text)
    {
        m_client.tapOn(kMovement, field);
        m_client.key(u"ctrl+a"_s);
        m_client.type(text);
    }

private slots:
    void initTestCase() { m_client.setUp(m_service); }

    void cleanup() { m_client.stop(); }

    void ownerTakesInFlourAndWritesTheBatchOff()
    {
        const double before = flourBalance(m_service);
        m_client.openOfficeHome(m_service, u"1111"_s);
        if (QTest::currentTestFailed())
            return;
        m_client.openTile(u"остатки"_s, u"tileStockLevels"_s, u"StockLevelsScreen stockLevelsScreen"_s);
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.log().contains(u"stock levels: list"_s),
                                  qPrintable(m_client.log()), 30000);
        QVERIFY2(m_client.pressUntilShown(kFlourRow.x(), kFlourRow.y(), u"ModalRoute"_s),
                 qPrintable(m_client.log()));
        m_client.tapOn(u"stockActions"_s, u"stockAction_supply"_s);
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.placedOn(kMovement, u"stockMovementQty"_s).has_value(),
                                  qPrintable(m_client.log()), 30000);
        fill(u"stockMovementQty"_s, u"5"_s);
        fill(u"stockMovementPrice"_s, u"12,5"_s);
        // The best-before field stands between the price and the note; the
        // picker opens on today's month, where the 20th is its only day of
        // that number.
        const QPoint price = *m_client.placedOn(kMovement, u"stockMovementPrice"_s);
        const QPoint note = *m_client.placedOn(kMovement, u"stockMovementNote"_s);
        m_client.click(price.x(), (price.y() + note.y()) / 2);
        const QDate today = QDate::currentDate();
        const QDate day(today.year(), today.month(), 20);
        m_client.tapOn(u"officeDatePicker"_s, QString::number(day.day()));
        m_client.clearLog();
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.placedOn(kMovement, u"Сохранить"_s).has_value(),
                                  qPrintable(m_client.log()), 30000);
        m_client.tapOn(kMovement, u"Сохранить"_s);
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.log().contains(u"stock levels: list"_s),
                                  qPrintable(m_client.log()), 30000);
        QCOMPARE(flourBalance(m_service), before + 5);
        QTRY_VERIFY2_WITH_TIMEOUT(menuAfterPost(m_service, 0), qPrintable(m_client.log()), 30000);

        m_client.backToOfficeHome();
        m_client.openTile(u"срок"_s, u"tileStockExpiry"_s, u"StockExpiryScreen stockExpiryScreen"_s);
        QString batch;
        for (const standin::Json &row : m_service.state()["store"]["loc-center"]["movements"]) {
            if (row.value("productId", std::string()) == "st-flour" &&
                row.value("type", std::string()) == "supply")
                batch = QString::fromStdString(row.value("id", std::string()));
        }
        QVERIFY(!batch.isEmpty());
        const QString button = u"expiry-writeoff-"_s + batch;
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.placed(button, u"expiry batches"_s).has_value(),
                                  qPrintable(m_client.log()), 30000);
        // The log since the tile holds no modal yet: the dialog is the first.
        QVERIFY2(m_client.pressPlacedUntilShown(button, u"ModalRoute"_s, u"expiry batches"_s),
                 qPrintable(m_client.log()));
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.placedOn(kMovement, u"Списать"_s).has_value(),
                                  qPrintable(m_client.log()), 30000);
        m_client.tapOn(kMovement, u"Списать"_s);
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.toasted(u"Списано"_s), qPrintable(m_client.log()), 30000);

        QCOMPARE(flourBalance(m_service), before);
        int supplies = 0;
        int writeOffs = 0;
        for (const standin::Json &row : m_service.state()["store"]["loc-center"]["movements"]) {
            if (row.value("productId", std::string()) != "st-flour")
                continue;
            const std::string type = row.value("type", std::string());
            supplies += type == "supply";
            writeOffs += type == "writeoff" && row.value("note", std::string()) == "Истёк срок годности";
        }
        QCOMPARE(supplies, 1);
        QCOMPARE(writeOffs, 1);
        QTRY_VERIFY2_WITH_TIMEOUT(menuAfterPost(m_service, 1), qPrintable(m_client.log()), 30000);
    }
};

VELK_TEST(StockPostingRoadTest)
#include "stock_posting_road_test.moc"
