/*
 * Checks the texts that the guest reviews report makes from JSON: time, order number, stars,
 * average line, limit notice, footer and the chip of the custom period. The functions under test
 * take parsed JSON or dates and give back a value, so each row stands alone. The expected texts
 * are Russian although no language is set here, so they rest on the language that reviewsL() gives
 * when asked for none.
 */
#include "test_main.h"

#include "i18n/reviews_l.h"
#include "office/review_captions.h"

#include <QTest>

using namespace velk;
using namespace velk::office;
using namespace Qt::StringLiterals;

// How the guest reviews report reads a review and its report: times on the
// business clock whatever the device's zone (run under several), orders,
// stars, the average line and the custom period's chip.
class ReviewCaptionsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void when_data()
    {
        QTest::addColumn<QString>("createdAt");
        QTest::addColumn<QString>("shown");
        // The business clock is five hours ahead of UTC, so 20:30 on 31 December is already 01:30
        // on 1 January and the year changes as well.
        QTest::newRow("new year on the business clock")
            << u"\"2024-12-31T20:30:00.000Z\""_s << u"01.01.25 01:30"_s;
        QTest::newRow("without milliseconds") << u"\"2024-12-31T20:30:00Z\""_s << u"01.01.25 01:30"_s;
        // The offset in the text is honoured: 09:07 at +03:00 is 06:07 UTC, shown as 11:07.
        QTest::newRow("with its own offset") << u"\"2025-03-05T09:07:00+03:00\""_s << u"05.03.25 11:07"_s;
        QTest::newRow("unreadable") << u"\"вчера\""_s << QString();
        // As Unix seconds this number is the same moment as in the first row, but only a text is
        // read as a time.
        QTest::newRow("not a text") << u"1735677000"_s << QString();
        QTest::newRow("missing") << u"null"_s << QString();
    }
    void when()
    {
        QFETCH(QString, createdAt);
        QFETCH(QString, shown);
        QCOMPARE(review_captions::when(Json::parse(createdAt.toStdString())), shown);
    }

    void review_data()
    {
        QTest::addColumn<QString>("review");
        QTest::addColumn<QString>("order");
        QTest::addColumn<int>("stars");
        // Order numbers are padded with zeros to three digits and longer ones are left whole. A
        // missing number reads as 0, hence № 000.
        QTest::newRow("short number") << uR"({"orderNumber":7,"rating":4})"_s << u"№ 007"_s << 4;
        QTest::newRow("long number kept") << uR"({"orderNumber":1234,"rating":5})"_s << u"№ 1234"_s << 5;
        QTest::newRow("no number, no rating") << uR"({})"_s << u"№ 000"_s << 0;
        // Ratings are held to 0 to 5, so 9 fills five stars and -2 fills none.
        QTest::newRow("above five") << uR"({"orderNumber":70,"rating":9})"_s << u"№ 070"_s << 5;
        QTest::newRow("below one") << uR"({"orderNumber":0,"rating":-2})"_s << u"№ 000"_s << 0;
    }
    void review()
    {
        QFETCH(QString, review);
        QFETCH(QString, order);
        QFETCH(int, stars);
        const Json row = Json::parse(review.toStdString());
        QCOMPARE(review_captions::order(row), order);
        QCOMPARE(review_captions::filledStars(row), stars);
    }

    void averageLine_data()
    {
        QTest::addColumn<QString>("report");
        QTest::addColumn<QString>("line"); // "-": none
        // With a single review the average would only repeat its rating, so there is no line even
        // though an average was sent.
        QTest::newRow("one review: none") << uR"({"reviews":[{}],"average":5})"_s << u"-"_s;
        QTest::newRow("none at all") << uR"({"average":0})"_s << u"-"_s;
        QTest::newRow("4.5 over two")
            << uR"({"reviews":[{},{}],"average":4.5})"_s << u"Средняя оценка: 4.5 · Итого: 2"_s;
        // The average has one decimal, with a point in the Russian text too. The total is the
        // length of the reviews array, not a number sent with the report.
        QTest::newRow("4 with its decimal")
            << uR"({"reviews":[{},{},{}],"average":4})"_s << u"Средняя оценка: 4.0 · Итого: 3"_s;
        QTest::newRow("no average: 0.0")
            << uR"({"reviews":[{},{}]})"_s << u"Средняя оценка: 0.0 · Итого: 2"_s;
    }
    void averageLine()
    {
        QFETCH(QString, report);
        QFETCH(QString, line);
        const std::optional<QString> shown =
            review_captions::averageLine(Json::parse(report.toStdString()), reviewsL());
        // The dash stands for no line, so a missing line and a wrong one are caught by the same
        // comparison.
        QCOMPARE(shown.value_or(u"-"_s), line);
    }

    void cappedAndChip()
    {
        // The notice depends on the capped number being there and not on the list, which is empty
        // here.
        QCOMPARE(review_captions::cappedLine(Json::parse(R"({"reviews":[],"capped":200})"), reviewsL())
                     .value_or(QString()),
                 u"Показаны последние 200 записей"_s);
        QVERIFY(!review_captions::cappedLine(Json::parse(R"({"reviews":[]})"), reviewsL()));
        QCOMPARE(review_captions::customChip(std::nullopt, reviewsL()), u"Свой период…"_s);
        // Both days belong to the period and are printed as picked, with their years.
        QCOMPARE(
            review_captions::customChip(std::make_pair(QDate(2025, 3, 1), QDate(2025, 3, 15)), reviewsL()),
            u"01.03.2025 – 15.03.2025"_s);
        QCOMPARE(
            review_captions::cardFooter(Json::parse(R"({"locationName":"Велк Центр","orderNumber":17})")),
            u"Велк Центр · № 017"_s);
    }
};

VELK_TEST(ReviewCaptionsTest)
#include "review_captions_test.moc"
