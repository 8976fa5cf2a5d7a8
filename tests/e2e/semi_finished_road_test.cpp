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

// Names the form in the log; the controls' places are looked up under it.
const QString kIngredientForm = u"ingredient form"_s;
// Both lists are the same screen type: the second word tells which one is open.
const QString kSemiFinishedScreen = u"MenuIngredientsScreen semiFinishedScreen"_s;
const QString kIngredientsScreen = u"MenuIngredientsScreen ingredientsScreen"_s;

} // namespace

// A semi-finished product made with the shipped client: the owner adds
// "Тесто" (кг) of 0.6 flour and 0.4 water under "Полуфабрикаты", each
// component found by typing in its picker; it lists there and not under
// "Ингредиенты", and the stand-in holds its recipe.
class SemiFinishedRoadTest : public QObject
{
    Q_OBJECT

private:
    // Declared before the client, so it is destroyed after it.
    StandIn m_service;
    PosClient m_owner;

    // The stand-in's stock item of that name at the demo location; null when none.
    Json stockItem(const std::string &name)
    {
        // The name must match whole, and the first such row wins.
        for (const Json &row : m_service.state()["store"]["loc-center"]["stock"]) {
            if (row.value("name", std::string()) == name)
                return row;
        }
        return Json();
    }

    // The recipe line's component, picked by typing part of its name into
    // the picker's search and taking the first it finds.
    void pickComponent(int line, const QString &typed, const QString &expected)
    {
        const QString picker = u"recipeComponent-%1"_s.arg(line);
        // Up to four tries, ended as soon as the form's fields hold the expected component id. The
        // id decides, not the typed text: a wrong first match leads to another try.
        for (int tries = 0; tries < 4 && !m_owner.formFields().contains(expected); ++tries) {
            // The form's lines stay, as the tap reads the picker's place from them. The ModalRoute
            // of an earlier picker goes, so the wait below is for this one.
            m_owner.clearLog({kIngredientForm});
            m_owner.tapPlaced(picker, kIngredientForm);
            QTRY_VERIFY2_WITH_TIMEOUT(m_owner.drawn(u"ModalRoute"_s), qPrintable(m_owner.log()), 30000);
            m_owner.type(typed);
            m_owner.key(u"Return"_s);
            (void)QTest::qWaitFor([&] { return m_owner.formFields().contains(expected); }, 8000);
        }
        QVERIFY2(m_owner.formFields().contains(expected), qPrintable(m_owner.log()));
    }

private slots:
    void initTestCase() { m_owner.setUp(m_service); }
    void cleanup() { m_owner.stop(); }

    void doughListsUnderSemiFinished()
    {
        m_owner.openOfficeHome(m_service, u"1111"_s);
        if (QTest::currentTestFailed())
            return;
        m_owner.openTile(u"полуфаб"_s, u"tileSemiFinished"_s, kSemiFinishedScreen);
        QTRY_VERIFY2_WITH_TIMEOUT(m_owner.lastSaid(u"semi-finished"_s).has_value(), qPrintable(m_owner.log()),
                                  30000);
        m_owner.clearLog({u"places semiFinishedScreen"_s});
        m_owner.tapOn(u"semiFinishedScreen"_s, u"ingredientsAdd"_s);
        QTRY_VERIFY2_WITH_TIMEOUT(m_owner.drawn(u"IngredientForm ingredientForm"_s),
                                  qPrintable(m_owner.log()), 30000);

        m_owner.typeIntoForm(kIngredientForm, u"ingredientName"_s, u"Тесто"_s, u"\"name\":\"Тесто\""_s);
        m_owner.typeIntoForm(kIngredientForm, u"ingredientUnit"_s, u"кг"_s, u"\"unit\":\"кг\""_s);
        // Recipe lines count from 0; the new line's picker has to be placed before it can be
        // tapped.
        m_owner.tapPlaced(u"recipeAdd"_s, kIngredientForm);
        QTRY_VERIFY2_WITH_TIMEOUT(m_owner.placed(u"recipeComponent-0"_s, kIngredientForm).has_value(),
                                  qPrintable(m_owner.log()), 30000);
        pickComponent(0, u"Мука"_s, u"\"componentId\":\"st-flour\""_s);
        // Typed with a decimal comma, held by the form as the number 0.6.
        m_owner.typeIntoForm(kIngredientForm, u"recipeQty-0"_s, u"0,6"_s, u"\"quantity\":0.6"_s);
        m_owner.tapPlaced(u"recipeAdd"_s, kIngredientForm);
        QTRY_VERIFY2_WITH_TIMEOUT(m_owner.placed(u"recipeComponent-1"_s, kIngredientForm).has_value(),
                                  qPrintable(m_owner.log()), 30000);
        pickComponent(1, u"Вода пит"_s, u"\"componentId\":\"st-water\""_s);
        m_owner.typeIntoForm(kIngredientForm, u"recipeQty-1"_s, u"0,4"_s, u"\"quantity\":0.4"_s);
        // Stops before saving if a field or a component above did not take.
        if (QTest::currentTestFailed())
            return;

        // From here the service's log holds just what saving brings, which a failure below prints.
        m_service.clearLog();
        m_owner.tapPlaced(u"formSave"_s, kIngredientForm);
        QTRY_VERIFY2_WITH_TIMEOUT(
            m_owner.lastSaid(u"semi-finished"_s).value_or(QString()).contains(u"Тесто"_s),
            qPrintable(m_owner.log() + requestsOf(m_service)), 30000);
        const Json dough = stockItem("Тесто");
        QVERIFY2(dough.is_object(), m_service.state()["store"]["loc-center"]["stock"].dump().c_str());
        QCOMPARE(dough.value("unit", std::string()), std::string("кг"));
        const Json recipe = dough.value("recipe", Json());
        // The whole array is compared: two lines in this order, with no further keys in either.
        QVERIFY2(recipe == (Json{{{"componentId", "st-flour"}, {"quantity", 0.6}},
                                 {{"componentId", "st-water"}, {"quantity", 0.4}}}),
                 dough.dump().c_str());
        m_owner.backToOfficeHome();

        // The ingredients list shows the raw items, not the dough.
        m_owner.openTile(u"ингред"_s, u"tileIngredients"_s, kIngredientsScreen);
        // The flour shows that the list has loaded; without this wait, the dough's absence below
        // could pass on a list still empty.
        QTRY_VERIFY2_WITH_TIMEOUT(
            m_owner.lastSaid(u"ingredients"_s).value_or(QString()).contains(u"Мука пшеничная"_s),
            qPrintable(m_owner.log()), 30000);
        QVERIFY2(!m_owner.lastSaid(u"ingredients"_s)->contains(u"Тесто"_s), qPrintable(m_owner.log()));
    }
};

VELK_TEST(SemiFinishedRoadTest)

#include "semi_finished_road_test.moc"
