/*
 * Runs the offline badge and the shift chip over a till's store, with a service the test can
 * script or take down, and checks what they show. A test changes the store or the service, then
 * waits with the QTRY macros where the change reaches the widget through the event loop. The
 * badge's text is also checked alone, as a result of four plain values. The language and the
 * message handler belong to the whole process, so cleanup sets the first back and the log test
 * restores the second.
 */
#include "outbox_support.h"
#include "test_main.h"

#include "core/offline_badge_text.h"
#include "core/roster_user.h"
#include "core/uuid.h"
#include "i18n/current_language.h"
#include "kit/offline_badge.h"
#include "kit/shift_status_chip.h"
#include "sync/cash_shift.h"
#include "sync/offline_store_status.h"

#include <QHBoxLayout>
#include <QLoggingCategory>
#include <QScopeGuard>
#include <QTest>
#include <QWidget>

using namespace velk;
using namespace velk::platform;
using namespace velk::i18n;
using namespace velk::core;
using namespace velk::sync;
using namespace velk::kit;
using namespace outboxtest;

namespace {

// Two orders the service refuses for good: they move to the refused list.
void refuseTwoOrders(Till &till)
{
    // One 422 for each order queued below; badgeCountsRefusals expects two refusals, so `times`
    // and the number of orders have to change together.
    till.service().script("POST", QStringLiteral("/api/orders"),
                          {.status = 422, .body = js(Json{{"message", "Товар снят с продажи"}}), .times = 2});
    till.store->outbox().enqueueOrder(order(newUuid(), QStringLiteral("t-1")));
    till.store->outbox().enqueueOrder(order(newUuid(), QStringLiteral("t-1")));
    velktest::await(till.store->outbox().replay());
}

// The screen log's lines, kept while a test listens.
QStringList g_screenLog;
// The handler in force before keepScreenLog, which gets the lines of other categories and is put
// back when the log test ends.
QtMessageHandler g_otherLogs = nullptr;

// A plain function with globals, because qInstallMessageHandler takes a function pointer and a
// lambda with captures would not convert to one. Screen lines are kept and go no further.
void keepScreenLog(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // The view compares the text; == on two char pointers would compare their addresses.
    if (context.category && QByteArrayView(context.category) == "velk.screen")
        g_screenLog.append(message);
    else if (g_otherLogs)
        g_otherLogs(type, context, message);
}

// The screen log's lines that start with `prefix`.
QStringList linesOf(const QString &prefix)
{
    QStringList lines;
    for (const QString &line : g_screenLog)
        if (line.startsWith(prefix))
            lines.append(line);
    return lines;
}

// Compares neighbours only: A, A is a repeat, while A, B, A is not, since a pill may return to an
// earlier state. A list of one line or none has no pair and gives false.
bool anyRepeated(const QStringList &lines)
{
    for (qsizetype i = 1; i < lines.size(); ++i)
        if (lines[i] == lines[i - 1])
            return true;
    return false;
}

} // namespace

// The status pills of the top bars, over a till's real store.
class OfflinePillsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { CurrentLanguage::instance().setCode(QStringLiteral("ru")); }

    // The badge is hidden only when online with both counts at 0. A count of 0 leaves its part
    // out, and a refused device replaces the first word alone.
    void badgeText_data()
    {
        QTest::addColumn<bool>("online");
        QTest::addColumn<int>("pending");
        QTest::addColumn<int>("rejected");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("deviceRefused");
        QTest::newRow("online, nothing waiting") << true << 0 << 0 << false << QString() << false;
        QTest::newRow("offline alone") << false << 0 << 0 << true << QStringLiteral("Офлайн") << false;
        QTest::newRow("offline, waiting and refused")
            << false << 3 << 1 << true << QStringLiteral("Офлайн ⏳3 ⚠1") << false;
        QTest::newRow("online, refused") << true << 0 << 2 << true << QStringLiteral("⚠2") << false;
        QTest::newRow("online, waiting") << true << 4 << 0 << true << QStringLiteral("⏳4") << false;
        QTest::newRow("device refused, waiting")
            << false << 2 << 0 << true << QStringLiteral("Вход отклонён ⏳2") << true;
    }

    // `offline` has no column: it must be the opposite of `online` in every row, the refused
    // device included.
    void badgeText()
    {
        QFETCH(bool, online);
        QFETCH(int, pending);
        QFETCH(int, rejected);
        QFETCH(bool, shown);
        QFETCH(QString, text);
        QFETCH(bool, deviceRefused);
        const OfflineBadgeText badge = OfflineBadgeText::of(online, pending, rejected, deviceRefused);
        QCOMPARE(badge.shown, shown);
        QCOMPARE(badge.offline, !online);
        QCOMPARE(badge.text, text);
    }

    // The badge follows the store: hidden (and taking no room in its bar)
    // while online with only kitchen states queued, shown once the service
    // is lost, gone again once the replay delivers.
    void badgeFollowsTheStore()
    {
        Till till;
        OfflineStore &store = *till.store;
        // Declared after `till`, so destroyed first; the badge, which the layout hands to the bar,
        // goes with it and does not outlive the store it reads.
        QWidget bar;
        auto *row = new QHBoxLayout(&bar);
        // With no margins or spacing, the x of `after` is exactly the room the badge takes.
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        auto *badge = new OfflineBadge(
            OfflineStoreStatus::of(store)); // made before its bar, as bars take their actions
        auto *after = new QWidget(&bar);
        after->setFixedSize(10, 10);
        row->addWidget(badge);
        row->addWidget(after);
        // Takes up the spare width, so `after` stays right behind the badge.
        row->addStretch(1);
        bar.resize(400, 30);
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar));

        store.outbox().append(
            outbox::itemsStatus(QStringLiteral("o1"), {QStringLiteral("i1")}, QStringLiteral("ready")));
        QVERIFY(!badge->isVisible());
        QTRY_COMPARE(after->x(), 0);

        // Taken down before the order is queued, so the order cannot be delivered and is the 1 in
        // the text below; the kitchen state is not counted.
        till.service().setDown(true);
        store.outbox().enqueueOrder(order(newUuid(), QStringLiteral("t-1")));
        QTRY_VERIFY(!store.online());
        QTRY_VERIFY(badge->isVisible());
        QCOMPARE(badge->shown().text, QStringLiteral("Офлайн ⏳1"));
        QVERIFY(badge->shown().offline);
        // The layout moves its widgets in a later pass of the event loop, so the position is
        // waited for.
        QTRY_VERIFY(after->x() > 0);

        till.service().setDown(false);
        // The badge hides only when nothing is waiting and the store is online, hence both a
        // replay and a sync.
        velktest::await(store.outbox().replay());
        velktest::await(store.sync());
        QTRY_VERIFY(!badge->isVisible());
        QTRY_COMPARE(after->x(), 0);
    }

    // A 422 is still an answer, so the store stays online and the text is the count alone. The
    // badge needs no window here: shown() tells its state even when the widget is not visible.
    void badgeCountsRefusals()
    {
        Till till;
        OfflineBadge badge(OfflineStoreStatus::of(*till.store));
        refuseTwoOrders(till);
        QTRY_COMPARE(till.store->outbox().rejected().size(), 2);
        QVERIFY(till.store->online());
        QCOMPARE(badge.shown().text, QStringLiteral("⚠2"));
        QVERIFY(!badge.shown().offline);
    }

    // A service that answers 401 to the device's token (it has forgotten
    // it) is told apart from one that does not answer at all, and the badge
    // goes back to plain "Офлайн" once it is merely out of reach.
    void badgeTellsARefusedDevice()
    {
        Till till;
        OfflineBadge badge(OfflineStoreStatus::of(*till.store));
        velkHttp().identity().setToken(QStringLiteral("tok-forgotten"));
        velktest::await(till.store->sync());
        QVERIFY(!till.store->online());
        QVERIFY(till.store->deviceRefused());
        QTRY_COMPARE(badge.shown().text, QStringLiteral("Вход отклонён"));
        QVERIFY(badge.shown().offline);

        // With no answer at all the earlier refusal no longer holds, so this sync has to clear
        // deviceRefused.
        till.service().setDown(true);
        velktest::await(till.store->sync());
        QVERIFY(!till.store->deviceRefused());
        QTRY_COMPARE(badge.shown().text, QStringLiteral("Офлайн"));

        till.service().setDown(false);
        // Pairs before the sync, which would otherwise go out with the forgotten token again.
        till.device.pair(kLoc);
        velktest::await(till.store->sync());
        QVERIFY(till.store->online());
        QTRY_VERIFY(!badge.shown().shown);
    }

    // Each change of a pill is one line of the screen log, where the
    // end-to-end roads read the bar; what changes nothing shown adds none.
    void pillsNameTheirChanges()
    {
        // Set before the pills are made, because their first lines are expected too.
        QLoggingCategory::setFilterRules(QStringLiteral("velk.screen.info=true"));
        g_screenLog.clear();
        g_otherLogs = qInstallMessageHandler(keepScreenLog);
        // Runs even when a failed check returns early. Being declared before the till and the bar,
        // it is destroyed after them, so lines logged during their destruction are still caught.
        const auto stopListening = qScopeGuard([] {
            qInstallMessageHandler(g_otherLogs);
            QLoggingCategory::setFilterRules(QString());
        });
        Till till;
        OfflineStore &store = *till.store;
        QWidget bar;
        auto *row = new QHBoxLayout(&bar);
        row->addWidget(
            new ShiftStatusChip(OfflineStoreStatus::of(store), true, ShiftStatusChip::kTextFromWidth, &bar));
        row->addWidget(new OfflineBadge(OfflineStoreStatus::of(store), true, &bar));
        bar.resize(500, 40);
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
        QCOMPARE(g_screenLog,
                 (QStringList{QStringLiteral("shift chip: closed"), QStringLiteral("badge: hidden")}));

        store.outbox().append(
            outbox::itemsStatus(QStringLiteral("o1"), {QStringLiteral("i1")}, QStringLiteral("ready")));
        till.service().setDown(true);
        store.outbox().enqueueOrder(order(newUuid(), QStringLiteral("t-1")));
        QTRY_VERIFY(!store.online());
        // Compares the last line alone, which allows for states passed on the way. The list cannot
        // be empty, as "badge: hidden" was checked above.
        QTRY_COMPARE(linesOf(QStringLiteral("badge:")).last(),
                     QStringLiteral("badge: struck cloud Офлайн ⏳1"));

        RosterUser cashier;
        cashier.id = QStringLiteral("u-cashier");
        cashier.name = QStringLiteral("Тимур Юсупов");
        store.shift().openOffline(cashier, 10000);
        // Neither the new width, still above the chip's 420, nor setting "ru" again changes what
        // is shown, so the chip must have just its two lines.
        bar.resize(520, 40);
        CurrentLanguage::instance().setCode(QStringLiteral("ru"));
        QTRY_COMPARE(linesOf(QStringLiteral("shift chip:")),
                     (QStringList{QStringLiteral("shift chip: closed"), QStringLiteral("shift chip: open")}));
        QVERIFY2(!anyRepeated(linesOf(QStringLiteral("badge:"))), qPrintable(g_screenLog.join(u'\n')));
    }

    // The two rows sit on either side of the limit, measured on the window: 420 gives a text, 419
    // an empty one.
    void chip_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("closedText");
        QTest::addColumn<QString>("openText");
        QTest::newRow("420") << 420 << QStringLiteral("Смена не открыта") << QStringLiteral("Смена открыта");
        QTest::newRow("419") << 419 << QString() << QString();
    }

    void chip()
    {
        QFETCH(int, width);
        QFETCH(QString, closedText);
        QFETCH(QString, openText);
        Till till(true);
        OfflineStore &store = *till.store;
        QWidget window;
        auto *row = new QHBoxLayout(&window);
        auto *chip = new ShiftStatusChip(OfflineStoreStatus::of(store), true, ShiftStatusChip::kTextFromWidth,
                                         &window);
        row->addWidget(chip);
        window.resize(width, 60);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(!chip->isOpen());
        QCOMPARE(chip->shownText(), closedText);
        // Kept for the row without text, where opening the shift must not change the width.
        const int closedWidth = chip->sizeHint().width();

        RosterUser cashier;
        cashier.id = QStringLiteral("u-cashier");
        cashier.name = QStringLiteral("Тимур Юсупов");
        store.shift().openOffline(cashier, 10000);
        // Checked without waiting: the shift has its id, and the chip has followed, by the time
        // openOffline returns.
        QVERIFY(store.shift().id()->startsWith(QStringLiteral("off_")));
        QVERIFY(chip->isOpen());
        QCOMPARE(chip->shownText(), openText);
        if (openText.isEmpty())
            QCOMPARE(chip->sizeHint().width(), closedWidth); // the dot alone either way
    }
};

// A Q_OBJECT class declared in a .cpp file needs moc's output included here, or its meta-object is
// missing at link time.
VELK_TEST(OfflinePillsTest)

#include "offline_pills_test.moc"
