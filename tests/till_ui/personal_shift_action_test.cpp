/*
 * Runs personalShiftAction on a dialog stage against a StandIn service on loopback, then checks
 * the question, the requests, the toasts and the onDone calls. run() starts the action and returns
 * while it is still waiting, so a test polls question(), taps a dialog button and polls m_finished
 * before it looks at the outcome. One service is shared by the whole class; init() resets it and
 * sets a fresh stage, clock, address and token before each test.
 */
#include "await.h"
#include "test_main.h"
#include "till_dialog_fixture.h"

#include "core/http/http.h"
#include "kit/text_block.h"
#include "kit/velk_toast.h"
#include "platform/clock.h"
#include "standin.h"
#include "till/ui/shift/personal_shift_action.h"

#include <QTest>

using namespace velk;
using namespace velk::platform;
using namespace velk::core;
using namespace velk::till;
using namespace velk::kit;
using namespace Qt::StringLiterals;

using standin::StandIn;

namespace {

const QString kSummary = u"/api/staff/summary"_s;
const QString kClockIn = u"/api/staff/clock-in"_s;
const QString kClockOut = u"/api/staff/clock-out"_s;

RosterUser clockingCashier()
{
    RosterUser user;
    user.id = u"u-cashier"_s;
    user.name = u"Тимур Юсупов"_s;
    return user;
}

} // namespace

// The personal shift's open and close over loopback against the stand-in:
// the question asked, what is sent, the toast and onDone.
class PersonalShiftActionTest : public QObject
{
    Q_OBJECT

    StandIn m_service;
    // Given as local time and converted to UTC, so the expected toasts read 09:07 in whatever time
    // zone the machine runs.
    TestClock m_clock{QDateTime(QDate(2025, 3, 5), QTime(9, 7), Qt::LocalTime).toUTC()};
    std::unique_ptr<DialogStage> m_stage;
    int m_done = 0;
    // Set when the action returns, whether or not it called onDone: a cancelled question ends with
    // m_finished true and m_done 0.
    bool m_finished = false;

    // Both results are cleared first, so a test can call run() twice and still expect m_done to be
    // 1 after the second time.
    void run()
    {
        m_done = 0;
        m_finished = false;
        // The test pointer is a parameter, not a capture: the coroutine frame copies its
        // parameters, while the closure object is gone once this statement ends and the action is
        // still suspended.
        [](PersonalShiftActionTest *test) -> QCoro::Task<> {
            const std::function<void()> onDone = [test] { ++test->m_done; };
            co_await personalShiftAction(test->m_stage->page(), ShiftRequests(ServiceClient(u"loc-center"_s)),
                                         onDone, clockingCashier());
            test->m_finished = true;
        }(this);
    }

    // Reads the toasts that exist at this moment, so one from an earlier run() may still be in the
    // list.
    QStringList toasts() const
    {
        QStringList texts;
        for (const VelkToast *toast : m_stage->navigator()->findChildren<VelkToast *>())
            texts << toast->message();
        return texts;
    }

    QString question() const
    {
        const auto *message = m_stage->find<TextBlock>(u"confirmMessage"_s);
        // An empty string while no question is up lets QTRY_COMPARE keep polling until the dialog
        // appears.
        return message ? message->text() : QString();
    }

private slots:
    void initTestCase() { QVERIFY(m_service.listen()); }

    void init()
    {
        m_service.reset();
        Clock::setInstance(&m_clock);
        velkHttp().identity().setBase(m_service.baseUrl());
        velkHttp().identity().setToken(m_service.issueToken(u"loc-center"_s));
        // Built last, so the stage comes up with the test clock, address and token already in
        // place.
        m_stage = std::make_unique<DialogStage>();
    }

    void cleanup()
    {
        m_stage.reset();
        m_service.setDown(false);
        // The global clock has to let go of m_clock, which dies with this object.
        Clock::setInstance(nullptr);
        velkHttp().identity().setToken(std::nullopt);
    }

    void openThenClose()
    {
        run();
        QTRY_COMPARE(question(), u"Личная смена не открыта"_s);
        m_stage->tap(m_stage->find<QAbstractButton>(u"confirmOk"_s));
        QTRY_VERIFY(m_finished);
        QCOMPARE(m_done, 1);
        const auto sent = m_service.logFor("POST", kClockIn);
        QCOMPARE(sent.size(), 1);
        const Json body = Json::parse(sent[0].body.toStdString());
        QVERIFY2(body == Json({{"userId", "u-cashier"}, {"locationId", "loc-center"}}), body.dump().c_str());
        QCOMPARE(toasts(), QStringList{u"Смена открыта в 05.03.2025 09:07"_s});

        // The stand-in counts the open shift's minutes.
        const Json summary =
            velktest::await(ShiftRequests(ServiceClient(u"loc-center"_s)).personalSummary(u"u-cashier"_s));
        QVERIFY(summary["openMinutes"].is_number() && summary["minutes"].is_number());
        QVERIFY(velktest::await(
            fetchPersonalOpenSince(ShiftRequests(ServiceClient(u"loc-center"_s)), clockingCashier())));

        run();
        QTRY_COMPARE(question(), u"Отработано: 0 ч 0 мин. Закрыть смену?"_s);
        m_stage->tap(m_stage->find<QAbstractButton>(u"confirmOk"_s));
        QTRY_VERIFY(m_finished);
        QCOMPARE(m_done, 1);
        QCOMPARE(m_service.count("POST", kClockOut), 1);
        // The toast from the opening may still exist here, hence contains() and not a comparison
        // of the whole list.
        QVERIFY(toasts().contains(u"Смена закрыта в 05.03.2025 09:07"_s));
        QVERIFY(!velktest::await(
            fetchPersonalOpenSince(ShiftRequests(ServiceClient(u"loc-center"_s)), clockingCashier())));
    }

    // openMinutes wins over minutes when both come: 135 gives 2 h 15 min, not the 5 h that 300
    // would give. Without openMinutes the minutes field is used, and a negative count is shown as
    // zero.
    void closeQuestion_data()
    {
        QTest::addColumn<QByteArray>("summary");
        QTest::addColumn<QString>("message");
        // openSince is what makes the shift count as open; without it the action would ask the
        // opening question.
        const QByteArray since = R"("openSince":"2025-03-05T02:00:00.000Z")";
        QTest::newRow("openMinutes 135") << "{" + since + R"(,"openMinutes":135,"minutes":300})"
                                         << u"Отработано: 2 ч 15 мин. Закрыть смену?"_s;
        QTest::newRow("minutes 59") << "{" + since + R"(,"minutes":59})"
                                    << u"Отработано: 0 ч 59 мин. Закрыть смену?"_s;
        QTest::newRow("negative") << "{" + since + R"(,"openMinutes":-65})"
                                  << u"Отработано: 0 ч 0 мин. Закрыть смену?"_s;
    }
    // Cancelling sends nothing and does not call onDone.
    void closeQuestion()
    {
        QFETCH(QByteArray, summary);
        QFETCH(QString, message);
        m_service.script("GET", kSummary, {.body = summary});
        run();
        QTRY_COMPARE(question(), message);
        m_stage->tap(m_stage->find<QAbstractButton>(u"confirmCancel"_s));
        QTRY_VERIFY(m_finished);
        QCOMPARE(m_done, 0);
        QCOMPARE(m_service.count("POST", kClockOut), 0);
        QCOMPARE(m_service.count("POST", kClockIn), 0);
    }

    void openSince_data()
    {
        QTest::addColumn<QByteArray>("summary");
        QTest::addColumn<QDateTime>("since"); // invalid: none
        QTest::addColumn<bool>("raises");
        QTest::newRow("null") << QByteArray(R"({"openSince":null,"minutes":30})") << QDateTime() << false;
        QTest::newRow("absent") << QByteArray(R"({"minutes":30})") << QDateTime() << false;
        QTest::newRow("a moment") << QByteArray(R"({"openSince":"2025-03-05T02:00:00.000Z"})")
                                  << QDateTime(QDate(2025, 3, 5), QTime(2, 0), Qt::UTC) << false;
        QTest::newRow("a number") << QByteArray(R"({"openSince":42})") << QDateTime() << true;
        QTest::newRow("not a moment") << QByteArray(R"({"openSince":"утром"})") << QDateTime() << true;
    }
    // Whether the shift is open, as the till asks before selling; an answer
    // it cannot read fails like no answer instead of passing for a closed
    // (or an open) shift.
    void openSince()
    {
        QFETCH(QByteArray, summary);
        QFETCH(QDateTime, since);
        QFETCH(bool, raises);
        m_service.script("GET", kSummary, {.body = summary});
        // Stays empty when the fetch throws, so has_value() also matches the invalid QDateTime of
        // the raising rows.
        std::optional<QDateTime> read;
        bool raised = false;
        try {
            read = velktest::await(
                fetchPersonalOpenSince(ShiftRequests(ServiceClient(u"loc-center"_s)), clockingCashier()));
        } catch (const std::exception &) {
            raised = true;
        }
        QCOMPARE(raised, raises);
        QCOMPARE(read.has_value(), since.isValid());
        if (read) {
            QCOMPARE(*read, since);
            // QDateTime equality compares the instant and not the zone, so the conversion to local
            // time needs its own check.
            QCOMPARE(read->timeSpec(), Qt::LocalTime);
        }
        // The raising rows go on through the whole action, which must end with the offline toast,
        // no question to tap and no request to open or close.
        if (!raises)
            return;
        run();
        QTRY_VERIFY(m_finished);
        QCOMPARE(toasts(), QStringList{u"Нет связи с сервером, личная смена работает только онлайн"_s});
        QCOMPARE(m_service.count("POST", kClockIn) + m_service.count("POST", kClockOut), 0);
    }

    void standInDown()
    {
        m_service.setDown(true);
        run();
        QTRY_VERIFY(m_finished);
        QCOMPARE(toasts(), QStringList{u"Нет связи с сервером, личная смена работает только онлайн"_s});
        QCOMPARE(m_done, 0);
    }

    void refusedClockIn()
    {
        // The summary is not scripted, so the action still sees a closed shift and asks to open
        // it. The refusal comes with the POST, and its message becomes the toast text.
        m_service.script("POST", kClockIn,
                         {.status = 409, .body = R"({"message":"Смена сотрудника уже открыта"})"});
        run();
        QTRY_COMPARE(question(), u"Личная смена не открыта"_s);
        m_stage->tap(m_stage->find<QAbstractButton>(u"confirmOk"_s));
        QTRY_VERIFY(m_finished);
        QCOMPARE(m_done, 0);
        QCOMPARE(toasts(), QStringList{u"Смена сотрудника уже открыта"_s});
    }

    // The screen goes while the question is up: nothing is sent afterwards.
    void screenGone()
    {
        run();
        QTRY_COMPARE(question(), u"Личная смена не открыта"_s);
        // Destroys the page while the coroutine waits on its dialog. That wait must still end, or
        // m_finished would stay false and the test would time out.
        m_stage.reset();
        QTRY_VERIFY(m_finished);
        QCOMPARE(m_done, 0);
        QCOMPARE(m_service.count("POST", kClockIn), 0);
        m_stage = std::make_unique<DialogStage>();
    }
};

VELK_TEST(PersonalShiftActionTest)
#include "personal_shift_action_test.moc"
