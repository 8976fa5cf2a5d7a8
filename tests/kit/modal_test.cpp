/*
 * Opens confirm, centred and office dialogs over a Navigator holding one white page, then checks
 * their pixels, geometry, focus and the value their task yields. The tests share m_nav: open()
 * builds it, modal() and inModal() read whatever route is on top, and cleanup() destroys it after
 * a test or data row, so no stack carries over. Tests that click let pending events run first,
 * because the click points come from laid-out widgets. A dialog's result is awaited after the
 * action that closes it.
 */
#include "test_main.h"
#include "ui/ink_side.h"

#include "await.h"
#include "i18n/l.h"
#include "kit/confirm_action.h"
#include "kit/kit_button.h"
#include "kit/modal.h"
#include "kit/office_dialog.h"
#include "kit/office_dialog_body.h"
#include "kit/office_dialog_button_row.h"
#include "kit/theme.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

using namespace velk;
using namespace velk::core;
using namespace velk::kit;

namespace {

// A page of one known colour, so the barrier's tint over it can be read back.
class PlainPage : public QWidget
{
protected:
    // The fill must stay opaque white: confirmLooks() computes the expected barrier colour by
    // blending over 0xFFFFFFFF.
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), Qt::white); }
};

// A body of a fixed natural size.
QWidget *fixedBody(QWidget *modal, QSize size)
{
    // The inner widget alone carries the fixed size. The body gets its size hint through a layout
    // without margins, so it asks for exactly `size` yet sets no minimum of its own and can be
    // given less, as the 700 px tall case in sizeFollowsTheWindow() needs.
    auto *body = new QWidget(modal);
    body->setMinimumSize(0, 0);
    body->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    auto *inner = new QWidget(body);
    inner->setFixedSize(size);
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(inner);
    body->setMinimumHeight(0);
    return body;
}

// Allows a difference of 1 per channel, since the painter may round a blend differently from
// blend(). Alpha is not compared.
bool near(const QColor &a, const QColor &b)
{
    return std::abs(a.red() - b.red()) <= 1 && std::abs(a.green() - b.green()) <= 1 &&
           std::abs(a.blue() - b.blue()) <= 1;
}

// `over` blended onto an opaque `under`.
QColor blend(QRgb over, QRgb under)
{
    // Example: 0x57787880 over 0xFF232326 has a = 87/255, so red is (120 * 87 + 35 * 168) / 255 =
    // 64 and blue, from 128 over 38, is 68.7, rounded to 69. With an opaque `over`, a is 1 and the
    // colour comes back unchanged, so opaque fills need no case of their own.
    const double a = qAlpha(over) / 255.0;
    auto channel = [a](int top, int bottom) { return int(std::lround(top * a + bottom * (1 - a))); };
    return QColor(channel(qRed(over), qRed(under)), channel(qGreen(over), qGreen(under)),
                  channel(qBlue(over), qBlue(under)));
}

} // namespace

class ModalTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<Navigator> m_nav;

    // Leaves the page as the sole route, so a depth of 2 means a modal is open and 1 means it has
    // closed. The wait for exposure matters because the tests go on to grab the window and click
    // through its handle.
    void open(QSize window)
    {
        m_nav = std::make_unique<Navigator>();
        m_nav->resize(window);
        m_nav->push(new PlainPage);
        m_nav->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_nav.get()));
    }

    // Null when the top route is a plain page, which is how the tests see that a modal has gone.
    ModalRoute *modal() const { return qobject_cast<ModalRoute *>(m_nav->top()); }

    template <typename T> T *inModal(const char *name) const
    {
        // Null has two meanings here: no modal on top, or a modal without such a child. A test
        // that expects a missing child should know by other means which of them it got.
        return modal() ? modal()->findChild<T *>(QString::fromLatin1(name)) : nullptr;
    }

    // The navigator is the top-level widget, so its coordinates are also those of the window that
    // receives the clicks.
    QPoint centreOf(QWidget *w) const { return w->mapTo(m_nav.get(), w->rect().center()); }

private slots:
    void initTestCase() { installVelkTheme(*qApp); }
    // Runs after a failed test too, so a modal left open by one row cannot reach the next.
    void cleanup() { m_nav.reset(); }

    void confirmLooks_data()
    {
        // The colours are ARGB. The cancel fill is translucent (alpha 0x57) in the first two rows
        // and opaque in the light one, and the card differs for the light row as well.
        QTest::addColumn<bool>("danger");
        QTest::addColumn<bool>("light");
        QTest::addColumn<QRgb>("confirmFill");
        QTest::addColumn<QRgb>("cancelFill");
        QTest::addColumn<QRgb>("card");
        QTest::newRow("plain") << false << false << QRgb(0xFF0071E3) << QRgb(0x57787880) << QRgb(0xFF232326);
        QTest::newRow("danger") << true << false << QRgb(0xFFB3261E) << QRgb(0x57787880) << QRgb(0xFF232326);
        QTest::newRow("light danger")
            << true << true << QRgb(0xFFB3261E) << QRgb(0xFFEDEDF0) << QRgb(0xFF2C2C2E);
    }

    // Pixel probes: the barrier over the page, the card, the button fills, the width.
    void confirmLooks()
    {
        QFETCH(bool, danger);
        QFETCH(bool, light);
        QFETCH(QRgb, confirmFill);
        QFETCH(QRgb, cancelFill);
        QFETCH(QRgb, card);
        open({1280, 800});
        // The modal is on the stack as soon as the call returns. The task stands for the answer
        // still to come and is not awaited here, as this test looks at the open dialog.
        auto answer = confirmAction(m_nav.get(), {.title = l().missingIngredientTitle,
                                                  .message = l().missingIngredientText,
                                                  .confirmLabel = l().missingIngredientConfirm,
                                                  .danger = danger,
                                                  .light = light});
        QVERIFY(modal());
        // Lets the layout settle before any geometry is read.
        QCoreApplication::processEvents();
        const QRect cardRect = modal()->card()->geometry();
        QCOMPARE(cardRect.width(), 480);
        QCOMPARE(cardRect.left(), (1280 - 480) / 2);

        const QImage shot = m_nav->grab().toImage();
        // The point (10, 10) is well outside the card, whose left edge is at 400, so it shows the
        // barrier over the white page.
        QVERIFY(near(shot.pixelColor(10, 10), blend(ModalRoute::kBarrier, 0xFFFFFFFF)));
        QVERIFY(near(shot.pixelColor(cardRect.left() + 30, cardRect.top() + 4), QColor::fromRgba(card)));
        auto *confirm = inModal<KitButton>("confirmOk");
        auto *cancel = inModal<KitButton>("confirmCancel");
        QVERIFY(confirm && cancel);
        // Probes 6 px in from the button's left edge at half height, where the fill shows rather
        // than the label.
        const QPoint confirmEdge = confirm->mapTo(m_nav.get(), QPoint(6, confirm->height() / 2));
        const QPoint cancelEdge = cancel->mapTo(m_nav.get(), QPoint(6, cancel->height() / 2));
        QVERIFY(near(shot.pixelColor(confirmEdge), QColor::fromRgba(confirmFill)));
        // The cancel fill may be translucent, so what is seen is its blend with the card. The
        // confirm fill is opaque in the three rows and is compared as it is.
        QVERIFY(near(shot.pixelColor(cancelEdge), blend(cancelFill, card)));
        QCOMPARE(confirm->height(), 60);
        QCOMPARE(confirm->width(), cancel->width());
        QCOMPARE(confirm->look().label, tileTextOn(QColor::fromRgba(confirmFill)));
        // No cancelLabel was passed, so the button falls back to the translated default.
        QCOMPARE(cancel->text(), l().cancel);
    }

    void confirmAnswers_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("answer");
        // Confirming is the one way out that answers true. The four ways of dismissing the dialog
        // count as a refusal.
        QTest::newRow("confirm button") << "confirm" << true;
        QTest::newRow("cancel button") << "cancel" << false;
        QTest::newRow("close button") << "close" << false;
        QTest::newRow("tap outside") << "barrier" << false;
        QTest::newRow("escape") << "escape" << false;
    }

    void confirmAnswers()
    {
        QFETCH(QString, how);
        QFETCH(bool, answer);
        open({1024, 768});
        auto asked = confirmAction(m_nav.get(), {.title = QStringLiteral("Удалить?"),
                                                 .message = QStringLiteral("Точно?"),
                                                 .confirmLabel = QStringLiteral("Удалить"),
                                                 .cancelLabel = QStringLiteral("Нет")});
        QCoreApplication::processEvents();
        // Clicks go to the window and not to the button, so Qt's own hit testing picks the
        // receiver. A button that is covered or misplaced would fail the test.
        QWindow *window = m_nav->windowHandle();
        // The names match the first column of the data, and a name not listed falls through to
        // Escape. The barrier click at (5, 5) lies outside the centred card.
        if (how == u"confirm")
            QTest::mouseClick(window, Qt::LeftButton, {}, centreOf(inModal<QAbstractButton>("confirmOk")));
        else if (how == u"cancel")
            QTest::mouseClick(window, Qt::LeftButton, {},
                              centreOf(inModal<QAbstractButton>("confirmCancel")));
        else if (how == u"close")
            QTest::mouseClick(window, Qt::LeftButton, {}, centreOf(inModal<QAbstractButton>("modalClose")));
        else if (how == u"barrier")
            QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(5, 5));
        else
            QTest::keyClick(modal(), Qt::Key_Escape);
        // await() takes the task over, so `asked` must not be used after this.
        QCOMPARE(velktest::await(std::move(asked)), answer);
        QCOMPARE(m_nav->depth(), 1);
        // With the plain page back on top, modal() is null and so is the lookup.
        QCOMPARE(inModal<QLabel>("modalTitle"), nullptr);
    }

    void tapOnTheCardKeepsTheModal()
    {
        open({1024, 768});
        auto asked = confirmAction(m_nav.get(), {.title = QStringLiteral("?"),
                                                 .message = QStringLiteral("..."),
                                                 .confirmLabel = QStringLiteral("OK")});
        QCoreApplication::processEvents();
        const QRect card = modal()->card()->geometry();
        // A point inside the card, 30 px across and 40 px down from its corner. The barrier behind
        // it must not take this click as a tap outside.
        QTest::mouseClick(m_nav->windowHandle(), Qt::LeftButton, {}, card.topLeft() + QPoint(30, 40));
        QCOMPARE(m_nav->depth(), 2);
        QVERIFY(!asked.isReady());
        // A pop without a value ends the question too, and the missing answer reads as false.
        m_nav->pop();
        QCOMPARE(velktest::await(std::move(asked)), false);
    }

    void header_data()
    {
        // Both options are optional because unset differs from empty or false. An unset showClose
        // follows the title: no title gives no close button, while a title, even an empty one,
        // brings both the header and the button.
        QTest::addColumn<std::optional<QString>>("title");
        QTest::addColumn<std::optional<bool>>("showClose");
        QTest::addColumn<bool>("header");
        QTest::addColumn<bool>("close");
        QTest::newRow("no title, no close")
            << std::optional<QString>() << std::optional<bool>() << false << false;
        QTest::newRow("close without title")
            << std::optional<QString>() << std::optional<bool>(true) << true << true;
        QTest::newRow("empty title") << std::optional<QString>(QString()) << std::optional<bool>() << true
                                     << true;
        QTest::newRow("title without close") << std::optional<QString>(QStringLiteral("Оплата"))
                                             << std::optional<bool>(false) << true << false;
    }

    void header()
    {
        QFETCH(std::optional<QString>, title);
        QFETCH(std::optional<bool>, showClose);
        QFETCH(bool, header);
        QFETCH(bool, close);
        open({1024, 768});
        // The body is 200 wide and the limit 400, so the card's width tells the two sizing rules
        // apart.
        openCenteredModal(m_nav.get(),
                          [](QWidget *m) {
                              return fixedBody(m, {200, 100});
                          },
                          400, {.title = title, .showClose = showClose});
        QCoreApplication::processEvents();
        QCOMPARE(modal()->hasHeader(), header);
        QCOMPARE(inModal<QAbstractButton>("modalClose") != nullptr, close);
        // With a header the modal takes its full width; without, what the body needs.
        QCOMPARE(modal()->card()->width(), header ? 400 : 200);
    }

    // The title stands at the interface's start whatever its script, the
    // close button at the end.
    void titleAtTheStart_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("direction");
        // Three texts in two directions make six rows. The last text begins with digits, which
        // have no strong direction of their own, so its side cannot be left to the script.
        for (const auto &[script, text] : {std::pair{"Cyrillic", QStringLiteral("Кассир на чеке")},
                                           std::pair{"Arabic", QStringLiteral("فاتورة مبدئية")},
                                           std::pair{"figures", QStringLiteral("1 · 120 000 UZS")}}) {
            QTest::addRow("%s, left to right", script) << text << int(Qt::LeftToRight);
            QTest::addRow("%s, right to left", script) << text << int(Qt::RightToLeft);
        }
    }

    void titleAtTheStart()
    {
        QFETCH(QString, title);
        QFETCH(int, direction);
        const auto layoutDirection = Qt::LayoutDirection(direction);
        open({1024, 768});
        // Set on the navigator before the modal opens, so the modal inherits it as a child.
        m_nav->setLayoutDirection(layoutDirection);
        openCenteredModal(m_nav.get(),
                          [](QWidget *m) {
                              return fixedBody(m, {200, 100});
                          },
                          400, {.title = title});
        QCoreApplication::processEvents();
        auto *label = inModal<QLabel>("modalTitle");
        QVERIFY(label);
        const QString start =
            layoutDirection == Qt::LeftToRight ? QStringLiteral("left") : QStringLiteral("right");
        QCOMPARE(inkSide(*label), start);
        auto *close = inModal<QWidget>("modalClose");
        QVERIFY(close);
        // Start and end swap with the direction: the close button is right of the title in a
        // left-to-right interface and left of it otherwise.
        const bool closeAtRight = close->geometry().center().x() > label->geometry().center().x();
        QCOMPARE(closeAtRight, layoutDirection == Qt::LeftToRight);
    }

    void sizeFollowsTheWindow_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<QSize>("body");
        QTest::addColumn<QSize>("card");
        // Worked sizes: 400 - 2 * 24 = 352 wide, and 85 % of 600 = 510 high. The header adds 69
        // px, so a 100 px body gives 169 and a 50 px body 119, while 700 + 69 would pass the limit
        // and is cut to 510. In the wider windows the width is the 480 asked for.
        QTest::newRow("narrow window keeps 24 each side")
            << QSize(400, 800) << QSize(100, 100) << QSize(352, 169);
        QTest::newRow("tall body is cut at 85 %") << QSize(1024, 600) << QSize(100, 700) << QSize(480, 510);
        QTest::newRow("short body keeps its height") << QSize(1024, 600) << QSize(100, 50) << QSize(480, 119);
    }

    void sizeFollowsTheWindow()
    {
        QFETCH(QSize, window);
        QFETCH(QSize, body);
        QFETCH(QSize, card);
        open(window);
        openCenteredModal(m_nav.get(), [body](QWidget *m) { return fixedBody(m, body); }, 480,
                          {.title = QStringLiteral("T")});
        QCoreApplication::processEvents();
        QCOMPARE(modal()->card()->size(), card);
        QCOMPARE(modal()->card()->geometry().center(), m_nav->rect().center());
    }

    void openingTakesTheFocusFromThePage()
    {
        open({1024, 768});
        auto *field = new QLineEdit(m_nav->top());
        field->show();
        // hasFocus() is true only in an active window, so without this wait the check that the
        // field starts with the focus would fail.
        m_nav->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_nav.get()));
        field->setFocus();
        QVERIFY(field->hasFocus());
        confirmAction(m_nav.get(), {.title = QStringLiteral("?"),
                                    .message = QStringLiteral("..."),
                                    .confirmLabel = QStringLiteral("OK")});
        // No events are processed in between: the focus has to leave the field within the call,
        // before another key press could reach the page.
        QVERIFY(!field->hasFocus());
        // The focus may rest on a child of the modal or on the modal itself.
        QVERIFY(modal()->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == modal());
    }

    void tabStaysInsideTheModal()
    {
        open({1024, 768});
        // Gives the page below something focusable, a place for Tab to escape to if the modal did
        // not hold it.
        auto *field = new QLineEdit(m_nav->top());
        field->show();
        m_nav->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_nav.get()));
        confirmAction(m_nav.get(), {.title = QStringLiteral("?"),
                                    .message = QStringLiteral("..."),
                                    .confirmLabel = QStringLiteral("OK")});
        // Six presses go twice round three widgets. The set drops repeats, so its size counts the
        // distinct stops.
        QSet<QWidget *> visited;
        for (int i = 0; i < 6; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget *focused = QApplication::focusWidget();
            QVERIFY(modal()->isAncestorOf(focused));
            visited << focused;
        }
        // Cancel, confirm and the close button take turns.
        QCOMPARE(visited.size(), 3);
    }

    void withoutNavigatorYieldsNothing()
    {
        QWidget alone;
        // The widget has no navigator above it and none was made root here, so the call yields an
        // empty result. No body is needed, hence the null builder.
        QVERIFY(!velktest::await(showCenteredModal<int>(&alone, nullptr, 300)).has_value());
    }

    void officeButtonsFollowTheWidth_data()
    {
        QTest::addColumn<int>("dialogWidth");
        QTest::addColumn<bool>("deleteOnItsOwnLine");
        // The row is 40 px narrower than the dialog. At 400 px delete moves to its own line and at
        // 440 it does not, so the switch lies between these two widths.
        QTest::newRow("440 wide dialog, 400 inside") << 440 << true;
        QTest::newRow("480 wide dialog, 440 inside") << 480 << false;
    }

    void officeButtonsFollowTheWidth()
    {
        QFETCH(int, dialogWidth);
        QFETCH(bool, deleteOnItsOwnLine);
        open({1280, 800});
        // The button callbacks hold these counters by reference, so they have to outlive the
        // dialog.
        int saved = 0;
        int deleted = 0;
        // The title is an empty string, not an absent one, so the dialog still has its header.
        // There is no cancel action, which the last click of the test relies on.
        auto result = showOfficeDialog<int>(
            m_nav.get(),
            [&](QWidget *m) {
                auto *content = new QLabel(QStringLiteral("Карточка сотрудника"));
                return new OfficeDialogBody(content,
                                            officeDialogButtons(m, {.cancelLabel = l().cancel,
                                                                    .onSave = [&] { ++saved; },
                                                                    .saveLabel = l().save,
                                                                    .deleteLabel = l().deleteLine,
                                                                    .onDelete = [&] { ++deleted; }}),
                                            m);
            },
            QString(), {.maxWidth = dialogWidth});
        QCoreApplication::processEvents();
        QVERIFY(modal()->hasHeader());
        QCOMPARE(modal()->card()->width(), dialogWidth);
        auto *row = modal()->findChild<OfficeDialogButtonRow *>();
        QVERIFY(row);
        QCOMPARE(row->width(), dialogWidth - 40);
        QRect del = row->deleteButton()->geometry();
        QRect cancel = row->cancelButton()->geometry();
        QRect save = row->saveButton()->geometry();
        // Cancel and save share a line at equal widths in both layouts. Only delete moves: above
        // them across the whole row, or onto their line.
        QCOMPARE(del.top() < cancel.top(), deleteOnItsOwnLine);
        QCOMPARE(cancel.top(), save.top());
        QCOMPARE(cancel.width(), save.width());
        QCOMPARE(save.height(), 52);
        if (deleteOnItsOwnLine)
            QCOMPARE(del.width(), row->width());
        QVERIFY(isOfficeLook(row));

        // Neither callback closes the dialog, so the same open dialog can take the delete click
        // and then the cancel click.
        QTest::mouseClick(m_nav->windowHandle(), Qt::LeftButton, {}, centreOf(row->saveButton()));
        QTest::mouseClick(m_nav->windowHandle(), Qt::LeftButton, {}, centreOf(row->deleteButton()));
        QCOMPARE(saved, 1);
        QCOMPARE(deleted, 1);
        // Cancel without its own action asks the stack to close the dialog.
        QTest::mouseClick(m_nav->windowHandle(), Qt::LeftButton, {}, centreOf(row->cancelButton()));
        QVERIFY(!velktest::await(std::move(result)).has_value());
    }

    void officeButtonsWithoutActionsAreDisabled()
    {
        OfficeDialogButtonRow row({.cancelLabel = QStringLiteral("Отмена"),
                                   .saveLabel = QStringLiteral("Сохранить"),
                                   .deleteLabel = QStringLiteral("Удалить")});
        // Without a callback, save and delete are shown but disabled. Cancel stays enabled because
        // it has closing the dialog to fall back on.
        QVERIFY(!row.saveButton()->isEnabled());
        QVERIFY(!row.deleteButton()->isEnabled());
        QVERIFY(row.cancelButton()->isEnabled());
        OfficeDialogButtonRow plain(
            {.cancelLabel = QStringLiteral("Отмена"), .saveLabel = QStringLiteral("OK")});
        // No delete label means no delete button at all, so callers must expect a null pointer
        // here.
        QCOMPARE(plain.deleteButton(), nullptr);
    }
};

VELK_TEST(ModalTest)

#include "modal_test.moc"
