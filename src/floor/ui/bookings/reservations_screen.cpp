/*
 * Shows the location's bookings as cards and sends changes to them. Reservations holds the rows:
 * its changed signal leads to refresh(), which writes them into m_cards by position, and its
 * failed signal to an error toast. A tap on a card's action goes to Reservations::setStatus(), and
 * the add button opens the form page and hands its fields to Reservations::add(). A tap does not
 * alter the card itself; what the card shows is written in refresh().
 */
#include "floor/ui/bookings/reservations_screen.h"

#include "core/menu/menu.h"
#include "core/numbers/format.h"
#include "floor/bookings/reservation_face.h"
#include "floor/bookings/reservations.h"
#include "floor/ui/bookings/booking_card.h"
#include "floor/ui/bookings/reservation_form_page.h"
#include "i18n/reservations_l.h"
#include "kit/icons.h"
#include "kit/office/bar_button.h"
#include "kit/office/office_app_bar.h"
#include "kit/office/office_list_body.h"
#include "kit/office/office_load_error.h"
#include "kit/plain_label.h"
#include "kit/retranslate.h"
#include "kit/screen_places.h"
#include "kit/theme.h"
#include "kit/toast_handle.h"
#include "kit/toast_host.h"
#include "sync/offline_store.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPointer>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace velk::floor {

namespace {

// Indexed by the action number a card reports, so the order must match the buttons given to
// BookingCard and the captions in refresh(): a tap on reservationNoShow, the second button, gives
// 1 and so "no_show".
const QString kStatuses[] = {QStringLiteral("seated"), QStringLiteral("no_show"),
                             QStringLiteral("cancelled")};

} // namespace

// Makes the add button first: the base page wants it among its footer actions, and this class has
// to keep it as m_add. Delegating lets one pointer serve both.
ReservationsScreen::ReservationsScreen(ServiceClient api, RosterUser user, QWidget *parent)
    : ReservationsScreen(std::move(api), std::move(user),
                         new BarButton(icon::add, reservationsL().add, {.light = true}), parent)
{}

// The base is built before m_reservations is set, so the load callback captures the screen and
// reads the member when called. It must not run before the initialiser list is done.
ReservationsScreen::ReservationsScreen(ServiceClient api, RosterUser user, BarButton *add, QWidget *parent)
    : OfficeCardsPage({.title = reservationsL().title,
                       .load = [this] { m_reservations->load(); },
                       .refreshName = QStringLiteral("reservationsRefresh"),
                       .userId = user.id,
                       .backLabel = reservationsL().back,
                       .footerActions = {add}},
                      QStringLiteral("reservations"), parent)
    , m_api(api)
    , m_user(user)
    , m_reservations(new Reservations(OfflineStore::instance().lists(), api, user, this))
    , m_add(add)
{
    setObjectName(QStringLiteral("reservationsScreen"));
    // Attached before the signals are connected, since the failed handler passes m_toasts on.
    m_toasts = ToastHost::attach(this);
    // The list loads on opening and after each change; there is no refresh.
    refreshButton()->hide();
    m_add->setObjectName(QStringLiteral("reservationsAdd"));

    connect(m_reservations, &BookingList::changed, this, &ReservationsScreen::refresh);
    connect(m_reservations, &BookingList::failed, this,
            [this](const QString &text) { showFloorToast(m_toasts, text, true); });
    // New texts need both calls: retranslate() covers the bar, the buttons and the empty label,
    // while the captions on the cards are written by refresh().
    bindTexts(this, [this] {
        retranslate();
        refresh();
    });
    retranslate();
    refresh();
    // Where "Добавить" is, for support logs and the end-to-end roads.
    new ScreenPlaces(this, QStringLiteral("reservations"),
                     [](const QString &name) { return name.startsWith(QStringLiteral("reservations")); });
}

ReservationsScreen::~ReservationsScreen() = default;

void ReservationsScreen::retranslate()
{
    const ReservationsL &t = reservationsL();
    appBar()->setTitle(t.title);
    backButton()->setLabel(t.back);
    m_add->setLabel(t.add);
    emptyLabel()->setText(t.empty);
}

void ReservationsScreen::refresh()
{
    const ReservationsL &t = reservationsL();
    QPointer<ReservationsScreen> self(this);
    // While a save runs the button gets an empty function, so a tap opens no second form; the next
    // refresh() with no save running puts the action back.
    m_add->setOnTap(m_reservations->isSaving() ? std::function<void()>() : [self] {
        if (self)
            self->addReservation();
    });
    const auto &rows = m_reservations->rows();
    // rows is dereferenced below, so showsRows() has to return false for a missing list. That case
    // goes in as nullopt and an empty list as 0, which keeps the two apart.
    if (!showsRows(m_reservations->loadError(), rows ? std::optional<qsizetype>(rows->size()) : std::nullopt,
                   [this] { m_reservations->retry(); }))
        return;
    // Surplus cards go from the end, so the position each remaining card captured still fits: with
    // 5 cards and 3 rows, cards 4 and 3 are deleted and 0 to 2 are filled again.
    while (m_cards.size() > rows->size())
        delete m_cards.takeLast();
    const auto menu = OfflineStore::instance().menu();
    const QString currency = menu ? menu->currency : QString();
    const QStringList captions = {t.seated, t.noShow, t.cancel};
    for (qsizetype i = 0; i < rows->size(); ++i) {
        // Cards are reused between refreshes; one is made only for a row beyond the last card, and
        // i is then its place in m_cards.
        if (i == m_cards.size()) {
            const QColor outline = rgba(palette::officeOutline);
            auto *card = new BookingCard(
                {{QStringLiteral("reservationSeated"),
                  {.kind = KitButton::Kind::Filled, .fill = rgba(palette::actionFill), .fontPx = 15}},
                 {QStringLiteral("reservationNoShow"),
                  {.kind = KitButton::Kind::Outlined,
                   .label = rgba(palette::officeText),
                   .outline = outline,
                   .fontPx = 15}},
                 {QStringLiteral("reservationCancel"),
                  {.kind = KitButton::Kind::Filled, .fill = rgba(palette::destructive), .fontPx = 15}}},
                false);
            card->setObjectName(QStringLiteral("reservationCard"));
            // The card knows its position, not its booking. The row is looked up at the tap,
            // because a reused card may show another booking than when it was made.
            connect(card, &BookingCard::actionTapped, this, [this, i](int action) {
                const auto &now = m_reservations->rows();
                if (!now || i >= now->size())
                    return;
                if (const auto id = BookingList::idOf((*now)[i]))
                    m_reservations->setStatus(*id, kStatuses[action]);
            });
            m_cards.append(card);
            addCard(card);
        }
        const ReservationFace face = ReservationFace::of((*rows)[i], currency);
        BookingCard *card = m_cards[i];
        card->setTitle(face.guestName);
        card->setAside(face.startsAt ? fmtDateTime(*face.startsAt) : QString(), palette::officeSecondary);
        card->setDetail(face.detail);
        card->setCaptions(captions);
        // The actions need a booking that is still open and has an id, as setStatus() is addressed
        // by id.
        card->setActionsShown(face.booked && face.id.has_value());
    }
    showCards();
}

QCoro::Task<> ReservationsScreen::addReservation()
{
    // Checked here too, since this method is public and can be called without the button.
    if (m_reservations->isSaving())
        co_return;
    // The screen may be destroyed while the form is open. After the await, self must be tested
    // before any member is touched.
    QPointer<ReservationsScreen> self(this);
    const auto menu = OfflineStore::instance().menu();
    ReservationFormPage::Choices choices;
    if (menu) {
        choices.tables = menu->tables;
        choices.currency = menu->currency;
        choices.methods = menu->paymentMethods;
    }
    auto picking = ReservationFormPage::open(this, std::move(choices));
    const std::optional<ReservationFields> fields = co_await std::move(picking);
    if (!self || !fields)
        co_return;
    co_await m_reservations->add(*fields);
}

} // namespace velk::floor
