#include "test_main.h"

#include "pos_client.h"
#include "standin.h"

#include <QPoint>
#include <QTest>

#include <algorithm>

#include <set>

using namespace velk;

using standin::StandIn;

namespace {

// The till's bottom bar and its "Столы" (the bar names a button after its
// action).
const QString kTillBar = QStringLiteral("tillBottomBar");
const QString kTablesButton = QStringLiteral("tillBar-2");

// The demo location's tables that the seed does not hold.
QList<standin::Json> newTables(StandIn &service)
{
    static const std::set<std::string> seeded{"t-1", "t-2", "t-3", "t-4", "t-10", "t-11", "t-12"};
    QList<standin::Json> out;
    for (const standin::Json &table : service.state()["tables"]) {
        if (table.value("locationId", std::string()) == "loc-center" &&
            !seeded.contains(table.value("id", std::string())))
            out.append(table);
    }
    return out;
}

// Where the tables screen of the 1280×800 window draws the centre of a
// table of the main hall: the plan view spans x 202 to 1268 and y 68 to 664
// (the rail of 190, margins of 12, the bars and the hall strip round it),
// and the hall's plan, 30 units beyond its tables and decor (which reach
// from (20, 10) to (660, 320)), is fitted into it and centred.
QPoint onTablesScreen(const standin::Json &table)
{
    const double x = table.value("x", 0), y = table.value("y", 0);
    const double width = table.value("width", 0), height = table.value("height", 0);
    const double planWidth = std::max(660.0, x + width) + 30;
    const double planHeight = std::max(320.0, y + height) + 30;
    const double scale = std::min(1066 / planWidth, 596 / planHeight);
    const double left = 202 + (1066 - planWidth * scale) / 2;
    const double top = 68 + (596 - planHeight * scale) / 2;
    return QPointF(left + (x + width / 2) * scale, top + (y + height / 2) * scale).toPoint();
}

} // namespace

// The demo owner draws a table on the floor plan in the shipped client: the
// office page's "Схема зала", the round table tool, a drag, and a save that
// reaches the service; then the tables screen shows the new table where it
// was drawn.
class FloorEditorRoadTest : public QObject
{
    Q_OBJECT

private:
    StandIn m_service; // the demo data of scripts/run
    PosClient m_client;

private slots:
    void initTestCase() { m_client.setUp(m_service); }

    void cleanup() { m_client.stop(); }

    void ownerDrawsARoundTable()
    {
        // The owner's day is under way: the cash shift open, clocked in.
        PosClient::openDayOnService(m_service, "u-owner");
        m_client.openOfficeHome(m_service, QStringLiteral("1111"));
        if (QTest::currentTestFailed())
            return;
        // The "Схема зала" tile shows once the menu says the location serves
        // tables, so it is pressed until the editor opens.
        QVERIFY2(m_client.pressPlacedUntilShown(QStringLiteral("tileFloorPlan"),
                                                QStringLiteral("FloorEditorScreen floorEditor")),
                 qPrintable(m_client.log()));

        // "Круглый" puts the table on the main hall's first free spot,
        // (720, 20), drawn around (694, 230); a drag moves it by about
        // (129, 194) units, and "Сохранить" sends the plan.
        m_client.click(153, 140);
        m_client.xdotool({QStringLiteral("mousemove"), QStringLiteral("694"), QStringLiteral("230"),
                          QStringLiteral("mousedown"), QStringLiteral("1"), QStringLiteral("mousemove"),
                          QStringLiteral("730"), QStringLiteral("280"), QStringLiteral("mousemove"),
                          QStringLiteral("794"), QStringLiteral("380"), QStringLiteral("mouseup"),
                          QStringLiteral("1")});
        m_client.click(1217, 770);
        QTRY_COMPARE_WITH_TIMEOUT(newTables(m_service).size(), 1, 30000);
        const standin::Json table = newTables(m_service).first();
        QCOMPARE(table.value("name", std::string()), std::string("Стол 13"));
        QCOMPARE(table.value("shape", std::string()), std::string("circle"));
        QCOMPARE(table.value("zone", std::string()), std::string("Основной зал"));
        const int x = table.value("x", 0), y = table.value("y", 0);
        QVERIFY2(x >= 820 && x <= 880 && y >= 180 && y <= 240 && x % 10 == 0 && y % 10 == 0,
                 qPrintable(QStringLiteral("%1, %2").arg(x).arg(y)));

        // Back on the office home, "Заказы" opens the till and its "Столы"
        // the tables; a tap where the new table stands asks for its guests,
        // as on any free table.
        // The editor says the plan is saved once it has read it back; a back
        // before that would ask about the edits still under way.
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.toasted(QStringLiteral("Схема сохранена")),
                                  qPrintable(m_client.log()), 30000);
        m_client.clearLog();
        m_client.tapBack();
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.shows(QStringLiteral("CabinetScreen officeHome")),
                                  qPrintable(m_client.log()), 30000);
        m_client.clearLog();
        QVERIFY2(m_client.pressPlacedUntilShown(QStringLiteral("cabinetOrders"),
                                                QStringLiteral("TillScreen till")),
                 qPrintable(m_client.log()));
        // "Столы" joins the bar once the till knows the floor; before, its
        // place holds another button.
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.log().contains(QStringLiteral("till bar: Заказы | Столы")),
                                  qPrintable(m_client.log()), 30000);
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.placedOn(kTillBar, kTablesButton).has_value(),
                                  qPrintable(m_client.log()), 30000);
        QVERIFY2(m_client.pressOnUntilShown(kTillBar, kTablesButton, QStringLiteral("TablesScreen tables")),
                 qPrintable(m_client.log()));
        m_client.clearLog();
        const QPoint at = onTablesScreen(table);
        m_client.click(at.x(), at.y());
        QTRY_VERIFY2_WITH_TIMEOUT(
            m_client.shows(QStringLiteral("ModalRoute")),
            qPrintable(QStringLiteral("at %1, %2: ").arg(at.x()).arg(at.y()) + m_client.log()), 30000);
    }
};

VELK_TEST(FloorEditorRoadTest)
#include "floor_editor_road_test.moc"
