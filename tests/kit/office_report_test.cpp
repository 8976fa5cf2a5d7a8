/*
 * Checks the office report widgets in two ways: by calling their static and geometry helpers
 * directly, and by showing, rendering or clicking a widget and then looking at pixels, positions
 * or callbacks. Most cases are Qt Test tables, where a slot ending in _data fills rows and the
 * slot of the same name fetches them column by column. The theme is installed once before the
 * first test, while expected colours are written out as literals instead of being read back from
 * it. Tests that depend on time put a TestClock behind the global Clock and set it back to null
 * afterwards.
 */
#include "test_main.h"

#include "kit/office/office_bar_chart.h"
#include "kit/office/office_card.h"
#include "kit/office/office_date_range.h"
#include "kit/office/office_form_columns.h"
#include "kit/office/office_kpi_tile.h"
#include "kit/office/office_option.h"
#include "kit/office/office_period_chips.h"
#include "kit/office/office_segments.h"
#include "kit/office/office_share_list.h"
#include "kit/office/office_tile_grid.h"
#include "kit/theme.h"
#include "platform/clock.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QSet>
#include <QStyleHints>
#include <QTest>
#include <QTimeZone>
#include <QToolTip>

using namespace velk;
using namespace velk::platform;
using namespace velk::kit;

// barHeights passes this list type through addColumn and QFETCH, which need it known to the
// meta-type system. The macro specialises a Qt template, so it has to stand outside the anonymous
// namespace.
Q_DECLARE_METATYPE(QList<double>)

namespace {

// Compares channel by channel and ignores alpha, so a large error in one channel is not averaged
// away by the other two. With the default of 12, (10, 132, 255) matches (22, 120, 255), but a
// difference of 13 in a single channel fails.
bool near(const QColor &a, const QColor &b, int tolerance = 12)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

// How many pixels of a region are close to a colour.
int countNear(const QImage &image, const QRect &region, const QColor &colour)
{
    int count = 0;
    // QRect's bottom() and right() name the last row and column inside the rectangle, hence <= in
    // both loops. An empty region runs neither loop and counts 0.
    for (int y = region.top(); y <= region.bottom(); ++y) {
        for (int x = region.left(); x <= region.right(); ++x) {
            // Parts of the region outside the image are skipped. Widget coordinates are used
            // directly as image pixels, which holds at a device pixel ratio of 1.
            if (image.rect().contains(x, y) && near(image.pixelColor(x, y), colour, 40))
                ++count;
        }
    }
    return count;
}

// The pixel of a region that stands out most from the background: the core
// of whatever text is drawn there.
QColor strongestInk(const QImage &image, const QRect &region, const QColor &background)
{
    QColor best = background;
    // Starting below zero lets the first pixel win even if it equals the background. A region
    // wholly outside the image gives the background colour back.
    int bestDistance = -1;
    for (int y = region.top(); y <= region.bottom(); ++y) {
        for (int x = region.left(); x <= region.right(); ++x) {
            if (!image.rect().contains(x, y))
                continue;
            const QColor c = image.pixelColor(x, y);
            // Sums the three channel differences. Green (48, 209, 88) on the tile grey (44, 44,
            // 46) scores 4 + 165 + 42 = 211, while a half-blended edge pixel of the same glyph
            // scores about half that and loses.
            const int distance = std::abs(c.red() - background.red()) +
                                 std::abs(c.green() - background.green()) +
                                 std::abs(c.blue() - background.blue());
            if (distance > bestDistance) {
                bestDistance = distance;
                best = c;
            }
        }
    }
    return best;
}

// Sizes the widget before showing it, then lets pending events run so that layout has settled
// before the grab. The widget stays shown, so geometry read from it afterwards matches the
// returned image.
QImage render(QWidget &widget, QSize size)
{
    widget.resize(size);
    widget.show();
    QCoreApplication::processEvents();
    return widget.grab().toImage();
}

} // namespace

// Qt Test finds the private slots through the meta-object, so declaring a slot in this section is
// enough to have it run. The class has no fields; each test builds its own widgets.
class OfficeReportTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { installVelkTheme(*qApp); }

    void kpiDelta_data()
    {
        // The percentage is (current - previous) / previous, rounded: 200 to 250 gives +25%, and 3
        // to 1 gives -66.7%, shown as -67%.
        QTest::addColumn<double>("previous");
        QTest::addColumn<double>("current");
        QTest::addColumn<bool>("lowerIsBetter");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QRgb>("colour");
        QTest::newRow("rise is better")
            << 200.0 << 250.0 << false << QStringLiteral("▲ +25% ") << QRgb(0xFF30D158);
        // lowerIsBetter swaps the colour only. The arrow and the sign keep following the direction
        // of the change.
        QTest::newRow("rise is worse")
            << 200.0 << 250.0 << true << QStringLiteral("▲ +25% ") << QRgb(0xFFFF453A);
        QTest::newRow("fall") << 3.0 << 1.0 << false << QStringLiteral("▼ -67% ") << QRgb(0xFFFF453A);
        QTest::newRow("fall is better")
            << 3.0 << 1.0 << true << QStringLiteral("▼ -67% ") << QRgb(0xFF30D158);
        // The change is exactly 0.5%, and the next row is exactly -0.5%. Halves go away from zero
        // on both sides, so neither shows as 0%.
        QTest::newRow("half up") << 200.0 << 201.0 << false << QStringLiteral("▲ +1% ") << QRgb(0xFF30D158);
        QTest::newRow("half down") << 200.0 << 199.0 << false << QStringLiteral("▼ -1% ") << QRgb(0xFFFF453A);
        // A previous value of 0 leaves nothing to divide by, so a dash in neutral grey stands in
        // for the percentage.
        QTest::newRow("no previous") << 0.0 << 50.0 << false << QStringLiteral("- ") << QRgb(0xFFAEAEB2);
        QTest::newRow("equal") << 80.0 << 80.0 << false << QStringLiteral("0% ") << QRgb(0xFFAEAEB2);
    }
    // Text and colour, and the colour where the delta is drawn.
    void kpiDelta()
    {
        QFETCH(double, previous);
        QFETCH(double, current);
        QFETCH(bool, lowerIsBetter);
        QFETCH(QString, text);
        QFETCH(QRgb, colour);
        const OfficeKpi kpi{.label = QStringLiteral("Выручка"),
                            .value = QStringLiteral("1 250 000"),
                            .current = current,
                            .previous = previous,
                            .caption = QStringLiteral("к прошлой неделе"),
                            .lowerIsBetter = lowerIsBetter};
        QCOMPARE(OfficeKpiTile::deltaText(kpi), text);
        QCOMPARE(OfficeKpiTile::deltaColour(kpi).rgba(), colour);
        OfficeKpiTile tile(kpi);
        const QImage shot = render(tile, {260, tile.heightForWidth(260)});
        // The literal is the background the ink is measured against. Taking the strongest pixel
        // avoids the blended edges of the glyphs, whose colours lie between text and background.
        const QColor ink = strongestInk(shot, tile.deltaRect(), QColor::fromRgba(0xFF2C2C2E));
        QVERIFY2(near(ink, QColor::fromRgba(colour), 40), qPrintable(ink.name()));
        // The figure itself is drawn in the main text colour.
        QVERIFY(countNear(shot, tile.valueRect(), QColor::fromRgba(0xFFF2F2F7)) > 20);
    }

    // 200 to 250 would give a green +25%, so finding no green pixel shows that the missing caption
    // alone turns the delta off.
    void kpiWithoutCaptionHasNoDelta()
    {
        OfficeKpiTile tile({.label = QStringLiteral("Чеки"),
                            .value = QStringLiteral("120"),
                            .current = 250,
                            .previous = 200});
        QVERIFY(!tile.showsDelta());
        const QImage shot = render(tile, {260, tile.heightForWidth(260)});
        QCOMPARE(countNear(shot, shot.rect(), QColor::fromRgba(0xFF30D158)), 0);
        // The second tile has neither caption nor figures to compare. Equal heights mean that no
        // room is kept for a delta that is not drawn.
        QCOMPARE(tile.heightForWidth(260),
                 OfficeKpiTile({.label = QStringLiteral("Чеки"), .value = QStringLiteral("120")})
                     .heightForWidth(260));
    }

    void kpiAlertIsRed()
    {
        OfficeKpiTile tile(
            {.label = QStringLiteral("Списания"), .value = QStringLiteral("88"), .alert = true});
        const QImage shot = render(tile, {200, tile.heightForWidth(200)});
        // Asks for more than 10 matching pixels, so a single stray match does not pass for a red
        // figure.
        QVERIFY(countNear(shot, tile.valueRect(), QColor::fromRgba(0xFFFF453A)) > 10);
    }

    void tileGrid_data()
    {
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("tiles");
        QTest::addColumn<int>("rows");
        // Rows are the tiles divided by the columns, rounded up: 5 in 4 needs 2. A column count
        // below 1 is taken as 1, so 3 tiles in 0 columns make 3 rows.
        QTest::newRow("5 in 4") << 4 << 5 << 2;
        QTest::newRow("4 in 4") << 4 << 4 << 1;
        QTest::newRow("zero columns count as one") << 0 << 3 << 3;
        QTest::newRow("negative columns count as one") << -2 << 2 << 2;
        QTest::newRow("no tiles") << 3 << 0 << 0;
    }
    void tileGrid()
    {
        QFETCH(int, columns);
        QFETCH(int, tiles);
        QFETCH(int, rows);
        QList<QWidget *> list;
        for (int i = 0; i < tiles; ++i)
            list << new OfficeKpiTile({.label = QString::number(i), .value = QString::number(i)});
        OfficeTileGrid grid(columns, list);
        grid.resize(830, grid.heightForWidth(830));
        grid.show();
        QCoreApplication::processEvents();
        const int perRow = std::max(1, columns);
        // Neighbouring tiles are 10 px apart. The width of 830 divides evenly for the column
        // counts used with tiles: 4 columns give (830 - 30) / 4 = 200, and 1 column gives 830, so
        // integer division loses nothing.
        const int cell = (830 - 10 * (perRow - 1)) / perRow;
        // Tiles in one row share the same y, so the number of distinct values is the number of
        // rows. With no tiles the set stays empty and matches 0.
        QSet<int> tops;
        for (QWidget *tile : list) {
            QCOMPARE(tile->width(), cell);
            tops.insert(tile->y());
        }
        QCOMPARE(int(tops.size()), rows);
        if (tiles == 5 && columns == 4) // the lone tile of the last row starts the row
            QCOMPARE(list[4]->x(), list[0]->x());
    }

    void barGaps_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("gap");
        // 14 and 15 stand on either side of the point where the gap drops from 6 to 2.
        QTest::newRow("14") << 14 << 6;
        QTest::newRow("15") << 15 << 2;
        QTest::newRow("1") << 1 << 6;
    }
    void barGaps()
    {
        QFETCH(int, count);
        QFETCH(int, gap);
        // The round brackets matter: they make count items of 1.0, where braces would make a list
        // of two numbers.
        OfficeBarChart chart({.values = QList<double>(count, 1.0)});
        chart.resize(600, chart.sizeHint().height());
        QCOMPARE(OfficeBarChart::gapFor(count), gap);
        // A lone bar has no neighbour to measure to. The slots are floating-point rectangles,
        // whose right() is the true edge, so the difference is the gap itself without a one-pixel
        // correction.
        if (count > 1)
            QCOMPARE(qRound(chart.slotRect(1).left() - chart.slotRect(0).right()), gap);
    }

    void barHeights_data()
    {
        QTest::addColumn<QList<double>>("values");
        QTest::addColumn<QList<double>>("fractions");
        QTest::addColumn<bool>("empty");
        // A bar's fraction is its value over the largest one, so 5 of 10 gives 0.5. A zero still
        // gets 0.01 and does not vanish.
        QTest::newRow("0, 5, 10") << QList<double>{0, 5, 10} << QList<double>{0.01, 0.5, 1.0} << false;
        // Without a positive value the chart counts as empty, yet barFraction still answers: 0.02
        // for the negative value and 0.01 for the zero.
        QTest::newRow("-3, 0") << QList<double>{-3, 0} << QList<double>{0.02, 0.01} << true;
        // 1 / 1000 would be 0.001. It is raised to 0.02, which keeps a tiny bar taller than that
        // of a zero.
        QTest::newRow("tiny beside huge") << QList<double>{1, 1000} << QList<double>{0.02, 1.0} << false;
        QTest::newRow("none") << QList<double>{} << QList<double>{} << true;
    }
    void barHeights()
    {
        QFETCH(QList<double>, values);
        QFETCH(QList<double>, fractions);
        QFETCH(bool, empty);
        OfficeBarChart chart({.values = values, .emptyText = QStringLiteral("Нет данных")});
        QCOMPARE(chart.isEmptyChart(), empty);
        for (int i = 0; i < values.size(); ++i)
            QCOMPARE(OfficeBarChart::barFraction(values, i), fractions[i]);
        // The size is the first index past the end, and for the empty list that is index 0.
        QCOMPARE(OfficeBarChart::barFraction(values, int(values.size())), 0.0); // out of range
    }

    // Pixel probes: full bars at 0.9, a highlighted bar keeps it and the
    // others dim to 0.45; a zero bar is faint.
    void barOpacities_data()
    {
        QTest::addColumn<std::optional<int>>("highlighted");
        QTest::newRow("none") << std::optional<int>();
        QTest::newRow("index 2") << std::optional<int>(2);
    }
    void barOpacities()
    {
        QFETCH(std::optional<int>, highlighted);
        const QList<double> values{4, 4, 4, 4, 0};
        OfficeBars bars{.values = values,
                        .labels = {QStringLiteral("пн"), QStringLiteral("вт"), QStringLiteral("ср"),
                                   QStringLiteral("чт"), QStringLiteral("пт")},
                        .highlighted = highlighted};
        // On a black background, blending is a plain multiplication of the bar colour by its
        // opacity. Blue (10, 132, 255) becomes (9, 118, 229) at 0.9 and (4, 59, 114) at 0.45,
        // which is what the probe below expects.
        QWidget frame;
        frame.setAutoFillBackground(true);
        QPalette p = frame.palette();
        p.setColor(QPalette::Window, Qt::black);
        frame.setPalette(p);
        // The chart is a child of the frame, which deletes it, so it must not live on the stack
        // here. It sits at the frame's origin, so its bar rectangles can be used on the frame's
        // image unchanged.
        auto *chart = new OfficeBarChart(bars, &frame);
        chart->resize(500, chart->sizeHint().height());
        const QImage shot = render(frame, {500, chart->height()});
        const QColor blue = QColor::fromRgba(0xFF0A84FF);
        for (int i = 0; i < values.size(); ++i) {
            const double opacity = OfficeBarChart::barOpacity(bars, i);
            // The zero test comes first, so the last bar stays at 0.15 whatever is highlighted.
            // With index 2 highlighted the bars expect 0.45, 0.45, 0.9, 0.45 and 0.15.
            const double expected = values[i] == 0 ? 0.15 : (!highlighted || *highlighted == i) ? 0.9 : 0.45;
            QCOMPARE(opacity, expected);
            // A zero bar is checked by its number only; at a fraction of 0.01 it offers hardly any
            // area to probe.
            if (values[i] == 0)
                continue;
            const QPoint centre = chart->barRect(i).center().toPoint();
            const QColor seen = shot.pixelColor(centre);
            QVERIFY2(near(seen,
                          QColor(int(blue.red() * expected), int(blue.green() * expected),
                                 int(blue.blue() * expected)),
                          6),
                     qPrintable(QStringLiteral("bar %1 is %2").arg(i).arg(seen.name())));
        }
    }

    void axisLabels_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<QStringList>("shown");
        const QStringList labels{QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"),
                                 QStringLiteral("3"), QStringLiteral("4")};
        // A label stays when its index is a multiple of the step. The others become empty strings
        // and are not removed, so each label keeps its own slot.
        QTest::newRow("step 2") << 2 << QStringList{"0", "", "2", "", "4"};
        QTest::newRow("step 1") << 1 << labels;
        QTest::newRow("step 0 counts as 1") << 0 << labels;
        QTest::newRow("negative step counts as 1") << -4 << labels;
    }
    void axisLabels()
    {
        QFETCH(int, step);
        QFETCH(QStringList, shown);
        OfficeBarChart chart(
            {.values = {1, 2, 3, 4, 5}, .labels = {"0", "1", "2", "3", "4"}, .labelStep = step});
        QStringList seen;
        for (int i = 0; i < 5; ++i)
            seen << chart.axisLabel(i);
        QCOMPARE(seen, shown);
        render(chart, {400, chart.sizeHint().height()}); // paints without trouble
    }

    void barTapReportsSlot()
    {
        // -1 is no slot index, so a tap that never arrives cannot be mistaken for slot 0.
        int tapped = -1;
        OfficeBarChart chart({.values = {1, 0, 3}, .onTap = [&](int i) { tapped = i; }});
        chart.resize(300, chart.sizeHint().height());
        chart.show();
        // The top of an empty slot still counts: the whole height is the target.
        QTest::mouseClick(&chart, Qt::LeftButton, {}, QPoint(int(chart.slotRect(1).center().x()), 2));
        QCOMPARE(tapped, 1);
    }

    // A finger held on a slot shows that slot's tooltip, and letting go is
    // then no tap; a short press is a tap and shows nothing.
    void barHoldShowsTooltip_data()
    {
        QTest::addColumn<int>("holdMs");
        QTest::addColumn<QString>("tooltip");
        QTest::addColumn<int>("tapped");
        // Taken from the platform's own setting, so the held row lasts exactly as long as a hold
        // needs. Reaching the interval already counts as held.
        const int hold = QGuiApplication::styleHints()->mousePressAndHoldInterval();
        QTest::newRow("short press") << 50 << QString() << 2;
        QTest::newRow("held") << hold << QStringLiteral("Ср: 300 000") << -1;
    }
    void barHoldShowsTooltip()
    {
        QFETCH(int, holdMs);
        QFETCH(QString, tooltip);
        QFETCH(int, tapped);
        TestClock clock;
        Clock::setInstance(&clock);
        int tappedIndex = -1;
        {
            // The inner block destroys the chart while the test clock is still installed. Only
            // then is the global clock reset, and the TestClock itself goes last.
            OfficeBarChart chart({.values = {1, 2, 3},
                                  .tooltips = {"Пн: 100 000", "Вт: 200 000", "Ср: 300 000"},
                                  .onTap = [&](int i) { tappedIndex = i; }});
            chart.resize(300, chart.sizeHint().height());
            chart.show();
            QVERIFY(QTest::qWaitForWindowExposed(&chart));
            const QPoint at = chart.slotRect(2).center().toPoint();
            QTest::mousePress(&chart, Qt::LeftButton, {}, at);
            // Moves the test clock by hand, so the hold needs no real waiting.
            clock.advance(holdMs);
            // Read while the button is still down. No visible tooltip counts as an empty text,
            // which the short press expects.
            QCOMPARE(QToolTip::isVisible() ? QToolTip::text() : QString(), tooltip);
            QTest::mouseRelease(&chart, Qt::LeftButton, {}, at);
            QCOMPARE(tappedIndex, tapped);
            // QToolTip is shared by the whole application, so it is hidden here to keep it out of
            // the next row.
            QToolTip::hideText();
        }
        Clock::setInstance(nullptr);
    }

    void shares_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("total");
        QTest::addColumn<QString>("percent");
        QTest::addColumn<double>("bar");
        // 1 / 8 is 12.5%. The text rounds it to 13%, while the bar keeps the exact 0.125.
        QTest::newRow("one eighth") << 1.0 << 8.0 << QStringLiteral("13%") << 0.125;
        QTest::newRow("total 0") << 5.0 << 0.0 << QStringLiteral("0%") << 0.0;
        // The text may leave the range of 0 to 100%, but the bar is held between 0 and 1. 12 of 8
        // reads 150% with a full bar, and -2 of 8 reads -25% with an empty one.
        QTest::newRow("above the total") << 12.0 << 8.0 << QStringLiteral("150%") << 1.0;
        QTest::newRow("negative value") << -2.0 << 8.0 << QStringLiteral("-25%") << 0.0;
    }
    void shares()
    {
        QFETCH(double, value);
        QFETCH(double, total);
        QFETCH(QString, percent);
        QFETCH(double, bar);
        OfficeShareList list({{QStringLiteral("Наличные"), value}}, total,
                             [](double v) { return QString::number(v); });
        // The lookup goes by object name, so these two names have to stay in step with the widget.
        // The list holds one share, so there is one row to find.
        QCOMPARE(list.findChild<QLabel *>(QStringLiteral("sharePercent"))->text(), percent);
        QCOMPARE(list.findChild<QWidget *>(QStringLiteral("shareBar"))->property("fraction").toDouble(), bar);
    }

    void periodChipsReportEveryTap()
    {
        QList<QVariant> reported;
        OfficePeriodChips chips(
            {{QStringLiteral("day"), QStringLiteral("День")},
             {QStringLiteral("week"), QStringLiteral("Неделя")}},
            QStringLiteral("week"), [&](const QVariant &v) { reported << v; },
            QStringLiteral("04.03 – 10.03"));
        chips.resize(500, 66);
        chips.show();
        QCoreApplication::processEvents();
        QCOMPARE(chips.chips()[1]->property("selected").toBool(), true);
        // This chip is the selected one already, and tapping it must still be reported.
        QTest::mouseClick(chips.chips()[1], Qt::LeftButton);
        QTest::mouseClick(chips.chips()[0], Qt::LeftButton);
        QCOMPARE(reported, (QList<QVariant>{QStringLiteral("week"), QStringLiteral("day")}));
    }

    void rangeBoundsFollowTheClock()
    {
        TestClock clock(QDateTime(QDate(2026, 6, 15), QTime(12, 0), QTimeZone::utc()));
        Clock::setInstance(&clock);
        const auto [first, last] = officeRangeBounds();
        // Reset before the comparisons: a failing QCOMPARE returns at once and would leave the
        // global pointing at a clock that no longer exists.
        Clock::setInstance(nullptr);
        QCOMPARE(first, QDate(2023, 1, 1));
        // The upper bound is the local date, which can differ from the UTC one. At UTC+13, noon on
        // the 15th is already 01:00 on the 16th, so the expected value is converted in the same
        // way.
        QCOMPARE(last, QDateTime(QDate(2026, 6, 15), QTime(12, 0), QTimeZone::utc()).toLocalTime().date());
    }

    // Side by side from 840 px; the left card keeps half the width alone.
    void formColumns_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("withRight");
        QTest::addColumn<bool>("sideBySide");
        QTest::newRow("839") << 839 << true << false;
        QTest::newRow("840") << 840 << true << true;
        // An absent right card does not let the left one grow: it still gets (840 - 16) / 2 = 412
        // px.
        QTest::newRow("840, no right") << 840 << false << true;
        QTest::newRow("600, no right") << 600 << false << false;
    }
    void formColumns()
    {
        QFETCH(int, width);
        QFETCH(bool, withRight);
        QFETCH(bool, sideBySide);
        QList<QWidget *> right;
        if (withRight)
            right << new QLabel(QStringLiteral("Цена"));
        OfficeFormColumns columns({new QLabel(QStringLiteral("Название"))}, right, QStringLiteral("Основное"),
                                  QStringLiteral("Цены"));
        columns.resize(width, columns.heightForWidth(width));
        columns.show();
        QCoreApplication::processEvents();
        QCOMPARE(bool(columns.rightCard()), withRight);
        if (sideBySide) {
            QCOMPARE(columns.leftCard()->width(), (width - 16) / 2);
            if (withRight)
                QCOMPARE(columns.rightCard()->y(), columns.leftCard()->y());
        } else {
            QCOMPARE(columns.leftCard()->width(), width);
            // When stacked, the right card starts 16 px below the left one, the same gap as
            // between the columns.
            if (withRight)
                QCOMPARE(columns.rightCard()->y(), columns.leftCard()->height() + 16);
        }
    }

    void cardHeader_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("trailing");
        QTest::addColumn<bool>("header");
        QTest::newRow("titled") << QStringLiteral("Отзывы") << false << true;
        QTest::newRow("a trailing control alone") << QString() << true << true;
        // Rows alone: no empty band above the first one.
        QTest::newRow("untitled") << QString() << false << false;
    }
    void cardHeader()
    {
        QFETCH(QString, title);
        QFETCH(bool, trailing);
        QFETCH(bool, header);
        auto *child = new QLabel(QStringLiteral("Строка"));
        OfficeCard card(title, child, trailing ? new QLabel(QStringLiteral("…")) : nullptr, true);
        card.resize(400, card.sizeHint().height());
        card.show();
        QCoreApplication::processEvents();
        // The title label exists whenever there is a header, even if the title is empty and only a
        // trailing control is given.
        QCOMPARE(bool(card.findChild<QLabel *>(QStringLiteral("cardTitle"))), header);
        // A header pushes the content down; without one the content starts at y 0.
        QCOMPARE(child->y() > 0, header);
    }

    void segments_data()
    {
        QTest::addColumn<int>("options");
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("stacked");
        QTest::newRow("two fit") << 2 << 400 << false;
        // Three segments in 200 px get 66 px each and two get 100. With 32 px of padding, both 200
        // px rows hold only while the first label is 35 to 68 px wide.
        QTest::newRow("a third one no longer fits") << 3 << 200 << true;
        QTest::newRow("two in the same width fit") << 2 << 200 << false;
    }
    void segments()
    {
        QFETCH(int, options);
        QFETCH(int, width);
        QFETCH(bool, stacked);
        QList<OfficeOption> list;
        const QStringList labels{QStringLiteral("Кухня"), QStringLiteral("Бар"), QStringLiteral("Склад")};
        for (int i = 0; i < options; ++i)
            list << OfficeOption{i, labels[i]};
        QVariant chosen;
        OfficeSegments control(list, 0, [&](const QVariant &v) { chosen = v; });
        // Make the widest label decide the case exactly at this width.
        const int widest = QFontMetrics(control.font()).horizontalAdvance(labels[0]);
        const int share = width / options;
        const bool fits = share >= widest + 32;
        // Checks the table against the font actually in use before asking the control, so an
        // unusual font fails here and not in the layout checks.
        QCOMPARE(!fits, stacked);
        QCOMPARE(control.stackedAt(width), stacked);
        control.resize(width, control.heightForWidth(width));
        control.show();
        // Each line is 52 px high: 52 when the segments fit side by side, 156 for three stacked.
        QCOMPARE(control.height(), fits ? 52 : 52 * options);
        QTest::mouseClick(&control, Qt::LeftButton, {}, control.segmentRect(options - 1).center());
        QCOMPARE(chosen, QVariant(options - 1));
        // Cleared so that a callback from the next click would show; otherwise the earlier value
        // would hide it.
        chosen = QVariant();
        QTest::mouseClick(&control, Qt::LeftButton, {}, control.segmentRect(0).center());
        QCOMPARE(chosen, QVariant()); // the selected one: nothing changes
    }
};

VELK_TEST(OfficeReportTest)

#include "office_report_test.moc"
