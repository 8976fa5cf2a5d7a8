/*
 * Shows a shift report at several window widths and checks that its lines stay inside the visible
 * sheet. The data slot gives the line length, the window width and whether the full-size face is
 * expected; the test slot builds lines of exactly that length, waits for the layout and compares
 * geometry in the viewport's coordinates.
 */
#include "test_main.h"

#include "kit/paper/slip_view.h"
#include "kit/theme.h"
#include "till/ui/shift/shift_report_view.h"

#include <QApplication>
#include <QLabel>
#include <QScrollArea>
#include <QTest>

using namespace velk;
using namespace velk::printing;
using namespace velk::till;
using namespace velk::kit;
using namespace Qt::StringLiterals;

// The report sheet never scrolls sideways, so the whole width of its lines
// must be in view at any window width, the amounts at their right end too.
class ShiftReportViewTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { installVelkTheme(*qApp); }

    void linesFitTheSheet_data()
    {
        QTest::addColumn<int>("characters");
        QTest::addColumn<int>("viewWidth");
        QTest::addColumn<bool>("fullFace");

        QTest::newRow("80 mm in the modal's own width") << 48 << 480 << true;
        QTest::newRow("58 mm in the modal's own width") << 32 << 480 << true;
        QTest::newRow("80 mm in a phone-wide window") << 48 << 352 << false;
        QTest::newRow("58 mm in a phone-wide window") << 32 << 320 << false;
        QTest::newRow("80 mm where the window narrows") << 48 << 260 << false;
    }
    void linesFitTheSheet()
    {
        QFETCH(int, characters);
        QFETCH(int, viewWidth);
        QFETCH(bool, fullFace);
        const QString amount = u"12 345,68"_s;
        // The amount takes 9 characters, so at 48 the label is padded to 39 and at 32 to 23; the
        // last digit then stands in the last column.
        const QStringList lines{u"Выручка:"_s.leftJustified(characters - amount.size()) + amount,
                                QString(characters, u'-')};

        ShiftReportView view(lines, characters, PrinterSettings{});
        view.resize(viewWidth, 600);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));

        auto *scroll = view.findChild<QScrollArea *>(u"reportScroll"_s);
        QVERIFY(scroll);
        auto *text = view.slip()->findChild<QLabel *>(u"slipText"_s);
        QVERIFY(text);
        // Polled, so that a layout pass after the window is exposed can still finish. A viewport
        // 320 wide allows paper of at most 296.
        QTRY_VERIFY2(view.slip()->paperWidth() <= scroll->viewport()->width() - 24,
                     qPrintable(u"paper %1 in a sheet %2 wide"_s.arg(view.slip()->paperWidth())
                                    .arg(scroll->viewport()->width())));
        const QRect shown = QRect(text->mapTo(scroll->viewport(), QPoint(0, 0)), text->size());
        QVERIFY(scroll->viewport()->rect().contains(shown.topRight()));
        // A label inside the viewport could still cut its own text, so the text is measured too.
        QVERIFY(text->fontMetrics().horizontalAdvance(lines.first()) <= text->width());
        // Compared both ways: the narrow rows fail if the face stays at full size.
        QCOMPARE(text->font().pixelSize() == int(ShiftReportView::kFacePx), fullFace);
    }
};

VELK_TEST(ShiftReportViewTest)

#include "shift_report_view_test.moc"
