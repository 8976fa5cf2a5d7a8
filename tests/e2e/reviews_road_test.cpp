#include "test_main.h"

#include "pos_client.h"
#include "service_requests.h"
#include "standin.h"

#include <QTest>

using namespace velk;
using namespace Qt::StringLiterals;

using standin::StandIn;

namespace {

const QString kReviewsScreen = u"reviewsScreen"_s;

} // namespace

// The guest reviews with the shipped client: "Отзывы" from the office home,
// "7 дней" lists the seeded week (one review a day), "Всё время" all forty
// with the average line.
class ReviewsRoadTest : public QObject
{
    Q_OBJECT

private:
    StandIn m_service;
    PosClient m_owner;

private slots:
    void initTestCase() { m_owner.setUp(m_service); }
    void cleanup() { m_owner.stop(); }

    void weekThenAllTime()
    {
        m_owner.openOfficeHome(m_service, u"1111"_s);
        if (QTest::currentTestFailed())
            return;
        m_owner.openTile(u"отзывы"_s, u"tileReviews"_s, u"ReviewsScreen reviewsScreen"_s);
        // 30 days at first.
        QTRY_VERIFY2_WITH_TIMEOUT(m_owner.log().contains(u"reviews: 30 shown"_s), qPrintable(m_owner.log()),
                                  30000);

        // The log is kept: the page says where its chips are only when they
        // move, and each count below is said only by its own period.
        m_owner.tapOn(kReviewsScreen, u"7 дней"_s);
        QTRY_VERIFY2_WITH_TIMEOUT(m_owner.log().contains(u"reviews: 7 shown"_s), qPrintable(m_owner.log()),
                                  30000);
        QTRY_VERIFY2_WITH_TIMEOUT(
            m_service.logFor("GET", u"/api/pos/loc-center/reviews"_s).last().queryValue(u"period"_s) ==
                u"week"_s,
            qPrintable(requestsOf(m_service)), 30000);

        m_owner.tapOn(kReviewsScreen, u"Всё время"_s);
        QTRY_VERIFY2_WITH_TIMEOUT(m_owner.log().contains(u"reviews: 40 shown"_s), qPrintable(m_owner.log()),
                                  30000);
        QTRY_VERIFY2_WITH_TIMEOUT(m_owner.log().contains(u"reviews average: Средняя оценка: "_s) &&
                                      m_owner.log().contains(u" · Итого: 40"_s),
                                  qPrintable(m_owner.log()), 30000);
    }
};

VELK_TEST(ReviewsRoadTest)

#include "reviews_road_test.moc"
