#include "started_location.h"
#include "test_main.h"
#include "ui/shown_page.h"

#include "core/roster_user.h"
#include "kit/office/office_load_error.h"
#include "kit/office/office_period_chips.h"
#include "kit/office/office_table_rows.h"
#include "office/reviews_load.h"
#include "office/ui/reviews_screen.h"
#include "standin.h"

#include <QLabel>
#include <QTest>

using namespace velk;
using namespace velk::core;
using namespace velk::kit;
using namespace velk::office;
using namespace Qt::StringLiterals;

namespace {

const QString kReviewsScreenLocation = u"loc-center"_s;
const QString kReviewsScreenPath = u"/api/pos/loc-center/reviews"_s;

} // namespace

// The reviews page over the stand-in, which rates one visit a business day.
class ReviewsScreenTest : public QObject
{
    Q_OBJECT

    standin::StandIn m_service;
    std::unique_ptr<StartedLocation> m_location;

    struct Shown : velktest::ShownPage<ReviewsScreen>
    {
        Shown(QString role, QStringList permissions)
            : ShownPage(new ReviewsScreen(ServiceClient(kReviewsScreenLocation),
                                          RosterUser{.id = u"u-owner"_s,
                                                     .role = std::move(role),
                                                     .permissions = std::move(permissions)}))
        {}
        QLabel *summary() const { return page->findChild<QLabel *>(u"reviewsSummary"_s); }
        QAbstractButton *chip(int index) const
        {
            return page->findChild<OfficePeriodChips *>(u"reviewsPeriods"_s)->chips()[index];
        }
    };

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_service.listen()); }
    void init()
    {
        m_service.reset();
        m_location = std::make_unique<StartedLocation>(m_service, kReviewsScreenLocation);
    }
    void cleanup() { m_location.reset(); }

    // A manager without reports.view: the no-access text, no retry, nothing
    // sent.
    void withoutThePermission()
    {
        Shown shown(u"manager"_s, {u"menu.manage"_s});
        QTRY_COMPARE(shown.page->showing(), u"error"_s);
        QCOMPARE(shown.page->loadError()->message(), u"У вашей роли нет доступа к отчётам"_s);
        QVERIFY(!shown.page->loadError()->retryButton());
        QCOMPARE(m_service.count("GET", kReviewsScreenPath), 0);
    }

    // 30 days by default with their average; "Сегодня" has one review and
    // no average line.
    void periods()
    {
        Shown shown(u"owner"_s, {});
        QTRY_COMPARE(shown.page->showing(), u"report"_s);
        QCOMPARE(shown.page->rows()->rowCount(), 30);
        QVERIFY(shown.summary()->isVisibleTo(shown.page));
        QVERIFY(shown.summary()->text().endsWith(u" · Итого: 30"_s));
        QVERIFY(shown.summary()->text().startsWith(u"Средняя оценка: "_s));

        shown.chip(0)->click();
        QTRY_COMPARE(shown.page->load()->period(), u"today"_s);
        QTRY_VERIFY(!shown.page->load()->isLoading());
        QCOMPARE(shown.page->rows()->rowCount(), 1);
        QVERIFY(!shown.summary()->isVisibleTo(shown.page));
    }

    // A failure covers the report with its text and a retry.
    void failure()
    {
        m_service.script("GET", kReviewsScreenPath, {.status = 502});
        Shown shown(u"owner"_s, {});
        QTRY_COMPARE(shown.page->showing(), u"error"_s);
        QCOMPARE(shown.page->loadError()->message(), u"Нет связи с сервером: отчёт строится онлайн"_s);
        QVERIFY(shown.page->loadError()->retryButton());
    }
};

VELK_TEST(ReviewsScreenTest)
#include "reviews_screen_test.moc"
