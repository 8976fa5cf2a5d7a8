#include "await.h"
#include "bookings_ground.h"
#include "started_location.h"
#include "test_main.h"

#include "core/numbers/format.h"
#include "core/roster_user.h"
#include "floor/bookings/reservations.h"
#include "floor/ui/bookings/booking_card.h"
#include "floor/ui/bookings/reservation_form_page.h"
#include "floor/ui/bookings/reservations_screen.h"
#include "kit/office/bar_button.h"
#include "kit/office/office_form_page.h"
#include "kit/office/office_load_error.h"
#include "kit/office/office_picker_field.h"
#include "kit/office/office_search_picker.h"
#include "kit/press_ink.h"
#include "kit/till/keypad.h"
#include "kit/till/number_pad_panel.h"
#include "standin.h"
#include "sync/list_caches.h"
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
using namespace Qt::StringLiterals;

namespace {

// The request bodies in newBooking_data() and the row added in cardsAndStatus() spell this id out,
// so they have to change with it.
const QString kBookingsLocation = u"loc-center"_s;
// The id comes back as userId in the body of a booking with a deposit.
const RosterUser kBookingsOwner{.id = u"u-owner"_s, .name = u"Азиза"_s, .role = u"owner"_s};

using ShownReservations = ShownBookings<ReservationsScreen>;

// Finds a card by its exact title and returns the first match, or null if there is none. Look the
// card up again after a reload instead of keeping the pointer, since the list may have been
// rebuilt.
BookingCard *cardOf(ReservationsScreen *screen, const QString &guest)
{
    for (BookingCard *card : screen->cards()) {
        if (card->title() == guest)
            return card;
    }
    return nullptr;
}

} // namespace

// The reservations screen against the stand-in over loopback.
class ReservationsScreenTest : public QObject
{
    Q_OBJECT

    standin::StandIn m_service;
    // Declared after m_service, which it is started on, so it is also destroyed before it.
    std::unique_ptr<StartedLocation> m_location;

    // Returns a copy of the service's own row, or a null Json for an unknown id. The copy does not
    // follow later changes, so call it again after each step that alters the booking.
    Json stored(const QString &id)
    {
        for (const Json &row : m_service.state()["reservations"]) {
            if (row.value("id", std::string()) == id.toStdString())
                return row;
        }
        return {};
    }

    // Opens the new-booking page and gives it a name.
    ReservationFormPage *openForm(ShownReservations &shown, const QString &name)
    {
        shown.tap(shown.screen->addButton()->ink());
        // QTRY_VERIFY leaves its function with a bare return on failure, which a function
        // returning a pointer can't compile. The wait therefore sits in a void lambda, and after a
        // timeout form is still null, which callers check.
        ReservationFormPage *form = nullptr;
        [&] { QTRY_VERIFY((form = shown.shown<ReservationFormPage>(u"reservationForm"_s))); }();
        if (form)
            typeText(form->nameEdit(), name);
        return form;
    }

    // Presses the keys in order on the number pad that a tap has just opened, then confirms. A
    // failed wait returns from this helper only; the calling test runs on with the failure
    // recorded.
    void keyIn(ShownReservations &shown, const QStringList &keys)
    {
        NumberPadPanel *panel = nullptr;
        QTRY_VERIFY((panel = shown.window.findChild<NumberPadPanel *>()));
        for (const QString &key : keys)
            shown.tap(panel->keypad()->key(key));
        shown.tap(panel->confirm());
        // The pad has to be gone before the caller goes on to read or tap the form.
        QTRY_VERIFY(!shown.window.findChild<NumberPadPanel *>());
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_service.listen()); }

    void init()
    {
        m_service.reset();
        // The location starts on the freshly reset service, and the sync after it fills the store,
        // so the form finds its tables and payment methods.
        m_location = std::make_unique<StartedLocation>(m_service, kBookingsLocation);
        velktest::await(OfflineStore::instance().sync());
    }

    void cleanup()
    {
        settle();
        m_location.reset();
    }

    // The seeded bookings in the service's order; the time only where the
    // start parses; actions only while booked; a status sent and the list
    // read again.
    void cardsAndStatus()
    {
        // Added before the screen opens, so its first read brings three cards: two seeded and this
        // one. The row covers two cases at once, a status other than booked and a start that does
        // not parse.
        m_service.state()["reservations"].push_back({{"id", "res-x"},
                                                     {"locationId", "loc-center"},
                                                     {"kind", "table"},
                                                     {"status", "seated"},
                                                     {"guestName", "Ильдар"},
                                                     {"startsAt", "не время"}});
        ShownReservations shown(new ReservationsScreen(ServiceClient(kBookingsLocation), kBookingsOwner));
        QTRY_COMPARE(shown.screen->showing(), u"list"_s);
        QCOMPARE(shown.screen->cards().size(), 3);
        BookingCard *booked = cardOf(shown.screen, u"Шахло Каримова"_s);
        QVERIFY(booked);
        QCOMPARE(booked->detail(), u"6 · 3 · внесён депозит 200 000 UZS · +998901234000"_s);
        const QString start = QString::fromStdString(stored(u"res-6"_s)["startsAt"].get<std::string>());
        // The expected text is built from the stored start in local time, so the check holds in
        // whatever time zone the test runs.
        QCOMPARE(booked->aside(), fmtDateTime(QDateTime::fromString(start, Qt::ISODateWithMs).toLocalTime()));
        QVERIFY(booked->actionsShown());
        BookingCard *seated = cardOf(shown.screen, u"Ильдар"_s);
        QVERIFY(!seated->actionsShown());
        QVERIFY(seated->aside().isEmpty());
        // Sections 0 to 2 are the first three parts between the dots; whatever follows them is
        // left unchecked.
        QCOMPARE(cardOf(shown.screen, u"Фарход Алиев"_s)->detail().section(u" · "_s, 0, 2),
                 u"12 · 12 · Банкет"_s);

        shown.tap(booked->action(1));
        QTRY_VERIFY(!cardOf(shown.screen, u"Шахло Каримова"_s)->actionsShown());
        QVERIFY(stored(u"res-6"_s)["status"] == Json("no_show"));
        QVERIFY(m_service.logFor("PATCH", u"/api/reservations/res-6"_s).first().json() ==
                Json({{"status", "no_show"}}));
        QVERIFY(shown.toast().isEmpty()); // no success toast
    }

    // A refused change shows the service's text on the screen's own host and
    // reloads all the same; without the service, the no-connection text, and
    // the cached list stays.
    void statusFailures()
    {
        ShownReservations shown(new ReservationsScreen(ServiceClient(kBookingsLocation), kBookingsOwner));
        QTRY_COMPARE(shown.screen->cards().size(), 2);
        // The refusal is used up by one PATCH, so the later tap in this test meets the stopped
        // service and not this answer.
        m_service.script("PATCH", u"/api/reservations/res-6"_s,
                         {.status = 409, .body = R"({"message":"Бронь уже закрыта"})", .times = 1});
        // Counted before the tap, so that a higher number afterwards proves a new read and not the
        // one made on opening.
        const int lists = m_service.count("GET", u"/api/reservations"_s);
        shown.tap(cardOf(shown.screen, u"Шахло Каримова"_s)->action(2));
        QTRY_COMPARE(velktest::shownToastText(shown.screen.data()), u"Бронь уже закрыта"_s);
        QTRY_VERIFY(m_service.count("GET", u"/api/reservations"_s) > lists);

        m_service.setDown(true);
        shown.tap(cardOf(shown.screen, u"Шахло Каримова"_s)->action(0));
        QTRY_COMPARE(velktest::shownToastText(shown.screen.data()), u"Нет связи с сервером"_s);
        QCOMPARE(shown.screen->cards().size(), 2);
        // Neither attempt changed the booking, so it still counts as booked and keeps its actions.
        QVERIFY(cardOf(shown.screen, u"Шахло Каримова"_s)->actionsShown());
    }

    // The last list shows without the service; with nothing cached, the
    // failure panel and its retry.
    void offline()
    {
        {
            // This screen is here to fill the cache through a successful read. The block ends its
            // life before the service goes down, so the next screen has to take its two cards from
            // the cache.
            ShownReservations shown(new ReservationsScreen(ServiceClient(kBookingsLocation), kBookingsOwner));
            QTRY_COMPARE(shown.screen->cards().size(), 2);
        }
        m_service.setDown(true);
        {
            ShownReservations shown(new ReservationsScreen(ServiceClient(kBookingsLocation), kBookingsOwner));
            QTRY_COMPARE(shown.screen->showing(), u"list"_s);
            QCOMPARE(shown.screen->cards().size(), 2);
        }
        // With the cached list dropped and the service still down, the next screen has nothing to
        // show but the failure.
        OfflineStore::instance().lists().forget(Reservations::kCacheName);
        ShownReservations shown(new ReservationsScreen(ServiceClient(kBookingsLocation), kBookingsOwner));
        QTRY_COMPARE(shown.screen->showing(), u"error"_s);
        QCOMPARE(shown.screen->loadError()->message(), u"Нет связи с сервером"_s);
        m_service.setDown(false);
        QTest::mouseClick(shown.screen->loadError()->retryButton(), Qt::LeftButton);
        QTRY_COMPARE(shown.screen->cards().size(), 2);
    }

    // Saving needs a name that is not blank; a deposit brings its method
    // picker (no "waiter_cash") and goes out with the method and the user.
    void newBooking_data()
    {
        QTest::addColumn<QStringList>("depositKeys");
        // The expected body leaves out startsAt, which varies from run to run and is compared on
        // its own.
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("no deposit, empty note and phone")
            << QStringList()
            << QByteArray(R"({"tableId":null,"guestName":"Анна","guestPhone":"","guests":2,)"
                          R"("note":null,"locationId":"loc-center","kind":"table"})");
        // Amounts are sent in hundredths: the key 1 reads as 1 UZS in the field and goes out as
        // prepaid 100.
        QTest::newRow("one unit of deposit")
            << QStringList{u"1"_s}
            << QByteArray(
                   R"({"tableId":null,"guestName":"Анна","guestPhone":"","guests":2,"note":null,)"
                   R"("prepaid":100,"prepaidMethod":"cash","userId":"u-owner","locationId":"loc-center",)"
                   R"("kind":"table"})");
    }

    void newBooking()
    {
        QFETCH(QStringList, depositKeys);
        QFETCH(QByteArray, expected);
        ShownReservations shown(new ReservationsScreen(ServiceClient(kBookingsLocation), kBookingsOwner));
        QTRY_COMPARE(shown.screen->cards().size(), 2);
        // Three spaces count as no name, so the save button must stay inactive.
        ReservationFormPage *form = openForm(shown, u"   "_s);
        QVERIFY(form);
        OfficeFormPage *page = OfficeFormPage::of(form);
        QVERIFY(!page->saveButton()->isActive());
        form->nameEdit()->clear();
        // The spaces around the name are part of the test: the expected body has it without them.
        typeText(form->nameEdit(), u" Анна "_s);
        QVERIFY(page->saveButton()->isActive());
        QVERIFY(!form->methodBlock()->isVisibleTo(form));
        QCOMPARE(form->tablePicker()->options().first().label, u"Любой стол"_s);
        QCOMPARE(form->tablePicker()->shownText(), u"Любой стол"_s);
        if (!depositKeys.isEmpty()) {
            shown.tap(form->depositField()->tapArea());
            keyIn(shown, depositKeys);
            QTRY_COMPARE(form->depositField()->text(), u"1 UZS"_s);
            QVERIFY(form->methodBlock()->isVisibleTo(form));
            QCOMPARE(form->methodPicker()->selected().toString(), u"cash"_s);
            for (const OfficeOption &option : form->methodPicker()->options())
                QVERIFY(option.value.toString() != u"waiter_cash");
        }
        // Read before saving, so the comparison does not depend on the form after the tap.
        const QDateTime start = form->draft().startsAt;
        shown.tap(page->saveButton()->ink());
        QTRY_COMPARE(m_service.count("POST", u"/api/reservations"_s), 1);
        Json sent = m_service.logFor("POST", u"/api/reservations"_s).first().json();
        const QDateTime sentStart =
            QDateTime::fromString(QString::fromStdString(sent["startsAt"]), Qt::ISODateWithMs);
        // QDateTime equality compares moments, whatever their offset, so the UTC suffix needs its
        // own check below.
        QCOMPARE(sentStart, start);
        QVERIFY(QString::fromStdString(sent["startsAt"]).endsWith(u"Z"_s));
        sent.erase("startsAt");
        // The expected text is parsed and dumped again, so both sides are formatted alike.
        QCOMPARE(json::dump(sent), json::dump(*json::tryParse(expected)));
        QTRY_COMPARE(shown.screen->cards().size(), 3);
        QVERIFY(shown.screen->addButton()->isActive());
    }

    // Without a menu: only "any table", no methods and no currency.
    void noMenu()
    {
        // Undoes the sync from init(), and has to come before the screen and its form are opened.
        OfflineStore::instance().clear();
        ShownReservations shown(new ReservationsScreen(ServiceClient(kBookingsLocation), kBookingsOwner));
        ReservationFormPage *form = openForm(shown, u"Анна"_s);
        QVERIFY(form);
        QCOMPARE(form->tablePicker()->options().size(), 1);
        QVERIFY(form->methodPicker()->options().isEmpty());
        shown.tap(form->depositField()->tapArea());
        keyIn(shown, {u"5"_s});
        // The same field shows a currency after the number when a menu is loaded, as in
        // newBooking().
        QTRY_COMPARE(form->depositField()->text(), u"5"_s);
        // The draft falls back to cash even though the picker has no options to choose from.
        QCOMPARE(form->draft().prepaidMethod, u"cash"_s);
    }
};

// The Q_OBJECT class is defined in a source file, so its moc output has to be included below,
// after the definition.
VELK_TEST(ReservationsScreenTest)

#include "reservations_screen_test.moc"
