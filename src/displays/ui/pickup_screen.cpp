/*
 * Joins a desk, which supplies the orders and the mode, to a stack of two pages: the cooking and
 * ready halves, and the guests' board. Taps on numbers and on the mode buttons go to the desk; its
 * changed signal leads to paint(), which reads the desk afresh and sets the numbers, hints,
 * offline mark and page. The first show starts the desk, and a resize chooses the layout again and
 * repaints. The screen owns the sound player that the desk asks for, so the desk is closed before
 * the player goes.
 */
#include "displays/ui/pickup_screen.h"

#include "displays/pickup_desk.h"
#include "displays/ui/board_close_button.h"
#include "displays/ui/pickup_board_view.h"
#include "displays/ui/pickup_half.h"
#include "displays/ui/pickup_tile.h"
#include "i18n/floor_l.h"
#include "i18n/pickup_board_l.h"
#include "kit/floor_offline_mark.h"
#include "kit/icons.h"
#include "kit/new_sound_player.h"
#include "kit/office/bar_button.h"
#include "kit/office/office_app_bar.h"
#include "kit/office/office_footer_bar.h"
#include "kit/office/office_lock_action.h"
#include "kit/retranslate.h"
#include "kit/screen_log.h"
#include "kit/screen_places.h"
#include "kit/theme.h"
#include "kit/toast_handle.h"
#include "kit/toast_host.h"
#include "platform/sound_player.h"
#include "sync/lenient_json.h"
#include "sync/offline_store.h"

#include <QBoxLayout>
#include <QFrame>
#include <QPointer>
#include <QStackedWidget>

namespace velk::displays {

namespace {

constexpr QRgb kCookingColour = 0xFFFFD60A;
constexpr QRgb kReadyColour = 0xFF30D158;
constexpr QRgb kOfflineColour = 0xFFFFD60A;
constexpr int kCloseInset = 8;

QString idOf(const Json &order)
{
    // An order without a readable id gets an empty string.
    return sync::lenient::text(order, "id").value_or(QString());
}

} // namespace

PickupScreen::PickupScreen(ServiceClient api, RosterUser user, QWidget *parent)
    : OfficePage(parent)
{
    setObjectName(QStringLiteral("pickupScreen"));
    const FloorL &t = floorL();
    ToastHost *host = ToastHost::attach(this);

    // The desk holds the callbacks below, so they capture guarded pointers: these turn null once
    // the screen or the toast host is destroyed, and a late call then does nothing or returns a
    // null player.
    QPointer<PickupScreen> self(this);
    QPointer<ToastHost> toasts(host);
    PickupSeam seam{
        .toast =
            [toasts](QString text, bool error, QString actionLabel, std::function<void()> action) {
                if (toasts)
                    showFloorToast(toasts, text, error, std::move(actionLabel), std::move(action));
            },
        .audio = [self]() -> SoundPlayer * {
            if (!self)
                return nullptr;
            // Made at the first request, and made anew if one comes after releaseAudio has reset
            // it.
            if (!self->m_audio)
                self->m_audio = newSoundPlayer();
            return self->m_audio.get();
        },
        .releaseAudio =
            [self] {
                if (self)
                    self->m_audio.reset();
            },
    };
    // Copied out before user is moved into the desk, because the lock action below still needs the
    // id.
    const QString userId = user.id;
    m_desk = new PickupDesk(OfflineStore::instance(), std::move(api), std::move(user), std::move(seam), this);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    m_modes = new QStackedWidget(this);
    outer->addWidget(m_modes);

    // The hand-out view.
    auto *handOut = new QWidget(m_modes);
    auto *column = new QVBoxLayout(handOut);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_offline = new FloorOfflineMark(t.offline, QColor::fromRgba(kOfflineColour));
    m_offline->setObjectName(QStringLiteral("pickupOffline"));
    m_offline->hide();
    m_bar = officeAppBar(t.pickupTitle, {.actions = {m_offline, officeLockAction({.userId = userId})}});
    column->addWidget(m_bar);
    auto *body = new QWidget(handOut);
    m_halves = new QBoxLayout(QBoxLayout::LeftToRight, body);
    m_halves->setContentsMargins(0, 0, 0, 0);
    m_halves->setSpacing(0);
    m_cooking = new PickupHalf(QColor::fromRgba(kCookingColour), icon::hourglass, false, body);
    m_cooking->setObjectName(QStringLiteral("pickupCooking"));
    m_ready = new PickupHalf(QColor::fromRgba(kReadyColour), icon::checkCircleOutline, true, body);
    m_ready->setObjectName(QStringLiteral("pickupReady"));
    m_divider = new QFrame(body);
    m_divider->setFrameShape(QFrame::VLine);
    m_divider->setStyleSheet(QStringLiteral("color: #3A3A3C;"));
    m_halves->addWidget(m_cooking, 1);
    m_halves->addWidget(m_divider);
    m_halves->addWidget(m_ready, 1);
    column->addWidget(body, 1);
    // Sets the mode on the desk and leaves the page alone; paint() turns the page from
    // desk.boardMode().
    m_boardButton =
        new BarButton(icon::tv, pickupBoardL().boardMode, {.onTap = [this] { m_desk->setBoardMode(true); }});
    m_boardButton->setObjectName(QStringLiteral("pickupBoardMode"));
    OfficeFooterBar *footer = officeFooterBar([this] { leave(); }, {.trailing = {m_boardButton}});
    m_back = footer->backButton();
    column->addWidget(footer);
    m_modes->addWidget(handOut);

    // The board.
    m_boardPage = new QWidget(m_modes);
    auto *boardColumn = new QVBoxLayout(m_boardPage);
    boardColumn->setContentsMargins(0, 0, 0, 0);
    m_board = new PickupBoardView(m_boardPage);
    boardColumn->addWidget(m_board);
    // Stands outside the layout, over the board: placeClose() sets its position by hand and raises
    // it so that the board does not cover it.
    m_close = new BoardCloseButton(m_boardPage);
    m_close->raise();
    m_modes->addWidget(m_boardPage);

    connect(m_close, &QAbstractButton::clicked, this, [this] { m_desk->setBoardMode(false); });
    // A tile reports just an id, so the order itself is looked up in the ready list at the moment
    // of the tap. If it has left the list by then, the tap does nothing.
    connect(m_ready, &PickupHalf::tapped, this, [this](const QString &orderId) {
        for (const Json &order : m_desk->ready())
            if (idOf(order) == orderId) {
                m_desk->handOut(order);
                return;
            }
    });
    connect(m_desk, &PickupDesk::changed, this, &PickupScreen::paint);
    new ScreenPlaces(this);
    bindTexts(this, [this] {
        retranslate();
        paint();
    });
    retranslate();
    // Comes last because it ends in paint(), which touches the desk and the widgets of both pages.
    arrange();
}

// The desk is a child object, which Qt would delete only after the screen's own members, m_audio
// among them, are gone. Closing it by hand here keeps the order right.
PickupScreen::~PickupScreen()
{
    // The desk lets its sounds go before the player they came from.
    m_desk->close();
    m_audio.reset();
}

bool PickupScreen::showsBoard() const
{
    return m_modes->currentWidget() == m_boardPage;
}

void PickupScreen::retranslate()
{
    const FloorL &t = floorL();
    m_bar->setTitle(t.pickupTitle);
    m_offline->setText(t.offline);
    m_back->setLabel(t.back);
    m_boardButton->setLabel(pickupBoardL().boardMode);
    m_close->setToolTip(pickupBoardL().leaveBoard);
    // The cooking half gets the hint text too, though paint() never shows it there: a reserved
    // line takes the height of its text, so the same words make both bands equally tall.
    m_cooking->setTexts(t.pickupCooking, t.pickupHint, t.pickupNothingCooking);
    m_ready->setTexts(t.pickupReady, t.pickupHint, t.pickupNothingReady);
}

void PickupScreen::showEvent(QShowEvent *event)
{
    OfficePage::showEvent(event);
    // exchange() returns the old value, so the desk is started at the first show and later shows
    // just repaint.
    if (!std::exchange(m_started, true))
        m_desk->start();
    paint();
}

void PickupScreen::resizeEvent(QResizeEvent *event)
{
    OfficePage::resizeEvent(event);
    arrange();
    placeClose();
}

void PickupScreen::arrange()
{
    // The limit itself counts as wide: at 600 the halves stand side by side with large tiles, at
    // 599 they are stacked with compact ones and the divider lies flat.
    const bool side = width() >= kSideBySide;
    m_sideBySide = side;
    m_halves->setDirection(side ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    m_divider->setFrameShape(side ? QFrame::VLine : QFrame::HLine);
    m_cooking->setCompact(!side);
    m_ready->setCompact(!side);
    // The cooking half's reserved hint depends on m_sideBySide, so a change of layout needs a
    // repaint even when no order has changed.
    paint();
}

// Measures from the page's right edge: a page 800 wide and a button 40 wide put it at x = 800 - 40
// - 8 = 752, y = 8.
void PickupScreen::placeClose()
{
    // The board keeps left to right: its corner is the right one.
    m_close->move(m_boardPage->width() - m_close->width() - kCloseInset, kCloseInset);
    m_close->raise();
}

void PickupScreen::paint()
{
    const PickupDesk &desk = *m_desk;
    // Stays hidden until the desk has loaded, so the mark does not flash up while the screen is
    // still starting.
    m_offline->setVisible(desk.loaded() && !desk.live());
    const auto numbers = [&](const QList<Json> &orders) {
        QList<QPair<QString, QString>> out;
        for (const Json &order : orders)
            out.append({idOf(order), desk.numberText(order)});
        return out;
    };
    const QList<Json> ready = desk.ready();
    m_cooking->setNumbers(numbers(desk.cooking()));
    m_ready->setNumbers(numbers(ready));
    const bool hint = !ready.isEmpty();
    m_ready->setHint(hint ? PickupHalf::Hint::Shown : PickupHalf::Hint::None);
    // Height is reserved just when the ready band beside it shows its hint; stacked bands have no
    // neighbour to line up with.
    m_cooking->setHint(hint && m_sideBySide ? PickupHalf::Hint::Reserved : PickupHalf::Hint::None);

    if (desk.boardMode()) {
        const BoardInfo info = desk.board();
        // Runs at each repaint in board mode and before the page is turned, so the board already
        // has its content when it appears.
        m_board->setBoard(info.settings, info.logo, info.brand, desk.boardOrders(), desk.flashNumber());
        if (m_modes->currentWidget() != m_boardPage) {
            m_modes->setCurrentWidget(m_boardPage);
            // The stack lays out its current page, so the corner is worked out again once the
            // board has become that page.
            placeClose();
            qCInfo(lcScreen).noquote() << "pickup: board";
        }
        // The settings a sync brought show on the board as it stands.
        if (info.settings.readyTitle != m_boardTitleSaid) {
            // Remembered so that repaints with the same title do not log it again. Leaving the
            // board clears it, and the next visit logs a non-empty title afresh.
            m_boardTitleSaid = info.settings.readyTitle;
            qCInfo(lcScreen).noquote() << "pickup board ready title:" << m_boardTitleSaid;
        }
    } else if (m_modes->currentWidget() != m_modes->widget(0)) {
        // Page 0 is the hand-out view because the constructor adds it to the stack first.
        m_modes->setCurrentIndex(0);
        m_boardTitleSaid.clear();
        qCInfo(lcScreen).noquote() << "pickup: hand-out";
    }
}

} // namespace velk::displays
