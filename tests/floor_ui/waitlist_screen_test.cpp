#include "await.h"
#include "bookings_ground.h"
#include "started_location.h"
#include "test_main.h"

#include "floor/bookings/waitlist.h"
#include "floor/ui/bookings/booking_card.h"
#include "floor/ui/bookings/waitlist_entry_form.h"
#include "floor/ui/bookings/waitlist_screen.h"
#include "kit/office/bar_button.h"
#include "kit/press_ink.h"
#include "platform/clock.h"
#include "standin.h"
#include "sync/offline_store.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimeZone>

using namespace velk;
using namespace velk::core;
using namespace velk::sync;
using namespace velk::floor;
using namespace velk::kit;
using namespace velk::platform;
using namespace Qt::StringLiterals;

namespace {

const QString kQueueLocation = u"loc-center"_s;
// The location id in this path has to match `kQueueLocation`; the request counts and logs are
// looked up by this path, with "/" and the party's id added for a PATCH.
const QString kQueue = u"/api/pos/loc-center/waitlist"_s;

using ShownQueue = ShownBookings<WaitlistScreen>;

// Returns the first card whose title equals the guest name, or null if there is none. Callers use
// the result without a check, so the list must already show that guest.
BookingCard *partyCard(WaitlistScreen *screen, const QString &guest)
{
    for (BookingCard *card : screen->cards()) {
        if (card->title() == guest)
            return card;
    }
    return nullptr;
}

// Keeps the order of the cards, so comparing the result with a list checks order as well as
// content.
QStringList guests(WaitlistScreen *screen)
{
    QStringList names;
    for (BookingCard *card : screen->cards())
        names << card->title();
    return names;
}

} // namespace

// The walk-in queue against the stand-in over loopback; its waiting times
// on the test clock.
class WaitlistScreenTest : public QObject
{
    Q_OBJECT

    standin::StandIn m_service;
    std::unique_ptr<StartedLocation> m_location;
    std::unique_ptr<TestClock> m_clock;

    // Returns null if the form doesn't appear in time, which callers check with QVERIFY before
    // using it.
    WaitlistEntryForm *openForm(ShownQueue &shown)
    {
        shown.tap(shown.screen->addButton()->ink());
        WaitlistEntryForm *form = nullptr;
        // QTRY_VERIFY leaves the enclosing function with a bare `return` on failure, which won't
        // compile in a function that returns a pointer. The lambda, called on the spot, gives it a
        // void function to leave.
        [&] { QTRY_VERIFY((form = shown.shown<WaitlistEntryForm>(u"waitlistEntryForm"_s))); }();
        return form;
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_service.listen()); }

    void init()
    {
        m_service.reset();
        m_location = std::make_unique<StartedLocation>(m_service, kQueueLocation);
        velktest::await(OfflineStore::instance().sync());
    }

    void cleanup()
    {
        settle();
        m_location.reset();
        // `Clock` was given a raw pointer to the clock that `m_clock` owns, so it is detached
        // before the clock is destroyed. Tests that installed no clock pass through here
        // harmlessly.
        Clock::setInstance(nullptr);
        m_clock.reset();
    }

    // Whole minutes since joining, however long; 0 without a time; worked
    // out again at each repaint. The detail line leaves out what is empty.
    void waitingTimes()
    {
        const QDateTime now(QDate(2026, 3, 2), QTime(12, 0), QTimeZone::utc());
        m_clock = std::make_unique<TestClock>(now);
        Clock::setInstance(m_clock.get());
        Json &queue = m_service.state()["waitlist"];
        queue[0]["createdAt"] = now.addSecs(-125 * 60).toString(Qt::ISODateWithMs).toStdString();
        // 59 minutes 30 seconds ago: it must show as 59, not be rounded up to 60.
        queue[1]["createdAt"] = now.addSecs(-59 * 60 - 30).toString(Qt::ISODateWithMs).toStdString();
        queue.push_back({{"id", "wait-x"},
                         {"locationId", "loc-center"},
                         {"guestName", "Без времени"},
                         {"guests", 3},
                         {"status", "waiting"}});
        ShownQueue shown(new WaitlistScreen(ServiceClient(kQueueLocation)));
        QTRY_COMPARE(guests(shown.screen),
                     (QStringList{u"Отабек Назаров"_s, u"Мадина Юлдашева"_s, u"Без времени"_s}));
        BookingCard *long_ = partyCard(shown.screen, u"Отабек Назаров"_s);
        BookingCard *hour = partyCard(shown.screen, u"Мадина Юлдашева"_s);
        QCOMPARE(long_->aside(), u"Ждёт 125 мин"_s);
        QCOMPARE(long_->detail(), u"4 · +998901230055 · У окна"_s);
        QCOMPARE(hour->aside(), u"Ждёт 59 мин"_s);
        QCOMPARE(hour->detail(), u"2"_s);
        QCOMPARE(partyCard(shown.screen, u"Без времени"_s)->aside(), u"Ждёт 0 мин"_s);
        // 59 min 30 s plus 30 s makes exactly 60 minutes, the first moment the shown number may
        // change.
        m_clock->setNow(now.addSecs(30));
        hour->repaint();
        QCOMPARE(hour->aside(), u"Ждёт 60 мин"_s);
    }

    // A party's change dims its card and takes no second tap; a failure
    // brings the card back as it was, a success takes it off the list.
    void statusInFlight()
    {
        ShownQueue shown(new WaitlistScreen(ServiceClient(kQueueLocation)));
        QTRY_COMPARE(shown.screen->cards().size(), 2);
        m_service.script("PATCH", kQueue + u"/wait-seed-1"_s, {.status = 500, .times = 1, .held = true});
        BookingCard *card = partyCard(shown.screen, u"Отабек Назаров"_s);
        shown.tap(card->action(0));
        QTRY_VERIFY(card->isDimmed());
        QVERIFY(!card->action(0)->isEnabled());
        QVERIFY(card->graphicsEffect());
        QTRY_COMPARE(m_service.count("PATCH", kQueue + u"/wait-seed-1"_s), 1);
        // Emitting the signal directly gets past the disabled button, so the screen itself has to
        // refuse a second change. `settle` then gives a stray request the chance to show up before
        // the count is compared again.
        emit card->action(1)->clicked();
        settle();
        QCOMPARE(m_service.count("PATCH", kQueue + u"/wait-seed-1"_s), 1);
        m_service.releaseHeld();
        QTRY_COMPARE(velktest::shownToastText(shown.navigator), u"Нет связи с сервером"_s);
        // The card is looked up by name again instead of through `card`, so the check doesn't
        // depend on the same widget surviving the failure.
        QTRY_VERIFY(!partyCard(shown.screen, u"Отабек Назаров"_s)->isDimmed());
        QCOMPARE(shown.screen->cards().size(), 2);

        shown.tap(partyCard(shown.screen, u"Отабек Назаров"_s)->action(0));
        QTRY_COMPARE(guests(shown.screen), QStringList{u"Мадина Юлдашева"_s});
        const QList<standin::Request> sent = m_service.logFor("PATCH", kQueue + u"/wait-seed-1"_s);
        // The log also holds the failed first attempt, hence `last()`.
        QVERIFY(sent.last().json() == Json({{"status", "seated"}}));
        QVERIFY(!shown.screen->cards().first()->isDimmed());
    }

    // The add form: "add" only with a name that is not blank, at least one
    // guest and no upper bound; an empty phone and note go as null.
    void addParty()
    {
        ShownQueue shown(new WaitlistScreen(ServiceClient(kQueueLocation)));
        QTRY_COMPARE(shown.screen->cards().size(), 2);
        WaitlistEntryForm *form = openForm(shown);
        QVERIFY(form);
        QTRY_VERIFY(form->nameEdit()->hasFocus());
        QVERIFY(!form->addButton()->isEnabled());
        typeText(form->nameEdit(), u"   "_s);
        QVERIFY(!form->addButton()->isEnabled());
        shown.tap(form->minusButton());
        QCOMPARE(form->countLabel()->text(), u"1"_s);
        QVERIFY(!form->minusButton()->isEnabled());
        shown.tap(form->minusButton());
        QCOMPARE(form->countLabel()->text(), u"1"_s);
        // From 1, 51 taps give 52; the 49 taps back down leave 3, the guest count expected in the
        // request.
        for (int i = 0; i < 51; ++i)
            shown.tap(form->plusButton());
        QCOMPARE(form->countLabel()->text(), u"52"_s);
        for (int i = 0; i < 49; ++i)
            shown.tap(form->minusButton());
        // The trailing space is deliberate: the name is expected in the request without it.
        typeText(form->nameEdit(), u"Гульнора "_s);
        QVERIFY(form->addButton()->isEnabled());
        shown.tap(form->addButton());
        QTRY_COMPARE(m_service.count("POST", kQueue), 1);
        QCOMPARE(
            json::dump(m_service.logFor("POST", kQueue).first().json()),
            json::dump(Json(
                {{"guestName", "Гульнора"}, {"guestPhone", nullptr}, {"guests", 3}, {"note", nullptr}})));
        QTRY_COMPARE(shown.screen->cards().size(), 3);
        QVERIFY(!shown.shown<WaitlistEntryForm>(u"waitlistEntryForm"_s));
    }

    // Offline with the last list: it shows; an add or a change says there is
    // no connection and the list stays.
    void offline()
    {
        {
            // This first screen loads the list while the service is up and is destroyed at the end
            // of the block, so the second one starts offline with only the stored list to show.
            ShownQueue shown(new WaitlistScreen(ServiceClient(kQueueLocation)));
            QTRY_COMPARE(shown.screen->cards().size(), 2);
        }
        m_service.setDown(true);
        ShownQueue shown(new WaitlistScreen(ServiceClient(kQueueLocation)));
        QTRY_COMPARE(shown.screen->showing(), u"list"_s);
        shown.tap(shown.screen->cards().first()->action(2));
        QTRY_COMPARE(velktest::shownToastText(shown.navigator), u"Нет связи с сервером"_s);
        QTRY_VERIFY(!shown.screen->cards().first()->isDimmed());
        WaitlistEntryForm *form = openForm(shown);
        QVERIFY(form);
        typeText(form->nameEdit(), u"Аня"_s);
        typeText(form->phoneEdit(), u"+998"_s);
        shown.tap(form->addButton());
        // The form closes even though the add fails; the toast reports the failure and the card
        // count stays at 2.
        QTRY_VERIFY(!shown.shown<WaitlistEntryForm>(u"waitlistEntryForm"_s));
        QTRY_COMPARE(velktest::shownToastText(shown.navigator), u"Нет связи с сервером"_s);
        QCOMPARE(shown.screen->cards().size(), 2);
    }
};

VELK_TEST(WaitlistScreenTest)

#include "waitlist_screen_test.moc"
