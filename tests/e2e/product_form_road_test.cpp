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

const QString kForm = u"product form"_s;
const QString kProductsPath = u"/api/pos/loc-center/products"_s;
// The till's "Горячие напитки" category tile.
constexpr int kHotDrinksX = 644, kHotDrinksY = 181;

} // namespace

// A new dish with the shipped client: "Блюда", "Добавить", its name, price
// and the bar's station, saved; the list shows it at its price, and once the
// till's menu is synced, the board offers it.
class ProductFormRoadTest : public QObject
{
    Q_OBJECT

private:
    StandIn m_service;
    PosClient m_owner;

    // Types into the form's field of that name in place of what it held.
    void typeInto(const QString &field, const QString &text)
    {
        m_owner.tapPlaced(field, kForm);
        m_owner.xdotool({u"key"_s, u"ctrl+a"_s, u"BackSpace"_s});
        m_owner.xdotool({u"type"_s, u"--delay"_s, u"60"_s, text});
    }

private slots:
    void initTestCase() { m_owner.setUp(m_service); }
    void cleanup() { m_owner.stop(); }

    void newDishReachesTheTill()
    {
        m_owner.openOfficeHome(m_service, u"1111"_s);
        if (QTest::currentTestFailed())
            return;
        m_owner.openTile(u"блюда"_s, u"tileDishes"_s, u"MenuProductsScreen productsScreen"_s);
        QTRY_VERIFY2_WITH_TIMEOUT(m_owner.records(u"products"_s).join(u'\n').contains(u"Плов"_s),
                                  qPrintable(m_owner.log()), 30000);

        m_owner.tapOn(u"productsScreen"_s, u"productsAdd"_s);
        QTRY_VERIFY2_WITH_TIMEOUT(m_owner.placed(u"productName"_s, kForm).has_value(),
                                  qPrintable(m_owner.log()), 30000);
        // The price first: of the text fields only the name shows the form again.
        typeInto(u"productPrice"_s, u"25000"_s);
        typeInto(u"productName"_s, u"Айран домашний"_s);
        QTRY_VERIFY2_WITH_TIMEOUT(m_owner.log().contains(u"\"name\":\"Айран домашний\""_s) &&
                                      m_owner.log().contains(u"\"basePrice\":2500000"_s),
                                  qPrintable(m_owner.log()), 30000);
        // The station's list: "Без станции", "Горячий цех", "Бар".
        m_owner.tapPlaced(u"productStation"_s, kForm);
        QTest::qWait(500);
        m_owner.xdotool({u"key"_s, u"Down"_s, u"Down"_s, u"Return"_s});
        QTRY_VERIFY2_WITH_TIMEOUT(m_owner.log().contains(u"\"station\":\"Бар\""_s), qPrintable(m_owner.log()),
                                  30000);

        m_service.clearLog();
        m_owner.tapPlaced(u"formSave"_s, kForm);
        QTRY_VERIFY2_WITH_TIMEOUT(m_service.count("POST", kProductsPath) == 1,
                                  qPrintable(requestsOf(m_service)), 30000);
        const Json sent = m_service.logFor("POST", kProductsPath).first().json();
        QCOMPARE(QString::fromStdString(sent.value("name", std::string())), u"Айран домашний"_s);
        QCOMPARE(sent.value("basePrice", qint64(0)), qint64(2500000));
        QCOMPARE(QString::fromStdString(sent.value("station", std::string())), u"Бар"_s);
        QCOMPARE(QString::fromStdString(sent.value("type", std::string())), u"dish"_s);

        // The list again, with the new dish at its price; the till's menu synced.
        QTRY_VERIFY2_WITH_TIMEOUT(
            m_owner.records(u"products"_s).join(u'\n').contains(u"Айран домашний · 25 000"_s),
            qPrintable(m_owner.log()), 30000);
        const qsizetype created = lastRequestAt(m_service, "POST", kProductsPath);
        QTRY_VERIFY2_WITH_TIMEOUT(lastRequestAt(m_service, "GET", u"/api/pos/loc-center/menu"_s) > created,
                                  qPrintable(requestsOf(m_service)), 30000);
        m_owner.backToOfficeHome();

        // The till: the board of its category (the first, "Горячие
        // напитки", in the 1280×800 window) offers the new dish.
        m_owner.openDayAndEnter(u"TillScreen till"_s);
        const auto offered = [this] {
            return m_owner.lastSaid(u"till board"_s).value_or(QString()).contains(u"Айран домашний"_s);
        };
        for (int tries = 0; tries < 5 && !offered(); ++tries) {
            m_owner.click(kHotDrinksX, kHotDrinksY);
            (void)QTest::qWaitFor(offered, 5000);
        }
        QTRY_VERIFY2_WITH_TIMEOUT(
            m_owner.lastSaid(u"till board"_s).value_or(QString()).contains(u"Айран домашний"_s),
            qPrintable(m_owner.lastSaid(u"till board"_s).value_or(m_owner.log().right(3000))), 30000);
    }
};

VELK_TEST(ProductFormRoadTest)

#include "product_form_road_test.moc"
