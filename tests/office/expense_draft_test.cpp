/*
 * Checks an expense on its way out, as the body ExpenseDraft builds for the service, and on its
 * way in, as the texts ExpenseLine makes for a register row. Drafts start either fresh or from
 * stored JSON, both with a fixed time, then have fields replaced and are read through amount,
 * canSave and fields. Rows are parsed with a fixed time zone, so their dates do not depend on the
 * machine. Both sides treat a missing or null location as the whole organisation.
 */
#include "test_main.h"

#include "core/json.h"
#include "office/expense_draft.h"
#include "office/expense_line.h"

#include <QTest>

using namespace velk;
using namespace velk::core;
using namespace velk::office;
using namespace Qt::StringLiterals;

namespace {

Json parsed(const char *text)
{
    return Json::parse(text);
}

// Local time with milliseconds, because the body writes the clock reading without a zone:
// 14:25:30.120 has to come out the same on any machine.
const QDateTime kNow = QDateTime(QDate(2025, 3, 7), QTime(14, 25, 30, 120), Qt::LocalTime);

} // namespace

// The expense dialog's body and the register's rows: what goes to the
// service, and what a row says.
class ExpenseDraftTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // What the amount field holds, in minor units: typed whole units × 100,
    // or the stored amount while the field is untouched.
    void amounts_data()
    {
        QTest::addColumn<QByteArray>("expense");
        QTest::addColumn<QString>("typed"); // replaces the field's text; "-" leaves it
        QTest::addColumn<QString>("shown");
        QTest::addColumn<qint64>("amount");
        QTest::addColumn<bool>("canSave");
        QTest::newRow("new, 1 500 typed") << QByteArray() << u"1 500"_s << u""_s << qint64(150000) << true;
        QTest::newRow("new, no digit") << QByteArray() << u""_s << u""_s << qint64(0) << false;
        // 150050 is 1500.5 whole units and shows as 1 501. Left alone it goes back as 150050, not
        // as the 150100 its text would give.
        QTest::newRow("cents kept untouched") << QByteArray(R"({"category":"Прочее","amount":150050})")
                                              << u"-"_s << u"1 501"_s << qint64(150050) << true;
        QTest::newRow("edited: whole units") << QByteArray(R"({"category":"Прочее","amount":150050})")
                                             << u"1 600"_s << u"1 501"_s << qint64(160000) << true;
        // Typing the opening text again counts as untouched, so the cents survive this too.
        QTest::newRow("typed back as it opened") << QByteArray(R"({"category":"Прочее","amount":150050})")
                                                 << u"1 501"_s << u"1 501"_s << qint64(150050) << true;
        // A stored zero shows no digit, and an amount of zero cannot be saved.
        QTest::newRow("stored zero opens empty")
            << QByteArray(R"({"category":"Прочее","amount":0})") << u"-"_s << u""_s << qint64(0) << false;
    }
    void amounts()
    {
        QFETCH(QByteArray, expense);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(qint64, amount);
        QFETCH(bool, canSave);
        ExpenseDraft draft =
            expense.isEmpty() ? ExpenseDraft::fresh(kNow) : ExpenseDraft::of(parsed(expense), kNow);
        // Checked before anything is typed, so this is the text the draft opens with.
        QCOMPARE(draft.amountText, shown);
        // A fresh draft needs a category, or canSave would be false whatever the amount; stored
        // rows bring their own.
        if (expense.isEmpty())
            draft.category = u"Аренда"_s;
        // The dash is needed because an empty text is itself an input: it clears the field.
        if (typed != u"-")
            draft.amountText = typed;
        QCOMPARE(draft.amount(), amount);
        QCOMPARE(draft.canSave(), canSave);
        // The body carries the same number as amount(), even in the rows that cannot be saved.
        QCOMPARE(draft.fields(u"loc-1"_s)["amount"].get<qint64>(), amount);
    }

    void blankCategoryCannotSave()
    {
        ExpenseDraft draft = ExpenseDraft::fresh(kNow);
        draft.amountText = u"100"_s;
        // The amount is already valid here, so only the blank category can stop the save.
        draft.category = u"   "_s;
        QVERIFY(!draft.canSave());
        draft.category = u" Аренда "_s;
        QVERIFY(draft.canSave());
        // Saved without the spaces around it.
        QVERIFY2(draft.fields(u"loc-1"_s)["category"] == Json("Аренда"),
                 (draft.fields(u"loc-1"_s)["category"]).dump().c_str());
    }

    // The body's keys in order; the scope is null or the page's location,
    // also for a row that belonged to another; the date is local, no zone.
    void body_data()
    {
        QTest::addColumn<QByteArray>("expense");
        QTest::addColumn<bool>("whole");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("new: now, whole organisation")
            << QByteArray() << true
            << QByteArray(R"({"category":"Аренда","amount":100,"note":"","locationId":null,)"
                          R"("incurredAt":"2025-03-07T14:25:30.120"})");
        // The page's loc-1 replaces the stored loc-park and the note is trimmed, but the stored
        // date stays and is not replaced by kNow.
        QTest::newRow("another location's row, this location")
            << QByteArray(R"({"id":"e-1","category":"Аренда","amount":100,"note":" за март ",)"
                          R"("locationId":"loc-park","incurredAt":"2025-02-01T00:00:00.000"})")
            << false
            << QByteArray(R"({"category":"Аренда","amount":100,"note":"за март","locationId":"loc-1",)"
                          R"("incurredAt":"2025-02-01T00:00:00.000"})");
    }
    void body()
    {
        QFETCH(QByteArray, expense);
        QFETCH(bool, whole);
        QFETCH(QByteArray, body);
        ExpenseDraft draft =
            expense.isEmpty() ? ExpenseDraft::fresh(kNow) : ExpenseDraft::of(parsed(expense), kNow);
        if (expense.isEmpty()) {
            // A fresh draft starts with the whole organisation; the stored row has a location, so
            // it starts without. Both are checked before the row's own choice is set.
            QVERIFY(draft.wholeOrganisation);
            draft.category = u"Аренда"_s;
            draft.amountText = u"1"_s;
        } else {
            QVERIFY(!draft.wholeOrganisation);
        }
        draft.wholeOrganisation = whole;
        // Compared as bytes, so the order of the keys counts as well as their values.
        QCOMPARE(QByteArray::fromStdString(draft.fields(u"loc-1"_s).dump()), body);
    }

    // A row's texts, its scope and what the search reads.
    void lines_data()
    {
        QTest::addColumn<QByteArray>("expense");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("under");
        QTest::addColumn<bool>("whole");
        QTest::addColumn<qint64>("amount");
        QTest::newRow("dated, with a note")
            << QByteArray(R"({"category":"Свет","amount":4500000,"note":"Март","locationId":"loc-1",)"
                          R"("incurredAt":"2025-03-01T00:00:00.000"})")
            << u"01.03.2025"_s << u"01.03.2025 · Март"_s << false << qint64(4500000);
        // The separator belongs to the note and is written even without a date. A missing amount
        // reads as 0.
        QTest::newRow("no date: the line starts with the dot")
            << QByteArray(R"({"category":null,"note":"Без даты","locationId":null})") << u""_s
            << u" · Без даты"_s << true << qint64(0);
        // With neither a readable date nor a note the line is empty, without a separator. 1500.5
        // is rounded to 1501 minor units.
        QTest::newRow("no note, a bad date") << QByteArray(R"({"amount":1500.5,"incurredAt":"вчера"})")
                                             << u""_s << u""_s << true << qint64(1501);
        // A time without a zone is not moved: read as UTC, 23:59 would fall on 2 March at UTC+5.
        QTest::newRow("late in the day, as written")
            << QByteArray(R"({"category":"Свет","amount":1,"incurredAt":"2025-03-01T23:59:59.999"})")
            << u"01.03.2025"_s << u"01.03.2025"_s << true << qint64(1);
        QTest::newRow("a day alone") << QByteArray(R"({"amount":1,"incurredAt":"2025-03-01"})")
                                     << u"01.03.2025"_s << u"01.03.2025"_s << true << qint64(1);
        // An impossible hour drops the whole date; the valid day before it is not kept.
        QTest::newRow("an hour past the day's end")
            << QByteArray(R"({"amount":1,"incurredAt":"2025-03-01T25:00:00.000"})") << u""_s << u""_s << true
            << qint64(1);
        // The device's zone at UTC+5.
        QTest::newRow("in UTC, moved into the device's day")
            << QByteArray(R"({"amount":1,"incurredAt":"2025-03-01T22:30:00.000Z"})") << u"02.03.2025"_s
            << u"02.03.2025"_s << true << qint64(1);
        // 01:30 at +07:00 is 18:30 UTC on 28 February and 23:30 at UTC+5, so the day moves back by
        // one.
        QTest::newRow("with another offset")
            << QByteArray(R"({"amount":1,"incurredAt":"2025-03-01T01:30:00+07:00"})") << u"28.02.2025"_s
            << u"28.02.2025"_s << true << qint64(1);
    }
    void lines()
    {
        QFETCH(QByteArray, expense);
        QFETCH(QString, date);
        QFETCH(QString, under);
        QFETCH(bool, whole);
        QFETCH(qint64, amount);
        // The zone is passed in, which lets the two converted dates above be written as fixed
        // text.
        const ExpenseLine line = ExpenseLine::fromJson(parsed(expense), QTimeZone("Asia/Tashkent"));
        QCOMPARE(line.date, date);
        QCOMPARE(line.dateAndNote(), under);
        QCOMPARE(line.wholeOrganisation, whole);
        QCOMPARE(line.amount, amount);
    }

    void searchReadsCategoryAndNote()
    {
        const ExpenseLine line =
            ExpenseLine::fromJson(parsed(R"({"category":"Коммунальные","note":"Свет и ГАЗ","amount":1})"));
        QVERIFY(line.matches(u"коммун"_s));
        // The note has the word in capitals, so the stored text is matched without regard to case.
        // An empty query matches every row, which leaves the list unfiltered.
        QVERIFY(line.matches(u"газ"_s));
        QVERIFY(line.matches(u""_s));
        QVERIFY(!line.matches(u"аренда"_s));
    }
};

// The include that follows brings in what moc generates for the Q_OBJECT class. It has to come
// after the class, which is defined only in this source file.
VELK_TEST(ExpenseDraftTest)

#include "expense_draft_test.moc"
