/*
 * Tests the kit's theme helpers in two ways: colours, palettes and fonts are compared as plain
 * values, while press and scroll widgets are shown in a window and driven with mouse events or
 * scroll positions. The application-wide theme is installed once, before the first test, and stays
 * for all of them. The text scale is shared in the same way, so the test that changes it sets it
 * back. Functions ending in _data supply the rows for the test they are named after.
 */
#include "test_main.h"

#include "kit/edge_fade_scroll.h"
#include "kit/fonts.h"
#include "kit/press_ink.h"
#include "kit/theme.h"

#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleOptionSlider>
#include <QTest>

using namespace velk;
using namespace velk::core;
using namespace velk::kit;

namespace {

// The contrast ratio (lighter + 0.05) / (darker + 0.05), with white's luminance of 1 on top. The
// limit of 5.0 used below therefore allows a luminance of at most 0.16, as 1.05 / 0.21 = 5.
double contrastWithWhite(const QColor &c)
{
    return 1.05 / (relativeLuminance(c) + 0.05);
}

// The tiles are returned without a parent. Their fixed width makes the row's length predictable:
// ten of 80 px take 800 px.
QList<QWidget *> tiles(int count, int width)
{
    QList<QWidget *> row;
    for (int i = 0; i < count; ++i) {
        auto *tile = new QWidget;
        tile->setFixedSize(width, 40);
        row << tile;
    }
    return row;
}

} // namespace

class ThemeTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this before the other tests. The page palette and scroll bar checks rely on it,
    // as they set no theme on those widgets.
    void initTestCase() { installVelkTheme(*qApp); }

    void tileFillDarkensUntilWhiteReads_data()
    {
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<QColor>("fill");
        // Each step keeps 92 % of every channel (whole numbers).
        QTest::newRow("white takes 10 steps") << QColor(Qt::white) << QColor(106, 106, 106);
        // Fractions are dropped at every step: 132 goes to 121, 111, 102 and 255 to 234, 215, 197.
        // Rounding once at the end would give other numbers.
        QTest::newRow("accent takes 3 steps") << rgba(0xFF0A84FF) << QColor(7, 102, 197);
        QTest::newRow("teal reads already") << rgba(0xFF0F766E) << rgba(0xFF0F766E);
        QTest::newRow("indigo reads already") << rgba(0xFF5E5CE6) << rgba(0xFF5E5CE6);
    }

    // Checks that the darkening stops at the first step that reads. The step before is rebuilt
    // from the result by dividing by 0.92, cutting and adding one: 106 gives 115 + 1 = 116, the
    // grey that came before it. Rows whose colour comes back unchanged have no such step and skip
    // that part.
    void tileFillDarkensUntilWhiteReads()
    {
        QFETCH(QColor, colour);
        QFETCH(QColor, fill);
        const QColor result = tileFill(colour);
        QCOMPARE(result, fill);
        QVERIFY(contrastWithWhite(result) >= 5.0);
        // One step fewer would not have read well enough.
        if (result != colour)
            QVERIFY(contrastWithWhite(QColor(int(result.red() / 0.92) + 1, int(result.green() / 0.92) + 1,
                                             int(result.blue() / 0.92) + 1)) < 5.0);
    }

    void tileFillMovesAlphaTowardOpaque()
    {
        const QColor fill = tileFill(QColor(255, 255, 255, 100));
        QVERIFY(fill.alpha() > 100);
        QVERIFY(contrastWithWhite(fill) >= 5.0);
    }

    void textOnFill_data()
    {
        QTest::addColumn<QColor>("fill");
        QTest::addColumn<QColor>("text");
        QTest::newRow("light grey") << rgba(0xFFEDEDF0) << rgba(0xFF1C1C1E);
        QTest::newRow("action blue") << rgba(0xFF0071E3) << QColor(Qt::white);
        // The alpha here is 0x57, 87 of 255; the text colour is picked as if the grey were opaque.
        QTest::newRow("translucent grey, alpha ignored") << rgba(0x57787880) << QColor(Qt::white);
    }

    void textOnFill()
    {
        QFETCH(QColor, fill);
        QFETCH(QColor, text);
        QCOMPARE(tileTextOn(fill), text);
    }

    void officeLookIsLocal()
    {
        QWidget page;
        auto *office = new QWidget(&page);
        auto *field = new QLineEdit(office);
        // Applied to the parent after the field was made: the field is never themed itself and
        // must get its look and palette from the parent, while the page above keeps its own.
        applyTheme(office, officeLightTheme(themeOf(&page)));
        QVERIFY(!isOfficeLook(&page));
        QVERIFY(isOfficeLook(field));
        QCOMPARE(field->palette().color(QPalette::Text), rgba(palette::officeText));
        QCOMPARE(page.palette().color(QPalette::Window), rgba(palette::tillPage));
        // 85 % of 255 is 216.75, so the alpha is rounded; cutting would give 216.
        QCOMPARE(atPercent(palette::officeText, 85).alpha(), 217);
    }

    void textScaleUpdatesFontsInPlace()
    {
        QLabel label(QStringLiteral("Итого"));
        kit::setFont(&label, 20, 700);
        QCOMPARE(label.font().pixelSize(), 20);
        QCOMPARE(label.font().weight(), QFont::Bold);
        kit::TextScale::instance().setValue(1.3);
        QCOMPARE(label.font().pixelSize(), 26);
        // 16 * 1.3 is 20.8, which rounds to 21.
        QCOMPARE(kit::font(16).pixelSize(), 21);
        // Going back to 20 shows that the label's unscaled size is remembered, since scaling the
        // current 26 by 1.0 would leave 26. It also restores the shared scale for the tests that
        // follow.
        kit::TextScale::instance().setValue(1.0);
        QCOMPARE(label.font().pixelSize(), 20);
    }

    void pressInkTint()
    {
        QWidget window;
        window.resize(200, 200);
        auto *ink = new PressInk(new QLabel(QStringLiteral("Капучино")), &window);
        ink->setGeometry(0, 0, 100, 100);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        int taps = 0;

        // Without a tap action a press shows nothing.
        QTest::mousePress(window.windowHandle(), Qt::LeftButton, {}, QPoint(50, 50));
        QVERIFY(!ink->isTinted());
        QTest::mouseRelease(window.windowHandle(), Qt::LeftButton, {}, QPoint(50, 50));

        ink->setOnTap([&] { ++taps; });
        QTest::mousePress(window.windowHandle(), Qt::LeftButton, {}, QPoint(50, 50));
        QVERIFY(ink->isPressed());
        // One pixel lies inside the 100 x 100 ink and the other outside it, so they differ only if
        // the tint is really painted.
        QCOMPARE(window.grab().toImage().pixelColor(5, 5) != window.grab().toImage().pixelColor(150, 150),
                 true);
        QTest::mouseRelease(window.windowHandle(), Qt::LeftButton, {}, QPoint(50, 50));
        QCOMPARE(taps, 1);
        QVERIFY(!ink->isPressed());

        // The action removed while held drops the tint at once, and no tap follows.
        QTest::mousePress(window.windowHandle(), Qt::LeftButton, {}, QPoint(50, 50));
        ink->setOnTap({});
        QVERIFY(!ink->isTinted());
        QTest::mouseRelease(window.windowHandle(), Qt::LeftButton, {}, QPoint(50, 50));
        QCOMPARE(taps, 1);

        // The tap action was removed above, so this also shows that the selected tint needs
        // neither an action nor a press.
        ink->setSelected(true);
        QVERIFY(ink->isTinted());
        QVERIFY(!ink->isPressed());
    }

    void pressInkReleasedOutsideIsNoTap()
    {
        QWidget window;
        window.resize(200, 200);
        auto *ink = new PressInk(nullptr, &window);
        ink->setGeometry(0, 0, 100, 100);
        int taps = 0;
        ink->setOnTap([&] { ++taps; });
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTest::mousePress(window.windowHandle(), Qt::LeftButton, {}, QPoint(50, 50));
        // This point is outside the ink but still inside the 200 x 200 window; leaving the ink
        // already ends the pressed state, before the release.
        QTest::mouseMove(window.windowHandle(), QPoint(150, 150));
        QVERIFY(!ink->isPressed());
        QTest::mouseRelease(window.windowHandle(), Qt::LeftButton, {}, QPoint(150, 150));
        QCOMPARE(taps, 0);
    }

    void edgeFades_data()
    {
        QTest::addColumn<int>("tiles");
        QTest::addColumn<bool>("reverse");
        // Counted from the end where the row starts: the left normally, the right when reversed. A
        // fade shows only from 2 px off its edge, so the 1 px rows still count as being at the
        // end.
        QTest::addColumn<int>("scrollBy");
        QTest::addColumn<bool>("left");
        QTest::addColumn<bool>("right");
        QTest::newRow("row that fits") << 3 << false << 0 << false << false;
        QTest::newRow("reversed row that fits") << 3 << true << 0 << false << false;
        QTest::newRow("overflow at the start") << 10 << false << 0 << false << true;
        QTest::newRow("1 px from the start") << 10 << false << 1 << false << true;
        QTest::newRow("2 px from the start") << 10 << false << 2 << true << true;
        QTest::newRow("reversed overflow") << 10 << true << 0 << true << false;
        QTest::newRow("reversed, 1 px from its end") << 10 << true << 1 << true << false;
        QTest::newRow("reversed, 2 px from its end") << 10 << true << 2 << true << true;
    }

    void edgeFades()
    {
        QFETCH(int, tiles);
        QFETCH(bool, reverse);
        QFETCH(int, scrollBy);
        QFETCH(bool, left);
        QFETCH(bool, right);
        // The fetched number hides the function of the same name, hence the leading colons. In a
        // 400 px view three tiles (240 px) fit, and ten (800 px) leave 400 px to scroll.
        EdgeFadeScroll row(::tiles(tiles, 80), Qt::black, reverse);
        row.resize(400, 40);
        row.show();
        QVERIFY(QTest::qWaitForWindowExposed(&row));
        QScrollBar *bar = row.scrollArea()->horizontalScrollBar();
        bar->setValue(reverse ? bar->maximum() - scrollBy : scrollBy);
        QCOMPARE(row.leftFade(), left);
        QCOMPARE(row.rightFade(), right);
    }

    // The thin scroll bar has no arrow buttons, and its thumb and page areas
    // still work: a drag of the thumb to the end reaches the end, a tap
    // beyond the thumb turns one page.
    void thinScrollBarScrolls()
    {
        QScrollArea area;
        auto *content = new QWidget;
        content->setFixedSize(150, 2000);
        area.setWidget(content);
        area.resize(200, 300);
        area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&area));
        QScrollBar *bar = area.verticalScrollBar();
        QVERIFY(bar->isVisible());
        QCOMPARE(bar->width(), 8);
        QStyleOptionSlider option;
        // The option is filled by hand because the scroll bar's own initStyleOption is protected.
        // It must carry the current range, value and page step, from which the style works out the
        // thumb's rectangle.
        option.initFrom(bar);
        option.orientation = Qt::Vertical;
        option.minimum = bar->minimum();
        option.maximum = bar->maximum();
        option.sliderPosition = bar->sliderPosition();
        option.sliderValue = bar->value();
        option.pageStep = bar->pageStep();
        option.singleStep = bar->singleStep();
        option.subControls = QStyle::SC_All;
        const QRect thumb =
            bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, bar);
        QVERIFY(thumb.top() == 0 && thumb.height() < bar->height());
        QVERIFY(bar->style()
                    ->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarAddLine, bar)
                    .isEmpty());

        // The tap lands 2 px above the bar's bottom edge, where an arrow button would sit; that
        // would move by a single step instead of a page.
        QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(4, bar->height() - 2));
        QCOMPARE(bar->value(), bar->pageStep());
        // The thumb rectangle was measured at value 0, so the bar goes back there before the thumb
        // is pressed.
        bar->setValue(0);
        QTest::mousePress(bar, Qt::LeftButton, {}, thumb.center());
        // A move changes no button, hence NoButton, but the left one must be reported as held or
        // the bar ignores the drag. The point is 50 px past the end, so the value also has to stop
        // at the maximum.
        QMouseEvent move(QEvent::MouseMove, QPointF(4, bar->height() + 50),
                         bar->mapToGlobal(QPointF(4, bar->height() + 50)), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(bar, &move);
        QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(4, bar->height() + 50));
        QCOMPARE(bar->value(), bar->maximum());
    }

    void reversedRowStaysAtItsEndWhenItGrows()
    {
        QList<QWidget *> first = tiles(10, 80);
        EdgeFadeScroll row(first, Qt::black, true);
        row.resize(400, 40);
        row.show();
        QVERIFY(QTest::qWaitForWindowExposed(&row));
        QList<QWidget *> more = first + tiles(2, 80);
        // The first ten tiles are handed in again together with two new ones, so the row must keep
        // the widgets it already shows.
        row.setChildren(more);
        // Lets pending events run, so that the new layout has reached the scroll range before it
        // is read.
        QTest::qWait(0);
        QScrollBar *bar = row.scrollArea()->horizontalScrollBar();
        // The range grows from 10 * 80 - 400 = 400 to 560. A bar that kept its old value would
        // stay at 400 and show a right fade.
        QCOMPARE(bar->maximum(), 12 * 80 - 400);
        QCOMPARE(bar->value(), bar->maximum());
        QVERIFY(row.leftFade());
        QVERIFY(!row.rightFade());
    }
};

VELK_TEST(ThemeTest)

#include "theme_test.moc"
