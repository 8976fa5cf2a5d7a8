#include "outbox_support.h"
#include "test_main.h"

#include "core/roster_user.h"
#include "core/service/shift_requests.h"
#include "core/uuid.h"
#include "sync/cash_shift.h"

using namespace Qt::StringLiterals;
using namespace outboxtest;

// The receipt numbers of one device and location: counted for the open
// shift on the device, so that a killed and restarted till goes on where it
// stopped, a new shift starts again at 1, and a device unpaired and paired
// again does not give a number of the same shift twice.
class ReceiptCounterTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void countsThroughTheShift()
    {
        Till till;
        QCOMPARE(till.store->shift().nextReceiptNumber(), 1); // no shift yet
        velktest::await(till.store->shift().open(u"u-cashier"_s, 0));
        const QString first = *till.store->shift().id();
        QCOMPARE(till.store->shift().nextReceiptNumber(), 1);
        QCOMPARE(till.store->shift().takeReceiptNumber(first), 1);
        QCOMPARE(till.store->shift().takeReceiptNumber(first), 2);
        QCOMPARE(till.store->shift().nextReceiptNumber(), 3);

        till.restart();
        QCOMPARE(till.store->shift().id(), std::optional(first));
        QCOMPARE(till.store->shift().nextReceiptNumber(), 3);
        QCOMPARE(till.store->shift().takeReceiptNumber(first), 3);

        // Unpaired and paired again to the same location: the shift is
        // still open at the service, and its numbers go on.
        till.store->clear();
        till.restart();
        QCOMPARE(till.store->shift().id(), std::optional(first));
        QCOMPARE(till.store->shift().nextReceiptNumber(), 4);

        velktest::await(ShiftRequests(kLoc).closeShift(first, 0, u"u-cashier"_s, newUuid()));
        till.store->shift().markClosed();
        QCOMPARE(till.store->shift().nextReceiptNumber(), 1);
        velktest::await(till.store->shift().open(u"u-cashier"_s, 0));
        const QString second = *till.store->shift().id();
        QVERIFY(second != first);
        QCOMPARE(till.store->shift().nextReceiptNumber(), 1);
        QCOMPARE(till.store->shift().takeReceiptNumber(second), 1);
        till.restart();
        QCOMPARE(till.store->shift().takeReceiptNumber(second), 2);
    }

    // A shift opened on this till without the service counts the same, and
    // its count stays when the service later takes the shift under the
    // till's own id.
    void offlineShiftKeepsItsCount()
    {
        Till till;
        till.service().state()["locations"][0]["capabilities"] = Json{{"offlineOps", true}};
        till.restart();
        till.service().setDown(true);
        RosterUser cashier{.id = u"u-cashier"_s, .name = u"Тимур"_s};
        QVERIFY(velktest::await(till.store->shift().openOrQueue(cashier, 0)));
        const QString offline = *till.store->shift().id();
        QVERIFY(offline.startsWith(u"off_"_s));
        QCOMPARE(till.store->shift().takeReceiptNumber(offline), 1);
        till.service().setDown(false);
        velktest::await(till.store->outbox().flush());
        velktest::await(till.store->sync());
        QCOMPARE(till.store->shift().id(), std::optional(offline));
        QCOMPARE(till.store->shift().nextReceiptNumber(), 2);
    }
};

VELK_TEST(ReceiptCounterTest)
#include "receipt_counter_test.moc"
