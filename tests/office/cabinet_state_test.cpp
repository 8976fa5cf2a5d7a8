#include "test_main.h"

#include "core/roster_user.h"
#include "office/cabinet_state.h"

#include <QHash>
#include <QTest>

#include <coroutine>
#include <stdexcept>

using namespace velk;
using namespace velk::core;
using namespace velk::office;
using namespace Qt::StringLiterals;

namespace {

// The service's answers about personal shifts, given out only when the test
// says so, in the order it chooses. An answer reaches the asking code before
// answer() returns.
class PersonalAnswers
{
public:
    QHash<QString, std::optional<QDateTime>> since;
    QStringList refused;
    QHash<QString, QList<std::coroutine_handle<>>> waiting;
    int asked = 0;

    // Answers the oldest question about the user.
    void answer(const QString &userId)
    {
        QVERIFY(!waiting[userId].isEmpty());
        waiting[userId].takeFirst().resume();
    }
};

// Waits until the test answers the question about the user.
struct PersonalAnswerAwaiter
{
    PersonalAnswers *answers;
    QString userId;

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> waiter) { answers->waiting[userId].append(waiter); }
    void await_resume() const noexcept {}
};

QCoro::Task<std::optional<QDateTime>> waitForPersonalAnswer(PersonalAnswers *answers, QString userId)
{
    ++answers->asked;
    PersonalAnswerAwaiter awaiter{answers, userId};
    co_await awaiter;
    if (answers->refused.contains(userId))
        throw std::runtime_error("refused");
    co_return answers->since.value(userId);
}

RosterUser stateUser(const QString &id)
{
    return RosterUser{.id = id, .name = id.toUpper()};
}

} // namespace

// Who acts on the office home and since when their personal shift is open,
// through a change of user by the lock.
class CabinetStateTest : public QObject
{
    Q_OBJECT

    PersonalAnswers m_answers;

    CabinetState::PersonalFetch fetch()
    {
        return [answers = &m_answers](RosterUser user) { return waitForPersonalAnswer(answers, user.id); };
    }

private Q_SLOTS:
    void init()
    {
        m_answers.since = {{u"a"_s, QDateTime(QDate(2024, 3, 5), QTime(8, 0))},
                           {u"b"_s, QDateTime(QDate(2024, 3, 5), QTime(10, 15))}};
        m_answers.refused.clear();
        m_answers.asked = 0;
        m_answers.waiting.clear();
    }

    // B signs in over A while A's answer is still on its way: B's status is
    // unknown until B's own answer, and A's, whenever it comes, is dropped.
    void anotherUserDropsTheLateAnswer_data()
    {
        QTest::addColumn<bool>("lateFirst");
        QTest::newRow("A's answer before B's") << true;
        QTest::newRow("A's answer after B's") << false;
    }
    void anotherUserDropsTheLateAnswer()
    {
        QFETCH(bool, lateFirst);
        CabinetState state(stateUser(u"a"_s), fetch());
        state.loadPersonalStatus();
        QCOMPARE(m_answers.asked, 1);

        state.setUser(stateUser(u"b"_s));
        QCOMPARE(state.user().id, u"b"_s);
        QCOMPARE(state.personalSince(), std::nullopt);
        QCOMPARE(m_answers.asked, 2); // asked for B at once

        if (lateFirst) {
            m_answers.answer(u"a"_s);
            QCOMPARE(state.personalSince(), std::nullopt);
        }
        m_answers.answer(u"b"_s);
        QCOMPARE(state.personalSince(), m_answers.since.value(u"b"_s));
        if (!lateFirst) {
            m_answers.answer(u"a"_s);
            QCOMPARE(state.personalSince(), m_answers.since.value(u"b"_s));
        }
    }

    // A user's status is reset by the change even when it was known, and a
    // failed question for the new user leaves it unknown.
    void knownStatusDoesNotCarryOver()
    {
        CabinetState state(stateUser(u"a"_s), fetch());
        int changes = 0;
        connect(&state, &CabinetState::changed, this, [&changes] { ++changes; });
        state.loadPersonalStatus();
        m_answers.answer(u"a"_s);
        QCOMPARE(state.personalSince(), m_answers.since.value(u"a"_s));
        QCOMPARE(changes, 1);

        m_answers.refused = {u"b"_s};
        state.setUser(stateUser(u"b"_s));
        QCOMPARE(changes, 2);
        QCOMPARE(state.personalSince(), std::nullopt);
        m_answers.answer(u"b"_s);
        QCOMPARE(state.personalSince(), std::nullopt);
        QCOMPARE(changes, 2);
    }

    // Asked again for the same user (after a clock-in), only the latest
    // answer counts; a failure keeps what was known.
    void latestQuestionWins()
    {
        m_answers.since[u"a"_s] = std::nullopt; // clocked out
        CabinetState state(stateUser(u"a"_s), fetch());
        state.loadPersonalStatus();
        m_answers.answer(u"a"_s);
        QCOMPARE(state.personalSince(), std::nullopt);

        const QDateTime clockedIn(QDate(2024, 3, 5), QTime(12, 0));
        m_answers.since[u"a"_s] = clockedIn;
        state.loadPersonalStatus();
        m_answers.answer(u"a"_s);
        QCOMPARE(state.personalSince(), std::optional(clockedIn));

        m_answers.refused = {u"a"_s};
        state.loadPersonalStatus();
        m_answers.answer(u"a"_s);
        QCOMPARE(state.personalSince(), std::optional(clockedIn));
    }
};

VELK_TEST(CabinetStateTest)
#include "cabinet_state_test.moc"
