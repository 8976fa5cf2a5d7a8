/*
 * Drives a real window holding a VirtualKeyboardHost and checks how the panel and the content
 * share its space. A test builds a KeyboardFixture, adds its widgets to the page or column, calls
 * start() and then moves the focus or clicks; the controller opens or closes, and the host's
 * layout is read back as pixel geometry. Widgets go in before start() where their first layout
 * matters, and the event queue is run before geometry is read, because layout and focus work may
 * still be queued. The dialog tests put a Navigator into the page and open a modal on it, which
 * brings the host's floating toggle into play.
 */
#include "test_main.h"

#include "keyboard_fixture.h"

#include "kit/keyboard/keyboard_toggle_button.h"
#include "kit/keyboard/modal_keyboard_button.h"
#include "kit/modal.h"
#include "kit/navigator.h"

#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

using namespace Qt::StringLiterals;

using namespace velk;
using namespace velk::kit;

// The host: the panel under the content, the content shorter by its height,
// the focused field kept in view, the floating toggle of dialogs.
class KeyboardHostTest : public QObject
{
    Q_OBJECT

private slots:
    void contentShrinksByThePanel_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::newRow("till screen") << QSize(1280, 800);
        QTest::newRow("small window") << QSize(600, 420);
    }

    // The page and the panel must add up to the window exactly, with no gap or overlap: at 1280 x
    // 800 the page gets 800 - kHeight and the panel starts at that same y. Hiding the panel must
    // give the whole height back without costing the field its focus.
    void contentShrinksByThePanel()
    {
        QFETCH(QSize, window);
        KeyboardFixture f;
        QLineEdit *edit = f.addField();
        QVERIFY(f.start(edit, window));
        QVERIFY(f.panel()->isVisible());
        QCOMPARE(f.page->height(), window.height() - KeyboardPanel::kHeight);
        QCOMPARE(f.panel()->geometry(),
                 QRect(0, window.height() - KeyboardPanel::kHeight, window.width(), KeyboardPanel::kHeight));

        f.keyboard->hide();
        QCoreApplication::processEvents();
        QVERIFY(!f.panel()->isVisible());
        QCOMPARE(f.page->height(), window.height());
        QVERIFY(edit->hasFocus());
    }

    void keyAreaIsCentredAndBounded_data()
    {
        // Hints travel through the table as int and are turned back into the flag type when the
        // field is made.
        QTest::addColumn<int>("hints");
        QTest::addColumn<int>("windowWidth");
        QTest::addColumn<int>("keysWidth");
        QTest::newRow("letters on a wide screen") << int(Qt::ImhNone) << 1600 << KeyboardPanel::kTextMaxWidth;
        // Below the maximum width the keys fill the window but for 12 pixels: 800 - 12 = 788,
        // which centring splits into 6 on each side.
        QTest::newRow("letters on a narrow one") << int(Qt::ImhNone) << 800 << 800 - 12;
        QTest::newRow("number pad") << int(Qt::ImhDigitsOnly) << 1280 << KeyboardPanel::kNumberMaxWidth;
    }

    void keyAreaIsCentredAndBounded()
    {
        QFETCH(int, hints);
        QFETCH(int, windowWidth);
        QFETCH(int, keysWidth);
        KeyboardFixture f;
        QLineEdit *edit = f.addField(Qt::InputMethodHints(hints));
        QVERIFY(f.start(edit, {windowWidth, 800}));
        const auto rows = f.panel()->rows();
        QCOMPARE(rows.size(), 5);
        const int left = rows[0].first()->mapTo(f.panel(), QPoint()).x();
        KeyboardKey *lastKey = rows[0].last();
        // The point at x = width() lies just past the key, so right - left is the full width of
        // the row and not one pixel less.
        const int right = lastKey->mapTo(f.panel(), QPoint(lastKey->width(), 0)).x();
        QVERIFY2(std::abs((right - left) - keysWidth) <= 2, qPrintable(QString::number(right - left)));
        // Equal gaps on both sides mean centred. For the 800 wide window, left is about 6 and
        // right about 794, so both gaps are 6; the tolerance of 2 absorbs rounding in the layout.
        QVERIFY(std::abs(left - (windowWidth - right)) <= 2);
        // Every row has the same height: (296 - 16) / 5.
        for (const auto &row : rows)
            QVERIFY(std::abs(row.first()->height() - 56) <= 1);
    }

    void focusedFieldIsScrolledIntoView_data()
    {
        QTest::addColumn<int>("fieldTop"); // in a 2000 high page
        QTest::addColumn<int>("scrolledBefore");
        QTest::addColumn<bool>("scrolls");
        // The field ends at 1950 + 40 = 1990, so 10 pixels of page remain below it and the scroll
        // bar's maximum cannot cut the expected position short.
        QTest::newRow("field at the bottom of the page") << 1950 << 1000 << true;
        // The field ends 440 pixels below the top of the view (1440 - 1000). That fits the 700
        // high viewport of a closed panel but not the shortened one, so scrolling has to reckon
        // with the height left after the panel opens.
        QTest::newRow("field just above the panel's top") << 1400 << 1000 << true;
        QTest::newRow("field already in view") << 1100 << 1000 << false;
        QTest::newRow("field above the view: never scrolled back") << 100 << 1000 << false;
    }

    void focusedFieldIsScrolledIntoView()
    {
        QFETCH(int, fieldTop);
        QFETCH(int, scrolledBefore);
        QFETCH(bool, scrolls);
        KeyboardFixture f;
        auto *scroll = new QScrollArea(f.page);
        scroll->setFrameShape(QFrame::NoFrame);
        auto *long_ = new QWidget;
        long_->setFixedSize(600, 2000);
        auto *field = new QLineEdit(long_);
        field->setGeometry(20, fieldTop, 300, 40);
        scroll->setWidget(long_);
        f.column->setContentsMargins(0, 0, 0, 0);
        f.column->addWidget(scroll);
        QVERIFY(f.start(nullptr, {800, 700}));
        // Set after start(), when the layout has given the bar its range. With the panel closed
        // that range is 0 to 2000 - 700 = 1300, so 1000 is not clamped.
        scroll->verticalScrollBar()->setValue(scrolledBefore);
        field->setFocus(Qt::MouseFocusReason);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QVERIFY(f.keyboard->isOpen());

        const int viewport = scroll->viewport()->height();
        // Confirms that the scroll area has already been shortened by the panel, since the
        // positions expected below are worked out from this height.
        QCOMPARE(viewport, 700 - KeyboardPanel::kHeight);
        const int value = scroll->verticalScrollBar()->value();
        if (scrolls) {
            // Just far enough: the field's bottom edge on the viewport's.
            QCOMPARE(value, fieldTop + 40 - viewport);
            QCOMPARE(field->mapTo(scroll->viewport(), QPoint(0, field->height())).y(), viewport);
        } else {
            QCOMPARE(value, scrolledBefore);
        }
    }

    void floatingToggleInDialogs()
    {
        KeyboardFixture f;
        auto *navigator = new Navigator;
        f.column->setContentsMargins(0, 0, 0, 0);
        f.column->addWidget(navigator);
        navigator->push(new QWidget);
        // The page's own toggle, as a footer bar holds it.
        auto *pageToggle = new KeyboardToggleButton(false, navigator->top());
        QVERIFY(f.start(nullptr, {1024, 768}));
        QLineEdit *field = nullptr;
        openCenteredModal(
            navigator,
            [&field](QWidget *modal) {
                // The builder runs inside openCenteredModal and hands the field out through the
                // captured reference, so the pointer is checked before use.
                auto *body = new QWidget(modal);
                auto *column = new QVBoxLayout(body);
                field = new QLineEdit(body);
                column->addWidget(field);
                return body;
            },
            400);
        QCoreApplication::processEvents();
        QVERIFY(field);
        ModalKeyboardButton *floating = f.host->modalButton();
        QVERIFY(!floating->isVisible());

        // Focused with the panel closed: the floating toggle shows, bottom right.
        field->setFocus(Qt::MouseFocusReason);
        QCoreApplication::processEvents();
        QVERIFY(f.keyboard->isOpen());
        QVERIFY(!floating->isVisible());
        // Closing the panel while the dialog's field keeps the focus is what calls for the
        // floating toggle; while the panel is open it stays hidden.
        f.keyboard->hide();
        QCoreApplication::processEvents();
        QVERIFY(floating->isVisible());
        QVERIFY(floating->toggle()->isVisible());
        // One toggle for the dialog's field: the page's under the barrier stays away.
        QVERIFY(!pageToggle->isVisibleTo(navigator->top()));
        // QRect::right() and bottom() name the last pixel inside the rectangle, hence the - 1: in
        // a 1024 wide window the last column is 1023, and the margin is taken off that. No margin
        // is taken off at the bottom.
        QCOMPARE(floating->geometry().right(), 1024 - 1 - ModalKeyboardButton::kMargin);
        QCOMPARE(floating->geometry().bottom(), 768 - 1);
        QCOMPARE(floating->height(), 64);

        // Its tap opens the panel, keeps the field focused and goes away.
        KeyboardToggleButton *toggle = floating->toggle();
        f.click(toggle);
        QCoreApplication::processEvents();
        QVERIFY(f.keyboard->isOpen());
        QVERIFY(field->hasFocus());
        QVERIFY(!floating->isVisible());

        // A field of the page itself gets no floating toggle.
        f.keyboard->hide();
        navigator->pop();
        QCoreApplication::processEvents();
        auto *pageField = new QLineEdit(navigator->top());
        pageField->show();
        pageField->setFocus(Qt::MouseFocusReason);
        // Closes the panel the new focus may have opened, giving the same state that showed the
        // floating toggle for the dialog's field. Now the page's own toggle has to serve.
        f.keyboard->hide();
        QCoreApplication::processEvents();
        QVERIFY(!floating->isVisible());
        QVERIFY(pageToggle->isVisibleTo(navigator->top()));
    }

    // The host makes the floating toggle itself the first time a dialog's
    // field wants it, with nobody having asked for it before.
    void floatingToggleComesUnasked()
    {
        KeyboardFixture f;
        auto *navigator = new Navigator;
        f.column->setContentsMargins(0, 0, 0, 0);
        f.column->addWidget(navigator);
        navigator->push(new QWidget);
        QVERIFY(f.start(nullptr, {1024, 768}));
        QLineEdit *field = nullptr;
        openCenteredModal(
            navigator,
            [&field](QWidget *modal) {
                field = new QLineEdit(modal);
                return field;
            },
            400);
        QCoreApplication::processEvents();
        QVERIFY(field);
        field->setFocus(Qt::MouseFocusReason);
        QCoreApplication::processEvents();
        QVERIFY(f.keyboard->isOpen());
        f.keyboard->hide();
        QCoreApplication::processEvents();
        // findChild searches the existing widget tree and creates nothing, so a button found here
        // was made by the host; going through the host's accessor would not prove that.
        auto *floating = f.window->findChild<ModalKeyboardButton *>();
        QVERIFY(floating);
        QVERIFY(floating->isVisible());
        QCOMPARE(floating->geometry().right(), 1024 - 1 - ModalKeyboardButton::kMargin);
        QCOMPARE(floating->geometry().bottom(), 768 - 1);
        f.click(floating->toggle());
        QVERIFY(f.keyboard->isOpen());
        QVERIFY(field->hasFocus());
        QVERIFY(!floating->isVisible());
    }

    // The panel first opens with its keys laid out and the content made
    // room for, in the same pass as the field's focus.
    void firstOpenShowsKeys()
    {
        KeyboardFixture f;
        // The window's first focus goes to the button, so the panel stays
        // closed until the field is tapped.
        auto *button = new QPushButton(u"ok"_s, f.page);
        f.column->addWidget(button);
        QLineEdit *edit = f.addField();
        QVERIFY(f.start(button, {1280, 800}));
        QVERIFY(!f.keyboard->isOpen());
        QCOMPARE(f.page->height(), 800);
        edit->setFocus(Qt::MouseFocusReason);
        QCoreApplication::processEvents();
        // Looked up in the widget tree rather than through the host, so the check does not itself
        // ask the host for a panel.
        auto *panel = f.window->findChild<KeyboardPanel *>();
        QVERIFY(panel);
        QVERIFY(panel->isVisible());
        QCOMPARE(f.page->height(), 800 - KeyboardPanel::kHeight);
        QCOMPARE(panel->rows().size(), 5);
        KeyboardKey *first = panel->rows()[0][0];
        // A click at the centre of the first key proves that the keys have real positions by now:
        // without a finished layout the press would miss it and the text would stay empty.
        f.click(first);
        QCOMPARE(edit->text(), first->label());
    }
};

// The moc output is included after the class because a Q_OBJECT class declared in a source file
// has no header for moc's code to include.
VELK_TEST(KeyboardHostTest)

#include "keyboard_host_test.moc"
