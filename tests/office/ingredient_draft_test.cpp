/*
 * Checks the ingredient form's draft: how a stored item turns into editable text, when the draft
 * may be saved, and which JSON a save would send. A test builds a draft from an optional stored
 * item and a flag that says whether it is a prepared one, edits the text fields and recipe rows as
 * the form would, then reads isValid() and fields(). Typed text stays text in the draft and
 * becomes numbers only in fields(). The lines and the kind shown in the list are static functions
 * of an item's JSON and need no draft.
 */
#include "test_main.h"

#include "office/ingredient_draft.h"

#include <QTest>

using namespace velk;
using namespace velk::office;
using namespace Qt::StringLiterals;

namespace {

const char *kDough = R"({"id":"st-dough","name":"Тесто","unit":"kg","minQuantity":2,"costPerUnit":1100000,)"
                     R"("type":"prepared","recipe":[{"componentId":"st-flour","quantity":0.6},)"
                     R"({"componentId":"st-water","quantity":0.4}]})";

// Compares JSON as compact text, so the order of the fields counts as well as their values. The
// expected strings keep the order in which fields were added, not the alphabetical one.
QString itemDumped(const Json &value)
{
    return QString::fromStdString(value.dump());
}

} // namespace

// The ingredient form's rules without its widgets: what it opens with, what
// a save sends, and how the list reads an item.
class IngredientDraftTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cost_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<qint64>("costPerUnit");
        // The typed amount is sent in hundredths: 12,5 becomes 1250, with the comma read as a
        // decimal point.
        QTest::newRow("a decimal comma") << u"12,5"_s << qint64(1250);
        // The blank between thousands is dropped before the number is read.
        QTest::newRow("grouped with cents") << u"1 234.56"_s << qint64(123456);
        QTest::newRow("empty") << u""_s << qint64(0);
        // Text that is no number is sent as 0, just like an empty field, and raises no error.
        QTest::newRow("not a number") << u"дорого"_s << qint64(0);
    }
    void cost()
    {
        QFETCH(QString, typed);
        QFETCH(qint64, costPerUnit);
        IngredientDraft draft(std::nullopt, false);
        draft.costText = typed;
        QCOMPARE(draft.fields()["costPerUnit"].get<qint64>(), costPerUnit);
    }

    void opening_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("cost");
        QTest::addColumn<QString>("minimum");
        // An empty "stored" column stands for no item. A new draft opens with an empty cost but
        // with "0" as its minimum.
        QTest::newRow("a new item") << QString() << QString() << u"0"_s;
        QTest::newRow("cost 0 shows empty")
            << uR"({"name":"Соль","unit":"g","costPerUnit":0})"_s << QString() << u"0"_s;
        // The way back from hundredths: 1250 opens as 12.5, without a trailing zero. The minimum
        // is not scaled.
        QTest::newRow("cents kept")
            << uR"({"name":"Соль","unit":"g","costPerUnit":1250,"minQuantity":0.35})"_s << u"12.5"_s
            << u"0.35"_s;
    }
    void opening()
    {
        QFETCH(QString, stored);
        QFETCH(QString, cost);
        QFETCH(QString, minimum);
        // An empty string is not valid JSON, so it is turned into nullopt before anything is
        // parsed.
        IngredientDraft draft(
            stored.isEmpty() ? std::nullopt : std::optional<Json>(Json::parse(stored.toStdString())), false);
        QCOMPARE(draft.costText, cost);
        QCOMPARE(draft.minQuantityText, minimum);
    }

    // The minimum is a decimal, sent as one and listed in its short form.
    void minimumStock()
    {
        IngredientDraft draft(std::nullopt, false);
        draft.name = u" Соль "_s;
        draft.unit = u" g "_s;
        draft.minQuantityText = u"0,350"_s;
        const Json body = draft.fields();
        // Name and unit are sent without their outer blanks, the untouched cost goes as 0, and
        // "0,350" goes as the number 0.35.
        QCOMPARE(itemDumped(body), uR"({"name":"Соль","unit":"g","costPerUnit":0,"minQuantity":0.35})"_s);
        // The caller passes the pattern, and {n} in it is replaced by the minimum. The body just
        // built for sending serves here as the listed item.
        QCOMPARE(IngredientDraft::detailLine(body, u"мин. {n}"_s), u"g · мин. 0.35"_s);
        QCOMPARE(IngredientDraft::costLine(Json::parse(R"({"unit":"kg","costPerUnit":1250})")),
                 u"12.5 / kg"_s);
        QCOMPARE(IngredientDraft::detailLine(Json::parse(R"({"unit":"kg"})"), u"мин. {n}"_s),
                 u"kg · мин. 0"_s);
    }

    // A raw ingredient has no recipe, whatever it was stored with, and no
    // body carries the kind.
    void rawIngredient()
    {
        // kDough is stored as prepared and with a recipe, yet the flag given to the constructor
        // decides: with false the draft has no rows, and none are needed for it to be valid.
        IngredientDraft draft(Json::parse(kDough), false);
        QVERIFY(draft.recipe().isEmpty());
        QVERIFY(draft.isValid());
        QVERIFY(!draft.fields().contains("recipe"));
        QVERIFY(!draft.fields().contains("type"));
    }

    // Only rows with a component are sent; a cleared quantity goes as 0.
    void recipe()
    {
        IngredientDraft draft(std::nullopt, true);
        draft.name = u"Тесто"_s;
        draft.unit = u"кг"_s;
        // Name and unit are set, so what is still missing is a recipe row with a component; an
        // empty row added next does not change that.
        QVERIFY(!draft.isValid());
        draft.addRow();
        QCOMPARE(draft.quantityText(0), u"0"_s);
        QVERIFY(!draft.hasComponent());
        QVERIFY(!draft.isValid());
        draft.setComponent(0, u"st-flour"_s);
        draft.setQuantityText(0, u"0,6"_s);
        draft.addRow();
        // This row gets a quantity but no component. It is left out of what is sent and does not
        // make the draft invalid.
        draft.setQuantityText(1, u"5"_s);
        draft.addRow();
        draft.setComponent(2, u"st-water"_s);
        draft.setQuantityText(2, u"0.4"_s);
        // Clearing the text must not bring back the earlier 0.4; the row is still sent, with
        // quantity 0.
        draft.setQuantityText(2, QString());
        QVERIFY(draft.isValid());
        QCOMPARE(itemDumped(draft.fields()),
                 uR"({"name":"Тесто","unit":"кг","costPerUnit":0,"minQuantity":0,"recipe":[)"
                 uR"({"componentId":"st-flour","quantity":0.6},{"componentId":"st-water","quantity":0}]})"_s);
        // Removing row 0 shifts the others down, so the next call takes out "st-water", by then at
        // index 1. What remains is the row without a component, which makes the draft invalid and
        // the recipe an empty list, not a missing field.
        draft.removeRow(0);
        draft.removeRow(1);
        QVERIFY(!draft.isValid());
        QCOMPARE(itemDumped(draft.fields()["recipe"]), u"[]"_s);
    }

    void nameAndUnitAreNeeded_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<bool>("valid");
        QTest::newRow("both") << u"Соль"_s << u"g"_s << true;
        // Blanks alone do not count as a name or a unit.
        QTest::newRow("blank name") << u"  "_s << u"g"_s << false;
        QTest::newRow("blank unit") << u"Соль"_s << u" "_s << false;
    }
    void nameAndUnitAreNeeded()
    {
        QFETCH(QString, name);
        QFETCH(QString, unit);
        QFETCH(bool, valid);
        IngredientDraft draft(std::nullopt, false);
        draft.name = name;
        draft.unit = unit;
        QCOMPARE(draft.isValid(), valid);
    }

    // The form edits copies of the rows: the loaded item stays as it was.
    void recipeRowsAreCopies()
    {
        const Json stored = Json::parse(kDough);
        IngredientDraft draft(stored, true);
        QCOMPARE(draft.quantityText(1), u"0.4"_s);
        draft.setComponent(0, u"st-rice"_s);
        draft.setQuantityText(1, u"9"_s);
        draft.removeRow(0);
        // After a component, a quantity and a removal were changed in the draft, item() must still
        // equal the loaded JSON.
        QCOMPARE(itemDumped(*draft.item()), itemDumped(stored));
        // A second draft from the same JSON starts from the original rows; it would show the first
        // one's edits if the rows were shared.
        QCOMPARE(
            itemDumped(IngredientDraft(stored, true).fields()["recipe"]),
            uR"([{"componentId":"st-flour","quantity":0.6},{"componentId":"st-water","quantity":0.4}])"_s);
    }

    void kinds_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("prepared");
        QTest::newRow("prepared") << uR"({"type":"prepared"})"_s << true;
        QTest::newRow("raw") << uR"({"type":"raw"})"_s << false;
        // An item without a type counts as raw.
        QTest::newRow("no type") << u"{}"_s << false;
    }
    void kinds()
    {
        QFETCH(QString, stored);
        QFETCH(bool, prepared);
        QCOMPARE(IngredientDraft::isPrepared(Json::parse(stored.toStdString())), prepared);
    }
};

VELK_TEST(IngredientDraftTest)
#include "ingredient_draft_test.moc"
