#include "app/composition.h"
#include "await.h"
#include "demo_till.h"
#include "installed_stores.h"
#include "test_main.h"
#include "ui/shown_toast.h"
#include "ui/widget_input.h"
#include "watched_display.h"

#include "core/menu/menu.h"
#include "core/menu/menu_source.h"
#include "core/service/shift_requests.h"
#include "core/service/sign_in_requests.h"
#include "floor/ui/tables/table_picker_screen.h"
#include "kit/modal.h"
#include "kit/navigator.h"
#include "kit/office/bar_button.h"
#include "kit/office/office_footer_bar.h"
#include "kit/theme.h"
#include "kit/till/chip.h"
#include "kit/till/primary_button.h"
#include "kit/toast_host.h"
#include "kit/velk_toast.h"
#include "standin.h"
#include "sync/offline_store.h"
#include "till/session/till_session.h"
#include "till/ui/board/product_board.h"
#include "till/ui/board/product_grid.h"
#include "till/ui/order/guest_header.h"
#include "till/ui/order/line_row.h"
#include "till/ui/order/order_panel.h"
#include "till/ui/order/panel_button.h"
#include "till/ui/order/total_row.h"
#include "till/ui/screen/till_screen.h"
#include "till/ui/screen/till_screen_flows.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QTest>

using namespace velk;
using namespace velk::core;
using namespace velk::sync;
using namespace velk::till;
using namespace velk::floor;
using namespace velk::kit;
using namespace Qt::StringLiterals;

namespace {

const QString kRoadLocation = u"loc-center"_s;
const QChar kRoadMinus{0x2212};

RosterUser cashier()
{
    return RosterUser{.id = u"u-cashier"_s,
                      .name = u"Тимур Юсупов"_s,
                      .permissions = {u"order.discount"_s},
                      .accessTypes = {u"till"_s}};
}

// The loyalty search counts how often it opened and finds nobody.
class CountedSearches : public TillScreenFlows
{
public:
    QCoro::Task<std::optional<LoyaltyCustomer>> pickCustomer(QWidget *, ServiceClient, QString) override
    {
        ++count;
        co_return std::nullopt;
    }

    int count = 0;
};

} // namespace

// The running till against the stand-in's demo location, driven through its
// order panel as a cashier would: taps on products and rows, the line menu's
// comment, move and discount, the order discount from a preset, the undo
// toast, and what the guests' display was last shown.
class OrderRoadsTest : public QObject
{
    Q_OBJECT

private:
    standin::StandIn m_service;
    std::unique_ptr<InstalledStores> m_stores;
    std::unique_ptr<Navigator> m_nav;
    std::shared_ptr<const Menu> m_menu;
    std::optional<TillOrder> m_shown; // the last order the guests' display got
    std::unique_ptr<WatchedDisplay> m_watched;
    QPointer<TillScreen> m_till;

    TillSession &session() const { return m_till->session(); }
    OrderPanel &panel() const { return *m_till->orderPanel(); }
    ModalRoute *modal() const { return qobject_cast<ModalRoute *>(m_nav->top()); }

    MenuProduct product(const QString &id) const { return menuProduct(*m_menu, id); }

    // Where a finger would go: on whatever lies at the widget's centre.
    void tap(QWidget *widget)
    {
        QVERIFY(widget);
        QVERIFY(widget->isVisible());
        const QPoint centre = widget->rect().center();
        QWidget *target = widget->childAt(centre);
        if (!target)
            target = widget;
        QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(widget, centre));
        settle();
    }

    // A button of the open dialog by its text (chips and confirm buttons).
    QAbstractButton *inDialog(const QString &text) const
    {
        if (!modal())
            return nullptr;
        for (QAbstractButton *button : modal()->findChildren<QAbstractButton *>()) {
            if (button->text() == text && button->isVisible())
                return button;
        }
        return nullptr;
    }

    LineRow *rowOf(const QString &productId) const
    {
        for (const OrderLine &line : session().active().lines) {
            if (line.product.id == productId)
                return panel().row(line.id);
        }
        return nullptr;
    }

    void lineMenu(const QString &productId, const QString &entry)
    {
        tap(rowOf(productId));
        tap(panel().lineActions()[4]);
        QTRY_VERIFY(inDialog(entry));
        tap(inDialog(entry));
    }

    QStringList totals() const
    {
        QStringList out;
        for (const TotalRow *row : panel().totals())
            out.append(row->look().label + u" | "_s + row->look().amount);
        return out;
    }

    VelkToast *toast() const { return velktest::shownToast(m_nav.get()); }

    // The store of the run, and the test's own menu to sell from.
    TillContext tillContext()
    {
        return {OfflineStore::instance(), [this] { return std::shared_ptr<const Menu>(m_menu); }};
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_service.listen());
        installVelkTheme(*qApp);
    }

    void init()
    {
        m_service.reset();
        // The table picker and the tables come from the floor, as wired.
        installComposition();
        m_stores = std::make_unique<InstalledStores>();
        m_menu = signInDemoTill(m_service, kRoadLocation);
        MenuSource::setProvider([this] { return m_menu; });
        m_shown.reset();
        m_watched = std::make_unique<WatchedDisplay>();
        m_watched->onOrder = [this](const TillOrder &order, const std::optional<PaymentProgress> &) {
            m_shown = order;
        };
        velktest::await(ShiftRequests(ServiceClient(kRoadLocation)).clockIn(u"u-cashier"_s));
        m_nav = std::make_unique<Navigator>();
        m_nav->resize(1280, 800);
        m_nav->push(new QWidget);
        m_nav->show();
        m_till = new TillScreen(tillContext(), ServiceClient(kRoadLocation), cashier());
        m_nav->push(m_till);
        settle();
        QTRY_VERIFY(session().personalShiftOpen().has_value());
    }

    void cleanup()
    {
        m_nav.reset();
        settle();
        removeComposition();
        m_watched.reset();
        MenuSource::setProvider({});
        m_stores.reset();
    }

    // The demo location's menu brings its sales channels and loyalty: the
    // panel offers them; a channel chip sets the order's source.
    void demoChannelsAndTools()
    {
        QCOMPARE(panel().channelChips().size(), 3); // direct, and the two shown platforms
        tap(panel().findChild<PanelButton *>(u"channel-wolt"_s));
        QCOMPARE(session().active().source, std::optional(u"wolt"_s));
        QVERIFY(panel().tool(OrderPanelView::Tool::Loyalty)->isVisible());
        QVERIFY(panel().tool(OrderPanelView::Tool::Table)->isVisible());
    }

    // Taps, a comment, a move to guest 2, a 10 % line discount and a preset
    // order discount: the totals and the guests' display agree.
    void editsReachTheTotalsAndTheDisplay()
    {
        m_till->tapProduct(product(u"p-tea"_s));
        m_till->tapProduct(product(u"p-tea"_s));
        m_till->tapProduct(product(u"p-water"_s));
        m_till->tapProduct(product(u"p-apple-juice"_s));
        settle();
        QCOMPARE(panel().entries().size(), 3);
        QCOMPARE(rowOf(u"p-tea"_s)->row().qty, u"2"_s);

        lineMenu(u"p-water"_s, u"Комментарий"_s);
        QTRY_VERIFY(modal() && modal()->findChild<QPlainTextEdit *>());
        typeText(modal()->findChild<QPlainTextEdit *>(), u"без льда"_s);
        tap(modal()->findChild<PrimaryButton *>());
        QTRY_COMPARE(rowOf(u"p-water"_s)->subLines(), QStringList{u"«без льда»"_s});

        tap(panel().tool(OrderPanelView::Tool::Guest));
        QCOMPARE(session().currentGuest(), 2);
        lineMenu(u"p-tea"_s, u"Перенести к гостю"_s);
        tap(inDialog(u"Гость 2"_s));
        QTRY_COMPARE(session().active().lines[0].guest, 2);
        QCOMPARE(qobject_cast<GuestHeader *>(panel().entries()[3])->header().title, u"Гость 2"_s);
        QCOMPARE(panel().entries()[4], rowOf(u"p-tea"_s));

        lineMenu(u"p-apple-juice"_s, u"Скидка на позицию"_s);
        tap(inDialog(u"10%"_s));
        QTRY_COMPARE(rowOf(u"p-apple-juice"_s)->row().discount, kRoadMinus + u"10%"_s);

        QList<TotalRow *> rows = panel().totals();
        tap(rows[0]);
        QTRY_VERIFY(inDialog(u"Сотрудник"_s));
        tap(inDialog(u"Сотрудник"_s));
        // Tea 24 000, water 5 000, juice 14 000 less 1 400; the preset's
        // 20 % takes 5 800 off the lines without a discount of their own.
        QTRY_COMPARE(totals(), (QStringList{u"Сотрудник | "_s + kRoadMinus + u"7 200"_s,
                                            u"Подытог | 43 000"_s, u"Итого | 35 800 UZS"_s}));
        QVERIFY(m_shown);
        QCOMPARE(m_shown->total(), 3'580'000);
        QCOMPARE(m_shown->discountName, std::optional(u"Сотрудник"_s));
        QCOMPARE(m_shown->lines.size(), 3);
        QCOMPARE(m_shown->lines[0].guest, 2);
        QCOMPARE(m_shown->lines[1].note, std::optional(u"без льда"_s));
        QCOMPARE(m_shown->lines[2].discountPercent, 10);
    }

    // The picker's "no table" clears the order's table; leaving the picker
    // by its back button keeps it.
    void tableFromThePicker()
    {
        session().setTable(TablePick{m_menu->tables.value(0)});
        const QString table = session().active().table->id;
        tap(panel().tool(OrderPanelView::Tool::Table));
        auto *picker = qobject_cast<TablePickerScreen *>(m_nav->top());
        QVERIFY(picker);
        tap(picker->footer()->backButton());
        QTRY_VERIFY(m_nav->top() == m_till);
        QCOMPARE(session().active().table->id, table);

        tap(panel().tool(OrderPanelView::Tool::Table));
        picker = qobject_cast<TablePickerScreen *>(m_nav->top());
        QVERIFY(picker);
        tap(picker->noTableButton());
        QTRY_VERIFY(!session().active().table);
        QCOMPARE(panel().tool(OrderPanelView::Tool::Table)->text(), u"Стол"_s);
    }

    // With a customer on the order the Loyalty tool asks first: dismissed it
    // keeps the customer, "Убрать гостя" removes it without opening the search.
    void removingTheCustomer()
    {
        CountedSearches searches;
        setTillScreenFlows(&searches);
        const auto restore = qScopeGuard([] { setTillScreenFlows(nullptr); });
        session().setCustomer(
            LoyaltyCustomer{.id = u"cust-1"_s, .phone = u"+998901234567"_s, .name = u"Мадина"_s});
        QCOMPARE(panel().tool(OrderPanelView::Tool::Loyalty)->text(), u"Мадина"_s);
        tap(panel().tool(OrderPanelView::Tool::Loyalty));
        QTRY_VERIFY(inDialog(u"Убрать гостя"_s));
        tap(modal()->findChild<QAbstractButton *>(u"modalClose"_s));
        QTRY_VERIFY(!modal());
        QVERIFY(session().active().customer);

        tap(panel().tool(OrderPanelView::Tool::Loyalty));
        QTRY_VERIFY(inDialog(u"Убрать гостя"_s));
        tap(inDialog(u"Убрать гостя"_s));
        QTRY_VERIFY(!session().active().customer);
        QCOMPARE(searches.count, 0);
        QTRY_VERIFY(!modal());
    }

    // Without the discount right the discount row only says so.
    void discountNeedsTheRight()
    {
        m_till->tapProduct(product(u"p-tea"_s));
        session().changeUser(RosterUser{.id = u"u-cashier"_s, .name = u"Тимур Юсупов"_s});
        settle();
        tap(panel().totals()[0]);
        QVERIFY(!modal());
        QVERIFY(toast());
        QCOMPARE(toast()->message(), u"У вашей роли нет прав на скидку"_s);
        QCOMPARE(toast()->kind(), ToastKind::Error);
    }

    // The board's clear button on a product takes all its lines off with
    // the same undo.
    void clearingAProductFromTheBoard()
    {
        m_till->tapProduct(product(u"p-latte"_s)); // the first popular tile
        m_till->tapProduct(product(u"p-latte"_s));
        m_till->tapProduct(product(u"p-tea"_s));
        settle();
        ProductGrid *grid = m_till->board()->grid();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->clearRect(0).center());
        settle();
        QCOMPARE(session().active().lines.size(), 1);
        QVERIFY(toast());
        QCOMPARE(toast()->message(), u"Удалено: Латте"_s);
        QCOMPARE(session().counts().value(u"p-latte"_s), 0);
    }

    // Minus on a single piece takes the line off with a toast naming it;
    // "Вернуть" puts it back in its place, selected.
    void minusAndUndo()
    {
        m_till->tapProduct(product(u"p-tea"_s));
        m_till->tapProduct(product(u"p-water"_s));
        m_till->tapProduct(product(u"p-apple-juice"_s));
        settle();
        const QString water = session().active().lines[1].id;
        tap(panel().row(water));
        tap(panel().lineActions()[1]);
        QCOMPARE(session().active().lines.size(), 2);
        QVERIFY(toast());
        QCOMPARE(toast()->message(), u"Удалено: Вода 0,5 л"_s);
        QCOMPARE(toast()->duration(), 8000);
        QVERIFY(!panel().lineActions()[0]->isEnabled());
        QAbstractButton *undo = nullptr;
        for (QAbstractButton *button : toast()->findChildren<QAbstractButton *>()) {
            if (button->text() == u"Вернуть"_s)
                undo = button;
        }
        tap(undo);
        QCOMPARE(session().active().lines[1].id, water);
        QCOMPARE(session().selectedLine(), std::optional(water));
        QVERIFY(panel().row(water)->row().selected);
    }
};

VELK_TEST(OrderRoadsTest)
#include "order_roads_test.moc"
