#include "app/app_till_screen_seams.h"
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
#include "core/signed_in_user.h"
#include "core/tap_sound.h"
#include "kit/modal.h"
#include "kit/navigator.h"
#include "kit/office/bar_button.h"
#include "kit/office/office_spinner.h"
#include "kit/text_block.h"
#include "kit/theme.h"
#include "kit/till/chip.h"
#include "kit/toast_host.h"
#include "kit/velk_toast.h"
#include "office/ui/column_grid.h"
#include "office/ui/group_column_card.h"
#include "office/ui/group_tile_cell.h"
#include "office/ui/hub_screen.h"
#include "office/ui/messages_envelope_button.h"
#include "platform/clock.h"
#include "platform/sound_player.h"
#include "shell/ui/login_screen.h"
#include "standin.h"
#include "sync/offline_store.h"
#include "till/session/till_session.h"
#include "till/ui/board/product_board.h"
#include "till/ui/board/product_grid.h"
#include "till/ui/order/product_options_view.h"
#include "till/ui/screen/till_bottom_bar.h"
#include "till/ui/screen/till_screen.h"
#include "till/ui/screen/till_screen_flows.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTest>

using namespace velk;
using namespace velk::platform;
using namespace velk::core;
using namespace velk::sync;
using namespace velk::till;
using namespace velk::office;
using namespace velk::kit;
using namespace Qt::StringLiterals;

namespace {

const QString kLocation = u"loc-center"_s;

RosterUser cashier()
{
    return RosterUser{.id = u"u-cashier"_s, .name = u"Тимур Юсупов"_s, .accessTypes = {u"till"_s}};
}

// The personal shift's flow notes whom it ran for and, when told to, clocks
// the user in as the cashier's "yes" would; else it does nothing.
class RecordedShiftFlows : public TillScreenFlows
{
public:
    explicit RecordedShiftFlows(QStringList &users)
        : m_users(users)
    {}
    QCoro::Task<> personalShiftAction(QWidget *, ServiceClient api, RosterUser user) override
    {
        m_users.append(user.id);
        if (clocksIn)
            co_await ShiftRequests(api).clockIn(user.id);
    }
    bool clocksIn = false;

private:
    QStringList &m_users;
};

// The run's seams, noting what the tools answered the till.
class RecordedTools : public AppTillScreenSeams
{
public:
    QCoro::Task<std::optional<QString>> openTools(QWidget *context, ServiceClient api,
                                                  RosterUser user) override
    {
        const std::optional<QString> result =
            co_await AppTillScreenSeams::openTools(context, std::move(api), std::move(user));
        answer = result;
        answered = true;
        co_return result;
    }

    std::optional<QString> answer;
    bool answered = false;
};

// The run's seams with a lock whose PIN screen the test closes with the user
// who signed in, and start screens named after their user.
class LockSeams : public AppTillScreenSeams
{
public:
    QWidget *unlockScreen(const QString &) override
    {
        auto *pin = new QWidget;
        pin->setObjectName(u"pin"_s);
        return pin;
    }
    QWidget *landingScreen(const QString &, const RosterUser &user) override
    {
        auto *home = new QWidget;
        home->setObjectName(u"start screen of "_s + user.id);
        return home;
    }
};

} // namespace

// The till screen offscreen against the stand-in: the add road with its
// questions, the personal shift, the wide and narrow layouts, the scanner
// and what closing leaves behind.
class TillScreenTest : public QObject
{
    Q_OBJECT

private:
    standin::StandIn m_service;
    std::unique_ptr<InstalledStores> m_stores;
    std::unique_ptr<Navigator> m_nav;
    std::shared_ptr<const Menu> m_menu;
    RecordingSoundPlayer m_sounds;
    QStringList m_display; // what the guests' display was asked, in order
    std::unique_ptr<WatchedDisplay> m_watched;
    QStringList m_flows; // whom the personal-shift flow ran for
    RecordedShiftFlows m_shiftFlows{m_flows};
    QPointer<TillScreen> m_till;

    TillSession &session() const { return m_till->session(); }

    MenuProduct product(const QString &id) const { return menuProduct(*m_menu, id); }

    void open(int width = 1280)
    {
        m_nav->resize(width, 800);
        m_till = new TillScreen(tillContext(), ServiceClient(kLocation), cashier());
        m_nav->push(m_till);
        settle();
        // The personal shift is known once the service answered.
        QTRY_VERIFY(session().personalShiftOpen().has_value());
    }

    ModalRoute *modal() const { return qobject_cast<ModalRoute *>(m_nav->top()); }

    void tapIn(const QString &name)
    {
        ModalRoute *route = modal();
        QVERIFY(route);
        auto *button = route->findChild<QAbstractButton *>(name);
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton);
        settle();
    }

    QString toastText() const { return velktest::shownToastText(m_nav.get()); }

    void clockIn() { velktest::await(ShiftRequests(ServiceClient(kLocation)).clockIn(u"u-cashier"_s)); }

    int clicks() const { return int(m_sounds.played.filter(u"click"_s).size()); }

    // A tap lands on the innermost widget under the middle of the button.
    static void tap(QWidget *button)
    {
        const QPoint middle = button->rect().center();
        QWidget *target = button;
        while (QWidget *child = target->childAt(target->mapFrom(button, middle)))
            target = child;
        QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(button, middle));
        settle();
    }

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
        m_stores = std::make_unique<InstalledStores>();
        m_menu = signInDemoTill(m_service, kLocation);
        MenuSource::setProvider([this] { return m_menu; });
        m_sounds.played.clear();
        TapSound::instance().setPlayer(&m_sounds);
        m_display.clear();
        m_flows.clear();
        m_watched = std::make_unique<WatchedDisplay>();
        m_watched->onOrder = [this](const TillOrder &order, const std::optional<PaymentProgress> &) {
            m_display.append(u"order "_s + QString::number(order.lines.size()));
        };
        m_watched->onIdle = [this] { m_display.append(u"idle"_s); };
        setTillScreenFlows(&m_shiftFlows);
        m_nav = std::make_unique<Navigator>();
        m_nav->push(new QWidget);
        m_nav->show();
        clockIn();
    }

    void cleanup()
    {
        m_nav.reset();
        settle();
        setTillScreenFlows(nullptr);
        m_watched.reset();
        TapSound::instance().setPlayer(nullptr);
        MenuSource::setProvider({});
        m_stores.reset();
    }

    void stoppedProductOnlyToasts()
    {
        open();
        m_till->tapProduct(product(u"p-lemonade"_s));
        settle();
        QCOMPARE(toastText(), u"«Лимонад классический» в стоп-листе, закончилось"_s);
        QCOMPARE(clicks(), 0);
        QVERIFY(session().active().isEmpty());
    }

    void missingComponentsAskOnceAndMerge()
    {
        open();
        for (int tap = 1; tap <= 2; ++tap) {
            m_till->tapProduct(product(u"p-shashlik"_s));
            settle();
            QVERIFY(modal());
            QCOMPARE(modal()->findChild<TextBlock *>(u"confirmMessage"_s)->text(),
                     u"Не хватает: лук, сумах. Пробить без этого по той же цене?"_s);
            tapIn(u"confirmOk"_s);
            QVERIFY(!modal());
        }
        QCOMPARE(session().active().lines.size(), 1);
        const OrderLine &line = session().active().lines[0];
        QCOMPARE(line.qty, 2);
        QCOMPARE(line.note, std::optional(u"Без: лук, сумах"_s));
        QCOMPARE(line.excludedComponentIds, (QStringList{u"ing-onion"_s, u"ing-sumac"_s}));
        QCOMPARE(line.listPrice, product(u"p-shashlik"_s).basePrice);
        QCOMPARE(clicks(), 2);

        m_till->tapProduct(product(u"p-shashlik"_s));
        settle();
        tapIn(u"confirmCancel"_s);
        QCOMPARE(session().active().lines[0].qty, 2);
    }

    void options()
    {
        open();
        m_till->tapProduct(product(u"p-plov"_s));
        settle();
        QVERIFY(modal());
        tapIn(u"modalClose"_s); // cancelled: no trace
        QVERIFY(session().active().isEmpty());

        m_till->tapProduct(product(u"p-plov"_s));
        settle();
        auto *view = modal()->findChild<ProductOptionsView *>();
        QVERIFY(view);
        QTest::mouseClick(view->variantChip(2), Qt::LeftButton);
        settle();
        tapIn(u"confirmOptions"_s);
        QCOMPARE(session().active().lines.size(), 1);
        QCOMPARE(session().active().lines[0].variant->id, u"v-plov-big"_s);
    }

    void weighedLines()
    {
        open();
        m_till->tapProduct(product(u"p-cheese"_s));
        settle();
        QVERIFY(modal());
        QCOMPARE(modal()->findChild<QLabel *>(u"modalTitle"_s)->text(), u"Вес: Сыр гауда"_s);
        tapIn(u"modalClose"_s);
        QVERIFY(session().active().isEmpty());

        m_till->tapProduct(product(u"p-cheese"_s), 1.25);
        m_till->tapProduct(product(u"p-cheese"_s), 1.25);
        settle();
        // Each weighing is its own line (the subtotal also earns the gift).
        QList<std::optional<double>> weighings;
        for (const OrderLine &line : session().active().lines) {
            if (line.product.id == u"p-cheese")
                weighings.append(line.weight);
        }
        QCOMPARE(weighings, (QList<std::optional<double>>{1.25, 1.25}));
    }

    // A tap while the personal shift is known closed asks first; the
    // tapped product is added once the cashier has clocked in, and not when
    // the shift stays closed.
    void closedPersonalShiftOpensTheFlow_data()
    {
        QTest::addColumn<bool>("clocksIn");
        QTest::addColumn<int>("lines");
        QTest::newRow("clocked in: the tap counts") << true << 1;
        QTest::newRow("still closed: nothing added") << false << 0;
    }

    void closedPersonalShiftOpensTheFlow()
    {
        QFETCH(bool, clocksIn);
        QFETCH(int, lines);
        velktest::await(ShiftRequests(ServiceClient(kLocation)).clockOut(u"u-cashier"_s));
        m_shiftFlows.clocksIn = clocksIn;
        const auto restore = qScopeGuard([this] { m_shiftFlows.clocksIn = false; });
        open();
        QCOMPARE(session().personalShiftOpen(), std::optional(false));
        QVERIFY(m_till->personalShiftChip()->isVisible());
        QCOMPARE(m_till->personalShiftChip()->text(), u"Личная не открыта"_s);

        m_till->tapProduct(product(u"p-tea"_s));
        QTRY_COMPARE(m_flows, QStringList{u"u-cashier"_s});
        QTRY_COMPARE(session().personalShiftOpen(), std::optional(clocksIn));
        QTRY_COMPARE(session().active().lines.size(), lines);
        if (lines)
            QCOMPARE(session().active().lines.first().product.id, u"p-tea"_s);
        settle();
        QCOMPARE(session().active().lines.size(), lines);
    }

    void layout_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("wide");
        QTest::addColumn<int>("panel");
        QTest::newRow("900 is wide") << 900 << true << 360;
        QTest::newRow("899 is narrow") << 899 << false << 0;
        QTest::newRow("the column's upper clamp") << 1600 << true << 480;
    }

    void layout()
    {
        QFETCH(int, width);
        QFETCH(bool, wide);
        QFETCH(int, panel);
        open(width);
        QCOMPARE(m_till->panelSlot()->isVisible(), wide);
        if (wide)
            QCOMPARE(m_till->panelSlot()->width(), panel);
        QCOMPARE(m_till->board()->width(), wide ? width - panel - 1 : width);
        QVERIFY(m_till->barSlot()->isVisibleTo(m_till));
        // Toasts keep clear of the order panel.
        m_till->toast(u"Готово"_s);
        ToastHost *host = ToastHost::of(m_nav.get());
        QVERIFY(host && host->current());
        QCOMPARE(host->current()->margin(),
                 std::optional(wide ? QMargins(panel + 16, 0, 16, 12) : QMargins(12, 0, 12, 12)));
    }

    // Before the first menu the body waits (online) and the bottom bar is
    // absent; the menu's arrival with the store's notice brings the board.
    void noMenuYet()
    {
        const std::shared_ptr<const Menu> menu = m_menu;
        m_menu.reset();
        open();
        QVERIFY(m_till->findChild<OfficeSpinner *>()->isVisible());
        QVERIFY(!m_till->board()->isVisible());
        QVERIFY(!m_till->panelSlot()->isVisible());
        QVERIFY(!m_till->barSlot()->isVisible());

        // The store's word is taken at the next turn of the event loop.
        m_menu = menu;
        Q_EMIT OfflineStore::instance().changed();
        QTRY_VERIFY(m_till->board()->isVisible());
        QVERIFY(!m_till->findChild<OfficeSpinner *>()->isVisible());
        QVERIFY(m_till->barSlot()->isVisible());
    }

    void scannerWedge()
    {
        TestClock clock;
        Clock::setInstance(&clock);
        open();
        QWindow *window = m_nav->windowHandle();
        for (const QChar c : u"4601234567893"_s) {
            QTest::keyClick(window, Qt::Key(c.unicode()), Qt::NoModifier);
            clock.advance(10);
        }
        QTest::keyClick(window, Qt::Key_Return);
        settle();
        Clock::setInstance(nullptr);
        QCOMPARE(session().active().lines.size(), 1);
        QCOMPARE(session().active().lines[0].product.id, u"p-water"_s);
    }

    // The board keeps its tiles while only the order changes, yet draws the
    // order's counts: a tile's corner clears the product once the tap added
    // it. A choice on the rail then shows that group's products.
    void boardFollowsTheOrder()
    {
        open();
        ProductGrid *grid = m_till->findChild<ProductGrid *>();
        QVERIFY(grid);
        QCOMPARE(session().board().heading, std::optional(BoardInputs::kPopular));
        int position = -1;
        QString productId;
        for (int i = 0; i < m_menu->popularProductIds.size() && position < 0; ++i) {
            const MenuProduct *candidate = m_menu->product(m_menu->popularProductIds[i]);
            if (candidate && !candidate->needsChoice() && !candidate->soldByWeight &&
                candidate->missingComponents.isEmpty() && !session().isStopped(candidate->id)) {
                position = i;
                productId = candidate->id;
            }
        }
        QVERIFY(position >= 0);

        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->tileRect(position).center());
        settle();
        QCOMPARE(session().counts().value(productId), 1);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->clearRect(position).center());
        settle();
        QCOMPARE(session().counts().value(productId), 0);
        QVERIFY(session().active().isEmpty());

        // A group whose first product goes straight onto the order.
        const auto plain = [this](const MenuProduct &each) {
            return !each.needsChoice() && !each.soldByWeight && each.missingComponents.isEmpty() &&
                   !session().isStopped(each.id);
        };
        const auto under = [this](const MenuProduct &each, const MenuCategory &root) {
            if (each.categoryId == root.id)
                return true;
            for (const MenuCategory &child : m_menu->categories) {
                if (child.id == each.categoryId && child.parentId == root.id)
                    return true;
            }
            return false;
        };
        QString groupId, groupProduct;
        for (const MenuCategory &root : m_menu->categories) {
            if (root.parentId || !groupProduct.isEmpty())
                continue;
            for (const MenuProduct &each : m_menu->products) {
                if (under(each, root)) {
                    if (plain(each) && each.id != productId) {
                        groupId = root.id;
                        groupProduct = each.id;
                    }
                    break;
                }
            }
        }
        QVERIFY(!groupProduct.isEmpty());
        session().chooseGroup(groupId);
        settle();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->tileRect(0).center());
        settle();
        QCOMPARE(session().active().lines.size(), 1);
        QCOMPARE(session().active().lines[0].product.id, groupProduct);
    }

    void searchFieldIsNotTheWedge()
    {
        TestClock clock;
        Clock::setInstance(&clock);
        open();
        QLineEdit *field = m_till->findChild<QLineEdit *>();
        QVERIFY(field);
        field->setFocus();
        QWindow *window = m_nav->windowHandle();
        for (const QChar c : u"46012"_s)
            QTest::keyClick(window, Qt::Key(c.unicode()), Qt::NoModifier);
        QTest::keyClick(window, Qt::Key_Return);
        settle();
        Clock::setInstance(nullptr);
        QCOMPARE(session().scanBuffer().text(), QString());
        QCOMPARE(session().board().searchQuery, u"46012"_s); // the field took the typing
        QVERIFY(session().active().isEmpty());
    }

    // A bar button whose screen is not there is drawn disabled and does
    // nothing: "Заказы" while there is no orders board, with the run's
    // composition or without any seams; "Инструменты" without the seams
    // that reach the tools hub.
    void barButtonsWithoutTheirScreens_data()
    {
        QTest::addColumn<bool>("composed");
        QTest::newRow("the run's composition") << true;
        QTest::newRow("no seams") << false;
    }
    void barButtonsWithoutTheirScreens()
    {
        QFETCH(bool, composed);
        if (composed)
            installComposition();
        const auto unwire = qScopeGuard([composed] {
            if (composed)
                removeComposition();
        });
        open();
        BarButton *orders = m_till->bottomBar()->button(TillBarButton::Action::Orders);
        QVERIFY(orders);
        // The run has the orders board; without the seams the button leads nowhere.
        QCOMPARE(orders->isActive(), composed);
        tap(orders);
        if (composed) {
            QTRY_COMPARE(QLatin1String(m_nav->top()->metaObject()->className()),
                         QLatin1String("velk::floor::OrdersScreen"));
            m_nav->pop();
            QTRY_COMPARE(m_nav->top(), m_till.data());
        } else {
            QCOMPARE(m_nav->top(), m_till.data());
        }

        BarButton *tools = m_till->bottomBar()->button(TillBarButton::Action::Tools);
        QVERIFY(tools);
        QCOMPARE(tools->isActive(), composed);
        tap(tools);
        if (composed)
            QTRY_VERIFY(qobject_cast<HubScreen *>(m_nav->top()));
        else
            QCOMPARE(m_nav->top(), m_till.data());
    }

    // The run's tools hub over the till: "Сменить пользователя" answers
    // exactly "switch-cashier" and the lock's PIN screen, for a returning
    // user, comes over the till; back answers nothing and leaves the till
    // as it was, its order and cashier kept.
    // Another user's PIN at the till's lock hands everything over: the till
    // sells for them, its envelope opens their messages, and leaving it goes
    // to their start screen, not to the page the till was opened from for
    // the one before (their tables). The same user goes back to that page.
    void lockHandsTheTillOver_data()
    {
        QTest::addColumn<QString>("who");
        QTest::addColumn<QString>("below");
        QTest::newRow("another user") << u"u-owner"_s << u"start screen of u-owner"_s;
        QTest::newRow("the same user") << u"u-cashier"_s << u"tables of u-cashier"_s;
    }
    void lockHandsTheTillOver()
    {
        QFETCH(QString, who);
        QFETCH(QString, below);
        installComposition();
        LockSeams seams;
        setTillScreenSeams(&seams);
        const auto unwire = qScopeGuard([] { removeComposition(); });
        m_nav->routeAt(0)->setObjectName(u"tables of u-cashier"_s);
        open();

        tap(m_till->lockButton());
        QTRY_COMPARE(m_nav->top()->objectName(), u"pin"_s);
        setSignedInUserId(std::nullopt);
        m_nav->popWith(RosterUser{.id = who, .name = who, .accessTypes = {u"till"_s}});
        // The lock goes on once the PIN screen is gone.
        QTRY_COMPARE(signedInUserId().value_or(QString()), who);
        QCOMPARE(session().user().id, who);
        QCOMPARE(m_nav->top(), m_till.data());
        auto *envelope = m_till->findChild<MessagesEnvelopeButton *>();
        QVERIFY(envelope);
        QCOMPARE(envelope->user().id, who);
        QCOMPARE(m_till->findChildren<MessagesEnvelopeButton *>().size(), 1);

        m_till->back();
        QTRY_VERIFY(!m_till);
        QCOMPARE(m_nav->depth(), 1);
        QCOMPARE(m_nav->top()->objectName(), below);
    }

    void toolsHubAnswer_data()
    {
        QTest::addColumn<bool>("switchUser");
        QTest::newRow("switch user") << true;
        QTest::newRow("back") << false;
    }
    void toolsHubAnswer()
    {
        QFETCH(bool, switchUser);
        installComposition();
        RecordedTools tools;
        setTillScreenSeams(&tools);
        const auto unwire = qScopeGuard([] { removeComposition(); });
        open();
        m_till->tapProduct(product(u"p-tea"_s));
        QCOMPARE(session().active().lines.size(), 1);
        const int depth = m_nav->depth();

        tap(m_till->bottomBar()->button(TillBarButton::Action::Tools));
        HubScreen *hub = nullptr;
        QTRY_VERIFY((hub = qobject_cast<HubScreen *>(m_nav->top())));
        if (switchUser) {
            GroupTileCell *cell = nullptr;
            for (GroupTileCell *each : hub->grid()->cards()[1]->cells()) {
                if (each->label() == u"Сменить пользователя"_s)
                    cell = each;
            }
            QVERIFY(cell);
            QTest::mouseClick(cell, Qt::LeftButton);
        } else {
            hub->leave();
        }
        QTRY_VERIFY(tools.answered);
        settle();
        QCOMPARE(tools.answer, switchUser ? std::optional<QString>(u"switch-cashier"_s) : std::nullopt);
        if (switchUser) {
            auto *pin = qobject_cast<shell::LoginScreen *>(m_nav->top());
            QVERIFY(pin);
            QVERIFY(pin->returnUser());
            QCOMPARE(m_nav->depth(), depth + 1);
            QCOMPARE(m_nav->routeAt(depth - 1), m_till.data());
        } else {
            QCOMPARE(m_nav->top(), m_till.data());
            QCOMPARE(m_nav->depth(), depth);
        }
        QCOMPARE(session().user().id, u"u-cashier"_s);
        QCOMPARE(session().active().lines.size(), 1);
    }

    void closing()
    {
        open();
        m_till->toast(u"Готово"_s);
        QCOMPARE(toastText(), u"Готово"_s);
        m_display.clear();
        m_nav->pop();
        settle();
        QVERIFY(!m_till);
        QCOMPARE(m_display, QStringList{u"idle"_s});
        QCOMPARE(toastText(), QString());
        Q_EMIT OfflineStore::instance().changed(); // nobody left to repaint
        QCOMPARE(m_display, QStringList{u"idle"_s});
    }
};

VELK_TEST(TillScreenTest)
#include "till_screen_test.moc"
