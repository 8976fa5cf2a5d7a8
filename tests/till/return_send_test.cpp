#include "await.h"
#include "started_location.h"
#include "test_main.h"

#include "core/http/http.h"
#include "core/menu/menu_product.h"
#include "core/menu/name_map.h"
#include "core/roster_user.h"
#include "platform/clock.h"
#include "printer_sink.h"
#include "printing/printer_settings.h"
#include "standin.h"
#include "sync/offline_store.h"
#include "sync/outbox.h"
#include "till/returns/return_draft.h"

#include <QTest>

using namespace velk;
using namespace velk::platform;
using namespace velk::core;
using namespace velk::sync;
using namespace velk::printing;
using namespace velk::till;
using namespace Qt::StringLiterals;

namespace {

// JSON compared as text, so that a failure shows both values.
QString sentJson(const Json &value)
{
    return QString::fromStdString(value.dump());
}

// Also part of the request path in appliedRetriedOnce(), where it is written out; the scripted
// answers match only while the two agree.
const QString kReturnLocation = u"loc-center"_s;

// None selects a Windows printer with an empty name, Sink a listening printer, and Refused the
// same address with the printer turning the job away.
enum class ReturnPrinter { None, Sink, Refused };

RosterUser returnUser(const QString &id, const QString &name)
{
    RosterUser user;
    user.id = id;
    user.name = name;
    return user;
}

// The price is in hundredths. send() adds it twice, so the slip must show 2 × 2800000 as "56 000".
MenuProduct latte()
{
    MenuProduct p;
    p.id = u"p-latte"_s;
    p.basePrice = 2800000;
    p.name = NameMap::fromJson(Json{{"ru", "Латте"}, {"uz", "Latte"}});
    return p;
}

} // namespace

// Both enums are columns of send_data() and so travel inside a QVariant. The macro specializes a
// Qt template and has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(ReturnPrinter)
Q_DECLARE_METATYPE(ReturnSent::Outcome)

// A return sent to the stand-in over loopback, and its slip at a loopback
// printer: what the service keeps, what the cashier is told, what the printer
// got, and a retry after a lost answer taken once.
class ReturnSendTest : public QObject
{
    Q_OBJECT

    standin::StandIn m_service;
    // Declared after m_service, which it is started with, so it is destroyed first.
    std::unique_ptr<StartedLocation> m_location;
    // A member and not a local, so it outlives the slot that installs it and is still there when
    // cleanup() takes it out.
    TestClock m_clock;

    qsizetype storedReturns() { return qsizetype(m_service.state()["returns"].size()); }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_service.listen()); }

    void init()
    {
        // The service is reset before the location starts, so nothing stored or scripted by the
        // row before reaches the new one.
        m_service.reset();
        m_location = std::make_unique<StartedLocation>(m_service, kReturnLocation);
    }

    void cleanup()
    {
        // Qt Test runs cleanup() after a failed check too, so the test clock cannot stay in force
        // for the next test.
        Clock::setInstance(nullptr);
        m_location.reset();
    }

    void send_data()
    {
        QTest::addColumn<QString>("userId");
        QTest::addColumn<ReturnPrinter>("printer");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<bool>("down");
        QTest::addColumn<ReturnSent::Outcome>("outcome");
        QTest::addColumn<QString>("error");
        QTest::addColumn<qsizetype>("returns");

        using O = ReturnSent::Outcome;
        // A reason of blanks counts as none: the return is accepted and the slip must not carry
        // the reason label.
        QTest::newRow("accepted, slip without a reason") << u"u-owner"_s << ReturnPrinter::Sink << u"  "_s
                                                         << false << O::Done << QString() << qsizetype(1);
        QTest::newRow("accepted, slip with the reason") << u"u-owner"_s << ReturnPrinter::Sink << u" брак "_s
                                                        << false << O::Done << QString() << qsizetype(1);
        QTest::newRow("accepted, no printer") << u"u-owner"_s << ReturnPrinter::None << QString() << false
                                              << O::Done << QString() << qsizetype(1);
        QTest::newRow("accepted, the printer refuses: the return stands")
            << u"u-owner"_s << ReturnPrinter::Refused << QString() << false << O::Done << QString()
            << qsizetype(1);
        QTest::newRow("refused without the right")
            << u"u-cashier"_s << ReturnPrinter::Sink << QString() << false << O::Refused
            << u"Недостаточно прав"_s << qsizetype(0);
        QTest::newRow("no answer") << u"u-owner"_s << ReturnPrinter::Sink << QString() << true << O::NoAnswer
                                   << QString() << qsizetype(0);
    }

    void send()
    {
        QFETCH(QString, userId);
        QFETCH(ReturnPrinter, printer);
        QFETCH(QString, reason);
        QFETCH(bool, down);
        QFETCH(ReturnSent::Outcome, outcome);
        QFETCH(QString, error);
        QFETCH(qsizetype, returns);

        standin::PrinterSink sink;
        QVERIFY(sink.isListening());
        PrinterSettings settings;
        settings.useWindows = printer == ReturnPrinter::None;
        settings.windowsPrinter.clear();
        if (printer != ReturnPrinter::None) {
            settings.host = u"127.0.0.1"_s;
            settings.port = sink.port();
        }
        // send() is not handed these settings, so they have to be saved before it is called.
        settings.save();
        if (printer == ReturnPrinter::Refused)
            sink.setMode(standin::PrinterSink::Mode::Refuse);
        m_service.setDown(down);
        // The store is shared, so the check below compares with this count and not with zero.
        const int queued = OfflineStore::instance().outbox().pendingCount();

        ReturnDraft draft(OfflineStore::instance());
        draft.add(latte(), latte().basePrice);
        draft.add(latte(), latte().basePrice);
        draft.setReason(reason);
        const ReturnSent sent = velktest::await(
            draft.send(ServiceClient(kReturnLocation), returnUser(userId, u"Кассир Тест"_s), u"shift-1"_s));

        QCOMPARE(sent.outcome, outcome);
        QCOMPARE(sent.error, error);
        QCOMPARE(storedReturns(), returns);
        QCOMPARE(OfflineStore::instance().outbox().pendingCount(), queued); // returns are never queued
        // Busy stays on after success: the screen is closing.
        QCOMPARE(draft.busy(), outcome == ReturnSent::Outcome::Done);
        // After success the identity is spent; after a failure it waits for the retry.
        QCOMPARE(draft.clientUuid().has_value(), outcome != ReturnSent::Outcome::Done);
        // With no printer set up the slip is neither printed nor failed: printed is false and
        // printerError stays empty. A refusing printer sets printerError, but the outcome is still
        // Done.
        QCOMPARE(sent.printed, outcome == ReturnSent::Outcome::Done && printer == ReturnPrinter::Sink);
        QCOMPARE(sent.printerError.has_value(),
                 outcome == ReturnSent::Outcome::Done && printer == ReturnPrinter::Refused);

        // Two taps reach the service as one item with quantity 2, under the Russian name.
        if (returns == 1) {
            const standin::Json stored = m_service.state()["returns"][0];
            QCOMPARE(sentJson(stored["items"][0]["qty"]), sentJson(Json(2)));
            QCOMPARE(sentJson(stored["items"][0]["name"]), sentJson(Json("Латте")));
            QCOMPARE(sentJson(stored["shiftId"]), sentJson(Json("shift-1")));
        }
        if (sent.printed) {
            // The slip travels over a socket, so the sink may record the job a little after send()
            // has finished.
            QTRY_COMPARE(sink.jobs().size(), 1);
            const standin::PrinterPaper paper = sink.paper();
            QCOMPARE(paper.codePage, 17); // CP866
            const QString text = paper.texts().join(u'\n');
            QVERIFY2(text.contains(u"ВОЗВРАТ"_s), qPrintable(text));
            QVERIFY2(text.contains(u"Латте"_s), qPrintable(text));
            QVERIFY2(text.contains(u"ВОЗВРАЩЕНО"_s), qPrintable(text));
            QVERIFY2(text.contains(u"56 000"_s), qPrintable(text));
            QCOMPARE(text.contains(u"Причина"_s), !reason.trimmed().isEmpty());
            if (!reason.trimmed().isEmpty())
                QVERIFY2(text.contains(u"брак"_s), qPrintable(text));
            QCOMPARE(paper.count(standin::PrinterPaper::Item::Cut), 1);
        } else {
            // Covers the refusing printer as well as the rows without a slip: a refused job leaves
            // nothing in the sink.
            QCOMPARE(sink.jobs().size(), 0);
        }
    }

    // The service took the return but its answer was lost, or came after the
    // till stopped waiting: the unchanged retry carries the same clientUuid
    // and the service keeps one return.
    void appliedRetriedOnce_data()
    {
        QTest::addColumn<bool>("late");
        QTest::newRow("answer lost") << false;
        QTest::newRow("answered after the time-out") << true;
    }

    void appliedRetriedOnce()
    {
        QFETCH(bool, late);
        if (late) {
            // Has to be in place before send(), so that the wait for an answer is measured on the
            // clock that advance() moves.
            Clock::setInstance(&m_clock);
            // applyFirst stores the return before the answer is held back, and times = 1 leaves
            // the retry to be answered normally. The drop script below works the same way, but
            // loses the answer.
            m_service.script("POST", u"/api/pos/loc-center/returns"_s,
                             {.hang = true, .times = 1, .applyFirst = true});
        } else {
            m_service.script("POST", u"/api/pos/loc-center/returns"_s,
                             {.drop = true, .times = 1, .applyFirst = true});
        }
        ReturnDraft draft(OfflineStore::instance());
        draft.add(latte(), latte().basePrice);
        const RosterUser owner = returnUser(u"u-owner"_s, u"Азиза"_s);
        // Not awaited yet: in the late case the clock has to move while the request is still open.
        auto first = draft.send(ServiceClient(kReturnLocation), owner, u"shift-1"_s);
        if (late) {
            // Waits until the service has the request. Moving the clock sooner could time the till
            // out before the return was stored, and the case would no longer be a late answer.
            QTRY_COMPARE(m_service.count("POST", u"/api/pos/loc-center/returns"_s), 1);
            QVERIFY(draft.busy());
            m_clock.advance(6000);
        }
        const ReturnSent answered = velktest::await(std::move(first));
        QCOMPARE(answered.outcome, ReturnSent::Outcome::NoAnswer);
        // The two sides disagree at this point: the till was told NoAnswer, but the service
        // already holds the return.
        QCOMPARE(storedReturns(), qsizetype(1));
        QVERIFY(!draft.busy());

        // The draft is the same and unedited, which is what lets the retry keep its clientUuid.
        const ReturnSent second =
            velktest::await(draft.send(ServiceClient(kReturnLocation), owner, u"shift-1"_s));
        QCOMPARE(second.outcome, ReturnSent::Outcome::Done);
        QCOMPARE(storedReturns(), qsizetype(1));
        const auto posts = m_service.logFor("POST", u"/api/pos/loc-center/returns"_s);
        // Two requests did arrive, so the single stored return comes from the service recognising
        // the clientUuid and not from a retry that was never sent.
        QCOMPARE(posts.size(), 2);
        QCOMPARE(sentJson(posts[0].json()["clientUuid"]), sentJson(Json(posts[1].json()["clientUuid"])));
    }
};

VELK_TEST(ReturnSendTest)

#include "return_send_test.moc"
