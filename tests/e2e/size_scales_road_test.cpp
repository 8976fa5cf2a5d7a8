#include "test_main.h"

#include "pos_client.h"
#include "standin.h"

#include <QTest>

using namespace Qt::StringLiterals;

using standin::Json;

namespace {

// The list's "Добавить" at the footer's end of the 1280×800 window.
constexpr QPoint kScaleFooterEnd{1218, 768};

const QString kScaleForm = u"size scale form"_s;
const QString kProductForm = u"product form"_s;

} // namespace

// The shipped client as the demo owner (PIN 1111): "Шкалы размеров",
// "Добавить", "Порция" with the sizes "½", "1" and "1½", "Сохранить" — the
// list shows the new scale with its sizes and no dishes yet, and the
// service keeps it with an id for each size. A new dish's form then offers
// it in its scale drop-down.
class SizeScalesRoadTest : public QObject
{
    Q_OBJECT

private:
    standin::StandIn m_service; // the demo data of scripts/run
    PosClient m_client;

private slots:
    void initTestCase() { m_client.setUp(m_service); }

    void cleanup() { m_client.stop(); }

    void ownerAddsAPortionScale()
    {
        m_client.openOfficeHome(m_service, u"1111"_s);
        if (QTest::currentTestFailed())
            return;

        m_client.openTile(u"шкал"_s, u"tileSizeScales"_s, u"MenuSizeScalesScreen sizeScalesScreen"_s);
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.records(u"sizeScales"_s).size() == 3, qPrintable(m_client.log()),
                                  30000);
        m_client.clearLog();
        QVERIFY2(m_client.pressUntilShown(kScaleFooterEnd.x(), kScaleFooterEnd.y(),
                                          u"SizeScaleForm sizeScaleForm"_s),
                 qPrintable(m_client.log()));
        m_client.typeIntoForm(kScaleForm, u"scaleName"_s, u"Порция"_s, u"\"name\":\"Порция\""_s);
        m_client.typeIntoForm(kScaleForm, u"scaleSize-0"_s, u"½"_s, uR"([{"name":"½"}])"_s);
        m_client.tapPlaced(u"scaleAddSize"_s, kScaleForm);
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.placed(u"scaleSize-1"_s, kScaleForm).has_value(),
                                  qPrintable(m_client.log()), 30000);
        m_client.typeIntoForm(kScaleForm, u"scaleSize-1"_s, u"1"_s, uR"({"name":"½"},{"name":"1"}])"_s);
        m_client.tapPlaced(u"scaleAddSize"_s, kScaleForm);
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.placed(u"scaleSize-2"_s, kScaleForm).has_value(),
                                  qPrintable(m_client.log()), 30000);
        m_client.typeIntoForm(kScaleForm, u"scaleSize-2"_s, u"1½"_s, uR"({"name":"1"},{"name":"1½"}])"_s);

        // The log is kept: the form says where its buttons are only when they
        // move, and the list's rows name the new scale only once it is saved.
        m_client.tapPlaced(u"formSave"_s, kScaleForm);
        QTRY_VERIFY2_WITH_TIMEOUT(
            m_client.records(u"sizeScales"_s).contains(u"Порция · ½, 1, 1½  ·  Блюд: 0"_s),
            qPrintable(m_client.log()), 30000);
        const Json scales = m_service.state()["store"]["loc-center"]["sizeScales"];
        QCOMPARE(scales.size(), size_t(4));
        const Json saved = scales.back();
        QCOMPARE(saved.value("name", std::string()), std::string("Порция"));
        QCOMPARE(saved["sizes"].size(), size_t(3));
        for (const Json &size : saved["sizes"])
            QVERIFY2(size.value("id", Json()).is_string(), saved.dump().c_str());
        const QString savedId = QString::fromStdString(saved.value("id", std::string()));
        m_client.backToOfficeHome();

        // A new dish's form offers the new scale last, after the seeded
        // ones (one of which has the same name); chosen, its three sizes
        // are the form's rows.
        m_client.openTile(u"блюда"_s, u"tileDishes"_s, u"MenuProductsScreen productsScreen"_s);
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.records(u"products"_s).join(u'\n').contains(u"Плов"_s),
                                  qPrintable(m_client.log()), 30000);
        m_client.tapOn(u"productsScreen"_s, u"productsAdd"_s);
        QTRY_COMPARE_WITH_TIMEOUT(m_client.lastSaid(u"product scales"_s).value_or(QString()),
                                  u"Без шкалы | Объём | Порция | Пицца | Порция"_s, 30000);
        const QString chosen = u"\"sizeScaleId\":\""_s + savedId + u'"';
        for (int tries = 0;
             tries < 4 && !m_client.formFields().contains(chosen) && !QTest::currentTestFailed(); ++tries) {
            m_client.tapPlaced(u"productScale"_s, kProductForm);
            m_client.key(u"End"_s);
            m_client.key(u"Return"_s);
            (void)QTest::qWaitFor([&] { return m_client.formFields().contains(chosen); }, 8000);
        }
        QVERIFY2(m_client.formFields().contains(chosen), qPrintable(m_client.log()));
        for (const QString &row : {u"productSizeCheck-0"_s, u"productSizeCheck-1"_s, u"productSizeCheck-2"_s})
            QTRY_VERIFY2_WITH_TIMEOUT(m_client.placed(row, kProductForm).has_value(),
                                      qPrintable(m_client.log()), 30000);
        QVERIFY2(!m_client.placed(u"productSizeCheck-3"_s, kProductForm).has_value(),
                 qPrintable(m_client.log()));
    }
};

VELK_TEST(SizeScalesRoadTest)
#include "size_scales_road_test.moc"
