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

#include "kit/office/office_card.h"
#include "kit/office/office_list_panel.h"
#include "office/ui/review_card.h"

#include <QCalendarWidget>
#include <QLabel>
#include <QStackedWidget>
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
        // The body's width: the page's less what stands beside the body.
        // The navigator does not follow its window: both are resized.
        void setBodyWidth(int width)
        {
            auto *stack = page->findChild<QStackedWidget *>();
            const int beside = navigator->width() - stack->width();
            window.resize(width + beside, window.height());
            navigator->resize(window.size());
            QTRY_COMPARE(stack->width(), width);
        }
        // Picks a range in the open picker, or cancels it.
        static void answerPicker(QWidget *window, std::optional<std::pair<QDate, QDate>> range)
        {
            QTRY_VERIFY(window->findChild<QCalendarWidget *>(u"rangeCalendar"_s));
            if (!range) {
                window->findChild<QAbstractButton *>(u"rangeCancel"_s)->click();
                return;
            }
            auto *calendar = window->findChild<QCalendarWidget *>(u"rangeCalendar"_s);
            calendar->setCurrentPage(range->first.year(), range->first.month());
            emit calendar->clicked(range->first);
            emit calendar->clicked(range->second);
            window->findChild<QAbstractButton *>(u"rangeDone"_s)->click();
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

    // From 600 wide a table; below, cards with the stars, the time, the
    // comment and where and for which order.
    void layoutByWidth()
    {
        Shown shown(u"owner"_s, {});
        QTRY_COMPARE(shown.page->showing(), u"report"_s);
        shown.setBodyWidth(600);
        QVERIFY(!shown.page->showsCards());
        QVERIFY(shown.page->table()->isVisibleTo(shown.page));
        QCOMPARE(shown.page->rows()->rowCount(), 30);
        shown.setBodyWidth(599);
        QTRY_VERIFY(shown.page->showsCards());
        QVERIFY(!shown.page->table()->isVisibleTo(shown.page));
        const QList<ReviewCard *> cards = shown.page->cards()->findChildren<ReviewCard *>();
        QCOMPARE(cards.size(), 30);
        // Today's first, at noon of the business clock.
        QVERIFY2(cards.first()->time()->text().endsWith(u" 12:00"_s),
                 qPrintable(cards.first()->time()->text()));
        QCOMPARE(cards.first()->footer()->text(), u"Велк Центр · № 040"_s);
        QVERIFY(shown.summary()->isVisibleTo(shown.page));
    }

    // A custom range goes as its days; its chip keeps naming it after
    // another period; a cancelled picker sends nothing; a tap on the
    // selected chip loads again.
    void customRange()
    {
        Shown shown(u"owner"_s, {});
        QTRY_COMPARE(shown.page->showing(), u"report"_s);
        QTRY_VERIFY(!shown.page->load()->isLoading());
        m_service.clearLog();

        shown.chip(5)->click();
        Shown::answerPicker(shown.page->window(), std::nullopt);
        QTest::qWait(50);
        QCOMPARE(shown.page->load()->period(), u"month"_s);
        QCOMPARE(m_service.count("GET", kReviewsScreenPath), 0);

        shown.chip(5)->click();
        Shown::answerPicker(shown.page->window(), std::make_pair(QDate(2025, 3, 1), QDate(2025, 3, 15)));
        QTRY_COMPARE(m_service.count("GET", kReviewsScreenPath), 1);
        const QString target =
            QString::fromLatin1(m_service.logFor("GET", kReviewsScreenPath).first().target);
        QVERIFY2(target.contains(u"from=2025-03-01"_s) && target.contains(u"to=2025-03-15"_s) &&
                     !target.contains(u"period="_s),
                 qPrintable(target));
        QTRY_VERIFY(!shown.page->load()->isLoading());
        QCOMPARE(shown.chip(5)->text(), u"01.03.2025 – 15.03.2025"_s);

        shown.chip(2)->click();
        QTRY_COMPARE(m_service.count("GET", kReviewsScreenPath), 2);
        QTRY_VERIFY(!shown.page->load()->isLoading());
        QCOMPARE(shown.chip(5)->text(), u"01.03.2025 – 15.03.2025"_s);
        shown.chip(2)->click();
        QTRY_COMPARE(m_service.count("GET", kReviewsScreenPath), 3);
    }

    // More than the service lists: its cap is said above the list.
    void capped()
    {
        // 7 a day over the 30 days of the default period: 210, past the 200.
        m_service.state()["reviewsPerDay"] = 7;
        Shown shown(u"owner"_s, {});
        QTRY_COMPARE(shown.page->showing(), u"report"_s);
        QVERIFY(shown.page->cappedLine()->isVisibleTo(shown.page));
        QCOMPARE(shown.page->cappedLine()->text(), u"Показаны последние 200 записей"_s);
        QCOMPARE(shown.page->rows()->rowCount(), 200);
    }

    // A failed reload covers the report; the next load shows it dimmed.
    void failedReload()
    {
        Shown shown(u"owner"_s, {});
        QTRY_COMPARE(shown.page->showing(), u"report"_s);
        QTRY_VERIFY(!shown.page->load()->isLoading());
        m_service.script("GET", kReviewsScreenPath, {.status = 502, .times = 1});
        shown.chip(2)->click();
        QTRY_COMPARE(shown.page->showing(), u"error"_s);
        // The next load starts with the earlier report, dimmed.
        QTest::mouseClick(shown.page->loadError()->retryButton(), Qt::LeftButton);
        QCOMPARE(shown.page->showing(), u"report"_s);
        QVERIFY(shown.page->load()->isLoading());
        QVERIFY(!shown.page->findChild<QStackedWidget *>()->currentWidget()->isEnabled());
        QTRY_VERIFY(!shown.page->load()->isLoading());
        QVERIFY(shown.page->findChild<QStackedWidget *>()->currentWidget()->isEnabled());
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
