/*
 * Shows the receipt preview panel and compares its text with the lines the printing code makes for
 * the same layout. The expected text runs through previewLines and slipDisplayLines at 42 columns,
 * and the shown text is gathered from the slip's labels, so both sides are flat lists of lines. A
 * test clock is in place during each test.
 */
#include "paper_fixture.h"
#include "test_main.h"

#include "core/paper/slip_display_lines.h"
#include "kit/paper/slip_view.h"
#include "platform/clock.h"
#include "printing/receipt_printer.h"
#include "printing/ui/receipt_preview.h"
#include "sync/offline_store.h"

#include <QFontInfo>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

using namespace velk;
using namespace velk::platform;
using namespace velk::core;
using namespace velk::sync;
using namespace velk::printing;
using namespace velk::kit;
using namespace paper;
using namespace Qt::StringLiterals;

// The layout screen's preview panel.
class ReceiptPreviewTest : public QObject
{
    Q_OBJECT

private:
    TestClock m_clock;

    // One label may hold several lines, so each text is split at its line breaks; an empty label
    // still counts as one empty line.
    static QStringList shownText(const SlipView *slip)
    {
        QStringList out;
        for (const QLabel *label : slip->findChildren<QLabel *>(u"slipText"_s))
            out += label->text().split(u'\n');
        return out;
    }

private Q_SLOTS:
    void init() { Clock::setInstance(&m_clock); }
    // The global clock pointer must not outlive m_clock, which belongs to this object.
    void cleanup() { Clock::setInstance(nullptr); }

    // The sample slip at 42, black monospace, unfolded, with its title; a
    // panel narrower than the paper scrolls across and never folds a line.
    void showsTheSampleSlip()
    {
        ReceiptLayout layout = quietLayout();
        layout.vatPercent = 12;
        ReceiptPreview panel(layout, u"Превью"_s);
        // The width of 220 has to stay below the paper's width, or the horizontal scroll range
        // checked below would be zero.
        panel.resize(220, 400);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));

        QVERIFY(panel.findChild<QLabel *>() && panel.findChildren<QLabel *>().first()->text() == u"Превью"_s);
        const SlipView *slip = panel.slipView();
        const QStringList expected =
            slipDisplayLines(ReceiptPrinter::previewLines(layout, OfflineStore::instance().menu().get()), 42);
        QCOMPARE(shownText(slip), expected);
        for (const QLabel *label : slip->findChildren<QLabel *>(u"slipText"_s)) {
            QVERIFY(!label->wordWrap());
            QCOMPARE(label->palette().color(QPalette::WindowText), QColor(Qt::black));
            QVERIFY(QFontInfo(label->font()).fixedPitch());
            // The cast drops a fraction of the paper width, so a label less than a pixel narrower
            // still passes.
            QVERIFY(label->width() >= int(slip->paperWidth()));
        }
        QCOMPARE(panel.across()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QTRY_VERIFY(panel.across()->horizontalScrollBar()->maximum() > 0);
        // The whole slip stands in the scroll's height: only the panel scrolls down.
        QVERIFY(panel.across()->height() >= slip->height());
    }

    // A new layout is shown in the same slip view.
    void setDataUpdatesInPlace()
    {
        ReceiptLayout layout = quietLayout();
        ReceiptPreview panel(layout, u"Превью"_s);
        const SlipView *slip = panel.slipView();
        layout.language = u"en"_s;
        panel.setData(layout, u"Preview"_s);
        // Comparing addresses proves the view was kept; a replaced view would also leave the
        // pointer read on the next line stale.
        QCOMPARE(panel.slipView(), slip);
        QVERIFY(shownText(slip).contains(row(u"MARGHERITA PIZZA"_s, u"1"_s, u"73 000"_s, 42)));
    }
};

VELK_TEST(ReceiptPreviewTest)
#include "receipt_preview_test.moc"
