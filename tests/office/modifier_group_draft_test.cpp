/*
 * Checks the draft behind the modifier group form: text goes in as a user would type it, and the
 * JSON for a save comes out. A draft starts empty or from a parsed stored group; its name and
 * limits are plain text members, while options are edited by index through setters. Results are
 * read back as field texts or through fields(), which builds the body to send. The table tests
 * pair a function ending in _data with a slot of the same name, and Qt Test runs the slot once for
 * each row.
 */
#include "test_main.h"

#include "office/modifier_group_draft.h"

#include <QTest>

using namespace velk;
using namespace velk::office;
using namespace Qt::StringLiterals;

namespace {

// A stored group with one option that writes off milk, 0.15 of it, one and
// a half times as much for the big cup.
const char *kMilkGroup =
    R"({"id":"mg-milk","name":"Молоко","minSelect":0,"maxSelect":1,"modifiers":[)"
    R"({"id":"o-1","name":"Коровье","priceDelta":0,"componentId":"st-milk","componentQty":0.15,)"
    R"("sizeMultipliers":{"ss-400":1.5}}]})";

// JSON as compact text, keys in their order: what goes over the wire.
QString groupDumped(const Json &value)
{
    // With no indent argument dump() writes a single line. The comparison is then on text, so key
    // order counts, and so does the kind of number: 2 and 2.0 would print differently.
    return QString::fromStdString(value.dump());
}

QString groupDumped(const QString &text)
{
    // Expected JSON goes through the same parse and dump as the result, so spacing and number
    // spelling in the test's literals do not matter.
    return groupDumped(Json::parse(text.toStdString()));
}

} // namespace

// The modifier group form's rules without its widgets: what it opens with,
// what typing does to an option, and the body a save sends.
class ModifierGroupDraftTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Walks validity through its conditions one at a time. An unnamed option is not enough, nor is
    // a group name beside an unnamed option; the draft turns valid only when the group and an
    // option both have names.
    void newGroup()
    {
        ModifierGroupDraft draft;
        QCOMPARE(draft.name, QString());
        QCOMPARE(draft.minText, u"0"_s);
        QCOMPARE(draft.maxText, u"1"_s);
        QVERIFY(draft.options().isEmpty());
        QVERIFY(!draft.isValid());
        draft.addOption();
        QVERIFY(!draft.isValid());
        draft.name = u"Сиропы"_s;
        QVERIFY(!draft.isValid());
        draft.setOptionName(0, u"Карамель"_s);
        QVERIFY(draft.isValid());
        // The group's name is still set here, so it is the loss of the only named option that
        // makes the draft invalid again.
        draft.removeOption(0);
        QVERIFY(!draft.isValid());
    }

    // Typed into one size's field; the entry kept or dropped, the field's
    // text left to the field.
    void multiplier_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept"); // JSON of the option's multipliers
        QTest::newRow("a decimal comma") << u"1,5"_s << uR"({"ss-400":1.5,"ss-230":1.5})"_s;
        QTest::newRow("trimmed") << u" 0.8 "_s << uR"({"ss-400":1.5,"ss-230":0.8})"_s;
        // A multiplier of 1 changes nothing, so it is not stored: the ss-230 entry disappears and
        // only the loaded ss-400 one remains.
        QTest::newRow("exactly one is the default") << u"1"_s << uR"({"ss-400":1.5})"_s;
        QTest::newRow("one written long") << u"1.0"_s << uR"({"ss-400":1.5})"_s;
        QTest::newRow("zero") << u"0"_s << uR"({"ss-400":1.5})"_s;
        QTest::newRow("below zero") << u"-2"_s << uR"({"ss-400":1.5})"_s;
        QTest::newRow("letters") << u"abc"_s << uR"({"ss-400":1.5})"_s;
        QTest::newRow("empty") << u""_s << uR"({"ss-400":1.5})"_s;
        // A general number parser would read this as 20. The draft refuses exponent notation and
        // treats the text like letters, dropping the entry.
        QTest::newRow("an exponent is no decimal") << u"2e1"_s << uR"({"ss-400":1.5})"_s;
    }
    void multiplier()
    {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        ModifierGroupDraft draft(Json::parse(kMilkGroup));
        // Puts an entry of 2 in place first. Without it, the rows that expect ss-230 to be missing
        // would pass even if unusable text left an old entry standing.
        draft.setMultiplierText(0, u"ss-230"_s, u"2"_s);
        draft.setMultiplierText(0, u"ss-230"_s, typed);
        QCOMPARE(groupDumped(draft.fields()["modifiers"][0]["sizeMultipliers"]), groupDumped(kept));
    }

    void multiplierTexts()
    {
        ModifierGroupDraft draft(Json::parse(kMilkGroup));
        QCOMPARE(draft.multiplierText(0, u"ss-400"_s), u"1.5"_s);
        // A size with no entry reads as "1", the counterpart of dropping an entry when 1 is typed.
        QCOMPARE(draft.multiplierText(0, u"ss-230"_s), u"1"_s);
        QCOMPARE(draft.quantityText(0), u"0.15"_s);
        QCOMPARE(draft.componentId(0), u"st-milk"_s);
    }

    // Clearing the component nulls its quantity; the multipliers stay.
    void clearingTheComponent()
    {
        ModifierGroupDraft draft(Json::parse(kMilkGroup));
        draft.clearComponent(0);
        const Json option = draft.fields()["modifiers"][0];
        QVERIFY(option["componentId"].is_null());
        QVERIFY(option["componentQty"].is_null());
        QCOMPARE(groupDumped(option["sizeMultipliers"]), groupDumped(uR"({"ss-400":1.5})"_s));
        // The nulls in the body read back as empty fields, not as "0" or "null".
        QCOMPARE(draft.componentId(0), QString());
        QCOMPARE(draft.quantityText(0), QString());
    }

    void quantity_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::newRow("a comma") << u"0,25"_s << u"0.25"_s;
        // The blank between the thousands is dropped before the number is read, so the result is
        // 1250.5 and not 1.
        QTest::newRow("grouped") << u"1 250.5"_s << u"1250.5"_s;
        // The expected text is itself parsed as JSON, so "null" stands for a JSON null, not for a
        // string.
        QTest::newRow("cleared") << u""_s << u"null"_s;
        QTest::newRow("letters") << u"abc"_s << u"null"_s;
    }
    void quantity()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        ModifierGroupDraft draft(Json::parse(kMilkGroup));
        // The loaded quantity is 0.15, so a null result shows that empty or unreadable text
        // replaces the old amount instead of keeping it.
        draft.setQuantityText(0, typed);
        QCOMPARE(groupDumped(draft.fields()["modifiers"][0]["componentQty"]), groupDumped(stored));
    }

    void limits_data()
    {
        QTest::addColumn<QString>("min");
        QTest::addColumn<QString>("max");
        QTest::addColumn<qint64>("minSelect");
        QTest::addColumn<qint64>("maxSelect");
        QTest::newRow("as typed, trimmed") << u" 2 "_s << u"3"_s << qint64(2) << qint64(3);
        // Text that is not a whole number is not rounded or cut: "2.5" gives a minimum of 0, not 2
        // or 3, and "1,5" gives a maximum of 1. These are also the limits a new group opens with.
        QTest::newRow("a fraction is no count") << u"2.5"_s << u"1,5"_s << qint64(0) << qint64(1);
        QTest::newRow("empty") << u""_s << u""_s << qint64(0) << qint64(1);
        QTest::newRow("letters") << u"два"_s << u"x"_s << qint64(0) << qint64(1);
        // A minimum above the maximum goes into the body as typed; fields() neither swaps nor
        // clamps the two.
        QTest::newRow("no check between them") << u"3"_s << u"1"_s << qint64(3) << qint64(1);
    }
    void limits()
    {
        QFETCH(QString, min);
        QFETCH(QString, max);
        QFETCH(qint64, minSelect);
        QFETCH(qint64, maxSelect);
        ModifierGroupDraft draft(Json::parse(kMilkGroup));
        // The limits are assigned straight to the members, so the text is turned into numbers only
        // when fields() is called.
        draft.minText = min;
        draft.maxText = max;
        QCOMPARE(draft.fields()["minSelect"].get<qint64>(), minSelect);
        QCOMPARE(draft.fields()["maxSelect"].get<qint64>(), maxSelect);
    }

    void price_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<qint64>("priceDelta");
        // Prices are typed in whole currency units and stored in hundredths: 1 500 becomes 1500 *
        // 100 = 150000.
        QTest::newRow("grouped") << u"1 500"_s << qint64(150000);
        QTest::newRow("five thousand") << u"5 000"_s << qint64(500000);
        // An emptied price is sent as 0, whereas an emptied quantity is sent as null.
        QTest::newRow("cleared") << u""_s << qint64(0);
    }
    void price()
    {
        QFETCH(QString, typed);
        QFETCH(qint64, priceDelta);
        ModifierGroupDraft draft(Json::parse(kMilkGroup));
        draft.setPriceText(0, typed);
        QCOMPARE(draft.fields()["modifiers"][0]["priceDelta"].get<qint64>(), priceDelta);
    }

    // The whole body: the group's name trimmed, options with blank names
    // left out and the others' names as typed, an option's own id and
    // unknown keys kept in the form but not sent.
    void body()
    {
        // The stored group has no limits, and its option has no component, quantity or
        // multipliers. The expected body below shows what fields() fills in: 0 and 1, two nulls
        // and an empty object.
        ModifierGroupDraft draft(Json::parse(
            R"({"id":"g","name":"x","modifiers":[{"id":"o-1","name":"Старый","priceDelta":150050,"extra":1}]})"));
        // 150050 is 1500.5 units and shows rounded as 1 501. The body still carries 150050,
        // because showing a price does not write the rounded text back; only setPriceText would
        // change it.
        QCOMPARE(draft.priceText(0), u"1 501"_s);
        draft.name = u"  Соусы "_s;
        draft.addOption();
        // This blank option keeps index 1 in the draft but is left out of the body, so the option
        // at index 2 is sent as the second one. Draft indexes are therefore not positions in the
        // body.
        draft.setOptionName(1, u"   "_s);
        draft.addOption();
        draft.setOptionName(2, u"  Сырный "_s);
        draft.setComponent(2, u"st-cheese"_s);
        draft.setQuantityText(2, u"30,5"_s);
        QCOMPARE(draft.options()[0]["id"].get<std::string>(), "o-1");
        // Compared as dumped text, so the order of the keys is checked along with their values.
        QCOMPARE(groupDumped(draft.fields()),
                 groupDumped(uR"({"name":"Соусы","minSelect":0,"maxSelect":1,"modifiers":[)"
                             R"({"name":"Старый","priceDelta":150050,"componentId":null,)"
                             R"("componentQty":null,"sizeMultipliers":{}},)"
                             R"({"name":"  Сырный ","priceDelta":0,"componentId":"st-cheese",)"
                             uR"("componentQty":30.5,"sizeMultipliers":{}}]})"_s));
    }

    void onlyBlankNamesCannotBeSaved()
    {
        ModifierGroupDraft draft;
        draft.name = u"Соусы"_s;
        draft.addOption();
        draft.setOptionName(0, u"   "_s);
        // The group has a name and an option, but a name made of blanks counts as none. Validity
        // and fields() agree on this, so a valid draft does not send an empty list of options.
        QVERIFY(!draft.isValid());
        QVERIFY(draft.fields()["modifiers"].empty());
    }

    // The form edits copies: the loaded group stays as it was.
    void optionsAreCopies()
    {
        const Json stored = Json::parse(kMilkGroup);
        ModifierGroupDraft draft(stored);
        draft.setOptionName(0, u"Овсяное"_s);
        draft.setMultiplierText(0, u"ss-400"_s, u"2"_s);
        draft.clearComponent(0);
        // group() still gives the group as loaded after a rename, a new multiplier and a cleared
        // component, so it can serve as the unedited original.
        QCOMPARE(groupDumped(*draft.group()), groupDumped(stored));
        QCOMPARE(groupDumped(ModifierGroupDraft(stored).fields()["modifiers"][0]["name"]), u"\"Коровье\""_s);
    }
};

// The moc include below has to follow the class: a Q_OBJECT class declared in a .cpp file needs
// its generated meta-object code there, and Qt Test finds the slots through it.
VELK_TEST(ModifierGroupDraftTest)
#include "modifier_group_draft_test.moc"
