/*
 * Checks how a receipt slip is drawn on screen, from the lowest layer up. slipDisplayLines() turns
 * control lines into plain text, SlipView groups those lines into widgets, and receiptLogoBmp()
 * wraps the logo's raster into a BMP file that is kept in a cache. The table-driven tests take
 * their input from the _data slot of the same name, while the BMP tests spell out the expected
 * bytes.
 */
#include "control_line.h"
#include "test_main.h"

#include "core/menu/receipt_layout.h"
#include "core/paper/receipt_logo_bmp.h"
#include "core/paper/slip_display_lines.h"
#include "kit/paper/ean13_barcode_view.h"
#include "kit/paper/slip_view.h"

#include <QImage>
#include <QLabel>
#include <QTest>
#include <QtEndian>

using namespace velk;
using namespace velk::core;
using namespace velk::kit;
using namespace Qt::StringLiterals;

namespace {

// A raster row takes whole bytes, so the width is rounded up: 8 dots need 1 byte, 9 would need 2,
// and 576 by 16 dots need 72 * 16 = 1152 bytes. A set bit is a black dot, so the default fill
// gives an all-black logo.
ReceiptLayout logoLayout(qint64 width, qint64 height, char fill = char(0xFF))
{
    ReceiptLayout layout;
    layout.width = width;
    layout.height = height;
    layout.logoBytes = QByteArray(qsizetype((width + 7) / 8 * height), fill);
    return layout;
}

// Reads four bytes starting at any offset, aligned or not. The caller must make sure that at + 4
// does not pass the end of the array.
quint32 u32(const QByteArray &b, int at)
{
    return qFromLittleEndian<quint32>(b.constData() + at);
}

} // namespace

// Slips on screen: the text of control lines, the blocks a slip splits into,
// the logo's picture and its drawn size.
class SlipViewTest : public QObject
{
    Q_OBJECT
private slots:
    void displayLines_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("width");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("logo shows nothing") << control(u"LOGO"_s) << 48 << QStringList();
        // Centring pads on the left only: 8 characters on paper 16 wide leave (16 - 8) / 2 = 4
        // blanks in front and nothing behind.
        QTest::newRow("big line centred")
            << control(u"BIG:Velk POS"_s) << 16 << QStringList{u"    Velk POS"_s};
        QTest::newRow("big line as long as the paper")
            << control(u"BIG:0123"_s) << 4 << QStringList{u"0123"_s};
        QTest::newRow("bold") << control(u"B:Итого"_s) << 32 << QStringList{u"Итого"_s};
        QTest::newRow("tall") << control(u"T:№ 12"_s) << 32 << QStringList{u"№ 12"_s};
        QTest::newRow("QR mark") << control(u"QR:https://x"_s) << 32
                                 << QStringList{QString(14, u' ') + u"[QR]"_s};
        // The mark is exactly as wide as this paper, so the padding is (4 - 4) / 2 = 0.
        QTest::newRow("QR on narrow paper") << control(u"QR:x"_s) << 4 << QStringList{u"[QR]"_s};
        // With its bars the text is 13 characters, and (32 - 13) / 2 = 9.5 is cut down to 9
        // blanks.
        QTest::newRow("barcode of any code, centred")
            << control(u"BC:ABC-1"_s) << 32 << QStringList{QString(9, u' ') + u"||| ABC-1 |||"_s};
        QTest::newRow("cut at 48") << control(u"CUT"_s) << 48 << QStringList{u"- "_s.repeated(24)};
        QTest::newRow("cut at 32") << control(u"CUT"_s) << 32 << QStringList{u"- "_s.repeated(16)};
        QTest::newRow("plain text") << u"Чай  1 x 5 000"_s << 32 << QStringList{u"Чай  1 x 5 000"_s};
    }
    void displayLines()
    {
        QFETCH(QString, line);
        QFETCH(int, width);
        QFETCH(QStringList, shown);
        QCOMPARE(slipDisplayLines({line}, width), shown);
    }

    void blocks_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QStringList>("kinds");
        QTest::newRow("text alone is one block")
            << QStringList{u"a"_s, control(u"B:b"_s), u"c"_s} << QStringList{u"text"_s};
        // The last digit is a real check digit: 4 + 3 * 6 = 22 and 22 + 8 = 30, a multiple of ten.
        // Another last digit would not be a valid EAN-13.
        QTest::newRow("valid EAN-13 splits the text")
            << QStringList{u"a"_s, control(u"BC:4600000000008"_s), u"c"_s}
            << QStringList{u"text"_s, u"bars"_s, u"text"_s};
        QTest::newRow("other codes stay text")
            << QStringList{u"a"_s, control(u"BC:ABC-1"_s), u"c"_s} << QStringList{u"text"_s};
        // The logo ends the text block before it even when there is no picture to show, so the
        // text gives two blocks and not one.
        QTest::newRow("logo without a layout still splits")
            << QStringList{u"a"_s, control(u"LOGO"_s), u"c"_s} << QStringList{u"text"_s, u"text"_s};
    }
    void blocks()
    {
        QFETCH(QStringList, lines);
        QFETCH(QStringList, kinds);
        SlipView view({.lines = lines, .width = 32, .layout = ReceiptLayout{.showLogo = false}});
        QStringList shown;
        // The cast gives null for any other widget, so whatever is not a barcode counts as text. A
        // logo label would too, which is why the layout here turns the logo off.
        for (QWidget *block : view.blocks())
            shown.append(qobject_cast<Ean13BarcodeView *>(block) ? u"bars"_s : u"text"_s);
        QCOMPARE(shown, kinds);
        // Index 1 is in range because the comparison above has already matched the kinds, and the
        // only row with bars has them second.
        if (kinds.contains(u"bars"_s))
            QCOMPARE(qobject_cast<Ean13BarcodeView *>(view.blocks()[1])->barWidth(), view.paperWidth());
    }

    // The paper looks the same in a right-to-left screen: short lines start
    // at its left edge and figures keep their order.
    void paperReadsLeftToRight()
    {
        const QStringList lines{u"Хлеб"_s, u"1 x 12 000"_s, control(u"B:Итого 12 000"_s)};
        QImage pictures[2];
        const Qt::LayoutDirection directions[] = {Qt::LeftToRight, Qt::RightToLeft};
        for (int i = 0; i < 2; ++i) {
            QWidget screen;
            screen.setLayoutDirection(directions[i]);
            // The screen owns the slip and deletes it at the end of each pass. The slip gets no
            // direction of its own, so it could only pick one up from this parent.
            auto *slip = new SlipView(
                {.lines = lines, .width = 32, .layout = ReceiptLayout{.showLogo = false}}, &screen);
            screen.show();
            QVERIFY(QTest::qWaitForWindowExposed(&screen));
            // No layout manages the slip inside the screen, so it must be given its full size
            // before it is grabbed.
            slip->adjustSize();
            pictures[i] = slip->grab().toImage();
        }
        // Two null images would compare equal, so an empty grab has to be ruled out first.
        QVERIFY(!pictures[0].isNull());
        QCOMPARE(pictures[1], pictures[0]);
    }

    void logoIsDrawnToPaperScale_data()
    {
        QTest::addColumn<int>("dots");
        QTest::addColumn<double>("share"); // of the paper width
        // The three rows follow from 576 dots being the full width of 48-column paper: 288 / 576 =
        // 0.5, while 800 / 576 is above 1 and is held at 1.
        QTest::newRow("576 fills the paper") << 576 << 1.0;
        QTest::newRow("288 takes half") << 288 << 0.5;
        QTest::newRow("800 is held to the paper") << 800 << 1.0;
    }
    void logoIsDrawnToPaperScale()
    {
        QFETCH(int, dots);
        QFETCH(double, share);
        SlipView view({.lines = {control(u"LOGO"_s)}, .width = 48, .layout = logoLayout(dots, 16)});
        const QList<QWidget *> blocks = view.blocks();
        QCOMPARE(blocks.size(), 1);
        auto *logo = qobject_cast<QLabel *>(blocks[0]);
        QVERIFY(logo);
        const QPixmap pixmap = logo->pixmap();
        // Rounds to the nearest pixel: half of a paper 401 pixels wide is 200.5 and gives 201. The
        // lower bound of 1 keeps the expected picture from having no width.
        QCOMPARE(pixmap.width(), qMax(1, int(std::lround(view.paperWidth() * share))));
        // Black dots stay black: no smoothing turns them grey.
        QCOMPARE(pixmap.toImage().pixelColor(pixmap.width() / 2, pixmap.height() / 2), QColor(Qt::black));
    }

    void bmpOfAnEightByTwoRaster()
    {
        ReceiptLayout layout = logoLayout(8, 2);
        layout.logoBytes = QByteArray("\xA5\x3C", 2);
        const QByteArray bmp = receiptLogoBmp(layout);
        // The headers take 14 + 40 bytes and the two-colour palette 8, so the pixels start at 62.
        // Each one-byte row is padded to 4 bytes, and 62 + 2 * 4 = 70.
        QCOMPARE(bmp.size(), 70);
        QCOMPARE(bmp.left(2), QByteArray("BM"));
        QCOMPARE(u32(bmp, 2), 70u);
        QCOMPARE(u32(bmp, 10), 62u);
        QCOMPARE(u32(bmp, 14), 40u);
        QCOMPARE(u32(bmp, 18), 8u);
        QCOMPARE(u32(bmp, 22), 2u);
        QCOMPARE(qFromLittleEndian<quint16>(bmp.constData() + 26), quint16(1));
        QCOMPARE(qFromLittleEndian<quint16>(bmp.constData() + 28), quint16(1));
        QCOMPARE(u32(bmp, 34), 8u);
        QCOMPARE(u32(bmp, 46), 2u);
        // Colour 0 is white and colour 1 black, so raster bits go into the file without being
        // inverted. The explicit length is needed because the literal contains zero bytes, at
        // which it would otherwise be cut.
        QCOMPARE(bmp.mid(54, 8), QByteArray("\xFF\xFF\xFF\x00\x00\x00\x00\x00", 8));
        // Rows bottom-up: the second raster row comes first.
        QCOMPARE(bmp.mid(62, 8), QByteArray("\x3C\x00\x00\x00\xA5\x00\x00\x00", 8));
        // Reading the file back through Qt's own decoder checks the header, palette and row order
        // together.
        const QImage image = QImage::fromData(bmp, "BMP");
        QCOMPARE(image.size(), QSize(8, 2));
        for (int x = 0; x < 8; ++x) {
            // The highest bit is the leftmost dot. 0xA5 is 10100101, so dots 0, 2, 5 and 7 of the
            // top row are black; 0x3C is 00111100, so dots 2 to 5 are black below.
            QCOMPARE(image.pixelColor(x, 0) == Qt::black, bool(0xA5 & (0x80 >> x)));
            QCOMPARE(image.pixelColor(x, 1) == Qt::black, bool(0x3C & (0x80 >> x)));
        }
    }

    void bmpIsComputedOncePerRasterAndDroppedWithIt()
    {
        // Sizes are compared with this starting count, so entries that were in the cache before do
        // not matter.
        const qsizetype before = receiptLogoBmpCacheSize();
        {
            const ReceiptLayout layout = logoLayout(16, 4, char(0x81));
            const QByteArray first = receiptLogoBmp(layout);
            const ReceiptLayout copy = layout; // the same raster
            QCOMPARE(receiptLogoBmp(copy).constData(), first.constData());
            QCOMPARE(receiptLogoBmpCacheSize(), before + 1);
            // A raster too short for its sizes is no picture.
            ReceiptLayout cut = layout;
            // Chopping gives this copy its own bytes and leaves the other two layouts whole. It
            // now has 7 bytes where 16 by 4 dots need 2 * 4 = 8.
            cut.logoBytes.chop(1);
            QVERIFY(receiptLogoBmp(cut).isEmpty());
        }
        // The layouts and the returned BMP have all gone out of scope here, and the entry must
        // have gone with them.
        QCOMPARE(receiptLogoBmpCacheSize(), before);
    }
};

VELK_TEST(SlipViewTest)
#include "slip_view_test.moc"
