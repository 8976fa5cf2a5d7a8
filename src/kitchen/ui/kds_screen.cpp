/*
 * Builds the kitchen display from a top strip, station chips, a stack of four pages and a bottom
 * bar, all fed by one KdsDesk. Taps and tab clicks go to the desk; its changed signal leads to
 * paint(), which reads the desk again and lays out the page in front, while its ticked signal
 * leads to tick(), which only redraws. The desk asks for reasons and shows toasts through the
 * callbacks in the seam. It starts when the screen is first shown and is closed in the destructor.
 */
#include "kitchen/ui/kds_screen.h"

#include "i18n/floor_l.h"
#include "i18n/string_table.h"
#include "kit/floor_offline_mark.h"
#include "kit/fonts.h"
#include "kit/navigator.h"
#include "kit/office/office_chip.h"
#include "kit/office/office_lock_action.h"
#include "kit/offline_badge.h"
#include "kit/screen_log.h"
#include "kit/sign_in_spinner.h"
#include "kit/theme.h"
#include "kit/toast_handle.h"
#include "kit/toast_host.h"
#include "kitchen/display/kds_colours.h"
#include "kitchen/display/kds_desk.h"
#include "kitchen/display/kds_rules.h"
#include "kitchen/ui/kds_bar_tab.h"
#include "kitchen/ui/kds_board_view.h"
#include "kitchen/ui/kds_dishes_view.h"
#include "kitchen/ui/kds_empty_view.h"
#include "kitchen/ui/kds_icons.h"
#include "kitchen/ui/kds_reason_dialog.h"
#include "platform/clock.h"
#include "sync/lenient_json.h"
#include "sync/offline_store.h"
#include "sync/offline_store_status.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace velk::kitchen {

namespace {

// The values are indexes into m_main, so the constructor has to add the pages in this same order.
enum Page { SpinnerPage = 0, BoardPage = 1, DishesPage = 2, EmptyPage = 3 };

constexpr QRgb kKdsPage = 0xFF2B2B2E;
constexpr QRgb kKdsBar = 0xFF1C1C1E;

// A plain child widget shows its parent's background unless it fills its own, so the flag is
// needed for the palette colour to appear.
void fillKds(QWidget *widget, QRgb colour)
{
    widget->setAutoFillBackground(true);
    QPalette colours = widget->palette();
    colours.setColor(QPalette::Window, QColor::fromRgba(colour));
    colours.setColor(QPalette::WindowText, Qt::white);
    widget->setPalette(colours);
}

QLabel *kdsLabel(qreal px, int weight, const QString &name)
{
    auto *label = new QLabel;
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    kit::setFont(label, px, weight);
    QPalette colours = label->palette();
    colours.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(colours);
    return label;
}

// The content is stretched to the viewport's width but never squeezed below its minimum height,
// which is what makes it scroll. The scroll area takes ownership of the content.
QScrollArea *kdsScrolling(QWidget *content)
{
    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    fillKds(content, kKdsPage);
    scroll->setWidget(content);
    fillKds(scroll->viewport(), kKdsPage);
    return scroll;
}

} // namespace

// The order matters: the desk comes before the board and dishes views, which keep a reference to
// it, and paint() comes last because it touches nearly every widget made here.
KdsScreen::KdsScreen(ServiceClient api, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("kds"));
    fillKds(this, kKdsPage);
    const FloorL &t = floorL();
    OfflineStore &store = OfflineStore::instance();

    // The callbacks hold the screen through a QPointer, which turns null when the screen is
    // destroyed, so a late call from the desk finds nothing instead of a dangling pointer.
    QPointer<KdsScreen> self(this);
    KdsSeam seam{
        .pickReason = [self](QString title, QString subtitle,
                             QString confirm) -> QCoro::Task<std::optional<QString>> {
            // With the screen gone the answer is the same as for a dismissed dialog: no reason at
            // all.
            if (!self)
                co_return std::nullopt;
            co_return co_await pickKdsReason(self.data(), std::move(title), std::move(subtitle),
                                             std::move(confirm));
        },
        .toast =
            [self](QString text, bool error) {
                if (self)
                    showVelkToast(self, text, error ? ToastKind::Error : ToastKind::Info);
            },
    };
    m_desk = new KdsDesk(store, std::move(api), std::move(seam), this);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // The black strip.
    auto *top = new QWidget;
    top->setObjectName(QStringLiteral("kdsTop"));
    fillKds(top, 0xFF000000);
    top->setFixedHeight(36);
    auto *topRow = new QHBoxLayout(top);
    topRow->setContentsMargins(12, 0, 4, 0);
    topRow->setSpacing(10);
    m_title = kdsLabel(15, 600, QStringLiteral("kdsTitle"));
    topRow->addWidget(m_title);
    m_offline = new FloorOfflineMark(t.offline, QColor::fromRgba(kdsColour::offline));
    m_offline->hide();
    topRow->addWidget(m_offline);
    topRow->addStretch(1);
    topRow->addWidget(new OfflineBadge(OfflineStoreStatus::of(store)));
    topRow->addWidget(officeLockAction());
    column->addWidget(top);

    // The station chips.
    m_chips = new QWidget;
    m_chips->setObjectName(QStringLiteral("kdsChips"));
    fillKds(m_chips, kKdsBar);
    auto *chipRow = new QHBoxLayout(m_chips);
    chipRow->setContentsMargins(8, 6, 8, 6);
    chipRow->setSpacing(8);
    chipRow->addStretch(1);
    // Stays hidden until setChips() is given at least one station.
    m_chips->hide();
    column->addWidget(m_chips);

    // The main area.
    m_main = new QStackedWidget;
    m_spinner = new QWidget;
    auto *spinnerBox = new QVBoxLayout(m_spinner);
    spinnerBox->addWidget(new SignInSpinner(40, Qt::white), 0, Qt::AlignCenter);
    m_main->addWidget(m_spinner);
    m_board = new KdsBoardView(*m_desk);
    m_boardScroll = kdsScrolling(m_board);
    m_main->addWidget(m_boardScroll);
    m_dishes = new KdsDishesView(*m_desk);
    m_dishesScroll = kdsScrolling(m_dishes);
    m_main->addWidget(m_dishesScroll);
    m_empty = new KdsEmptyView;
    m_main->addWidget(m_empty);
    column->addWidget(m_main, 1);

    // The bottom bar.
    auto *bar = new QWidget;
    bar->setObjectName(QStringLiteral("kdsBar"));
    fillKds(bar, kKdsBar);
    auto *barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(6, 0, 6, 0);
    barRow->setSpacing(4);
    m_back = new KdsBarTab(kdsIcon::back, t.back);
    m_back->setObjectName(QStringLiteral("kdsBack"));
    barRow->addWidget(m_back);
    m_clock = kdsLabel(18, 500, QStringLiteral("kdsClock"));
    barRow->addWidget(m_clock);
    barRow->addStretch(1);
    m_ordersTab = new KdsBarTab(kdsIcon::orders, t.ordersView);
    m_ordersTab->setObjectName(QStringLiteral("kdsOrdersTab"));
    m_dishesTab = new KdsBarTab(kdsIcon::dishes, t.dishesView);
    m_dishesTab->setObjectName(QStringLiteral("kdsDishesTab"));
    m_undo = new KdsBarTab(kdsIcon::undo, t.undo);
    m_undo->setObjectName(QStringLiteral("kdsUndo"));
    for (KdsBarTab *tab : {m_ordersTab, m_dishesTab, m_undo})
        barRow->addWidget(tab);
    barRow->addStretch(1);
    m_count = kdsLabel(18, 600, QStringLiteral("kdsCount"));
    barRow->addWidget(m_count);
    column->addWidget(bar);
    ToastHost::attach(this);

    connect(m_back, &QAbstractButton::clicked, this, &KdsScreen::back);
    // The handlers only tell the desk which view is wanted; paint() marks the tabs and switches
    // the page from the desk's state.
    connect(m_ordersTab, &QAbstractButton::clicked, this, [this] { m_desk->setDishesView(false); });
    connect(m_dishesTab, &QAbstractButton::clicked, this, [this] { m_desk->setDishesView(true); });
    connect(m_undo, &QAbstractButton::clicked, this, [this] { m_desk->undo(); });
    // The board reports ids, so the order is looked up at the moment of the tap. The result is a
    // copy, which the desk can keep even if its list changes, or a null Json when the id is no
    // longer there.
    const auto orderOf = [this](const QString &orderId) {
        for (const Json &order : m_desk->orders())
            if (KdsRules::text(order, "id") == orderId)
                return order;
        return Json();
    };
    connect(m_board, &KdsBoardView::itemTapped, this,
            [this, orderOf](const QString &orderId, const QString &itemId) {
                // An order that has left the desk since the board was laid out is ignored.
                if (const Json order = orderOf(orderId); !order.is_null())
                    m_desk->tapItem(order, itemId);
            });
    connect(m_board, &KdsBoardView::headerTapped, this, [this, orderOf](const QString &orderId) {
        if (const Json order = orderOf(orderId); !order.is_null())
            m_desk->tapHeader(order);
    });
    connect(m_board, &KdsBoardView::itemHeld, this,
            [this, orderOf](const QString &orderId, const QString &itemId) {
                // Holding a dish does nothing unless the rules offer removal for its order.
                if (Json order = orderOf(orderId); KdsRules::offersRemoval(order))
                    m_desk->removeItem(std::move(order), itemId);
            });
    connect(m_board, &KdsBoardView::cancelTapped, this, [this, orderOf](const QString &orderId) {
        if (Json order = orderOf(orderId); !order.is_null())
            m_desk->cancelOrder(std::move(order));
    });
    connect(m_desk, &KdsDesk::changed, this, &KdsScreen::paint);
    connect(m_desk, &KdsDesk::ticked, this, &KdsScreen::tick);
    paint();
}

KdsScreen::~KdsScreen()
{
    // The desk is a child and is deleted only after this body has run, so it is closed while the
    // screen's own members still exist.
    m_desk->close();
}

QString KdsScreen::mainPage() const
{
    // These names go into the log line; the empty page is the default case.
    switch (m_main->currentIndex()) {
    case SpinnerPage:
        return QStringLiteral("spinner");
    case BoardPage:
        return QStringLiteral("board");
    case DishesPage:
        return QStringLiteral("dishes");
    default:
        return QStringLiteral("empty");
    }
}

void KdsScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A screen can be shown many times, but the desk starts once: exchange() returns the old false
    // on the first show and true from then on.
    if (!std::exchange(m_started, true))
        m_desk->start();
    // Forgetting the last line makes log() write again on each return to the screen, even if
    // nothing has changed.
    m_logged.clear();
    paint();
}

void KdsScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The width decides whether the clock and the count fit in the bar, and the page in front has
    // to be laid out for the new size.
    paint();
}

// Rebuilds the chips only when the list of stations differs. Otherwise just the selection is
// updated, so a refresh leaves the existing buttons in place.
void KdsScreen::setChips(const QStringList &stations)
{
    if (stations == m_stationsShown) {
        // Chip 0 stands for all stations, when the desk has none chosen, and chip i for station i
        // - 1: with two stations, chip 2 is compared with entry 1.
        for (int i = 0; i < m_chipList.size(); ++i)
            m_chipList[i]->setSelected(i == 0 ? !m_desk->station()
                                              : m_desk->station() == m_stationsShown.value(i - 1));
        return;
    }
    m_stationsShown = stations;
    auto *row = static_cast<QHBoxLayout *>(m_chips->layout());
    for (OfficeChip *chip : std::as_const(m_chipList)) {
        row->removeWidget(chip);
        // deleteLater() waits for the event loop, so the old chip is hidden at once to keep it
        // from showing beside the new ones. Deleting it directly could destroy a button that is
        // still emitting clicked.
        chip->hide();
        chip->deleteLater();
    }
    m_chipList.clear();
    // The empty optional comes first and means all stations, so there is one chip more than there
    // are stations.
    QList<std::optional<QString>> choices{std::nullopt};
    for (const QString &station : stations)
        choices.append(station);
    for (const std::optional<QString> &station : choices) {
        auto *chip = new OfficeChip(station ? *station : floorL().allStations, m_desk->station() == station);
        chip->setObjectName(QStringLiteral("kdsChip"));
        // The station is captured by value, as the loop's reference is gone by the time of a
        // click.
        connect(chip, &QAbstractButton::clicked, this, [this, station] { m_desk->setStation(station); });
        // The stretch added in the constructor stays last. With it alone count() is 1 and the
        // first chip goes in at 0; then count() is 2 and the next goes in at 1.
        row->insertWidget(row->count() - 1, chip);
        m_chipList.append(chip);
    }
    // Without stations the lone chip for all of them would offer no choice, so the whole strip is
    // hidden.
    m_chips->setVisible(!stations.isEmpty());
}

// Brings the whole screen in line with the desk. It runs on construction, show, resize and each
// change, so it must give the same picture however often it is called.
void KdsScreen::paint()
{
    const FloorL &t = floorL();
    const qsizetype cards = m_desk->cards().size();
    m_title->setText(fmt(t.kitchenTitle, {{QStringLiteral("n"), QString::number(cards)}}));
    m_offline->setVisible(m_desk->offline());
    setChips(m_desk->stations());

    // Waiting wins over everything: even with 3 cards the spinner shows. After that, no cards
    // means the empty page whichever tab is chosen, and only with cards does the tab decide.
    int page = EmptyPage;
    if (m_desk->waiting())
        page = SpinnerPage;
    else if (cards > 0)
        page = m_desk->dishesView() ? DishesPage : BoardPage;
    m_main->setCurrentIndex(page);
    // Only the page in front is laid out. The other one may be out of date, but it can come to the
    // front only through this method, which lays it out then.
    if (page == BoardPage)
        m_board->relayout();
    else if (page == DishesPage)
        m_dishes->relayout();
    m_empty->setLoaded(m_desk->loaded());

    // The width of the window counts, not that of the screen within it.
    const bool wide = (window() ? window()->width() : width()) >= kWideBar;
    showTime();
    m_clock->setVisible(wide);
    m_count->setText(QString::number(cards));
    m_count->setVisible(wide);
    m_ordersTab->setMarked(!m_desk->dishesView());
    m_dishesTab->setMarked(m_desk->dishesView());
    // Last, because it reads the page and the card places set above.
    log();
}

void KdsScreen::showTime()
{
    // Local time on a 24-hour clock with leading zeros: five past nine in the morning reads 09:05.
    m_clock->setText(Clock::instance().now().toLocalTime().toString(QStringLiteral("HH:mm")));
}

void KdsScreen::tick()
{
    // Nothing moves: the cards' clocks and colours are drawn anew in place.
    showTime();
    // The spinner and empty pages show nothing that depends on the time, so they are left alone.
    if (m_main->currentIndex() == BoardPage)
        m_board->update();
    else if (m_main->currentIndex() == DishesPage)
        m_dishes->update();
}

// What the main area shows and, on the board, where each card's header and
// dishes are drawn in the window ("57-header@640,120 57-i-3@640,180"): a road
// taps them by these. Cards out of sight are left out.
void KdsScreen::log()
{
    // Only when asked for: the places take a walk over every card.
    if (!lcScreen().isInfoEnabled() || !isVisible() || !window())
        return;
    const QList<const Json *> cards = m_desk->cards();
    QString line = mainPage() + QStringLiteral(" · ") + QString::number(cards.size());
    if (m_main->currentIndex() == BoardPage) {
        // The visible part of the board in window coordinates, the same ones the centres below are
        // mapped to; mapping from the board takes in how far it is scrolled.
        const QRect seen(m_boardScroll->viewport()->mapTo(window(), QPoint()),
                         m_boardScroll->viewport()->size());
        QStringList places;
        const auto place = [&](const QRect &rect, const QString &name) {
            const QPoint centre = m_board->mapTo(window(), rect.center());
            // The centre decides: a row partly in sight whose centre is cut off is left out.
            // Places the board does not know come as empty rectangles and are dropped too.
            if (rect.isValid() && seen.contains(centre))
                places.append(name + u'@' + QString::number(centre.x()) + u',' + QString::number(centre.y()));
        };
        for (const Json *order : cards) {
            const QString id = KdsRules::text(*order, "id");
            const QString number = json::toText(sync::lenient::orNull(*order, "number"));
            place(m_board->headerRect(id), number + QStringLiteral("-header"));
            // Filtered by the chosen station, so dishes of other stations are not looked up.
            for (const Json *item : KdsRules::kitchenItems(*order, m_desk->station())) {
                const QString itemId = KdsRules::text(*item, "id");
                place(m_board->itemRect(id, itemId), number + u'-' + itemId);
            }
        }
        line += QStringLiteral(" · ") + places.join(u' ');
    }
    // paint() runs far more often than the picture changes, so a line equal to the last one is not
    // written again.
    if (line == m_logged)
        return;
    m_logged = line;
    qCInfo(lcScreen).noquote() << "kitchen display:" << line;
}

void KdsScreen::back()
{
    // Outside a navigator there is nothing to go back to, and the tap has no effect.
    if (Navigator *navigator = Navigator::of(this))
        navigator->popFrom(this);
}

} // namespace velk::kitchen
