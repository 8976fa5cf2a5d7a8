#include "test_main.h"

#include "pos_client.h"
#include "standin.h"

#include <QTest>

using namespace Qt::StringLiterals;

using standin::Json;

namespace {

const QString kSettings = u"pickupBoardSettingsScreen"_s;
const QString kBoardPickup = u"pickupScreen"_s;

} // namespace

// The shipped client as the demo owner: "Табло для гостей" on the office
// home; a new ready title typed and a colour chosen by its hex, then saved:
// the stand-in stores both, and the pickup screen's board, from the synced
// menu, shows the new title.
class PickupBoardSettingsRoadTest : public QObject
{
    Q_OBJECT

private:
    standin::StandIn m_service; // the demo data of scripts/run
    PosClient m_client;

    Json storedSettings() { return m_service.state()["boards"][0]["settings"]; }

    // Clears the field the screen names and types into it.
    void retype(const QString &screen, const QString &field, const QString &text)
    {
        m_client.tapOn(screen, field);
        m_client.key(u"ctrl+a"_s);
        m_client.key(u"BackSpace"_s);
        m_client.type(text);
    }

private slots:
    void initTestCase() { m_client.setUp(m_service); }

    void cleanup() { m_client.stop(); }

    void ownerRetitlesTheBoard()
    {
        m_client.openOfficeHome(m_service, u"1111"_s);
        if (QTest::currentTestFailed())
            return;
        m_client.searchTiles(u"табло"_s, u"tilePickupBoard"_s);
        m_client.clearLog();
        QVERIFY2(m_client.pressPlacedUntilShown(u"tilePickupBoard"_s,
                                                u"PickupBoardSettingsScreen pickupBoardSettingsScreen"_s),
                 qPrintable(m_client.log()));

        const QString title = u"Zaberite zakaz"_s;
        // The form's column scrolls under the left half of the window.
        m_client.scrollUntilPlaced(kSettings, u"board_readyTitle"_s, 280, 400);
        retype(kSettings, u"board_readyTitle"_s, title);
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.placedOn(kSettings, u"boardSave"_s).has_value(),
                                  qPrintable(m_client.log()), 30000);
        m_client.scrollUntilPlaced(kSettings, u"boardColour_readyColor"_s, 280, 400);
        m_client.tapOn(kSettings, u"boardColour_readyColor"_s);
        retype(u"colourDialog"_s, u"colourHex"_s, u"7C3AED"_s);
        m_client.tapOn(u"colourDialog"_s, u"Выбрать"_s);
        // A tap while the dialog still fades lands on it: tap until saved.
        const auto colourStored = [this] {
            return storedSettings().value("readyColor", std::string()) == "#7C3AED";
        };
        for (int tries = 0; tries < 10 && !colourStored() && !QTest::currentTestFailed(); ++tries) {
            m_client.tapOn(kSettings, u"boardSave"_s);
            (void)QTest::qWaitFor(colourStored, 3000);
        }
        QVERIFY2(colourStored(), qPrintable(m_client.log()));
        QCOMPARE(QString::fromStdString(storedSettings().value("readyTitle", std::string())), title);

        // The till that opens the board next starts from the synced menu.
        m_client.backToOfficeHome();
        m_client.searchTiles(u"выдача"_s, u"tilePickup"_s);
        m_client.clearLog();
        QVERIFY2(m_client.pressPlacedUntilShown(u"tilePickup"_s, u"PickupScreen pickupScreen"_s),
                 qPrintable(m_client.log()));
        m_client.tapOn(kBoardPickup, u"pickupBoardMode"_s);
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.lastSaid(u"pickup board ready title"_s) == title,
                                  qPrintable(m_client.log()), 30000);
    }
};

VELK_TEST(PickupBoardSettingsRoadTest)
#include "pickup_board_settings_road_test.moc"
