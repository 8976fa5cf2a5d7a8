/*
 * Checks how a discount preset moves between its stored JSON and the editable draft. The
 * data-driven tests open stored presets and compare the form's text with the list's label, then
 * fill empty drafts and compare validity with the number sent. Two further tests follow one draft
 * through edits, since what it sends depends on its history: the stored value, the kind, and
 * whether the text still reads as it opened. Stored money is in hundredths of the whole units
 * shown.
 */
#include "test_main.h"

#include "office/discount_preset_draft.h"

#include <QTest>

using namespace velk;
using namespace velk::office;
using namespace Qt::StringLiterals;

namespace {

using PresetKind = DiscountPresetDraft::Kind;

// An empty text gives no preset, anything else must be valid JSON. The pointer must not be null,
// as its first character is read before anything else.
std::optional<Json> storedPreset(const char *text)
{
    if (!*text)
        return std::nullopt;
    return Json::parse(text);
}

} // namespace

// The discount form's rules without its widgets: how a stored preset opens,
// reads in the list, validates and goes back.
class DiscountPresetDraftTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void opening_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("valueText");
        QTest::addColumn<bool>("active");
        QTest::addColumn<QString>("listLabel");
        QTest::newRow("a percentage") << u"{\"name\":\"Сотрудник\",\"kind\":\"percent\",\"value\":20}"_s
                                      << int(PresetKind::Percent) << u"20"_s << true << u"20%"_s;
        // A missing kind falls back to a percentage, while an unknown one, like "fixed" below, is
        // read as money.
        QTest::newRow("no kind reads as a percentage")
            << u"{\"name\":\"Гость\",\"value\":10,\"isActive\":false}"_s << int(PresetKind::Percent)
            << u"10"_s << false << u"10%"_s;
        // 15050 is 150.5 whole units, and the half rounds up to 151 in both the form and the list.
        QTest::newRow("an amount, rounded to whole units")
            << u"{\"name\":\"Гость\",\"kind\":\"amount\",\"value\":15050}"_s << int(PresetKind::Amount)
            << u"151"_s << true << u"151"_s;
        QTest::newRow("an amount grouped") << u"{\"name\":\"Гость\",\"kind\":\"amount\",\"value\":150000}"_s
                                           << int(PresetKind::Amount) << u"1 500"_s << true << u"1 500"_s;
        QTest::newRow("a kind of its own is money, never a percentage")
            << u"{\"name\":\"Гость\",\"kind\":\"fixed\",\"value\":1500000}"_s << int(PresetKind::Amount)
            << u"15 000"_s << true << u"15 000"_s;
        // The form and the list differ here: the field opens empty, but the label still shows 0%.
        // A missing isActive counts as active.
        QTest::newRow("no value opens empty") << u"{\"name\":\"Гость\",\"kind\":\"percent\"}"_s
                                              << int(PresetKind::Percent) << QString() << true << u"0%"_s;
        QTest::newRow("a fractional value is rounded")
            << u"{\"name\":\"Гость\",\"value\":12.5}"_s << int(PresetKind::Percent) << u"13"_s << true
            << u"13%"_s;
    }

    void opening()
    {
        QFETCH(QString, stored);
        QFETCH(int, kind);
        QFETCH(QString, valueText);
        QFETCH(bool, active);
        QFETCH(QString, listLabel);
        const Json preset = Json::parse(stored.toStdString());
        const DiscountPresetDraft draft(preset);
        QCOMPARE(int(draft.kind()), kind);
        QCOMPARE(draft.valueText, valueText);
        QCOMPARE(draft.active, active);
        // isActive and valueLabel read the stored JSON without a draft, so the row and the form
        // are compared for the same preset.
        QCOMPARE(DiscountPresetDraft::isActive(preset), active);
        QCOMPARE(DiscountPresetDraft::valueLabel(preset), listLabel);
    }

    void validity_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<qint64>("sent");
        QTest::newRow("0 %") << int(PresetKind::Percent) << u"Студент"_s << u"0"_s << false << qint64(0);
        // value() does not clamp: 101 comes back as 101 and only isValid() turns it down. The
        // accepted percentages run from 1 to 100, both included.
        QTest::newRow("101 %") << int(PresetKind::Percent) << u"Студент"_s << u"101"_s << false
                               << qint64(101);
        QTest::newRow("100 %") << int(PresetKind::Percent) << u"Студент"_s << u"100"_s << true << qint64(100);
        QTest::newRow("1 %") << int(PresetKind::Percent) << u"Студент"_s << u"1"_s << true << qint64(1);
        QTest::newRow("no percentage")
            << int(PresetKind::Percent) << u"Студент"_s << QString() << false << qint64(0);
        QTest::newRow("a blank name")
            << int(PresetKind::Percent) << u"   "_s << u"10"_s << false << qint64(10);
        // The grouping space is ignored and whole units are multiplied by 100: 1500 becomes
        // 150000.
        QTest::newRow("1 500 of money")
            << int(PresetKind::Amount) << u"Гость"_s << u"1 500"_s << true << qint64(150000);
        QTest::newRow("money above 100")
            << int(PresetKind::Amount) << u"Гость"_s << u"250"_s << true << qint64(25000);
        QTest::newRow("no money") << int(PresetKind::Amount) << u"Гость"_s << QString() << false << qint64(0);
    }

    void validity()
    {
        QFETCH(int, kind);
        QFETCH(QString, name);
        QFETCH(QString, value);
        QFETCH(bool, valid);
        QFETCH(qint64, sent);
        DiscountPresetDraft draft;
        // The kind is set before the text, because a change of kind empties valueText and would
        // wipe the row's input.
        draft.setKind(PresetKind(kind));
        draft.name = name;
        draft.valueText = value;
        QCOMPARE(draft.isValid(), valid);
        QCOMPARE(draft.value(), sent);
        QCOMPARE(draft.fields()["value"].get<qint64>(), sent);
    }

    // An untouched stored amount goes back with its cents; an edit is read
    // as typed.
    void untouchedAmountGoesBackAsStored()
    {
        DiscountPresetDraft draft(
            storedPreset(R"({"id":"dp-1","name":" Гость ","kind":"amount","value":15050,"isActive":true})"));
        // The id is left out of the fields and the name is trimmed.
        QVERIFY(draft.fields() ==
                Json::parse(R"({"name":"Гость","kind":"amount","value":15050,"isActive":true})"));
        draft.valueText = u"152"_s;
        QCOMPARE(draft.value(), qint64(15200));
        // Typing 151 again matches the text the draft opened with, so the stored 15050 returns
        // instead of 15100. The stored amount therefore has to survive the edit to 152.
        draft.valueText = u"151"_s;
        QCOMPARE(draft.value(), qint64(15050));
    }

    // Another kind empties the value, so Save waits for a new one.
    void switchingTheKindEmptiesTheValue()
    {
        DiscountPresetDraft draft(
            storedPreset(R"({"id":"dp-1","name":"Гость","kind":"percent","value":10})"));
        QVERIFY(draft.isValid());
        draft.setKind(PresetKind::Amount);
        QVERIFY(draft.valueText.isEmpty());
        QVERIFY(!draft.isValid());
        // The text equals the one the percentage opened with, yet it is now read as money: 10
        // becomes 1000, not the stored 10.
        draft.valueText = u"10"_s;
        QVERIFY(draft.fields() ==
                Json::parse(R"({"name":"Гость","kind":"amount","value":1000,"isActive":true})"));
        // Setting the kind it already has is no change, so the typed text stays.
        draft.setKind(PresetKind::Amount);
        QCOMPARE(draft.valueText, u"10"_s);
    }
};

VELK_TEST(DiscountPresetDraftTest)
#include "discount_preset_draft_test.moc"
