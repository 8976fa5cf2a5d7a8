#include "test_main.h"

#include "core/json.h"
#include "pos_client.h"
#include "service_requests.h"
#include "standin.h"

#include <QTest>

using namespace velk;
using namespace velk::core;
using namespace Qt::StringLiterals;

using standin::StandIn;

namespace {

const QString kCategoriesScreen = u"MenuCategoriesScreen categoriesScreen"_s;
const QString kCategoriesPath = u"/api/pos/loc-center/categories"_s;
const QString kMenuPath = u"/api/pos/loc-center/menu"_s;
const QString kNewName = u"Свежая выпечка"_s;

} // namespace

// The owner's categories with the shipped client: "Выпечка" dragged by its
// handle to the top and renamed; once the till's menu is synced, its group
// rail shows the group first under its new name.
class CategoriesRoadTest : public QObject
{
    Q_OBJECT

private:
    StandIn m_service;
    PosClient m_owner;

    QString tree() const { return m_owner.lastSaid(u"categories"_s).value_or(QString()); }

    // The bakery's handle pressed and carried, with moves in between as a
    // hand makes them, to above the first group's middle, and let go.
    void dragAboveFirst()
    {
        const QPoint from = *m_owner.placedOn(u"categoriesScreen"_s, u"categoryHandle_cat-food"_s);
        const QPoint above =
            *m_owner.placedOn(u"categoriesScreen"_s, u"categoryRow_cat-hot"_s) - QPoint(0, 20);
        m_owner.xdotool({u"mousemove"_s, QString::number(from.x()), QString::number(from.y())});
        m_owner.xdotool({u"mousedown"_s, u"1"_s});
        for (int step = 1; step <= 8; ++step) {
            const int y = from.y() + (above.y() - from.y()) * step / 8;
            m_owner.xdotool({u"mousemove"_s, QString::number(from.x()), QString::number(y)});
        }
        m_owner.xdotool({u"mouseup"_s, u"1"_s});
    }

private slots:
    void initTestCase() { m_owner.setUp(m_service); }
    void cleanup() { m_owner.stop(); }

    void bakeryFirstAndRenamed()
    {
        PosClient::openDayOnService(m_service, "u-owner");
        m_owner.openOfficeHome(m_service, u"1111"_s);
        if (QTest::currentTestFailed())
            return;
        m_owner.openTile(u"категор"_s, u"tileCategories"_s, kCategoriesScreen);
        QTRY_VERIFY2_WITH_TIMEOUT(tree().startsWith(u"Горячие напитки | Выпечка | "_s),
                                  qPrintable(m_owner.log()), 30000);
        // The bakery's handle, pressed and carried above the hot drinks. The
        // tree takes no drag while a request of the page runs (its first
        // load included): the drag is made again until the order changes.
        m_service.clearLog();
        for (int tries = 0; tries < 5 && !tree().startsWith(u"Выпечка | "_s) && !QTest::currentTestFailed();
             ++tries) {
            QTRY_VERIFY2_WITH_TIMEOUT(m_owner.placedOn(u"categoriesScreen"_s, u"categoryHandle_cat-food"_s) &&
                                          m_owner.placedOn(u"categoriesScreen"_s, u"categoryRow_cat-hot"_s),
                                      qPrintable(m_owner.log()), 30000);
            dragAboveFirst();
            (void)QTest::qWaitFor([this] { return tree().startsWith(u"Выпечка | "_s); }, 5000);
        }
        QVERIFY2(tree().startsWith(u"Выпечка | Горячие напитки | "_s),
                 qPrintable(m_owner.log() + requestsOf(m_service)));
        QTRY_VERIFY2_WITH_TIMEOUT(m_service.count("PATCH", kCategoriesPath) == 1,
                                  qPrintable(requestsOf(m_service)), 30000);
        const Json order = m_service.logFor("PATCH", kCategoriesPath).first().json();
        QVERIFY2(order.dump().find("\"parentId\":null") != std::string::npos, order.dump().c_str());

        // Renamed in its form, opened by a tap on its row.
        m_owner.clearLog({u"places categoriesScreen"_s});
        QVERIFY2(m_owner.pressPlacedUntilShown(u"categoryRow_cat-food"_s, u"CategoryDialog categoryDialog"_s,
                                               u"places categoriesScreen"_s),
                 qPrintable(m_owner.log()));
        m_owner.typeIntoField(u"categoryDialog"_s, u"categoryName"_s, kNewName);
        m_service.clearLog();
        m_owner.tapOn(u"categoryDialog"_s, u"formSave"_s);
        QTRY_VERIFY2_WITH_TIMEOUT(tree().startsWith(kNewName + u" | Горячие напитки | "_s),
                                  qPrintable(m_owner.log() + requestsOf(m_service)), 30000);
        const qsizetype renamed = lastRequestAt(m_service, "PATCH", kCategoriesPath);
        QTRY_VERIFY2_WITH_TIMEOUT(lastRequestAt(m_service, "GET", kMenuPath) > renamed,
                                  qPrintable(requestsOf(m_service)), 30000);
        m_owner.backToOfficeHome();

        // The till: the group first on its rail, under its new name.
        m_owner.enterTill();
        QTRY_VERIFY2_WITH_TIMEOUT(m_owner.lastSaid(u"till rail"_s).value_or(QString()).contains(kNewName),
                                  qPrintable(m_owner.log()), 30000);
        const QStringList rail = m_owner.lastSaid(u"till rail"_s)->split(u" | "_s);
        QVERIFY2(!rail.contains(u"Выпечка"_s), qPrintable(rail.join(u", "_s)));
        QVERIFY2(rail.indexOf(kNewName) >= 0 && rail.indexOf(kNewName) < rail.indexOf(u"Горячие напитки"_s),
                 qPrintable(rail.join(u", "_s)));
    }
};

VELK_TEST(CategoriesRoadTest)

#include "categories_road_test.moc"
