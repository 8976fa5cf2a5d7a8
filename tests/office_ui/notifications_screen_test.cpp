#include "started_location.h"
#include "test_main.h"
#include "ui/shown_page.h"

#include "core/roster_user.h"
#include "kit/office/office_load_error.h"
#include "kit/theme.h"
#include "office/notifications_feed.h"
#include "office/ui/notifications_screen.h"
#include "standin.h"

#include <QLabel>
#include <QTest>

using namespace velk;
using namespace velk::core;
using namespace velk::kit;
using namespace velk::office;
using namespace Qt::StringLiterals;

namespace {

const QString kAlertsLocation = u"loc-center"_s;
// Repeats the id in kAlertsLocation. If the two differ, the scripted bodies and the request count
// no longer apply to what the page asks for.
const QString kAlertsPath = u"/api/pos/loc-center/notifications"_s;

// `count` low-stock items, the first run out, the second at half a litre.
standin::Json stockFeed(int count, bool multiLocation)
{
    standin::Json items = standin::Json::array();
    for (int i = 0; i < count; ++i) {
        // No quantity is set here, so the first item goes out without the field. The "0 l" that
        // lowStock() expects for it shows that a missing quantity reads as zero.
        standin::Json item{{"name", "Молоко " + std::to_string(i + 1)}, {"minQuantity", 1}, {"unit", "l"}};
        if (i == 1)
            item["quantity"] = 0.5;
        if (i > 1)
            item["quantity"] = 0;
        items.push_back(item);
    }
    // The single event names neither a person nor a place, which makes the page fill in its own
    // words for both.
    return {{"events", {{{"at", "2026-03-01T20:30:00.000Z"}, {"actionLabel", "Отмена заказа"}}}},
            {"lowStock", items},
            {"multiLocation", multiLocation}};
}

// Collects texts in child order. Visibility is judged relative to `root`, so a label hidden inside
// the page is skipped, whatever the state of the window around it.
QStringList labelTexts(QWidget *root, const QString &name)
{
    QStringList out;
    for (QLabel *label : root->findChildren<QLabel *>(name)) {
        if (label->isVisibleTo(root))
            out.append(label->text());
    }
    return out;
}

} // namespace

// The alert feed's page over the stand-in: what it shows of a feed at each
// width, and who may see it.
class NotificationsScreenTest : public QObject
{
    Q_OBJECT

    standin::StandIn m_service;
    // Built on m_service and declared after it, so it is destroyed first.
    std::unique_ptr<StartedLocation> m_location;

    struct Shown : velktest::ShownPage<NotificationsScreen>
    {
        // The default 1280 pixels give the desktop layout, as the last row of widths_data() shows.
        Shown(RosterUser user, QSize size = QSize(1280, 800))
            : ShownPage(new NotificationsScreen(ServiceClient(kAlertsLocation), std::move(user)), size)
        {}
    };

    // Lists no permissions, so the tests that reach the feed do so on the role alone.
    static RosterUser owner() { return {.id = u"u-owner"_s, .role = u"owner"_s}; }

private Q_SLOTS:
    void initTestCase()
    {
        installVelkTheme(*qApp);
        QVERIFY(m_service.listen());
    }
    void init()
    {
        m_service.reset();
        m_location = std::make_unique<StartedLocation>(m_service, kAlertsLocation);
    }
    void cleanup() { m_location.reset(); }

    // Without settings.manage a manager gets the role text and no retry;
    // the refresh stays.
    void permission()
    {
        Shown shown({.id = u"u-owner"_s, .role = u"manager"_s, .permissions = {u"reports.view"_s}});
        QTRY_COMPARE(shown.page->showing(), u"error"_s);
        QCOMPARE(shown.page->loadError()->message(), u"Вашей роли недоступны оповещения"_s);
        QVERIFY(!shown.page->loadError()->retryButton());
        QVERIFY(shown.page->refreshButton()->isVisibleTo(shown.page));
        // No request was made, so the refusal is decided from the user's role and permissions and
        // not from an answer of the service.
        QCOMPARE(m_service.count("GET", kAlertsPath), 0);
    }

    // An empty feed: the heading, the not-connected line, the all-clear.
    void emptyFeed()
    {
        // The body has no fields at all, so missing lists must count as empty and not as a load
        // error.
        m_service.script("GET", kAlertsPath, {.body = "{}"});
        Shown shown(owner());
        QTRY_COMPARE(shown.page->showing(), u"feed"_s);
        QCOMPARE(labelTexts(shown.page, u"notificationsHeading"_s),
                 QStringList(u"Требует внимания за 7 дней"_s));
        QCOMPARE(labelTexts(shown.page, u"notificationsTelegramText"_s),
                 QStringList(u"Telegram не подключён: укажите chat ID владельца в настройках Velk Office"_s));
        QVERIFY(shown.page->findChild<QWidget *>(u"notificationsAllClear"_s));
        // The events panel must not exist at all; a hidden one would fail here.
        QVERIFY(!shown.page->findChild<QWidget *>(u"notificationsEvents"_s));
    }

    // 31 items: 30 rows, then "И ещё 1"; the count says 31; run out red,
    // half a litre yellow; the event at 20:30 UTC on the business clock.
    void lowStock()
    {
        m_service.script("GET", kAlertsPath,
                         {.body = QByteArray::fromStdString(stockFeed(31, false).dump())});
        Shown shown(owner());
        QTRY_COMPARE(shown.page->showing(), u"feed"_s);
        QWidget *stock = shown.page->findChild<QWidget *>(u"notificationsStock"_s);
        QCOMPARE(stock->findChildren<QWidget *>(u"notificationStock"_s).size(), 30);
        QCOMPARE(labelTexts(stock, u"notificationsMore"_s), QStringList(u"И ещё 1"_s));
        QCOMPARE(labelTexts(stock, u"notificationsCount"_s), QStringList(u"31"_s));
        // The indexes rely on the rows keeping the feed's order: 0 is the item without a quantity,
        // 1 the one at 0.5 against a minimum of 1.
        const QList<QLabel *> onHand = stock->findChildren<QLabel *>(u"notificationOnHand"_s);
        QCOMPARE(onHand[0]->text(), u"0 l"_s);
        QCOMPARE(onHand[0]->palette().color(QPalette::WindowText), QColor(0xFFFF453A));
        QCOMPARE(onHand[1]->text(), u"0.5 l"_s);
        QCOMPARE(onHand[1]->palette().color(QPalette::WindowText), QColor(0xFFFFD60A));
        // 20:30 UTC on 1 March plus five hours is 01:30 on 2 March, so the date moves too.
        QCOMPARE(labelTexts(shown.page, u"notificationWhen"_s), QStringList(u"02.03 01:30"_s));
    }

    // Headers from tablet up, one grey line per row on a phone; the place
    // only in a multi-location organisation; absent person and place named.
    void widths_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("multi");
        QTest::addColumn<int>("size");
        // Stays empty for tablet and desktop, where widths() does not read it.
        QTest::addColumn<QString>("eventSub");
        QTest::newRow("phone, one location")
            << 420 << false << int(OfficeSize::Phone) << u"02.03 01:30 · Система"_s;
        QTest::newRow("phone, several")
            << 420 << true << int(OfficeSize::Phone) << u"02.03 01:30 · Система · Вся сеть"_s;
        QTest::newRow("tablet") << 800 << true << int(OfficeSize::Tablet) << QString();
        QTest::newRow("desktop") << 1280 << false << int(OfficeSize::Desktop) << QString();
    }
    void widths()
    {
        QFETCH(int, width);
        QFETCH(bool, multi);
        QFETCH(int, size);
        QFETCH(QString, eventSub);
        m_service.script("GET", kAlertsPath, {.body = QByteArray::fromStdString(stockFeed(2, multi).dump())});
        Shown shown(owner(), QSize(width, 800));
        QTRY_COMPARE(shown.page->showing(), u"feed"_s);
        QCOMPARE(int(shown.page->layoutSize()), size);
        const bool phone = size == int(OfficeSize::Phone);
        QCOMPARE(bool(shown.page->findChild<QWidget *>(u"notificationsEventsHeader"_s)), !phone);
        QWidget *events = shown.page->findChild<QWidget *>(u"notificationsEvents"_s);
        QWidget *stock = shown.page->findChild<QWidget *>(u"notificationsStock"_s);
        if (phone) {
            QCOMPARE(labelTexts(events, u"notificationSub"_s), QStringList(eventSub));
            // The stock items carry no place, so with several locations the text begins with the
            // separator.
            QCOMPARE(labelTexts(stock, u"notificationSub"_s).first(),
                     multi ? u" · Минимум: 1 l"_s : u"Минимум: 1 l"_s);
        }
        const bool sideBySide = size == int(OfficeSize::Desktop);
        // Both positions are mapped to the page to be comparable. Equal tops mean the panels stand
        // side by side, which only the desktop row expects; on the other sizes they are stacked.
        QCOMPARE(events->mapTo(shown.page, QPoint()).y() == stock->mapTo(shown.page, QPoint()).y(),
                 sideBySide);
        if (sideBySide)
            QVERIFY(events->width() > stock->width());
    }
};

VELK_TEST(NotificationsScreenTest)
#include "notifications_screen_test.moc"
