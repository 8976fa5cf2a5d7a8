#include "await.h"
#include "started_location.h"
#include "test_main.h"
#include "ui/shown_toast.h"
#include "ui/widget_input.h"

#include "core/roster_user.h"
#include "i18n/current_language.h"
#include "i18n/string_table.h"
#include "kit/kit_button.h"
#include "kit/navigator.h"
#include "kit/office/bar_button.h"
#include "kit/office/office_footer_bar.h"
#include "kit/office/office_search_field.h"
#include "kit/text_block.h"
#include "kit/till/chip.h"
#include "kit/till/option_chooser.h"
#include "kit/toast_host.h"
#include "kit/unsaved_guard.h"
#include "kit/velk_toast.h"
#include "printer_sink.h"
#include "printing/printer_settings.h"
#include "standin.h"
#include "sync/cash_shift.h"
#include "sync/offline_store.h"
#include "sync/outbox.h"
#include "till/returns/return_product_list.h"
#include "till/ui/returns/return_line_row.h"
#include "till/ui/returns/returns_screen.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QScopeGuard>
#include <QTabBar>
#include <QTest>
#include <QTextLayout>

#include <memory>
#include <optional>

using namespace velk;
using namespace velk::i18n;
using namespace velk::core;
using namespace velk::sync;
using namespace velk::printing;
using namespace velk::till;
using namespace velk::kit;
using namespace Qt::StringLiterals;

namespace {

const QString kReturnsLocation = u"loc-center"_s;
const RosterUser kReturnsOwner{
    .id = u"u-owner"_s, .name = u"Азиза Каримова"_s, .permissions = {u"refund.unlinked"_s}};

// The screen pushed in a window of its own with a toast host; the result it
// closes with is kept.
struct ShownReturns
{
    QWidget window;
    Navigator *navigator = nullptr;
    QPointer<ReturnsScreen> screen;
    // The wait for the screen's result outlives this object: the navigator
    // dying with the window hands it "nothing" on a later turn of the event
    // loop, when this object's stack slot belongs to other frames. It writes
    // into a holder it shares, never through a pointer to this object.
    std::shared_ptr<std::optional<std::optional<bool>>> closing =
        std::make_shared<std::optional<std::optional<bool>>>();
    std::optional<std::optional<bool>> &closedWith = *closing; // set once the screen closed

    explicit ShownReturns(QSize size = {1280, 800}, const RosterUser &user = kReturnsOwner)
    {
        window.resize(size);
        ToastHost::attach(&window);
        navigator = new Navigator(&window);
        navigator->resize(size);
        navigator->push(new QWidget);
        screen = new ReturnsScreen(ServiceClient(kReturnsLocation), user);
        [](QCoro::Task<std::optional<bool>> running,
           std::shared_ptr<std::optional<std::optional<bool>>> into) -> QCoro::Task<> {
            const std::optional<bool> result = co_await std::move(running);
            *into = result;
        }(navigator->push<bool>(screen), closing);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }

    template <typename T> T *find(const QString &name) const { return screen->findChild<T *>(name); }
    QString toast() const { return velktest::shownToastText(navigator); }
    // Taps the product's row in the menu pane.
    void tap(const QString &productId) const
    {
        auto *list = find<QListView>(u"returnsProducts"_s);
        for (int row = 0; row < list->model()->rowCount(); ++row) {
            const QModelIndex index = list->model()->index(row, 0);
            if (index.data(ReturnProductList::ProductIdRole).toString() == productId) {
                list->scrollTo(index);
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
                return;
            }
        }
        QFAIL("no such product in the menu pane");
    }
    ReturnLineRow *row(int at) const { return screen->rows().value(at); }
    // Answers the question on top: its confirm or cancel button.
    void answer(const char *button) const
    {
        QAbstractButton *pressed = nullptr;
        QTRY_VERIFY((pressed = navigator->top()->findChild<QAbstractButton *>(QString::fromLatin1(button))));
        QTest::mouseClick(pressed, Qt::LeftButton);
    }
};

} // namespace

// The returns screen driven as a cashier would, against the stand-in over
// loopback and a printer sink.
class ReturnsScreenTest : public QObject
{
    Q_OBJECT

    standin::StandIn m_service;
    std::unique_ptr<StartedLocation> m_location;
    std::unique_ptr<standin::PrinterSink> m_sink;

    qsizetype storedReturns() { return qsizetype(m_service.state()["returns"].size()); }

    void openShift() { velktest::await(OfflineStore::instance().shift().open(u"u-owner"_s, 0)); }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_service.listen()); }

    void init()
    {
        m_service.reset();
        m_location = std::make_unique<StartedLocation>(m_service, kReturnsLocation);
        velktest::await(OfflineStore::instance().sync());
        m_sink = std::make_unique<standin::PrinterSink>();
        PrinterSettings printer;
        printer.useWindows = false;
        printer.host = u"127.0.0.1"_s;
        printer.port = m_sink->port();
        printer.save();
    }

    void cleanup()
    {
        settle();
        m_sink.reset();
        m_location.reset();
    }

    // Below 900 the two tabs, the first counting the lines; from 900 both
    // panes side by side and no tabs.
    void panes_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("tabs");
        QTest::newRow("899") << 899 << true;
        QTest::newRow("900") << 900 << false;
    }

    void panes()
    {
        QFETCH(int, width);
        QFETCH(bool, tabs);
        ShownReturns shown({width, 800});
        QCOMPARE(shown.screen->tabs()->isVisible(), tabs);
        QCOMPARE(shown.screen->productsPane()->isVisible(), !tabs);
        QVERIFY(shown.screen->linesPane()->isVisible());
        QCOMPARE(shown.screen->tabs()->tabText(0), u"Возвращаемые товары"_s);
        QCOMPARE(shown.screen->tabs()->tabText(1), u"Меню"_s);
        if (tabs) {
            shown.screen->tabs()->setCurrentIndex(1);
            QVERIFY(shown.screen->productsPane()->isVisible());
            QVERIFY(!shown.screen->linesPane()->isVisible());
        }
        shown.tap(u"p-latte"_s);
        shown.tap(u"p-samsa"_s);
        QCOMPARE(shown.screen->tabs()->tabText(0), u"Возвращаемые товары (2)"_s);
    }

    // Quantities and prices as typed and stepped in the row's own fields.
    void lineRow()
    {
        ShownReturns shown;
        shown.tap(u"p-latte"_s);
        shown.tap(u"p-latte"_s);
        QCOMPARE(shown.screen->rows().size(), 1);
        ReturnLineRow *row = shown.row(0);
        QCOMPARE(row->qtyField()->text(), u"2"_s);
        QVERIFY(row->minusButton()->isEnabled());
        QTest::mouseClick(row->minusButton(), Qt::LeftButton);
        QCOMPARE(row->qtyField()->text(), u"1"_s);
        QVERIFY(!row->minusButton()->isEnabled());

        row->qtyField()->selectAll();
        typeText(row->qtyField(), u"1,5"_s);
        QCOMPARE(shown.screen->draft()->lines().first().qty, 1.5);
        QCOMPARE(row->totalLabel()->text(), u"42 000"_s);
        QTest::mouseClick(row->minusButton(), Qt::LeftButton);
        QCOMPARE(row->qtyField()->text(), u"0.5"_s);
        QCOMPARE(shown.screen->draft()->lines().first().qty, 0.5);

        // Letters do not get in; "0" is shown but does not count.
        row->qtyField()->selectAll();
        typeText(row->qtyField(), u"x0"_s);
        QCOMPARE(row->qtyField()->text(), u"0"_s);
        QCOMPARE(shown.screen->draft()->lines().first().qty, 0.5);

        row->priceField()->selectAll();
        typeText(row->priceField(), u"12500"_s);
        QCOMPARE(row->priceField()->text(), u"12 500"_s);
        QCOMPARE(shown.screen->draft()->lines().first().price, 1250000);
        QCOMPARE(row->totalLabel()->text(), u"6 250"_s);

        row->priceField()->selectAll();
        QTest::keyClick(row->priceField(), Qt::Key_Backspace);
        QCOMPARE(shown.screen->draft()->lines().first().price, 0);
        QCOMPARE(row->totalLabel()->text(), u"0"_s);
        QVERIFY(!shown.screen->submitButton()->isEnabled());
        QCOMPARE(shown.screen->submitButton()->text(), u"Вернуть"_s);

        QTest::mouseClick(row->deleteButton(), Qt::LeftButton);
        QVERIFY(shown.screen->rows().isEmpty());
        QVERIFY(shown.find<QLabel>(u"returnsEmptyLines"_s)->isVisible());
    }

    // A line row keeps within the pane however narrow the window: where the
    // fields and the line's total do not fit on one row, the total stands
    // beside the name. Rows wider than the pane were cut at its edge, the
    // total and the delete button out of sight.
    void narrowRows_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("totalBesideName");
        QTest::newRow("400") << 400 << u"ru"_s << true;
        QTest::newRow("400 ar") << 400 << u"ar"_s << true;
        QTest::newRow("480") << 480 << u"ru"_s << false;
        QTest::newRow("900, side by side") << 900 << u"ru"_s << false;
    }

    void narrowRows()
    {
        QFETCH(int, width);
        QFETCH(QString, language);
        QFETCH(bool, totalBesideName);
        CurrentLanguage::instance().setCode(language);
        QGuiApplication::setLayoutDirection(isRightToLeft(language) ? Qt::RightToLeft : Qt::LeftToRight);
        const auto restore = qScopeGuard([] {
            CurrentLanguage::instance().setCode(u"ru"_s);
            QGuiApplication::setLayoutDirection(Qt::LeftToRight);
        });
        ShownReturns shown({width, 800});
        if (shown.screen->tabs()->isVisible())
            shown.screen->tabs()->setCurrentIndex(1);
        shown.tap(u"p-latte"_s);
        shown.tap(u"p-samsa"_s);
        if (shown.screen->tabs()->isVisible())
            shown.screen->tabs()->setCurrentIndex(0);
        QWidget *pane = shown.screen->linesPane();
        QTRY_VERIFY(pane->isVisible());
        for (int at = 0; at < 2; ++at) {
            ReturnLineRow *row = shown.row(at);
            QLabel *total = row->totalLabel();
            const auto inPane = [&] { return QRect(row->mapTo(pane, QPoint(0, 0)), row->size()); };
            QTRY_VERIFY2(row->isVisible() && inPane().left() >= 0 && inPane().right() < pane->width(),
                         qPrintable(u"row %1..%2 in a pane %3 wide"_s.arg(inPane().left())
                                        .arg(inPane().right())
                                        .arg(pane->width())));
            QVERIFY(total->isVisible());
            QVERIFY(total->width() >= total->sizeHint().width());
            const QRect totalInRow(total->mapTo(row, QPoint(0, 0)), total->size());
            const QRect priceInRow(row->priceField()->mapTo(row, QPoint(0, 0)), row->priceField()->size());
            QCOMPARE(totalInRow.bottom() < priceInRow.top(), totalBesideName);
            QVERIFY(!totalInRow.intersects(priceInRow));
            QVERIFY(!totalInRow.intersects(
                QRect(row->deleteButton()->mapTo(row, QPoint(0, 0)), row->deleteButton()->size())));
        }
    }

    // The submit's label: with the currency on a wide window, without it
    // below 600, where the button is at most the window less 250 wide and
    // its label shrinks to stay on one line.
    void submitLabel_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("widest");
        QTest::newRow("600") << 600 << u"Вернуть 28 000 UZS"_s << 420;
        QTest::newRow("599") << 599 << u"Вернуть 28 000"_s << 349;
        QTest::newRow("400") << 400 << u"Вернуть 28 000"_s << 150;
    }

    void submitLabel()
    {
        QFETCH(int, width);
        QFETCH(QString, label);
        QFETCH(int, widest);
        ShownReturns shown({width, 800});
        QCOMPARE(shown.screen->submitButton()->text(), u"Вернуть"_s);
        QVERIFY(!shown.screen->submitButton()->isEnabled());
        shown.screen->tabs()->setCurrentIndex(1);
        shown.tap(u"p-latte"_s);
        QCOMPARE(shown.screen->submitButton()->text(), label);
        QVERIFY(shown.screen->submitButton()->isEnabled());
        QCOMPARE(shown.screen->submitButton()->maximumWidth(), widest);
        // On one line within the button: the footer does not grow for a second.
        KitButton *submit = shown.screen->submitButton();
        QVERIFY(QFontMetricsF(submit->font()).horizontalAdvance(label) <=
                widest - 2 * submit->look().sidePadding);
        // With the keyboard up the footer keeps the submit, not the back.
        auto *footer = shown.screen->findChild<OfficeFooterBar *>();
        footer->setTyping(true);
        QTRY_VERIFY(!footer->backButton()->isVisible());
        QVERIFY(shown.screen->submitButton()->isVisible());
    }

    // A product the till sells under a price rule is listed, and taken
    // back, at the rule's price: the orange juice of the day at 12 000, not
    // its list price of 15 000.
    void priceRule()
    {
        ShownReturns shown;
        auto *list = shown.find<QListView>(u"returnsProducts"_s);
        QString listed;
        for (int row = 0; row < list->model()->rowCount(); ++row) {
            const QModelIndex index = list->model()->index(row, 0);
            if (index.data(ReturnProductList::ProductIdRole).toString() == u"p-orange-juice")
                listed = index.data(ReturnProductList::PriceRole).toString();
        }
        QCOMPARE(listed, u"12 000"_s);
        shown.tap(u"p-orange-juice"_s);
        QCOMPARE(shown.screen->draft()->lines().size(), 1);
        QCOMPARE(shown.screen->draft()->lines().first().price, 1200000);
        QCOMPARE(shown.row(0)->priceField()->text(), u"12 000"_s);
        // A product without a rule keeps its list price.
        shown.tap(u"p-latte"_s);
        QCOMPARE(shown.screen->draft()->lines().last().price, 2800000);
    }

    // The menu pane's search and what it says when nothing matches or no
    // menu is there.
    void productsPane()
    {
        ShownReturns shown;
        auto *list = shown.find<QListView>(u"returnsProducts"_s);
        auto *message = shown.find<QLabel>(u"returnsListMessage"_s);
        const int all = list->model()->rowCount();
        QVERIFY(all > 5);
        typeText(shown.find<OfficeSearchField>(u"returnsSearch"_s)->editor(), u"LATT"_s);
        QCOMPARE(list->model()->rowCount(), 1);
        QVERIFY(list->isVisible());
        typeText(shown.find<OfficeSearchField>(u"returnsSearch"_s)->editor(), u"zz"_s);
        QVERIFY(message->isVisible());
        QCOMPARE(message->text(), u"Ничего не найдено. Проверьте написание"_s);

        OfflineStore::instance().clear();
        QTRY_COMPARE(message->text(), u"Меню ещё не загружено. Подключите интернет, оно подтянется само"_s);
        QVERIFY(message->isVisible());
    }

    // The method is picked from the active methods, the current one marked.
    void method()
    {
        ShownReturns shown;
        auto *button = shown.find<KitButton>(u"returnsMethod"_s);
        QCOMPARE(button->text(), u"Тип оплаты: Наличные"_s);
        QTest::mouseClick(button, Qt::LeftButton);
        OptionChooser *chooser = nullptr;
        QTRY_VERIFY((chooser = shown.navigator->top()->findChild<OptionChooser *>()));
        Chip *other = nullptr;
        int marked = 0;
        for (Chip *chip : chooser->chips()) {
            marked += chip->isSelected() ? 1 : 0;
            if (chip->isSelected())
                QCOMPARE(chip->text(), u"Наличные"_s);
            else if (!other)
                other = chip;
        }
        QCOMPARE(marked, 1);
        QVERIFY2(other, "only one method offered");
        const QString picked = other->text();
        QTest::mouseClick(other, Qt::LeftButton);
        QTRY_COMPARE(button->text(), u"Тип оплаты: "_s + picked);
        QVERIFY(shown.screen->draft()->method() != u"cash");
    }

    // The method's name is the interface language's; where the returns texts
    // fall back to Russian in a right-to-left interface, the sentence keeps
    // its own direction, the label before the name as read ("Тип оплаты:
    // نقدًا" came out with its parts swapped).
    void methodInTheInterfaceLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("method");
        QTest::addColumn<bool>("isolated");
        QTest::newRow("ru") << u"ru"_s << u"Тип оплаты: "_s << u"Наличные"_s << false;
        QTest::newRow("en") << u"en"_s << u"Payment type: "_s << u"Cash"_s << false;
        QTest::newRow("es, returns texts in ru") << u"es"_s << u"Тип оплаты: "_s << u"Efectivo"_s << false;
        QTest::newRow("ar, returns texts in ru") << u"ar"_s << u"Тип оплаты: "_s << u"نقدًا"_s << true;
    }

    void methodInTheInterfaceLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QString, label);
        QFETCH(QString, method);
        QFETCH(bool, isolated);
        CurrentLanguage::instance().setCode(language);
        QGuiApplication::setLayoutDirection(isRightToLeft(language) ? Qt::RightToLeft : Qt::LeftToRight);
        const auto restore = qScopeGuard([] {
            CurrentLanguage::instance().setCode(u"ru"_s);
            QGuiApplication::setLayoutDirection(Qt::LeftToRight);
        });
        ShownReturns shown;
        auto *button = shown.find<KitButton>(u"returnsMethod"_s);
        const QString text = button->text();
        QCOMPARE(text, isolated ? QChar(0x2068) + label + method + QChar(0x2069) : label + method);

        // As the button's direction lays it out: the label's first letter
        // stands left of the name's (each measured past its first letter,
        // away from the edge of its run).
        QTextLayout layout(text, button->font());
        QTextOption option;
        option.setTextDirection(button->layoutDirection());
        layout.setTextOption(option);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        line.setLineWidth(2000);
        layout.endLayout();
        QVERIFY(line.cursorToX(text.indexOf(label) + 1) < line.cursorToX(text.indexOf(method) + 1));

        QTest::mouseClick(button, Qt::LeftButton);
        OptionChooser *chooser = nullptr;
        QTRY_VERIFY((chooser = shown.navigator->top()->findChild<OptionChooser *>()));
        QStringList selected;
        Chip *current = nullptr;
        for (Chip *chip : chooser->chips()) {
            if (chip->isSelected()) {
                selected.append(chip->text());
                current = chip;
            }
        }
        QCOMPARE(selected, QStringList{method});
        QTest::mouseClick(current, Qt::LeftButton);
        QTRY_COMPARE(shown.navigator->top(), shown.screen.data());
    }

    // Submitting as the cashier: every way it can end.
    void submit_data()
    {
        QTest::addColumn<QString>("setup"); // "", "no shift", "refused", "down"
        QTest::addColumn<QString>("toast");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<int>("returns");
        QTest::addColumn<int>("slips");
        QTest::newRow("accepted") << QString() << u"Возврат оформлен: 56 000 UZS"_s << true << 1 << 1;
        QTest::newRow("no shift") << u"no shift"_s << u"Смена не открыта"_s << false << 0 << 0;
        QTest::newRow("refused") << u"refused"_s << u"Недостаточно прав"_s << false << 0 << 0;
        QTest::newRow("no connection")
            << u"down"_s << u"Нет связи с сервером: возврат оформляется только онлайн"_s << false << 0 << 0;
        QTest::newRow("cancelled") << u"cancel"_s << QString() << false << 0 << 0;
    }

    void submit()
    {
        QFETCH(QString, setup);
        QFETCH(QString, toast);
        QFETCH(bool, closes);
        QFETCH(int, returns);
        QFETCH(int, slips);
        if (setup != u"no shift")
            openShift();
        const RosterUser user =
            setup == u"refused" ? RosterUser{.id = u"u-cashier"_s, .name = u"Тимур"_s} : kReturnsOwner;
        ShownReturns shown({1280, 800}, user);
        shown.tap(u"p-latte"_s);
        shown.tap(u"p-latte"_s);
        shown.screen->draft()->setRestock(true);
        const int queued = OfflineStore::instance().outbox().pendingCount();
        if (setup == u"down")
            m_service.setDown(true);

        QTest::mouseClick(shown.screen->submitButton(), Qt::LeftButton);
        if (setup != u"no shift") {
            TextBlock *message = nullptr;
            QTRY_VERIFY((message = shown.navigator->top()->findChild<TextBlock *>(u"confirmMessage"_s)));
            QCOMPARE(message->text(),
                     u"Выдать гостю 56 000 UZS (Наличные) без чека продажи. Товары вернутся на склад."_s);
            shown.answer(setup == u"cancel" ? "confirmCancel" : "confirmOk");
        }
        if (closes)
            QTRY_VERIFY(shown.closedWith.has_value());
        else if (!toast.isEmpty())
            QTRY_COMPARE(shown.toast(), toast);
        else
            QTRY_VERIFY(shown.navigator->top() == shown.screen);
        QCOMPARE(shown.toast(), toast);
        QCOMPARE(storedReturns(), returns);
        QCOMPARE(OfflineStore::instance().outbox().pendingCount(), queued);
        if (closes) {
            QCOMPARE(*shown.closedWith, std::optional<bool>(true));
            QTRY_COMPARE(m_sink->jobs().size(), slips);
            const QString paper = m_sink->paper().texts().join(u'\n');
            QVERIFY2(paper.contains(u"ВОЗВРАТ"_s) && paper.contains(u"ВОЗВРАЩЕНО"_s), qPrintable(paper));
            QVERIFY2(!paper.contains(u"Причина"_s), qPrintable(paper));
        } else {
            QVERIFY(!shown.closedWith.has_value());
            // Still editable.
            QVERIFY(!shown.screen->draft()->busy());
            QVERIFY(shown.screen->submitButton()->isEnabled());
            QCOMPARE(m_sink->jobs().size(), 0);
        }
    }

    // Leaving with lines asks first; an empty screen just closes.
    void unsavedGuard()
    {
        {
            ShownReturns shown;
            shown.navigator->maybePop();
            QTRY_VERIFY(shown.closedWith.has_value());
            QCOMPARE(*shown.closedWith, std::nullopt);
        }
        ShownReturns shown;
        shown.tap(u"p-tea"_s);
        UnsavedGuard *guard = UnsavedGuard::enclosing(shown.screen->rows().first());
        QVERIFY(guard->isDirty());
        shown.navigator->maybePop();
        shown.answer("unsavedStay");
        QTRY_VERIFY(shown.navigator->top() == shown.screen && !guard->isAsking());
        QVERIFY(!shown.closedWith.has_value());
        shown.navigator->maybePop();
        shown.answer("unsavedLeave");
        QTRY_VERIFY(shown.closedWith.has_value());
        QCOMPARE(storedReturns(), 0);
    }
};

VELK_TEST(ReturnsScreenTest)

#include "returns_screen_test.moc"
