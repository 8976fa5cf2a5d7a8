#pragma once

#include "core/json.h"
#include "core/menu/menu_product.h"
#include "core/menu/menu_sales.h"
#include "core/menu/pricing_context.h"
#include "core/order_model.h"
#include "core/roster_user.h"
#include "core/service/service_client.h"
#include "kit/screen_namespaces.h"
#include "till/bar/till_bar_button.h"
#include "till/board/board_inputs.h"
#include "till/order/line_removal.h"
#include "till/session/till_context.h"
#include "till/session/till_opening.h"

#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class QAbstractButton;
class QLabel;

namespace velk::kit {
class LeaveQuestion;
class OfficeAppBar;
class OfficeSpinner;
} // namespace velk::kit

namespace velk::core {
struct Menu;
} // namespace velk::core

namespace velk::till {
class BoardMenu;
class TillSession;
} // namespace velk::till

namespace velk::till {

class OrderPanel;
class ProductBoard;
class SaleRoads;
class TillBottomBar;

// The order-entry screen: the app bar, the order panel beside the product
// board on a wide till (the board alone on a narrow one), and the bottom bar.
// Its state lives in a TillSession; the screen shows it after every update and
// forwards taps, typing and the scanner to it.
class TillScreen : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kWideFrom = 900;

    // The context is the session's: the store it works with and the menu it
    // sells from.
    TillScreen(TillContext context, ServiceClient api, RosterUser user, TillOpening opening = {},
               QWidget *parent = nullptr);
    ~TillScreen() override;

    static bool isWide(int width) { return width >= kWideFrom; }
    // The order panel's column on a wide till.
    static int panelWidth(int width);

    TillSession &session() const { return *m_session; }
    // Pay, prepay, send to the kitchen, reprint and pre-check.
    SaleRoads &roads() const { return *m_roads; }
    ProductBoard *board() const { return m_board; }
    // The order panel's column on a wide till; the bottom bar fills its slot.
    QWidget *panelSlot() const;
    OrderPanel *orderPanel() const { return m_orderPanel; }
    QWidget *barSlot() const { return m_bar; }
    TillBottomBar *bottomBar() const { return m_bottomBar; }
    QAbstractButton *personalShiftChip() const { return m_personalChip; }
    QAbstractButton *lockButton() const { return m_lockButton; }

    // A toast clear of the order panel.
    void toast(const QString &text, bool error = false, const QString &actionLabel = {},
               std::function<void()> onAction = {});

    // The road from a chosen product to a line: stop list, missing
    // components, options, weight, then the add step.
    QCoro::Task<> tapProduct(MenuProduct product, std::optional<double> weight = std::nullopt);
    QCoro::Task<std::optional<double>> readWeight(MenuProduct product, qint64 unitPrice,
                                                  std::optional<double> initial = std::nullopt);
    QCoro::Task<> reweigh(QString lineId);
    // The change of cashier: the PIN screen, then the session's rule.
    QCoro::Task<> lock();
    // The tools; the change of cashier asked there locks the till.
    QCoro::Task<> openTools();

    // ---- parked orders and banquets (till_screen_holds.cpp) ----
    // Starts a hold load and shows the parked orders; a tap reopens one.
    QCoro::Task<> showParked();
    // The active order booked as a banquet through the banquet form.
    QCoro::Task<> banquet();
    // The orders board; a banquet it hands back becomes the active order.
    QCoro::Task<> openOrders();
    void openBanquet(const Json &reservation);
    // Back (and Esc): one screen back when serving a table, else to the
    // first screen; asks first while parked orders would be lost.
    QCoro::Task<> back();

    // ---- the order panel's roads: each dialog awaited, the till checked
    // after every wait ----
    QCoro::Task<> pickTable();
    QCoro::Task<> loyalty();
    QCoro::Task<> delivery();
    QCoro::Task<> discount();
    QCoro::Task<> setQty();
    QCoro::Task<> lineMenu();
    QCoro::Task<> lineDiscount(QString lineId);
    // 0..4, or none when the dialog closed without a choice.
    QCoro::Task<std::optional<int>> chooseCourse(std::optional<int> initial);
    QCoro::Task<> pickCourse();
    QCoro::Task<> guestCount();
    QCoro::Task<> mix();
    // The offer's lines through the add step; nothing while the personal
    // shift is known closed (its check starts instead).
    void applyPromotion(const MenuPromotion &promotion);
    void inc();
    void dec();
    void split();
    void deleteLine();
    void clearOrder();
    // Takes the lines off and offers them back for 8 seconds.
    void removeWithUndo(const QList<OrderLine> &lines);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void buildAppBar();
    QWidget *makeEnvelope() const;
    // Someone else signed in at the lock: the till and its envelope become
    // theirs, and leaving it takes them to their own start screen.
    void handOver(const RosterUser &user);
    OrderPanel *buildPanel(QWidget *parent);
    void fillPanel(OrderPanel &panel, const Menu &menu);
    // ---- the bottom bar (till_screen_bar.cpp) ----
    void buildBottomBar();
    void showBar();
    void barAction(TillBarButton::Action action);
    QCoro::Task<bool> askLeave();
    QCoro::Task<> showCheck();
    void offerUndo(const std::optional<LineRemoval> &removal);
    void showState();
    void layoutBody();
    // Adds the lines, after the personal shift's question when the shift is
    // known closed; nothing when the answer does not let the sale go on.
    QCoro::Task<> add(QList<OrderLine> lines);
    void onQuery(const QString &text);
    void scanned(const QString &code);
    bool onHardwareKey(QKeyEvent *event);
    bool typingInField() const;
    // What the product options dialog prices with: the session's menu now,
    // asked at each change while the dialog is open.
    std::function<PricingContext()> sessionPricing() const;

    TillSession *m_session = nullptr;
    SaleRoads *m_roads = nullptr;
    std::shared_ptr<const BoardMenu> m_boardMenu;
    // What the board was last set from: the same again means only the
    // order changed, and the board takes the counts alone.
    BoardInputs m_boardInputs;
    QString m_boardLanguage;
    // What the order panels were last filled from.
    quint64 m_panelRevision = 0;
    QString m_panelLanguage;
    const Menu *m_panelMenu = nullptr;
    OfficeAppBar *m_appBar = nullptr;
    QAbstractButton *m_personalChip = nullptr;
    QList<QWidget *> m_gaps; // the bar's gaps after the language switcher
    QWidget *m_envelope = nullptr;
    bool m_handedOver = false; // someone else signed in at the lock
    QAbstractButton *m_lockButton = nullptr;
    QWidget *m_body = nullptr;
    QWidget *m_noMenu = nullptr;
    OfficeSpinner *m_spinner = nullptr;
    QLabel *m_offlineText = nullptr;
    OrderPanel *m_orderPanel = nullptr;
    QWidget *m_divider = nullptr;
    ProductBoard *m_board = nullptr;
    QWidget *m_bar = nullptr;
    TillBottomBar *m_bottomBar = nullptr;
    QPointer<OrderPanel> m_checkPanel; // the order panel of the open "Чек" modal
    bool m_published = false;
    kit::LeaveQuestion *m_leave = nullptr;
};

} // namespace velk::till
