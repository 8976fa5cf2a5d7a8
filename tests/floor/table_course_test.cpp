/*
 * Checks which rounds at a table get a fire-course or pre-check request, which of them end up in
 * the outbox when no answer comes, and what goes to print. round() builds the orders that
 * seatCourses adds to the service's state, and runAction then works on table 2. The ticket
 * recorder writes into m_script.toasts, so comparing that one list covers messages, tickets and
 * their order. The recorder is installed after setUp and taken out before tearDown, and failures
 * have to be staged after init, which resets them.
 */
#include "table_flows_fixture.h"
#include "test_main.h"

#include "floor/course_tickets_seam.h"
#include "floor/tab_item_name.h"
#include "platform/prefs.h"

namespace {

// An open round at table 2 as the service keeps it: lines of a product, a
// course and whether the kitchen has it.
struct Line
{
    const char *product;
    int course;
    bool fired;
    // The default lets most rounds list just product, course and fired state; only a line with
    // more than one portion gives a fourth value.
    int quantity = 1;
};

// Line ids number from 1 within the round, such as ord-c1-1 and ord-c1-2. Every portion costs
// 1000000, so the totals follow from the quantities: ord-c2 with one line of two portions comes to
// 2000000.
standin::Json round(const char *id, std::initializer_list<Line> lines)
{
    // The id is appended to a fixed prefix, so the client key is as unique as the id passed in.
    standin::Json order = {{"id", id},
                           {"clientUuid", std::string("6c1f0a52-0d0e-4a4e-9d1b-") + id},
                           {"locationId", "loc-center"},
                           {"tableId", "t-2"},
                           {"waiterId", "u-waiter"},
                           {"status", "new"},
                           {"paid", false},
                           {"receivedAt", "2026-03-02T08:00:00.000Z"},
                           {"lines", standin::Json::array()}};
    // Summed from the lines, so that subtotal and total agree with what the order holds.
    qint64 total = 0;
    int n = 0;
    for (const Line &line : lines) {
        // firedAt is what tells a served dish from a waiting one: a time if the kitchen has it,
        // null if not.
        order["lines"].push_back(
            {{"id", std::string(id) + "-" + std::to_string(++n)},
             {"productId", line.product},
             {"quantity", line.quantity},
             {"unitPrice", 1000000},
             {"course", line.course},
             {"firedAt", line.fired ? standin::Json("2026-03-02T08:01:00.000Z") : standin::Json()}});
        total += 1000000 * line.quantity;
    }
    order["subtotal"] = total;
    order["total"] = total;
    return order;
}

// The kitchen tickets of a course as a line among the toasts (table, course,
// cashier, language and the dishes), answering the failures set.
class RecordedCourseTickets : public CourseTicketsSeam
{
public:
    // Both lists are kept by reference. Failures set after construction therefore still count, and
    // both lists must outlive this object.
    RecordedCourseTickets(QStringList &toasts, const QStringList &failures)
        : m_toasts(toasts)
        , m_failures(failures)
    {}
    QCoro::Task<QStringList> fire(QString table, int course, QList<TableTab::Item> items, QString cashier,
                                  QString language) override
    {
        QStringList names;
        for (const TableTab::Item &item : items)
            names.append(tabItemName(item.name, language));
        // cashier, language and dishes go into one arg() call, which fills their places in a
        // single pass, so a percent sign in a dish name is not taken for a placeholder.
        m_toasts.append(u"tickets %1 · %2 · %3 · %4: %5"_s.arg(table).arg(course).arg(cashier, language,
                                                                                      names.join(u", "_s)));
        // An empty list means that every ticket was printed; each string in it is one failure for
        // the flow to report.
        co_return m_failures;
    }

private:
    QStringList &m_toasts;
    const QStringList &m_failures;
};

} // namespace

// The guest bill and the next course from the tables screen, against the
// stand-in over loopback. The kitchen tickets go to a recording seam whose
// calls land in the same list as the toasts, so their order shows.
class TableCourseTest : public QObject, public TableFlowsFixture
{
    Q_OBJECT

    QStringList m_ticketFailures;
    // The recorder takes references to both lists, so m_ticketFailures is declared before it.
    // m_script belongs to the base class and exists by then.
    RecordedCourseTickets m_tickets{m_script.toasts, m_ticketFailures};

    // Table 2 with four rounds: course 2 waits in the first three (the
    // first also has a course-2 dish the kitchen already has, the third a
    // course-3 one); the fourth holds only a served first course.
    void seatCourses()
    {
        // Course 2 is the next one, being the lowest with a dish still waiting; the course-3 dish
        // in ord-c3 must stay where it is. Tickets for course 2 list Плов, Шашлык and Лагман, but
        // not the Самса that the kitchen already has.
        standin::Json &orders = m_service->state()["orders"];
        orders.push_back(round("ord-c1", {{"p-latte", 1, true}, {"p-plov", 2, false}, {"p-samsa", 2, true}}));
        orders.push_back(round("ord-c2", {{"p-shashlik", 2, false, 2}}));
        orders.push_back(round("ord-c3", {{"p-lagman", 2, false}, {"p-water", 3, false}}));
        orders.push_back(round("ord-c4", {{"p-tea", 1, true}}));
    }

    // Counts since the last clearLog, and includes requests the outbox sends by itself.
    int fireRequests(const char *orderId) const
    {
        return m_service->count("POST", u"/api/orders/%1/fire-course"_s.arg(QLatin1String(orderId)));
    }

private Q_SLOTS:
    void init()
    {
        setUp();
        // One test object serves all rows, so failures set by an earlier row would otherwise carry
        // over.
        m_ticketFailures = {};
        setCourseTickets(&m_tickets);
    }

    void cleanup()
    {
        // Takes the recorder out before the fixture is torn down, so that no later flow reaches
        // it.
        setCourseTickets(nullptr);
        tearDown();
    }

    void nextCourse_data()
    {
        // `requests` holds 0 or 1 for ord-c1, ord-c2 and ord-c3 in that order; ord-c4 has nothing
        // waiting and is checked apart.
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QStringList>("events");  // toasts and tickets, in order
        QTest::addColumn<QList<int>>("requests"); // to the three rounds of course 2
        QTest::addColumn<QStringList>("entries"); // rounds queued
        const QString all = u"tickets 2 · 2 · Нигора Саидова · ru: Плов, Шашлык из баранины, Лагман"_s;
        const QString firstOnly = u"tickets 2 · 2 · Нигора Саидова · ru: Плов"_s;
        const QString offline = u"Без связи: курс 2 подан. Сервер узнает, как появится связь"_s;
        QTest::newRow("each round answered") << u""_s << QStringList{u"2-й курс отправлен на кухню"_s, all}
                                             << QList<int>{1, 1, 1} << QStringList();
        // The first round is fired at the service; the second and the third are queued, the third
        // without being tried. The kitchen still gets tickets for all three, since the work goes
        // on offline.
        QTest::newRow("no answer on the second, offline work")
            << u"drop"_s << QStringList{offline, all} << QList<int>{1, 1, 0}
            << QStringList{u"ord-c2"_s, u"ord-c3"_s};
        // An answer with status 500 is still an answer, so nothing is queued. Only the first
        // round's dish gets a ticket, and that ticket comes before the error, whereas on success
        // the message comes first.
        QTest::newRow("a server error on the second counts as a refusal")
            << u"500"_s << QStringList{firstOnly, u"! Кухня недоступна"_s} << QList<int>{1, 1, 0}
            << QStringList();
        QTest::newRow("refused on the second")
            << u"refused"_s << QStringList{firstOnly, u"! Курс уже подан"_s} << QList<int>{1, 1, 0}
            << QStringList();
        QTest::newRow("no answer on the second, online only")
            << u"drop online only"_s
            << QStringList{firstOnly, u"! Нет связи с сервером. Проверьте интернет и попробуйте ещё раз"_s}
            << QList<int>{1, 1, 0} << QStringList();
        QTest::newRow("the device's copy")
            << u"device copy"_s << QStringList{offline, all} << QList<int>{0, 0, 0}
            << QStringList{u"ord-c1"_s, u"ord-c2"_s, u"ord-c3"_s};
        // Without stations there is nowhere to send tickets, so the recorder must not be called,
        // though all three rounds are fired.
        QTest::newRow("no kitchen stations")
            << u"no stations"_s << QStringList{u"2-й курс отправлен на кухню"_s} << QList<int>{1, 1, 1}
            << QStringList();
        // The course counts as sent even though printing failed. The two failures share one toast,
        // one on each line.
        QTest::newRow("tickets that failed")
            << u"tickets fail"_s
            << QStringList{u"2-й курс отправлен на кухню"_s, all,
                           u"! Чек не напечатан: Горячий цех. нет связи\nДубль не напечатан: Бар. нет бумаги"_s}
            << QList<int>{1, 1, 1} << QStringList();
    }
    void nextCourse()
    {
        QFETCH(QString, setup);
        QFETCH(QStringList, events);
        QFETCH(QList<int>, requests);
        QFETCH(QStringList, entries);
        seatCourses();
        const QString second = u"/api/orders/ord-c2/fire-course"_s;
        if (setup == u"drop online only")
            setCapability("offlineOps", false);
        // Covers both rows that start with "drop". The first round has no script and is answered
        // normally, so the flow breaks off in the middle.
        if (setup.startsWith(u"drop"_s))
            m_service->script("POST", second, {.drop = true});
        if (setup == u"500")
            m_service->script("POST", second, {.status = 500, .body = R"({"error":"Кухня недоступна"})"});
        if (setup == u"refused")
            m_service->script("POST", second, {.status = 409, .body = R"({"message":"Курс уже подан"})"});
        if (setup == u"device copy") {
            // The copy is made after seatCourses and before the service goes down, so it holds the
            // four rounds.
            keepDeviceCopy(u"t-2"_s);
            m_service->setDown(true);
        }
        if (setup == u"no stations") {
            m_service->state()["kitchenStations"] = standin::Json::array();
            // The device works from its own list of stations, so it has to sync before the empty
            // list takes effect.
            velktest::await(OfflineStore::instance().syncNow());
        }
        if (setup == u"tickets fail")
            m_ticketFailures = {u"Чек не напечатан: Горячий цех. нет связи"_s,
                                u"Дубль не напечатан: Бар. нет бумаги"_s};
        m_service->clearLog();

        velktest::await(m_flows->runAction(TableAction::nextCourse, table(u"t-2"_s)));

        QCOMPARE(m_script.toasts, events);
        m_service->setDown(false);
        // The outbox may repeat the unanswered request for ord-c2 by itself, so any number above
        // zero counts as 1. The other two are compared exactly.
        QCOMPARE(
            (QList<int>{fireRequests("ord-c1"), fireRequests("ord-c2") > 0 ? 1 : 0, fireRequests("ord-c3")}),
            requests);
        QCOMPARE(fireRequests("ord-c4"), 0);
        const QList<standin::Request> sent = m_service->logFor("POST", u"/api/orders/ord-c1/fire-course"_s) +
                                             m_service->logFor("POST", second);
        for (const standin::Request &request : sent)
            QCOMPARE(js(request.json().value("course", standin::Json())), u"2"_s);
        const QList<Json> fired = queued("fire_course");
        QStringList refs;
        for (const Json &entry : fired)
            refs.append(QString::fromStdString(entry.value("orderRef", std::string())));
        // Compares the order as well as the set: rounds are queued in the order in which they
        // stand at the table.
        QCOMPARE(refs, entries);
        for (const Json &entry : fired) {
            // Only the dishes of the course the kitchen does not have yet.
            for (const Json &item : entry["items"])
                QCOMPARE(js(item.value("course", Json())), u"2"_s);
            QCOMPARE(js(entry["body"].value("course", Json())), u"2"_s);
        }
        if (setup == u"drop") {
            // The unanswered request and the entry standing in for it are
            // one firing to the service.
            QCOMPARE(js(m_service->logFor("POST", second).first().json().value("clientUuid", Json())),
                     js(fired.first()["clientUuid"]));
            // ord-c2 has a single line with two portions, and entries count lines, hence 1.
            QCOMPARE(fired.first()["items"].size(), 1u);
        }
    }

    void everyCourseServed()
    {
        // No rounds are seated here: the demo order at table 10 has no dish waiting, so the flow
        // ends with a message before any request.
        velktest::await(m_flows->runAction(TableAction::nextCourse, table(u"t-10"_s)));
        QCOMPARE(m_script.toasts, QStringList{u"Все курсы уже поданы"_s});
        QCOMPARE(m_service->count("POST", u"/api/orders/ord-demo-2/fire-course"_s), 0);
    }

    void preCheck_data()
    {
        QTest::addColumn<bool>("deviceCopy");
        QTest::addColumn<QString>("host"); // the receipt printer's
        QTest::newRow("from the service, no printer") << false << QString();
        QTest::newRow("from the device's copy, a network printer") << true << u"127.0.0.1"_s;
    }
    void preCheck()
    {
        QFETCH(bool, deviceCopy);
        QFETCH(QString, host);
        // The first row leaves the settings alone and expects no configured printer and 48
        // columns; the second sets a host and 32. The checks below thus show that the slip follows
        // the settings.
        if (!host.isEmpty()) {
            Prefs::instance().setString(PrinterSettings::kHostKey, host);
            Prefs::instance().setBoolean(PrinterSettings::kUseWindowsKey, false);
            Prefs::instance().setInteger(PrinterSettings::kWidthKey, 32);
        }
        seatCourses();
        if (deviceCopy) {
            keepDeviceCopy(u"t-2"_s);
            m_service->setDown(true);
        }
        m_service->clearLog();
        velktest::await(m_flows->runAction(TableAction::precheck, table(u"t-2"_s)));

        QCOMPARE(m_script.toasts, deviceCopy
                                      ? QStringList{u"Нет связи: пречек по последним данным этой кассы"_s}
                                      : QStringList());
        // Four rounds still make one slip, as the guest pays for the table.
        QCOMPARE(m_script.slips.size(), 1);
        const ScriptedSeam::Slip &slip = m_script.slips[0];
        QCOMPARE(slip.title, u"Пречек · 2"_s);
        QCOMPARE(slip.printer.configured(), !host.isEmpty());
        QCOMPARE(slip.printer.width, host.isEmpty() ? 48 : 32);
        // No line may be wider than the paper. Lines that begin with character 1 are exempt from
        // the limit.
        for (const QString &line : slip.lines)
            QVERIFY2(line.startsWith(QChar(1)) || line.size() <= slip.printer.width, qPrintable(line));
        // The hall stands at the left edge and the table at the right, with the gap filled so that
        // the line is exactly 32 or 48 characters long.
        QVERIFY(std::any_of(slip.lines.begin(), slip.lines.end(), [&](const QString &line) {
            return line.startsWith(u"Зал: Основной зал"_s) && line.endsWith(u"Стол: 2"_s) &&
                   line.size() == slip.printer.width;
        }));
        // One pre-check per round, recorded whatever happens to the slip.
        if (deviceCopy) {
            // All four rounds are recorded, including ord-c4, which nextCourse skips: the bill
            // covers dishes already served too.
            QStringList ids;
            for (const Json &entry : queued("precheck"))
                ids.append(QString::fromStdString(entry.value("orderId", std::string())));
            QCOMPARE(ids, (QStringList{u"ord-c1"_s, u"ord-c2"_s, u"ord-c3"_s, u"ord-c4"_s}));
            m_service->setDown(false);
        }
        // A request may still be on its way when runAction returns, hence the waiting compare for
        // the expected 1. With the device's copy the expected 0 holds at the first look.
        for (const char *id : {"ord-c1", "ord-c2", "ord-c3", "ord-c4"})
            QTRY_COMPARE(m_service->count("POST", u"/api/orders/%1/precheck"_s.arg(QLatin1String(id))),
                         deviceCopy ? 0 : 1);
    }

    // A round only an outbox knows has no pre-check of its own to record.
    void preCheckSkipsRoundsWithoutId()
    {
        // Two rounds whose totals of 500000 and 900000 add up to the tab's 1400000; the second has
        // a client key but no id.
        m_service->script("GET", u"/api/tables/t-2/tab"_s, {.body = R"({"orders": [
                              {"id": "ord-x", "total": 500000, "items": [{"name": "Чай", "unitPrice": 500000}]},
                              {"clientUuid": "c-9", "total": 900000, "items": [{"name": "Самса", "unitPrice": 900000}]}],
                              "total": 1400000})"});
        velktest::await(m_flows->runAction(TableAction::precheck, table(u"t-2"_s)));
        QTRY_COMPARE(m_service->count("POST", u"/api/orders/ord-x/precheck"_s), 1);
        // Looked at only after the request for ord-x has arrived, so the recording has begun by
        // then. The round without an id must not be sent under its client key.
        QCOMPARE(m_service->count("POST", u"/api/orders/client:c-9/precheck"_s), 0);
        // The slip is printed all the same, once for the whole table.
        QCOMPARE(m_script.slips.size(), 1);
    }
};

VELK_TEST(TableCourseTest)
#include "table_course_test.moc"

using namespace velk::platform;
using namespace velk::core;
using namespace velk::sync;
using namespace velk::printing;
using namespace velk::floor;
