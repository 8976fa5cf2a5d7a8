#include "test_main.h"

#include "pos_client.h"
#include "standin.h"

#include <QTest>

using namespace Qt::StringLiterals;

using standin::Json;

namespace {

// What the road's new employee is called and signs in with.
const QString kName = u"Lola Rashidova"_s;
const QString kPhone = u"+998971234455"_s;
const QString kPin = u"5678"_s;
// This road has always typed at this pace; the others type faster.
constexpr int kKeyDelayMs = 150;

} // namespace

// The shipped client as the demo owner (PIN 1111) makes a position and an
// employee on it: "Роли доступа", "Добавить", "Стажёр" with "Касса" and
// "Скидка на чек", "Сохранить"; then "Персонал", "Добавить", the name, the
// phone, PIN 5678 and "Стажёр", "Сохранить". The lock, then PIN 5678: the
// office home is the new employee's, with what the position allows.
class StaffRoadTest : public QObject
{
    Q_OBJECT

private:
    standin::StandIn m_service; // the demo data of scripts/run
    PosClient m_client;

    // The list page behind the tile found by `search`, loaded.
    void openList(const QString &search, const QString &tile, const QString &screen, const QString &list)
    {
        m_client.searchTiles(search, tile);
        m_client.clearLog();
        QVERIFY2(m_client.pressPlacedUntilShown(tile, screen), qPrintable(m_client.log()));
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.lastSaid(u"records "_s + list).has_value(),
                                  qPrintable(m_client.log()), 30000);
    }

    // The list's "Добавить" until its form shows and has drawn itself.
    void openForm(const QString &screen, const QString &add, const QString &form)
    {
        m_client.tapOn(screen, add);
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.shows(u"OfficeFormPage "_s + form), qPrintable(m_client.log()),
                                  30000);
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.drawn(u"OfficeFormPage "_s + form), qPrintable(m_client.log()),
                                  30000);
    }

    // The list page's footer "Назад", back to the office home.
    void backHome()
    {
        m_client.clearLog();
        QVERIFY2(m_client.pressBackUntilShown(u"CabinetScreen officeHome"_s), qPrintable(m_client.log()));
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.lastScreen() == u"CabinetScreen officeHome"_s,
                                  qPrintable(m_client.log()), 30000);
    }

    const Json *positionNamed(const std::string &name)
    {
        for (const Json &position : m_service.state()["store"]["loc-center"]["positions"]) {
            if (position.value("name", std::string()) == name)
                return &position;
        }
        return nullptr;
    }

private slots:
    void initTestCase() { m_client.setUp(m_service); }

    void cleanup() { m_client.stop(); }

    void ownerAddsATraineeWhoSignsIn()
    {
        m_client.openOfficeHome(m_service, u"1111"_s);
        if (QTest::currentTestFailed())
            return;

        // The position: its name, the till, one right.
        openList(u"роли"_s, u"tilePositions"_s, u"PositionsScreen positionsScreen"_s, u"positions"_s);
        openForm(u"positionsScreen"_s, u"positionsAdd"_s, u"positionForm"_s);
        m_client.typeIntoField(u"positionForm"_s, u"positionName"_s, u"Стажёр"_s, std::nullopt, kKeyDelayMs);
        m_client.tapOn(u"positionForm"_s, u"Касса"_s);
        m_client.scrollUntilPlaced(u"positionForm"_s, u"Скидка на чек"_s, 900, 400);
        m_client.tapOn(u"positionForm"_s, u"Скидка на чек"_s);
        m_client.tapOn(u"positionForm"_s, u"formSave"_s);
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.records(u"positions"_s).contains(u"Стажёр · Касса · 1 прав"_s),
                                  qPrintable(m_client.log()), 30000);
        const Json *trainee = positionNamed("Стажёр");
        QVERIFY2(trainee, m_service.state()["store"]["loc-center"]["positions"].dump().c_str());
        QCOMPARE(QString::fromStdString((*trainee)["accessTypes"].dump()), u"[\"till\"]"_s);
        QCOMPARE(QString::fromStdString((*trainee)["permissions"].dump()), u"[\"order.discount\"]"_s);
        backHome();

        // The employee on it: the position is picked from the drop-down by
        // its first letter, which no other position starts with.
        openList(u"персонал"_s, u"tileStaff"_s, u"StaffScreen staffScreen"_s, u"staff"_s);
        openForm(u"staffScreen"_s, u"staffAdd"_s, u"staffForm"_s);
        m_client.typeIntoField(u"staffForm"_s, u"staffName"_s, kName, std::nullopt, kKeyDelayMs);
        m_client.typeIntoField(u"staffForm"_s, u"staffPhone"_s, kPhone, std::nullopt, kKeyDelayMs);
        // The PIN is a secret: the client says only how many digits arrived.
        m_client.typeIntoField(u"staffForm"_s, u"staffPin"_s, kPin, PosClient::hiddenText(kPin), kKeyDelayMs);
        m_client.chooseInDropDown(u"staffForm"_s, u"staffPosition"_s, u"С"_s, u"Стажёр"_s, kKeyDelayMs);
        m_client.tapOn(u"staffForm"_s, u"formSave"_s);
        const QString row = kName + u" · Стажёр · "_s + kPhone;
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.records(u"staff"_s).contains(row), qPrintable(m_client.log()),
                                  30000);
        backHome();

        // The lock, then the new PIN: the home greets the trainee and offers
        // the till, but not the staff the position may not manage.
        m_client.clearLog();
        m_client.tapPlaced(u"cabinetLock"_s);
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.drawn(u"LoginScreen"_s), qPrintable(m_client.log()), 30000);
        m_client.clearLog();
        m_client.typePin(kPin);
        QTRY_VERIFY2_WITH_TIMEOUT(
            m_client.lastSaid(u"office groups"_s).value_or(QString()).startsWith(kName + u" | "_s),
            qPrintable(m_client.log()), 30000);
        // The owner's home may still write its places after the lock: the
        // trainee's are the first line with the till's button and neither
        // staff tile.
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.placed(u"cabinetOrders"_s).has_value() &&
                                      !m_client.placed(u"tileStaff"_s) &&
                                      !m_client.placed(u"tilePositions"_s),
                                  qPrintable(m_client.log()), 30000);
    }
};

VELK_TEST(StaffRoadTest)
#include "staff_road_test.moc"
