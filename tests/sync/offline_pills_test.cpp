#include "outbox_support.h"
#include "test_main.h"

#include "core/roster_user.h"
#include "core/uuid.h"
#include "i18n/current_language.h"
#include "sync/offline_badge_text.h"
#include "sync/ui/offline_badge.h"
#include "sync/ui/shift_status_chip.h"

#include <QHBoxLayout>
#include <QTest>
#include <QWidget>

using namespace velk;
using namespace outboxtest;

namespace {

// Two orders the service refuses for good: they move to the refused list.
void refuseTwoOrders(Till &till)
{
    till.service().script("POST", QStringLiteral("/api/orders"),
                          {.status = 422, .body = js(Json{{"message", "Товар снят с продажи"}}), .times = 2});
    till.store->outbox().enqueueOrder(order(newUuid(), QStringLiteral("t-1")));
    till.store->outbox().enqueueOrder(order(newUuid(), QStringLiteral("t-1")));
    velktest::await(till.store->outbox().replay());
}

} // namespace

// The status pills of the top bars, over a till's real store.
class OfflinePillsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { CurrentLanguage::instance().setCode(QStringLiteral("ru")); }

    void badgeText_data()
    {
        QTest::addColumn<bool>("online");
        QTest::addColumn<int>("pending");
        QTest::addColumn<int>("rejected");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QString>("text");
        QTest::newRow("online, nothing waiting") << true << 0 << 0 << false << QString();
        QTest::newRow("offline alone") << false << 0 << 0 << true << QStringLiteral("Офлайн");
        QTest::newRow("offline, waiting and refused")
            << false << 3 << 1 << true << QStringLiteral("Офлайн ⏳3 ⚠1");
        QTest::newRow("online, refused") << true << 0 << 2 << true << QStringLiteral("⚠2");
        QTest::newRow("online, waiting") << true << 4 << 0 << true << QStringLiteral("⏳4");
    }

    void badgeText()
    {
        QFETCH(bool, online);
        QFETCH(int, pending);
        QFETCH(int, rejected);
        QFETCH(bool, shown);
        QFETCH(QString, text);
        const OfflineBadgeText badge = OfflineBadgeText::of(online, pending, rejected);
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
        QWidget bar;
        auto *row = new QHBoxLayout(&bar);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        auto *badge = new OfflineBadge(store); // made before its bar, as bars take their actions
        auto *after = new QWidget(&bar);
        after->setFixedSize(10, 10);
        row->addWidget(badge);
        row->addWidget(after);
        row->addStretch(1);
        bar.resize(400, 30);
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar));

        store.outbox().append(
            outbox::itemsStatus(QStringLiteral("o1"), {QStringLiteral("i1")}, QStringLiteral("ready")));
        QVERIFY(!badge->isVisible());
        QTRY_COMPARE(after->x(), 0);

        till.service().setDown(true);
        store.outbox().enqueueOrder(order(newUuid(), QStringLiteral("t-1")));
        QTRY_VERIFY(!store.online());
        QTRY_VERIFY(badge->isVisible());
        QCOMPARE(badge->shown().text, QStringLiteral("Офлайн ⏳1"));
        QVERIFY(badge->shown().offline);
        QTRY_VERIFY(after->x() > 0);

        till.service().setDown(false);
        velktest::await(store.outbox().replay());
        velktest::await(store.sync());
        QTRY_VERIFY(!badge->isVisible());
        QTRY_COMPARE(after->x(), 0);
    }

    void badgeCountsRefusals()
    {
        Till till;
        OfflineBadge badge(*till.store);
        refuseTwoOrders(till);
        QTRY_COMPARE(till.store->outbox().rejected().size(), 2);
        QVERIFY(till.store->online());
        QCOMPARE(badge.shown().text, QStringLiteral("⚠2"));
        QVERIFY(!badge.shown().offline);
    }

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
        auto *chip = new ShiftStatusChip(store, true, ShiftStatusChip::kTextFromWidth, &window);
        row->addWidget(chip);
        window.resize(width, 60);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(!chip->isOpen());
        QCOMPARE(chip->shownText(), closedText);
        const int closedWidth = chip->sizeHint().width();

        RosterUser cashier;
        cashier.id = QStringLiteral("u-cashier");
        cashier.name = QStringLiteral("Тимур Юсупов");
        store.shift().openOffline(cashier, 10000);
        QVERIFY(store.shift().id()->startsWith(QStringLiteral("off_")));
        QVERIFY(chip->isOpen());
        QCOMPARE(chip->shownText(), openText);
        if (openText.isEmpty())
            QCOMPARE(chip->sizeHint().width(), closedWidth); // the dot alone either way
    }
};

VELK_TEST(OfflinePillsTest)

#include "offline_pills_test.moc"
