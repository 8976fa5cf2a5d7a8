#include "test_main.h"

#include "pos_client.h"
#include "standin.h"

#include <QRegularExpression>
#include <QTest>

using namespace Qt::StringLiterals;

using standin::StandIn;

namespace {

const QString kSettings = u"CustomerDisplaySettingsScreen customerDisplaySettingsScreen"_s;
const QString kTill = u"TillScreen till"_s;
const QString kHub = u"HubScreen hubScreen"_s;

} // namespace

// The demo owner in the shipped client, the day open: the guests' display
// switched on from the till's tools comes up as a window of its own titled
// "Дисплей покупателя" while the till keeps the keyboard; two products on the
// order reach it as a building order of two lines, a cash payment with change
// as the thank-you page with the change and, a few seconds later, the idle
// page. Its window closed from outside, the settings say it is closed.
class CustomerDisplayRoadTest : public QObject
{
    Q_OBJECT

private:
    StandIn m_service; // the demo data of scripts/run
    PosClient m_client;

    // The display's settings from the till's tools, opened as the screen
    // log says where their tile stands.
    void openDisplaySettings()
    {
        m_client.openTools();
        if (QTest::currentTestFailed())
            return;
        m_client.clearLog({u"tools"_s});
        QVERIFY2(m_client.pressPlacedUntilShown(u"toolCustomerDisplay"_s, kSettings, u"tools"_s),
                 qPrintable(m_client.log()));
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.drawn(kSettings), qPrintable(m_client.log()), 30000);
    }

    // The footer's "Назад" of the page shown, once, until `screen` shows.
    void back(const QString &screen)
    {
        m_client.clearLog();
        m_client.tapBack();
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.lastScreen() == screen, qPrintable(m_client.log()), 30000);
    }

    // The window on the screen titled as the guests' display; empty while
    // there is none.
    QString displayWindow()
    {
        return m_client
            .xdotoolOutput({u"search"_s, u"--onlyvisible"_s, u"--name"_s, u"^Дисплей покупателя$"_s})
            .section(u'\n', 0, 0);
    }

    QString focused() { return m_client.xdotoolOutput({u"getwindowfocus"_s}); }

private slots:
    void initTestCase() { m_client.setUp(m_service); }

    void cleanup() { m_client.stop(); }

    void ownerShowsTheOrderToTheGuests()
    {
        PosClient::openDayOnService(m_service, "u-owner");
        m_client.openOfficeHome(m_service, u"1111"_s);
        if (QTest::currentTestFailed())
            return;
        m_client.enterTill();
        openDisplaySettings();
        if (QTest::currentTestFailed())
            return;

        // Switched on: the display starts as a second window, placed on the
        // only monitor before it shows.
        m_client.clearLog({u"places customerDisplaySettingsScreen"_s});
        m_client.tapOn(u"customerDisplaySettingsScreen"_s, u"displayEnabled"_s);
        // The pointer leaves where the display will stand, so the till reads
        // no event of its showing: the till's own last event is older than
        // the display's activation, and a single request for the keyboard,
        // stamped with that time, would be ignored.
        m_client.xdotool({u"mousemove"_s, u"1270"_s, u"790"_s});
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.log().contains(u"display: shown"_s), qPrintable(m_client.log()),
                                  30000);
        const qsizetype placed = m_client.log().indexOf(u"display: placed"_s);
        QVERIFY2(placed >= 0 && placed < m_client.log().indexOf(u"display: shown"_s),
                 qPrintable(m_client.log()));
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.log().contains(u"display window: Окно дисплея открыто"_s),
                                  qPrintable(m_client.log()), 30000);
        QString display;
        QTRY_VERIFY2_WITH_TIMEOUT(!(display = displayWindow()).isEmpty(), qPrintable(m_client.log()), 30000);
        QVERIFY(display != m_client.mainWindow());
        // The display took nothing from the cashier: once the display is
        // active and the till has taken the keyboard back, the keyboard is
        // the till's (compared then, not before the display's own activation
        // could land).
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.log().contains(u"windows: focus"_s), qPrintable(m_client.log()),
                                  30000);
        QVERIFY2(m_client.log().indexOf(u"display: active"_s) >= 0 &&
                     m_client.log().indexOf(u"display: active"_s) <
                         m_client.log().indexOf(u"windows: focus"_s),
                 qPrintable(m_client.log()));
        QCOMPARE(focused(), m_client.mainWindow());
        // The road's screen is a single monitor, where the display's window
        // stands centred over the till's: the cashier's clicks go to the till
        // once it is raised, as a click on it would raise it under a window
        // manager.
        m_client.xdotool({u"windowraise"_s, m_client.mainWindow()});

        back(kHub);
        back(kTill);
        if (QTest::currentTestFailed())
            return;

        // "Латте" and "Самса", the first and third of the popular products.
        m_client.clearLog();
        m_client.click(792, 175);
        m_client.click(1071, 175);
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.log().contains(u"display: snapshot building lines=2 "_s),
                                  qPrintable(m_client.log()), 30000);

        // "КАССА", then the first amount above the bill the guest may hand
        // over, and "Оплатить".
        QVERIFY2(m_client.pressPayUntilShown(), qPrintable(m_client.log()));
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.drawn(u"ModalRoute"_s), qPrintable(m_client.log()), 30000);
        m_client.clearLog({u"payment"_s});
        m_client.tapPlaced(u"cashQuick1"_s, u"payment"_s);
        m_client.tapPlaced(u"acceptPayment"_s, u"payment"_s);
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.toasted(u"Оплачено"_s), qPrintable(m_client.log()), 30000);

        // The thank-you page with the change, then the idle page.
        const QRegularExpression thanks(u"display: snapshot thanks lines=0 locale=ru change=([1-9][0-9]*)"_s);
        QTRY_VERIFY2_WITH_TIMEOUT(thanks.match(m_client.log()).hasMatch(), qPrintable(m_client.log()), 30000);
        const qsizetype thanked = thanks.match(m_client.log()).capturedStart();
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.log().indexOf(u"display: snapshot idle"_s, thanked) > thanked,
                                  qPrintable(m_client.log()), 30000);
        QCOMPARE(focused(), m_client.mainWindow());

        // The display's window closed from outside: its settings say so.
        openDisplaySettings();
        if (QTest::currentTestFailed())
            return;
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.log().contains(u"display window: Окно дисплея открыто"_s),
                                  qPrintable(m_client.log()), 30000);
        m_client.xdotool({u"windowkill"_s, display});
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.log().contains(u"display window: Окно дисплея закрыто"_s),
                                  qPrintable(m_client.log()), 30000);
        QTRY_VERIFY2_WITH_TIMEOUT(displayWindow().isEmpty(), qPrintable(m_client.log()), 30000);
    }
};

VELK_TEST(CustomerDisplayRoadTest)

#include "customer_display_road_test.moc"
