#include "test_main.h"

#include "core/json.h"
#include "pos_client.h"
#include "service_requests.h"
#include "standin.h"

#include <QTest>

#include <functional>
#include <optional>
#include <utility>

using namespace velk;
using namespace velk::core;
using namespace Qt::StringLiterals;

using standin::StandIn;

namespace {

const QString kSizesForm = u"product form"_s;
const QString kSizesProductsPath = u"/api/pos/loc-center/products"_s;
// The first tile of the till board's products in the 1280×800 window.
constexpr QPoint kSizesFirstTile{792, 175};

} // namespace

// A new dish sold in two sizes with the shipped client, as the demo owner
// (PIN 1111) with the day already open: "Блюда", "Добавить", its name and
// price, the scale "Объём" with 230 and 300 мл ticked and priced, milk in
// its recipe, "Сохранить". The service keeps the sizes and the recipe; once
// the till's menu is synced, a tap on the dish offers the two sizes at
// their prices.
class ProductSizesRoadTest : public QObject
{
    Q_OBJECT

private:
    StandIn m_service;
    PosClient m_owner;

    // What the open form would save, as it last said, read as JSON.
    Json formFields() const
    {
        const Json fields = Json::parse(m_owner.formFields().toStdString(), nullptr, false);
        return fields.is_object() ? fields : Json::object();
    }

    // Types `text` into the form's `field` in place of what it held.
    void typeInto(const QString &field, const QString &text)
    {
        m_owner.tapPlaced(field, kSizesForm);
        m_owner.xdotool({u"key"_s, u"ctrl+a"_s, u"BackSpace"_s});
        m_owner.type(text);
    }

    // Types each field's text in turn, again while the form's fields do not
    // say `holds`: a letter typed on a busy machine can go astray. Prices
    // and a size's fields do not show the form again, so the last field is
    // one that does.
    void typeUntil(const QList<std::pair<QString, QString>> &typed,
                   const std::function<bool(const Json &)> &holds)
    {
        for (int tries = 0; tries < 4 && !QTest::currentTestFailed(); ++tries) {
            for (const auto &[field, text] : typed)
                typeInto(field, text);
            if (QTest::qWaitFor([&] { return holds(formFields()); }, 8000))
                return;
        }
        QVERIFY2(holds(formFields()), qPrintable(m_owner.log()));
    }

    // Ticks the scale's size in row `index` until its price field shows.
    void tickSize(int index)
    {
        const QString price = u"productSizePrice-%1"_s.arg(index);
        for (int tries = 0; tries < 4 && !m_owner.placed(price, kSizesForm) && !QTest::currentTestFailed();
             ++tries) {
            m_owner.tapPlaced(u"productSizeCheck-%1"_s.arg(index), kSizesForm);
            (void)QTest::qWaitFor([&] { return m_owner.placed(price, kSizesForm).has_value(); }, 8000);
        }
        QVERIFY2(m_owner.placed(price, kSizesForm).has_value(), qPrintable(m_owner.log()));
    }

    static std::optional<Json> variantNamed(const Json &fields, const std::string &name)
    {
        const Json variants = fields.value("variants", Json::array());
        for (const Json &variant : variants) {
            if (variant.is_object() && variant.value("name", Json()) == Json(name))
                return variant;
        }
        return std::nullopt;
    }

private slots:
    void initTestCase() { m_owner.setUp(m_service); }
    void cleanup() { m_owner.stop(); }

    void dishInTwoSizesReachesTheTill()
    {
        PosClient::openDayOnService(m_service, "u-owner");
        m_owner.openOfficeHome(m_service, u"1111"_s);
        if (QTest::currentTestFailed())
            return;
        m_owner.openTile(u"блюда"_s, u"tileDishes"_s, u"MenuProductsScreen productsScreen"_s);
        QTRY_VERIFY2_WITH_TIMEOUT(m_owner.records(u"products"_s).join(u'\n').contains(u"Плов"_s),
                                  qPrintable(m_owner.log()), 30000);
        m_owner.tapOn(u"productsScreen"_s, u"productsAdd"_s);
        QTRY_VERIFY2_WITH_TIMEOUT(m_owner.placed(u"productName"_s, kSizesForm).has_value(),
                                  qPrintable(m_owner.log()), 30000);
        // The price first: a size ticked later takes it.
        typeUntil({{u"productPrice"_s, u"20000"_s}, {u"productName"_s, u"Какао"_s}}, [](const Json &fields) {
            return fields.value("name", Json()) == Json("Какао") &&
                   fields.value("basePrice", Json()) == Json(2000000);
        });

        // The scales' list: "Без шкалы", "Объём", "Порция", "Пицца".
        const auto volume = [this] { return formFields().value("sizeScaleId", Json()) == Json("ss-volume"); };
        for (int tries = 0; tries < 4 && !volume() && !QTest::currentTestFailed(); ++tries) {
            m_owner.tapPlaced(u"productScale"_s, kSizesForm);
            m_owner.key(u"Home"_s);
            m_owner.key(u"Down"_s);
            m_owner.key(u"Return"_s);
            (void)QTest::qWaitFor(volume, 8000);
        }
        QVERIFY2(volume(), qPrintable(m_owner.log()));

        // 230 and 300 мл ticked, each at the dish's price.
        tickSize(0);
        tickSize(1);
        QTRY_VERIFY2_WITH_TIMEOUT(variantNamed(formFields(), "230 мл") &&
                                      variantNamed(formFields(), "300 мл"),
                                  qPrintable(m_owner.log()), 30000);

        // Milk in the recipe, found by the picker's search.
        m_owner.tapPlaced(u"productRecipeAdd"_s, kSizesForm);
        QTRY_VERIFY2_WITH_TIMEOUT(m_owner.placed(u"productRecipeComponent-0"_s, kSizesForm).has_value(),
                                  qPrintable(m_owner.log()), 30000);
        m_owner.clearLog({kSizesForm});
        m_owner.tapPlaced(u"productRecipeComponent-0"_s, kSizesForm);
        QTRY_VERIFY2_WITH_TIMEOUT(m_owner.drawn(u"ModalRoute"_s), qPrintable(m_owner.log()), 30000);
        m_owner.type(u"Молоко"_s);
        m_owner.key(u"Return"_s);
        QTRY_COMPARE_WITH_TIMEOUT(m_owner.lastScreen(), u"ProductForm productForm"_s, 30000);

        // 300 мл priced 25 000, then 0,2 л of milk a cup.
        typeUntil({{u"productSizePrice-1"_s, u"25000"_s}, {u"productRecipeQty-0"_s, u"0,2"_s}},
                  [](const Json &fields) {
                      const std::optional<Json> large = variantNamed(fields, "300 мл");
                      return large && large->value("priceDelta", Json()) == Json(500000) &&
                             fields.value("recipe", Json()) ==
                                 Json::parse(R"([{"componentId":"st-milk","quantity":0.2}])");
                  });

        m_service.clearLog();
        m_owner.tapPlaced(u"formSave"_s, kSizesForm);
        QTRY_VERIFY2_WITH_TIMEOUT(m_service.count("POST", kSizesProductsPath) == 1,
                                  qPrintable(requestsOf(m_service)), 30000);
        const Json sent = m_service.logFor("POST", kSizesProductsPath).first().json();
        QVERIFY2(sent.value("sizeScaleId", Json()) == Json("ss-volume"), sent.dump().c_str());
        const Json variants = sent.value("variants", Json::array());
        QCOMPARE(variants.size(), size_t(2));
        QCOMPARE(variants[0].value("name", std::string()), std::string("230 мл"));
        QCOMPARE(variants[0].value("sizeId", std::string()), std::string("ss-volume-230"));
        QCOMPARE(variants[0].value("priceDelta", qint64(-1)), qint64(0));
        QCOMPARE(variants[1].value("name", std::string()), std::string("300 мл"));
        QCOMPARE(variants[1].value("sizeId", std::string()), std::string("ss-volume-300"));
        QCOMPARE(variants[1].value("priceDelta", qint64(-1)), qint64(500000));
        QVERIFY2(sent.value("recipe", Json()) == Json::parse(R"([{"componentId":"st-milk","quantity":0.2}])"),
                 sent.dump().c_str());

        // The till's menu synced after the save.
        const qsizetype created = lastRequestAt(m_service, "POST", kSizesProductsPath);
        QTRY_VERIFY2_WITH_TIMEOUT(lastRequestAt(m_service, "GET", u"/api/pos/loc-center/menu"_s) > created,
                                  qPrintable(requestsOf(m_service)), 30000);
        m_owner.backToOfficeHome();

        // The till: the dish found by the board's search, then tapped.
        m_owner.enterTill();
        m_owner.tapPlaced(u"boardSearch"_s, u"board heading"_s);
        QTRY_VERIFY2_WITH_TIMEOUT(m_owner.placed(u"boardSearchBack"_s, u"board heading"_s).has_value(),
                                  qPrintable(m_owner.log()), 30000);
        m_owner.type(u"какао"_s);
        QTRY_COMPARE_WITH_TIMEOUT(m_owner.lastSaid(u"till board"_s).value_or(QString()), u"Какао"_s, 30000);
        m_owner.clearLog();
        QVERIFY2(m_owner.pressUntilShown(kSizesFirstTile.x(), kSizesFirstTile.y(), u"ModalRoute"_s),
                 qPrintable(m_owner.log()));
        QTRY_COMPARE_WITH_TIMEOUT(m_owner.lastSaid(u"product options"_s).value_or(QString()),
                                  u"230 мл 20 000 | 300 мл 25 000"_s, 30000);
    }
};

VELK_TEST(ProductSizesRoadTest)

#include "product_sizes_road_test.moc"
