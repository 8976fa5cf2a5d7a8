#include "pos_client.h"
#include "test_main.h"

#include "standin.h"

#include <QTest>

using namespace Qt::StringLiterals;
using standin::Json;

namespace {

const QString kPhone = u"+998901112233"_s;
// Latin letters: under load xdotool's remapped Cyrillic keys can reach the
// client as others.
const QString kName = u"Lola"_s;

} // namespace

// The shipped client as the demo owner (PIN 1111): the personal page, then
// "Гости", "Добавить", the phone and the name, "Сохранить"; the stand-in
// holds the guest. Started again with the service down, the guests page
// still lists her and the personal page shows what it showed online, both
// from the device.
class GuestsRoadTest : public QObject
{
    Q_OBJECT

private:
    standin::StandIn m_service; // the demo data of scripts/run
    PosClient m_client;

    // The tile's page, opened from the office home once it shows `logged`.
    void openPage(const QString &tile, const QString &screen, const QString &logged)
    {
        m_client.clearLog();
        QVERIFY2(m_client.pressPlacedUntilShown(tile, screen), qPrintable(m_client.log()));
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.lastSaid(logged).has_value(), qPrintable(m_client.log()), 30000);
    }

    void backHome()
    {
        m_client.clearLog();
        QVERIFY2(m_client.pressBackUntilShown(u"CabinetScreen officeHome"_s), qPrintable(m_client.log()));
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.lastScreen() == u"CabinetScreen officeHome"_s,
                                  qPrintable(m_client.log()), 30000);
    }

    // Whether the client's stored copy of a cached list holds `text`.
    bool deviceListHolds(const QString &list, const QString &text)
    {
        const velk::platform::Prefs prefs(m_client.preferencesPath());
        const std::optional<Json> kept = prefs.value(u"velk.offline.loc-center.list."_s + list);
        return kept && QString::fromStdString(kept->dump()).contains(text);
    }

    bool serviceHoldsTheGuest() const
    {
        for (const Json &guest : m_service.state()["customers"]) {
            if (guest.value("phone", std::string()) == kPhone.toStdString() &&
                guest.value("name", std::string()) == kName.toStdString())
                return true;
        }
        return false;
    }

private slots:
    void initTestCase() { m_client.setUp(m_service); }

    void cleanup()
    {
        m_client.stop();
        m_service.setDown(false);
    }

    void ownerAddsAGuestAndReadsBothPagesOffline()
    {
        m_client.openOfficeHome(m_service, u"1111"_s);
        if (QTest::currentTestFailed())
            return;
        openPage(u"tilePersonalPage"_s, u"PersonalPageScreen personalPageScreen"_s, u"personal page"_s);
        const QString figures = *m_client.lastSaid(u"personal page"_s);
        QVERIFY2(figures.startsWith(u"today | "_s), qPrintable(figures));
        backHome();

        m_client.searchTiles(u"Гости"_s, u"tileCustomers"_s);
        openPage(u"tileCustomers"_s, u"CustomersScreen customersScreen"_s, u"records customers"_s);
        m_client.tapOn(u"customersScreen"_s, u"customersAdd"_s);
        m_client.typeIntoField(u"customerDialog"_s, u"customerPhone"_s, kPhone);
        m_client.typeIntoField(u"customerDialog"_s, u"customerName"_s, kName);
        m_client.tapOn(u"customerDialog"_s, u"Сохранить"_s);
        QTRY_VERIFY2_WITH_TIMEOUT(serviceHoldsTheGuest(), qPrintable(m_client.log()), 30000);
        const QString row = kName + u" · "_s + kPhone + u" · Ещё не заказывал"_s;
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.records(u"customers"_s).contains(row), qPrintable(m_client.log()),
                                  30000);
        // A list the device can fetch again is written a moment after it
        // changes; the client is stopped as a power cut would stop it, so
        // the road waits until the device holds the new list.
        QTRY_VERIFY_WITH_TIMEOUT(deviceListHolds(u"customers.u-owner"_s, kName), 30000);
        QTRY_VERIFY_WITH_TIMEOUT(deviceListHolds(u"personal.u-owner.today"_s, u"minutes"_s), 30000);

        // Started again without the service: both pages from the device.
        m_service.setDown(true);
        m_client.stop();
        m_client.start(m_service);
        QTRY_VERIFY_WITH_TIMEOUT(m_client.drawn(u"LoginScreen"_s), 30000);
        m_client.typeOwnerPin();
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.shows(u"CabinetScreen officeHome"_s), qPrintable(m_client.log()),
                                  30000);
        m_client.searchTiles(u"Гости"_s, u"tileCustomers"_s);
        openPage(u"tileCustomers"_s, u"CustomersScreen customersScreen"_s, u"records customers"_s);
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.records(u"customers"_s).contains(row), qPrintable(m_client.log()),
                                  30000);
        backHome();
        m_client.searchTiles(QString(), u"tilePersonalPage"_s);
        openPage(u"tilePersonalPage"_s, u"PersonalPageScreen personalPageScreen"_s, u"personal page"_s);
        QCOMPARE(*m_client.lastSaid(u"personal page"_s), figures);
    }
};

VELK_TEST(GuestsRoadTest)
#include "guests_road_test.moc"
