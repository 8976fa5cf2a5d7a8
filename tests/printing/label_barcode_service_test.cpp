#include "await.h"
#include "installed_stores.h"
#include "test_main.h"

#include "core/http/http.h"
#include "core/menu/menu.h"
#include "core/paper/ean13.h"
#include "core/service/api_rejected.h"
#include "core/service/menu_setup_requests.h"
#include "standin.h"
#include "sync/offline_store.h"
#include "sync/outbox_journal.h"

#include <QTest>

using namespace velk;
using namespace velk::platform;
using namespace velk::core;
using namespace velk::sync;
using namespace Qt::StringLiterals;

namespace {

const QString kBarcodeLocation = u"loc-center"_s;

// An empty result means the product is there without a barcode. A missing product gives a text
// instead, so the two cannot be confused after clearing.
std::optional<QString> menuBarcodeOf(const QString &productId)
{
    for (const MenuProduct &product : OfflineStore::instance().menu()->products) {
        if (product.id == productId)
            return product.barcode;
    }
    return u"(no such product)"_s;
}

} // namespace

// The service side of the labels screen: a made barcode is a valid in-store
// EAN-13 that the menu then serves, clearing takes it off, and each change
// gives the menu a new tag so the tills fetch it.
class LabelBarcodeServiceTest : public QObject
{
    Q_OBJECT

private:
    InstalledStores m_stores;
    standin::StandIn m_service;

private Q_SLOTS:
    void initTestCase()
    {
        // The folder, address and token come first because starting and syncing the store below
        // depend on them.
        OutboxJournal::setFolder(m_stores.path(u"journal"_s));
        m_service.listen();
        velkHttp().identity().setBase(m_service.baseUrl());
        velkHttp().identity().setToken(m_service.issueToken(kBarcodeLocation));
        velktest::await(OfflineStore::instance().start(kBarcodeLocation));
        velktest::await(OfflineStore::instance().sync());
    }

    void cleanupTestCase() { OfflineStore::instance().clear(); }

    void generateThenClear()
    {
        MenuSetupRequests api{ServiceClient(kBarcodeLocation)};
        QStringList codes;
        // Each round replaces the code of the same product. Twenty rounds show that a new code
        // differs from all earlier ones, not just from the last.
        for (int round = 0; round < 20; ++round) {
            const QString code = velktest::await(api.generateBarcode(u"p-olives"_s, u"u-owner"_s));
            QVERIFY2(isValidEan13(code), qPrintable(code));
            QVERIFY(code.startsWith(u"20"_s));
            QVERIFY(!codes.contains(code));
            codes.append(code);
        }
        // The store still holds the menu of its last sync, so the new code is visible only after
        // this.
        velktest::await(OfflineStore::instance().syncNow());
        QCOMPARE(menuBarcodeOf(u"p-olives"_s), codes.last());

        // An explicit null clears the barcode, while the update names no other field to change.
        velktest::await(api.products().update(Json{{"id", "p-olives"}, {"barcode", nullptr}}, u"u-owner"_s));
        velktest::await(OfflineStore::instance().syncNow());
        QCOMPARE(menuBarcodeOf(u"p-olives"_s), std::nullopt);
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("productId");
        QTest::addColumn<QString>("userId");
        QTest::addColumn<int>("status");
        // Each row has one thing wrong: a real product with a user lacking the right, then an
        // allowed user with an unknown product. So the status tells which check refused.
        QTest::newRow("no menu.manage") << u"p-olives"_s << u"u-cashier"_s << 403;
        QTest::newRow("no such product") << u"p-none"_s << u"u-owner"_s << 404;
    }

    void refusals()
    {
        QFETCH(QString, productId);
        QFETCH(QString, userId);
        QFETCH(int, status);
        MenuSetupRequests api{ServiceClient(kBarcodeLocation)};
        try {
            velktest::await(api.generateBarcode(productId, userId));
            // Reached only if no exception came; without it, a request that succeeds would pass
            // the test unnoticed.
            QFAIL("the service made a code");
        } catch (const ApiRejected &refused) {
            QCOMPARE(refused.status(), status);
        }
    }
};

VELK_TEST(LabelBarcodeServiceTest)
#include "label_barcode_service_test.moc"
