#include "await.h"
#include "test_main.h"

#include "core/http/http.h"
#include "platform/clock.h"
#include "standin.h"
#include "till/forms/customer_search.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace velk;
using namespace velk::platform;
using namespace velk::core;
using namespace velk::till;
using namespace Qt::StringLiterals;

using standin::StandIn;

namespace {

const QString kOrganization = u"org-demo"_s;
const QString kKnownPhone = u"+998901234567"_s;
const QString kNewPhone = u"+998 90 000 00 00"_s;

} // namespace

// The loyalty dialog's search and add over loopback against the stand-in:
// what each answer leaves on the dialog, what is sent, and that nothing runs
// twice or after the dialog is gone.
class CustomerSearchTest : public QObject
{
    Q_OBJECT

    StandIn m_service;
    // Replaces the process clock from init() to cleanup(), so a timeout is reached by advancing it
    // rather than by waiting six real seconds.
    TestClock m_clock;

private slots:
    // Runs once before the first init(), which needs a listening service to read its base URL
    // from. A failure here stops the whole class.
    void initTestCase() { QVERIFY(m_service.listen()); }

    void init()
    {
        m_service.reset();
        Clock::setInstance(&m_clock);
        velkHttp().identity().setBase(m_service.baseUrl());
        velkHttp().identity().setToken(m_service.issueToken(u"loc-center"_s));
    }

    void cleanup()
    {
        // The "down" rows leave the service down. QTest calls cleanup() even after a failed check,
        // so the next case can still reach it.
        m_service.setDown(false);
        // The installed pointer refers to a member of this object and must not outlast it.
        Clock::setInstance(nullptr);
        velkHttp().identity().setToken(std::nullopt);
    }

    void search_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("phone");
        QTest::addColumn<bool>("card");
        QTest::addColumn<bool>("addSection");
        QTest::addColumn<int>("error");
        const int none = int(CustomerSearch::Error::None);
        const int offline = int(CustomerSearch::Error::Offline);
        QTest::newRow("found") << "" << kKnownPhone << true << false << none;
        QTest::newRow("200 empty") << "" << kNewPhone << false << true << none;
        // An error status is still an answer: 404 and 500 both count as "not found", opening the
        // add section without an error.
        QTest::newRow("404") << "404" << kKnownPhone << false << true << none;
        QTest::newRow("500") << "500" << kKnownPhone << false << true << none;
        // Down, silent and unreadable are three ways of getting no usable answer. All end as
        // Offline, with neither a card nor the add section, since nothing is known about the
        // phone.
        QTest::newRow("stand-in down") << "down" << kKnownPhone << false << false << offline;
        QTest::newRow("no answer within 6 s") << "hang" << kKnownPhone << false << false << offline;
        QTest::newRow("unreadable 200") << "html" << kKnownPhone << false << false << offline;
    }
    void search()
    {
        QFETCH(QString, answer);
        QFETCH(QString, phone);
        QFETCH(bool, card);
        QFETCH(bool, addSection);
        QFETCH(int, error);
        const QString path = u"/api/customers"_s;
        if (answer == u"404" || answer == u"500")
            m_service.script("GET", path, {.status = answer.toInt(), .body = R"({"message":"нет"})"});
        if (answer == u"html")
            m_service.script("GET", path, {.status = 200, .body = "<html>"});
        if (answer == u"hang")
            m_service.script("GET", path, {.hang = true});
        if (answer == u"down")
            m_service.setDown(true);

        CustomerSearch search(ServiceClient(u"loc-center"_s), kOrganization);
        search.setPhone(phone);
        QVERIFY(search.canSearch());
        auto task = search.search();
        // The search is busy as soon as search() returns, before anything awaits the task; this is
        // what blocks a second tap.
        QVERIFY(search.busy());
        QVERIFY(!search.canSearch() && !search.canAdd());
        if (answer == u"hang") {
            // The request must have arrived before the clock moves, so that the 6000 ms run out on
            // a request already under way.
            QTRY_COMPARE(m_service.count("GET", path), 1);
            m_clock.advance(6000);
        }
        velktest::await(std::move(task));

        QVERIFY(!search.busy());
        QCOMPARE(search.found().has_value(), card);
        QCOMPARE(search.notFound(), addSection);
        QCOMPARE(int(search.error()), error);
        if (card) {
            QCOMPARE(search.found()->name.value_or(QString()), u"Мадина Алиева"_s);
            QCOMPARE(search.found()->totalOrders, 7);
        }
    }

    // The inner spaces travel as "+" and the brackets as %28 and %29. A literal "+" left unencoded
    // would therefore be read back as a space and the number would not match.
    void phoneIsSentEncoded()
    {
        CustomerSearch search(ServiceClient(u"loc-center"_s), kOrganization);
        QVERIFY(!search.canSearch()); // "+998" alone
        search.setPhone(u" +998 (90) 123-45-67 "_s);
        velktest::await(search.search());
        const auto log = m_service.logFor("GET", u"/api/customers"_s);
        // Also guards log[0] below, because a failed QCOMPARE leaves the function.
        QCOMPARE(log.size(), 1);
        // Trimmed; "+" as %2B (never a space); punctuation kept.
        QVERIFY2(log[0].target.startsWith("/api/customers?phone=%2B998+%2890%29+123-45-67&"),
                 log[0].target.constData());
    }

    void add_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("created");
        QTest::addColumn<int>("error");
        QTest::newRow("with a name") << u" Лола "_s << "" << true << int(CustomerSearch::Error::None);
        QTest::newRow("empty name") << u"  "_s << "" << true << int(CustomerSearch::Error::None);
        QTest::newRow("refused") << u"Лола"_s << "400" << false << int(CustomerSearch::Error::AddFailed);
        QTest::newRow("stand-in down") << u"Лола"_s << "down" << false << int(CustomerSearch::Error::Offline);
    }
    void add()
    {
        QFETCH(QString, name);
        QFETCH(QString, answer);
        QFETCH(bool, created);
        QFETCH(int, error);
        CustomerSearch search(ServiceClient(u"loc-center"_s), kOrganization);
        search.setPhone(kNewPhone);
        // Adding is reached through a search that finds nobody, hence the new phone.
        velktest::await(search.search());
        QVERIFY(search.notFound());
        QCOMPARE(search.guardSnapshot(), QString());
        search.setName(name);
        // The snapshot is the trimmed name: " Лола " gives "Лола", while two spaces give the same
        // empty string as an untouched field.
        QCOMPARE(search.guardSnapshot(), name.trimmed());
        // Holds for the blank name too, so a guest can be saved by phone alone.
        QVERIFY(search.guardCanSave());
        if (answer == u"400")
            m_service.script("POST", u"/api/customers"_s, {.status = 400, .body = R"({"message":"нет"})"});
        // Taken down only after the search. Any earlier, the search itself would end as Offline
        // and notFound() would be false.
        if (answer == u"down")
            m_service.setDown(true);

        auto task = search.add();
        QVERIFY(search.busy() && !search.canAdd() && !search.canSearch() && !search.guardCanSave());
        const std::optional<LoyaltyCustomer> guest = velktest::await(std::move(task));
        // Both failures return an empty optional; error() tells a refusal (AddFailed) from an
        // unreachable service (Offline).
        QCOMPARE(guest.has_value(), created);
        QCOMPARE(int(search.error()), error);
        QVERIFY(!search.busy());
        if (!created)
            return;
        QCOMPARE(guest->phone, kNewPhone.trimmed());
        const auto log = m_service.logFor("POST", u"/api/customers"_s);
        QCOMPARE(log.size(), 1);
        const Json sent = Json::parse(log[0].body.toStdString());
        // A blank name leaves the key out of the body instead of sending an empty string.
        QCOMPARE(sent.contains("name"), !name.trimmed().isEmpty());
        if (sent.contains("name"))
            QCOMPARE(sent["name"].get<QString>(), name.trimmed());
    }

    // A second tap while a request runs sends nothing more.
    void busyIgnoresTaps()
    {
        m_service.script("GET", u"/api/customers"_s, {.hang = true});
        CustomerSearch search(ServiceClient(u"loc-center"_s), kOrganization);
        search.setPhone(kKnownPhone);
        auto first = search.search();
        QTRY_COMPARE(m_service.count("GET", u"/api/customers"_s), 1);
        // This await returns while the first request still hangs, so the ignored call finishes at
        // once instead of queueing behind it.
        velktest::await(search.search());
        QVERIFY(!velktest::await(search.add()));
        QVERIFY(search.busy());
        QCOMPARE(m_service.count("GET", u"/api/customers"_s), 1);
        QCOMPARE(m_service.count("POST", u"/api/customers"_s), 0);
        // Times the hung request out, letting the first task finish while its search object still
        // exists.
        m_clock.advance(6000);
        velktest::await(std::move(first));
    }

    // The dialog closes while the search runs: the late answer touches nothing.
    void lateAnswerAfterClose()
    {
        m_service.script("GET", u"/api/customers"_s, {.delayMs = 50});
        auto search = std::make_unique<CustomerSearch>(ServiceClient(u"loc-center"_s), kOrganization);
        search->setPhone(kKnownPhone);
        auto task = search->search();
        // Makes sure the request is under way, so the reset below falls between sending and the
        // delayed answer.
        QTRY_COMPARE(m_service.count("GET", u"/api/customers"_s), 1);
        search.reset();
        // The task outlives the object it was started from. No state is left to check: the case
        // passes when the task finishes without a crash.
        velktest::await(std::move(task));
    }
};

VELK_TEST(CustomerSearchTest)
#include "customer_search_test.moc"
