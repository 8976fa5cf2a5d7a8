#include "await.h"
#include "started_location.h"
#include "test_main.h"
#include "ui/shown_page.h"

#include "core/roster_user.h"
#include "core/service/staff_requests.h"
#include "i18n/current_language.h"
#include "kit/kit_button.h"
#include "kit/office/office_chip.h"
#include "kit/office/office_load_error.h"
#include "kit/office/office_period_chips.h"
#include "kit/office/office_table_rows.h"
#include "office/ui/audit_log_screen.h"
#include "platform/clock.h"
#include "standin.h"

#include <QLabel>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>

using namespace velk;
using namespace velk::core;
using namespace velk::kit;
using namespace velk::office;
using namespace Qt::StringLiterals;

namespace {

// The path below repeats this id, so the two change together.
const QString kAuditLocation = u"loc-center"_s;
const QString kAuditPath = u"/api/pos/loc-center/audit-log"_s;

// The id goes out as `userId` in the queries checked below; it stays the same whatever the role,
// so only role and permissions vary.
RosterUser auditor(QString role, QStringList permissions)
{
    return {.id = u"u-owner"_s, .role = std::move(role), .permissions = std::move(permissions)};
}

// `rows` is pasted in as it stands and has to be a JSON array already: pageOf(1, 3) gives
// {"rows":[],"page":1,"pages":3}. The page number need not be the one asked for, which the tests
// below use.
QByteArray pageOf(int page, int pages, const QByteArray &rows = "[]")
{
    return R"({"rows":)" + rows + R"(,"page":)" + QByteArray::number(page) + R"(,"pages":)" +
           QByteArray::number(pages) + "}";
}

} // namespace

// The audit log over the stand-in: the pager, the periods sent, the rows as
// a person reads them, the permission (no owner bypass), and overlapping
// loads.
class AuditLogScreenTest : public QObject
{
    Q_OBJECT

    standin::StandIn m_service;
    // Made anew for each test; declared after the service, so it is destroyed before it.
    std::unique_ptr<StartedLocation> m_location;

    // By default the user is a manager who may see the log; only the tests of a refusal pass
    // another.
    struct Shown : velktest::ShownPage<AuditLogScreen>
    {
        explicit Shown(RosterUser user = auditor(u"manager"_s, {u"reports.view"_s}))
            : ShownPage(new AuditLogScreen(ServiceClient(kAuditLocation), std::move(user)))
        {}
        // In order: 0 today, 1 seven days, 2 thirty days, 3 all time. The index is not checked.
        QAbstractButton *chip(int index) const { return page->chips()->chips()[index]; }
    };

    // The log also holds other requests of the running location, so it is filtered by path; the
    // last match wins, and with no match the query is empty.
    QUrlQuery lastQuery() const
    {
        QUrlQuery out;
        for (const standin::Request &request : m_service.log()) {
            if (request.path == kAuditPath)
                out = request.query;
        }
        return out;
    }

    // After a click the report of the load before may still be showing; then the first check
    // passes at once and the second does the waiting.
    void settle(Shown &shown)
    {
        QTRY_COMPARE(shown.page->showing(), u"report"_s);
        QTRY_VERIFY(!shown.page->isLoading());
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_service.listen()); }
    void init()
    {
        // Emptied before the location starts, so that the start itself meets fresh state and its
        // requests land in the new log.
        m_service.reset();
        m_location = std::make_unique<StartedLocation>(m_service, kAuditLocation);
    }
    void cleanup() { m_location.reset(); }

    // An owner without the permission in the list is refused too; the
    // chips test again, still asking nothing.
    void withoutThePermission()
    {
        Shown shown(auditor(u"owner"_s, {}));
        QTRY_COMPARE(shown.page->showing(), u"error"_s);
        QCOMPARE(shown.page->errorPanel()->message(), u"У вашей роли нет доступа к журналу действий"_s);
        // Asking again could not give the role the permission, so no retry is offered.
        QVERIFY(!shown.page->errorPanel()->retryButton());
        shown.chip(0)->click();
        QCOMPARE(shown.page->showing(), u"error"_s);
        // Covers the opening of the page and the chip's click together.
        QCOMPARE(m_service.count("GET", kAuditPath), 0);
    }

    // Page 1 of 3: "Назад" off, "Вперёд" asks page 2; page 3 of 3: "Вперёд" off.
    void pager()
    {
        m_service.script("GET", kAuditPath, {.body = pageOf(1, 3), .times = 1});
        Shown shown;
        settle(shown);
        QVERIFY(shown.page->pager()->isVisibleTo(shown.page));
        QCOMPARE(shown.page->pageText()->text(), u"Стр. 1 из 3"_s);
        QVERIFY(!shown.page->backButton()->isEnabled());
        QVERIFY(shown.page->nextButton()->isEnabled());
        // An empty page still shows the pager.
        QVERIFY(shown.page->emptyText()->isVisibleTo(shown.page));
        QCOMPARE(shown.page->emptyText()->text(), u"За этот период действий нет"_s);

        // The answer says page 3 although page 2 is asked for, which shows that the text and the
        // buttons follow the answer and not the request.
        m_service.script("GET", kAuditPath,
                         {.body = pageOf(3, 3, R"([{"actionLabel":"Отмена заказа"}])"), .times = 1});
        shown.page->nextButton()->click();
        settle(shown);
        QCOMPARE(lastQuery().queryItemValue(u"page"_s), u"2"_s);
        QCOMPARE(shown.page->pageText()->text(), u"Стр. 3 из 3"_s);
        QVERIFY(shown.page->backButton()->isEnabled());
        QVERIFY(!shown.page->nextButton()->isEnabled());
        QVERIFY(!shown.page->emptyText()->isVisibleTo(shown.page));

        // Without `pages`, or one page, no pager.
        m_service.script("GET", kAuditPath, {.body = R"({"rows":[]})", .times = 1});
        // Back counts from the answered page: 3 - 1 = 2. Counted from the page last asked for, it
        // would send 1.
        shown.page->backButton()->click();
        settle(shown);
        QCOMPARE(lastQuery().queryItemValue(u"page"_s), u"2"_s);
        QVERIFY(!shown.page->pager()->isVisibleTo(shown.page));
    }

    // 7 days and page 1 at first; every chip, the chosen one too, asks
    // page 1; all time sends no range; today is local midnight to the next.
    void periodsSent()
    {
        // 02:00 on the 14th at UTC+5, still the 13th in UTC.
        platform::TestClock clock(QDateTime(QDate(2025, 3, 13), QTime(21, 0), Qt::UTC));
        // Set before the page is built, because the first load already takes its period from the
        // clock.
        platform::Clock::setInstance(&clock);
        // Runs even when a check fails and returns early, and before `clock` is destroyed, so the
        // instance never points at a dead clock.
        const auto systemClock = qScopeGuard([] { platform::Clock::setInstance(nullptr); });
        // Every answer claims page 2 of 3, so a chip that kept the answered page would not send
        // page 1.
        m_service.script("GET", kAuditPath, {.body = pageOf(2, 3)});
        Shown shown;
        settle(shown);
        const QUrlQuery first = lastQuery();
        QCOMPARE(first.queryItemValue(u"page"_s), u"1"_s);
        // Seven days count today: the 8th to the 14th. Local midnight of the 8th is 19:00 UTC on
        // the 7th, and the end is the midnight after the 14th.
        QCOMPARE(first.queryItemValue(u"from"_s, QUrl::FullyDecoded), u"2025-03-07T19:00:00.000Z"_s);
        QCOMPARE(first.queryItemValue(u"to"_s, QUrl::FullyDecoded), u"2025-03-14T19:00:00.000Z"_s);
        QVERIFY(qobject_cast<OfficeChip *>(shown.chip(1))->isSelected());

        shown.chip(3)->click();
        // The count is awaited first, since the report already on screen says nothing about the
        // new request.
        QTRY_COMPARE(m_service.count("GET", kAuditPath), 2);
        settle(shown);
        // The whole query is compared, so a stray `from` or `to` would fail here.
        QCOMPARE(lastQuery().query(), u"userId=u-owner&page=1"_s);

        shown.chip(0)->click();
        QTRY_COMPARE(m_service.count("GET", kAuditPath), 3);
        settle(shown);
        // Today starts at 19:00 UTC of yesterday.
        const QString expected =
            u"userId=u-owner&page=1&from=2025-03-13T19%3A00%3A00.000Z&to=2025-03-14T19%3A00%3A00.000Z"_s;
        // The raw target is read, not the parsed query, to check the order of the parameters and
        // the colons sent as %3A.
        QByteArray target;
        for (const standin::Request &request : m_service.log()) {
            if (request.path == kAuditPath)
                target = request.target;
        }
        QCOMPARE(QString::fromUtf8(target).section(u'?', 1), expected);

        // This chip is the chosen one already; a fourth request must still go out.
        shown.chip(0)->click();
        QTRY_COMPARE(m_service.count("GET", kAuditPath), 4);
        settle(shown);
        QCOMPARE(lastQuery().queryItemValue(u"page"_s), u"1"_s);
    }

    // Alarming rows in red with the warning mark; a row without a readable
    // time shows who and the detail only.
    void rows()
    {
        // Amounts come in hundredths and lose their sign in the text: -150000 reads as 1 500,
        // 20000 as 200. The second row has no `at`, and its empty `reason` must add nothing.
        m_service.script(
            "GET", kAuditPath,
            {.body = pageOf(
                 1, 1,
                 R"([{"actionLabel":"Возврат","by":"Азиза","at":"2025-03-14T04:05:00.000Z",)"
                 R"("alarming":true,"detail":{"amount":-150000,"number":42}},)"
                 R"({"actionLabel":"Внесение","by":"Тимур","detail":{"amount":20000,"reason":""}}])")});
        Shown shown;
        settle(shown);
        const QList<OfficeTableRow> &rows = shown.page->rows()->all();
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[0].cells[1].text, u"Возврат"_s);
        // 04:05 UTC is shown as 09:05, the time at UTC+5.
        QCOMPARE(*rows[0].options.sub, u"Азиза · 14.03.2025 09:05 · 1 500 · №42"_s);
        // Colours are keyed by cell index; 1 is the cell with the action's label.
        QCOMPARE(rows[0].options.colors.value(1), QRgb(0xFFD70015));
        QCOMPARE(rows[0].options.marks.first().colour, QRgb(0xFFD70015));
        QCOMPARE(*rows[1].options.sub, u"Тимур · 200"_s);
        QVERIFY(!rows[1].options.colors.contains(1));
    }

    // A position made and then renamed in the office reaches the log under
    // its name, by who did it, newest first.
    void positionChangesAreNoted()
    {
        const StaffRequests staff{ServiceClient(kAuditLocation)};
        // Nothing is scripted in this test: the entries the page loads come from these two
        // changes.
        const Json made = velktest::await(staff.positions().create(
            Json{{"name", "Кондитер"}, {"accessTypes", Json::array({"kds"})}}, u"u-owner"_s));
        const Json renamed = velktest::await(
            staff.positions().update(Json{{"id", made.value("id", "")}, {"name", "Пекарь"}}, u"u-owner"_s));
        QVERIFY2(renamed.value("name", "") == "Пекарь", renamed.dump().c_str());
        Shown shown;
        settle(shown);
        QStringList seen;
        // A missing cell or second line becomes an empty string, so the row simply fails to match
        // below.
        for (const OfficeTableRow &row : shown.page->rows()->all())
            seen.append(row.cells.value(1).text + u": "_s + row.options.sub.value_or(QString()));
        // The time is whatever the run makes it, so the pattern leaves it open.
        const qsizetype renaming =
            seen.indexOf(QRegularExpression(u"^Изменение должности: Азиза Каримова · .* · Пекарь$"_s));
        const qsizetype making =
            seen.indexOf(QRegularExpression(u"^Добавление должности: Азиза Каримова · .* · Кондитер$"_s));
        // Newest first puts the renaming above. `making` needs no check of its own for -1, which
        // cannot exceed an index of 0 or more.
        QVERIFY2(renaming >= 0 && making > renaming, qPrintable(seen.join(u'\n')));
    }

    // A refusal shows its text, anything else the page's own.
    void failures_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("text");
        QTest::newRow("refused") << 403 << u"Ошибка сервера (403)"_s;
        QTest::newRow("server down") << 500 << u"Нет связи с сервером"_s;
    }
    void failures()
    {
        QFETCH(int, status);
        QFETCH(QString, text);
        // The body carries no message, so the refusal's text is made from the status alone.
        m_service.script("GET", kAuditPath, {.status = status, .body = "{}"});
        Shown shown;
        QTRY_COMPARE(shown.page->showing(), u"error"_s);
        QCOMPARE(shown.page->errorPanel()->message(), text);
        // Unlike a missing permission, a failed load can be tried again.
        QVERIFY(shown.page->errorPanel()->retryButton());
    }

    // The messages come from the English record like the rest.
    void inEnglish()
    {
        i18n::CurrentLanguage::instance().setCode(u"en"_s);
        // The language is shared by the whole process, so Russian is put back even when a check
        // fails.
        const auto back = qScopeGuard([] { i18n::CurrentLanguage::instance().setCode(u"ru"_s); });
        {
            // In its own block, so this page is gone before the failing answer is scripted and the
            // next page opens.
            Shown shown(auditor(u"owner"_s, {}));
            QTRY_COMPARE(shown.page->showing(), u"error"_s);
            QCOMPARE(shown.page->errorPanel()->message(), u"Your role has no access to the activity log"_s);
            QCOMPARE(shown.chip(2)->text(), u"30 days"_s);
        }
        m_service.script("GET", kAuditPath, {.status = 502});
        Shown shown;
        QTRY_COMPARE(shown.page->showing(), u"error"_s);
        QCOMPARE(shown.page->errorPanel()->message(), u"No connection to the server"_s);
    }

    // Another period's answer held back until after the chosen one's: dropped.
    void latestAnswerWins()
    {
        Shown shown;
        settle(shown);
        // Held once only: the next request is answered at once and overtakes it.
        m_service.script("GET", kAuditPath, {.body = pageOf(1, 5), .times = 1, .held = true});
        shown.chip(2)->click();
        // Waits until the held script is used up by this request; otherwise the one for all time
        // might take it.
        QTRY_COMPARE(m_service.count("GET", kAuditPath), 2);
        shown.chip(3)->click();
        QTRY_COMPARE(m_service.count("GET", kAuditPath), 3);
        QTRY_VERIFY(!shown.page->isLoading());
        // Made after the chosen load has ended, so the one signal counted belongs to the late
        // answer.
        QSignalSpy ended(shown.page.data(), &AuditLogScreen::loadEnded);
        QCOMPARE(m_service.releaseHeld(), 1);
        QTRY_COMPARE(ended.count(), 1);
        // False marks an answer that was not taken.
        QCOMPARE(ended.first().first().toBool(), false);
        QCOMPARE(shown.page->period(), AuditPeriod::All);
        // The late answer had 5 pages and would have brought the pager up.
        QVERIFY(!shown.page->pager()->isVisibleTo(shown.page));
    }
};

// The class is declared in a source file, so its moc output is included after it.
VELK_TEST(AuditLogScreenTest)
#include "audit_log_screen_test.moc"
