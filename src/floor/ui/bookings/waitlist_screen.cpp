/*
 * Shows the waiting parties as cards and passes what is done with them to the Waitlist model. A
 * tap or a new party goes to the model, the model emits changed, and refresh() lays its rows over
 * the cards again. Card n stands for row n, so cards are reused by position and not tied to a
 * party. A change of language runs retranslate() and then refresh(), as the cards' texts are set
 * in the latter.
 */
#include "floor/ui/bookings/waitlist_screen.h"

#include "floor/bookings/waitlist.h"
#include "floor/bookings/waitlist_face.h"
#include "floor/ui/bookings/booking_card.h"
#include "floor/ui/bookings/waitlist_entry_form.h"
#include "i18n/string_table.h"
#include "i18n/waitlist_l.h"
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
#include "platform/clock.h"
#include "sync/offline_store.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPointer>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace velk::floor {

namespace {

// Indexed by a card's action number, so the order must match the buttons, the captions and
// kActionNames in refresh(): action 1 is the second button and sends "left".
const QString kStatuses[] = {QStringLiteral("seated"), QStringLiteral("left"), QStringLiteral("cancelled")};

} // namespace

// Makes the add button first, so that one pointer can go both to the page's footer and to m_add.
WaitlistScreen::WaitlistScreen(ServiceClient api, QWidget *parent)
    : WaitlistScreen(std::move(api), new BarButton(icon::personAdd, waitlistL().add, {.light = true}), parent)
{}

// The base is built before m_waitlist is set, so the load callback may run only after the member
// list is done.
WaitlistScreen::WaitlistScreen(ServiceClient api, BarButton *add, QWidget *parent)
    : OfficeCardsPage({.title = waitlistL().title,
                       .load = [this] { m_waitlist->load(); },
                       .refreshName = QStringLiteral("waitlistRefresh"),
                       .backLabel = waitlistL().back,
                       .footerActions = {add}},
                      QStringLiteral("waitlist"), parent)
    , m_waitlist(new Waitlist(OfflineStore::instance().lists(), std::move(api), this))
    , m_add(add)
{
    setObjectName(QStringLiteral("waitlistScreen"));
    m_add->setObjectName(QStringLiteral("waitlistAdd"));
    QPointer<WaitlistScreen> self(this);
    m_add->setOnTap([self] {
        if (self)
            self->add();
    });

    connect(m_waitlist, &BookingList::changed, this, &WaitlistScreen::refresh);
    connect(m_waitlist, &BookingList::failed, this,
            [this](const QString &text) { showVelkToast(this, text, ToastKind::Error); });
    bindTexts(this, [this] {
        retranslate();
        refresh();
    });
    retranslate();
    refresh();
    // Each card's buttons carry its entry's id, so support logs and the
    // end-to-end roads tell the parties apart.
    new ScreenPlaces(this, QStringLiteral("waitlist"),
                     [](const QString &name) { return name.startsWith(QStringLiteral("waitlist")); });
}

WaitlistScreen::~WaitlistScreen() = default;

void WaitlistScreen::retranslate()
{
    const WaitlistL &t = waitlistL();
    appBar()->setTitle(t.title);
    refreshButton()->setToolTip(t.refresh);
    backButton()->setLabel(t.back);
    m_add->setLabel(t.add);
    emptyLabel()->setText(t.empty);
}

void WaitlistScreen::refresh()
{
    const WaitlistL &t = waitlistL();
    const auto &entries = m_waitlist->rows();
    // Rows not yet known are passed as nullopt, which differs from an empty queue of 0. Past this
    // test entries is dereferenced, so showsRows() has to return false for nullopt.
    if (!showsRows(m_waitlist->loadError(),
                   entries ? std::optional<qsizetype>(entries->size()) : std::nullopt,
                   [this] { m_waitlist->retry(); }))
        return;
    // Surplus cards go from the end and missing ones are made in the loop: 5 cards for 3 rows lose
    // two, 2 cards for 3 rows gain one at i = 2.
    while (m_cards.size() > entries->size())
        delete m_cards.takeLast();
    const QStringList captions = {t.seat, t.left, t.cancel};
    for (qsizetype i = 0; i < entries->size(); ++i) {
        if (i == m_cards.size()) {
            auto *card = new BookingCard(
                {{QStringLiteral("waitlistSeat"),
                  {.kind = KitButton::Kind::Filled, .fill = rgba(palette::actionFill), .fontPx = 15}},
                 {QStringLiteral("waitlistLeft"),
                  {.kind = KitButton::Kind::Outlined,
                   .label = rgba(palette::officeText),
                   .outline = rgba(palette::officeOutline),
                   .fontPx = 15}},
                 {QStringLiteral("waitlistCancel"),
                  {.kind = KitButton::Kind::Outlined,
                   .label = rgba(palette::error),
                   .outline = rgba(palette::officeOutline),
                   .fontPx = 15}}},
                true);
            card->setObjectName(QStringLiteral("waitlistCard"));
            // The handler keeps the card's position, not its party, so the row is looked up at the
            // moment of the tap. If the list is unset or shorter by then, the tap is dropped.
            connect(card, &BookingCard::actionTapped, this, [this, i](int action) {
                const auto &now = m_waitlist->rows();
                if (!now || i >= now->size())
                    return;
                if (const auto id = BookingList::idOf((*now)[i]))
                    m_waitlist->setStatus(*id, kStatuses[action]);
            });
            m_cards.append(card);
            addCard(card);
        }
        const Json entry = (*entries)[i];
        const WaitlistFace face = WaitlistFace::of(entry, Clock::instance().now());
        BookingCard *card = m_cards[i];
        card->setTitle(face.guestName);
        card->setAside(QString(), palette::warning);
        // Holds its own copy of the entry and reads the clock on each call, so the minutes can
        // grow without a refresh().
        card->setAsideSource([entry] {
            const qint64 minutes = WaitlistFace::of(entry, Clock::instance().now()).waitingMinutes;
            return fmt(waitlistL().waiting, {{QStringLiteral("n"), QString::number(minutes)}});
        });
        card->setDetail(face.detail);
        card->setCaptions(captions);
        card->setActionsShown(face.id.has_value());
        static const QString kActionNames[] = {QStringLiteral("waitlistSeat"), QStringLiteral("waitlistLeft"),
                                               QStringLiteral("waitlistCancel")};
        // An entry with id 42 gets waitlistSeat-42, waitlistLeft-42 and waitlistCancel-42. The
        // names are set on each pass because a reused card may now hold another party.
        for (int action = 0; action < 3; ++action)
            card->action(action)->setObjectName(kActionNames[action] + u'-' + face.id.value_or(QString()));
        card->setDimmed(face.id && m_waitlist->isInFlight(*face.id));
    }
    showCards();
}

QCoro::Task<> WaitlistScreen::add()
{
    QPointer<WaitlistScreen> self(this);
    auto asking = WaitlistEntryForm::open(this);
    const std::optional<WaitlistParty> party = co_await std::move(asking);
    // The screen may be destroyed while the dialog is open, so self is tested before a member is
    // touched. An empty party means the dialog was left.
    if (!self || !party)
        co_return;
    co_await m_waitlist->add(*party);
}

} // namespace velk::floor
