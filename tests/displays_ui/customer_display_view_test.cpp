/*
 * Checks the guests' display by what it draws. Helper functions build order and payment snapshots
 * and picture files; a test gives them to a new CustomerDisplayView and then reads the scene, a
 * list of items found by key, or the painted pixels. Most checks use the scene, as it names texts,
 * fonts and places directly; pixels are compared where kept drawings, picture cover or a readable
 * QR code matter. Amounts are in hundredths, so 5'500'000 is shown as "55 000". The test clock is
 * set before a view is made and removed after the view is gone.
 */
#include "test_main.h"

#include "core/paper/qr_matrix.h"
#include "displays/customer_display_look.h"
#include "displays/customer_display_snapshot.h"
#include "displays/ui/customer_display_view.h"
#include "platform/clock.h"

#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace velk;
using namespace velk::core;
using namespace velk::platform;
using namespace velk::displays;
using namespace Qt::StringLiterals;

namespace {

// At 320 × 180 the picture has the shape of a 1280 × 720 window, so it can fill that window
// without bars or cropping. PNG loses nothing, so the colour can be compared exactly.
QString savedFill(const QTemporaryDir &folder, const QString &name, QColor colour)
{
    QImage image(320, 180, QImage::Format_RGB32);
    image.fill(colour);
    const QString path = folder.filePath(name);
    image.save(path, "PNG");
    return path;
}

// Draws one pixel per module with a white border of four modules on each side, which QR readers
// need: a matrix of 29 gives a picture of 37 × 37. Any enlarging is left to the view. The text has
// to be one that can be encoded.
QString savedQr(const QTemporaryDir &folder, const QString &text)
{
    const std::optional<QrMatrix> matrix = QrMatrix::encode(text);
    const int quiet = 4;
    QImage image(matrix->size + 2 * quiet, matrix->size + 2 * quiet, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (int r = 0; r < matrix->size; ++r) {
        for (int c = 0; c < matrix->size; ++c) {
            // The matrix is asked by row and column, while setPixel takes x first, so the two swap
            // places.
            if (matrix->isDark(r, c))
                image.setPixel(c + quiet, r + quiet, qRgb(0, 0, 0));
        }
    }
    const QString path = folder.filePath(u"qr.png"_s);
    image.save(path, "PNG");
    return path;
}

// The sums are fixed and do not follow the lines given. They fit the two-line order of the
// overload below (3'600'000 + 1'900'000); a caller with other lines sets its own sums if they
// matter.
CustomerDisplaySnapshot building(QList<DisplayLine> lines)
{
    CustomerDisplaySnapshot s;
    s.phase = CustomerDisplayPhase::building;
    s.currency = u"сум"_s;
    s.lines = std::move(lines);
    s.subtotal = 5'500'000;
    s.total = 5'500'000;
    return s;
}

// Two lines: two lattes and a croissant.
CustomerDisplaySnapshot building()
{
    QList<DisplayLine> lines;
    lines.append({.title = u"Латте"_s, .qty = 2, .amount = 3'600'000});
    lines.append({.title = u"Круассан"_s, .qty = 1, .amount = 1'900'000});
    return building(std::move(lines));
}

// Builds the payment on the two-line order. With 2'000'000 paid, 3'500'000 remain; with nothing
// paid and 6'000'000 received, the change is 500'000. A received amount of 0 means no cash was
// handed over and gives no change; any other amount should cover the rest.
CustomerDisplaySnapshot paying(qint64 paid, qint64 received, std::optional<QString> qr = std::nullopt)
{
    CustomerDisplaySnapshot s = building();
    s.phase = CustomerDisplayPhase::payment;
    DisplayPayment p;
    p.methodLabel = u"Наличные"_s;
    p.toPay = 5'500'000;
    p.paid = paid;
    p.remaining = 5'500'000 - paid;
    p.received = received;
    p.change = received > 0 ? received - p.remaining : 0;
    p.qrPath = std::move(qr);
    s.payment = p;
    return s;
}

// A long order as a till sends it: modifiers, badges, struck amounts.
CustomerDisplaySnapshot longOrder(int count)
{
    QList<DisplayLine> lines;
    for (int i = 0; i < count; ++i) {
        DisplayLine line{
            .title = u"Позиция %1 с длинным названием"_s.arg(i + 1), .qty = 2, .amount = 3'240'000};
        line.detail = u"2 × 18 000 · овсяное молоко, сироп"_s;
        if (i % 3 == 0) {
            line.fullAmount = 3'600'000;
            line.badge = u"Акция −10 %"_s;
        }
        lines.append(line);
    }
    CustomerDisplaySnapshot s = building(std::move(lines));
    s.subtotal = 3'600'000LL * count;
    s.promoSavings = 360'000LL * ((count + 2) / 3);
    s.total = s.subtotal - s.promoSavings;
    return s;
}

// The view drawn into a picture of its size, as a window paints it.
QImage drawnView(CustomerDisplayView &view)
{
    QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
    // Starts transparent and leaves the window background out of the render flags, so a spot the
    // view fails to paint stays see-through and differs from the straight drawing.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    view.render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// What the view shows now, its scene drawn straight onto a picture, keeping
// nothing. Drawn twice: the very first drawing of a glyph at a size may
// differ by a shade from every later one.
QImage drawnStraight(const CustomerDisplayView &view,
                     QImage::Format format = QImage::Format_ARGB32_Premultiplied)
{
    const DisplayScene scene = view.scene();
    QImage image(view.size(), format);
    for (int time = 0; time < 2; ++time) {
        QPainter painter(&image);
        // Fills the whole picture on each pass, so neither the new image's undefined pixels nor
        // the first pass show through the second.
        painter.fillRect(image.rect(), scene.background);
        scene.paint(painter);
    }
    return image;
}

// What a QR reader makes of a picture; none without the reader.
std::optional<QString> scannedQr(const QImage &image, const QString &file)
{
    const QString zbarimg = QStandardPaths::findExecutable(u"zbarimg"_s);
    // No reader, or a picture that could not be saved, gives nullopt, and the caller skips. A
    // reader that runs but finds no code gives an empty string instead, so the caller's comparison
    // fails as it should.
    if (zbarimg.isEmpty() || !image.save(file, "PNG"))
        return std::nullopt;
    QProcess process;
    // All code types are switched off and QR alone is switched on again, so nothing else in the
    // picture is read as a barcode. The raw output is the bare text with a line end, which is
    // trimmed below.
    process.start(zbarimg, {u"--quiet"_s, u"--raw"_s, u"-Sdisable"_s, u"-Sqrcode.enable"_s, file});
    if (!process.waitForFinished(60000))
        return std::nullopt;
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

} // namespace

// The guests' display pages as drawn: what each page shows in which case,
// its scale, the promo pictures' turns on the clock, and grabs of it.
class CustomerDisplayViewTest : public QObject
{
    Q_OBJECT
    TestClock m_clock;
    std::unique_ptr<CustomerDisplayView> m_view;
    QTemporaryDir m_folder;

    // Replaces the view of an earlier call, so a reference returned before is dead after the next
    // call and after cleanup.
    CustomerDisplayView &view(QSize size = {1280, 720})
    {
        m_view = std::make_unique<CustomerDisplayView>();
        m_view->resize(size);
        return *m_view;
    }

private slots:
    void init() { Clock::setInstance(&m_clock); }
    void cleanup()
    {
        // The view goes before the clock is taken away, as its promo timer runs on that clock.
        m_view.reset();
        Clock::setInstance(nullptr);
    }

    void scale_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<qreal>("scale");
        QTest::addColumn<bool>("portrait");
        // The expected scales match the smaller of width / 1920 and height / 1080, held between
        // 0.45 and 2. For 1000 × 1100 that is 1000 / 1920 = 0.5208; for 800 × 480 it would be
        // 0.4167 and is raised to 0.45. Being a little taller than wide is not enough for
        // portrait, as the last row shows.
        QTest::newRow("1280 × 720") << QSize(1280, 720) << 0.6667 << false;
        QTest::newRow("3840 × 2160 held at 2") << QSize(3840, 2160) << 2.0 << false;
        QTest::newRow("800 × 480 held at 0.45") << QSize(800, 480) << 0.45 << false;
        QTest::newRow("1080 × 1920 portrait") << QSize(1080, 1920) << 0.5625 << true;
        QTest::newRow("1000 × 1100 not portrait") << QSize(1000, 1100) << 0.5208 << false;
    }

    // Sizes follow the scale: the heading's 46 and the lines' 36 on a grab
    // of the window's own size.
    void scale()
    {
        QFETCH(QSize, size);
        QFETCH(qreal, scale);
        QFETCH(bool, portrait);
        CustomerDisplayView &v = view(size);
        v.setSnapshot(building());
        // The table gives four decimals, hence the tolerance. At 0.6667 the heading's 46 becomes
        // 30.67 and is rounded to 31 pixels, and the lines' 36 becomes 24.
        QVERIFY(qAbs(v.scale() - scale) < 0.001);
        QCOMPARE(v.portrait(), portrait);
        const DisplayScene scene = v.scene();
        QCOMPARE(scene.find(u"heading"_s)->font.pixelSize(), int(std::lround(46 * scale)));
        QCOMPARE(scene.find(u"line.0.title"_s)->font.pixelSize(), int(std::lround(36 * scale)));
        // Portrait: the totals under the lines; landscape: beside them.
        const QRectF panel = scene.find(u"panel"_s)->rect;
        const QRectF heading = scene.find(u"heading"_s)->rect;
        QCOMPARE(panel.top() > heading.bottom(), portrait);
        QCOMPARE(v.grab().size(), size);
    }

    void promoTurns_data()
    {
        QTest::addColumn<int>("pictures");
        QTest::addColumn<QList<int>>("shown");
        QTest::newRow("one never changes") << 1 << QList<int>{0, 0, 0, 0};
        QTest::newRow("three take turns") << 3 << QList<int>{0, 1, 2, 0};
    }

    void promoTurns()
    {
        QFETCH(int, pictures);
        QFETCH(QList<int>, shown);
        CustomerDisplayLook look;
        // Each picture gets its own hue and file name, so no two promo paths are alike.
        for (int i = 0; i < pictures; ++i)
            look.promoPaths.append(
                savedFill(m_folder, u"p%1.png"_s.arg(i), QColor::fromHsv(i * 100, 200, 200)));
        CustomerDisplayView &v = view();
        v.setLook(look);
        for (int step = 0; step < shown.size(); ++step) {
            QCOMPARE(v.promoIndex(), shown[step]);
            // The index is checked first and the clock moved afterwards, so four checks mean four
            // turns. Three pictures then stand at index 1, which makes the return to 0 below a
            // real reset and not a leftover.
            m_clock.advance(CustomerDisplayView::kPromoMs);
        }
        // Back from an order: the first picture again, after a full 8 s.
        v.setSnapshot(building());
        QVERIFY(!v.promoTimerRunning());
        v.setSnapshot(CustomerDisplaySnapshot::idle());
        QCOMPARE(v.promoIndex(), 0);
        // One millisecond short of a full turn: the first picture must still show, so the time is
        // counted from the return to the idle page and not from the last turn before the order.
        m_clock.advance(CustomerDisplayView::kPromoMs - 1);
        QCOMPARE(v.promoIndex(), 0);
    }

    void idlePage_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("promos");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("nothing: only the welcome")
            << QString() << false << QStringList{u"Добро пожаловать!"_s};
        QTest::newRow("name and welcome")
            << u"Кофейня"_s << false << QStringList{u"Кофейня"_s, u"Добро пожаловать!"_s};
        // With promo pictures the welcome disappears and the name is the only text left.
        QTest::newRow("promos: the name on its badge") << u"Кофейня"_s << true << QStringList{u"Кофейня"_s};
    }

    void idlePage()
    {
        QFETCH(QString, name);
        QFETCH(bool, promos);
        QFETCH(QStringList, texts);
        CustomerDisplayLook look;
        look.venueName = name;
        if (promos)
            look.promoPaths = {savedFill(m_folder, u"red.png"_s, Qt::red)};
        CustomerDisplayView &v = view();
        v.setLook(look);
        QCOMPARE(v.scene().texts(), texts);
        if (promos) {
            // The picture covers the window, the badge over its corner.
            const QImage grab = v.grab().toImage();
            // This point is in the middle near the top, away from the badge. The plain red there
            // shows that the picture reaches that far and that nothing is laid over it.
            QCOMPARE(grab.pixelColor(640, 100), QColor(Qt::red));
            QVERIFY(v.scene().find(u"badge"_s));
        }
    }

    // A picture that cannot be read draws nothing; the rest stays.
    void unreadablePicture()
    {
        CustomerDisplayLook look;
        look.venueName = u"Кофейня"_s;
        // The file is never written. The badge still shows, so a listed promo picture is enough to
        // choose the promo layout, even if it cannot be read.
        look.promoPaths = {m_folder.filePath(u"missing.png"_s)};
        CustomerDisplayView &v = view();
        v.setLook(look);
        QVERIFY(!v.scene().find(u"promo"_s));
        QVERIFY(v.scene().find(u"badge"_s));
        // The same point as in idlePage, which now shows the bare background.
        QCOMPARE(v.grab().toImage().pixelColor(640, 100), QColor(0x16, 0x16, 0x18));
    }

    void totals_data()
    {
        QTest::addColumn<qint64>("subtotal");
        QTest::addColumn<qint64>("promo");
        QTest::addColumn<qint64>("rounding");
        QTest::addColumn<QStringList>("panel");
        QTest::newRow("nothing taken off: only the total")
            << qint64(5'500'000) << qint64(0) << qint64(0) << QStringList{u"Итого"_s, u"55 000"_s, u"сум"_s};
        // The rounding shows its minor digits, the total whole units.
        QTest::newRow("promotion and rounding of 45")
            << qint64(5'500'045) << qint64(300'000) << qint64(45)
            << QStringList{u"Сумма"_s, u"55 000"_s, u"Акции"_s,  u"−3 000"_s, u"Округление"_s,
                           u"−0.45"_s, u"Итого"_s,  u"52 000"_s, u"сум"_s};
    }

    void totals()
    {
        QFETCH(qint64, subtotal);
        QFETCH(qint64, promo);
        QFETCH(qint64, rounding);
        QFETCH(QStringList, panel);
        CustomerDisplaySnapshot s = building();
        s.subtotal = subtotal;
        s.promoSavings = promo;
        s.rounding = rounding;
        s.total = s.subtotal - promo - rounding;
        CustomerDisplayView &v = view();
        v.setSnapshot(s);
        const DisplayScene scene = v.scene();
        QStringList shown =
            scene.textsUnder(u"row."_s) + scene.textsUnder(u"caption."_s) + scene.textsUnder(u"amount."_s);
        QStringList expected = panel;
        // The texts are collected by group of keys and not in the order on the panel, so both
        // lists are sorted and only their contents are compared.
        std::sort(shown.begin(), shown.end());
        std::sort(expected.begin(), expected.end());
        QCOMPARE(shown, expected);
        // The order's lines must be untouched by the sums: the first line gives its quantity, its
        // amount and its title, in that order.
        QCOMPARE(scene.textsUnder(u"line."_s).mid(0, 3), (QStringList{u"2"_s, u"36 000"_s, u"Латте"_s}));
    }

    void payment_data()
    {
        QTest::addColumn<qint64>("paid");
        QTest::addColumn<qint64>("received");
        QTest::addColumn<QStringList>("captions");
        QTest::newRow("nothing paid yet")
            << qint64(0) << qint64(0) << QStringList{u"Способ оплаты"_s, u"К оплате"_s};
        QTest::newRow("after a part payment")
            << qint64(2'000'000) << qint64(0)
            << QStringList{u"Способ оплаты"_s, u"К оплате"_s, u"Оплачено"_s, u"Осталось"_s};
        // The received 6'000'000 is more than the 5'500'000 to pay, so the rows for cash and
        // change replace those for a part payment.
        QTest::newRow("with change") << qint64(0) << qint64(6'000'000)
                                     << QStringList{u"Способ оплаты"_s, u"К оплате"_s, u"Получено"_s,
                                                    u"Сдача"_s};
    }

    void payment()
    {
        QFETCH(qint64, paid);
        QFETCH(qint64, received);
        QFETCH(QStringList, captions);
        CustomerDisplayView &v = view();
        v.setSnapshot(paying(paid, received));
        const DisplayScene scene = v.scene();
        QStringList shown;
        // Keeps the captions and the names of the rows and leaves out the rows' values. The list
        // is not sorted, so the order in the scene is checked as well.
        for (const DisplaySceneItem &item : scene.items) {
            if (item.key.startsWith(u"caption.") ||
                (item.key.startsWith(u"row.") && !item.key.endsWith(u".value")))
                shown.append(item.text);
        }
        QCOMPARE(shown, captions);
        QCOMPARE(scene.find(u"method"_s)->text, u"Наличные"_s);
        // The lines stay beside the payment.
        QCOMPARE(scene.find(u"heading"_s)->text, u"Ваш заказ"_s);
    }

    // A card with a QR picture: the code replaces the lines, sharp enough
    // for a reader, while the payment panel stays.
    void qrPane()
    {
        const QString link = u"https://pay.example.test/velk/42"_s;
        CustomerDisplaySnapshot s = paying(0, 0, savedQr(m_folder, link));
        s.payment->methodLabel = u"Click"_s;
        CustomerDisplayView &v = view({1280, 720});
        v.setSnapshot(s);
        const DisplayScene scene = v.scene();
        QVERIFY(!scene.find(u"heading"_s));
        QCOMPARE(scene.find(u"qr.heading"_s)->text, u"Отсканируйте QR-код для оплаты"_s);
        // The stored code has one pixel per module; smoothing it while enlarging would blur the
        // edges between dark and light.
        QVERIFY(!scene.find(u"qr.picture"_s)->smooth);
        QCOMPARE(scene.find(u"method"_s)->text, u"Click"_s);
        const std::optional<QString> read = scannedQr(v.grab().toImage(), m_folder.filePath(u"grab.png"_s));
        // The skip comes after the scene checks, so those count even on a machine without the
        // reader.
        if (!read)
            QSKIP("zbarimg is not installed");
        QCOMPARE(*read, link);
    }

    void thanks_data()
    {
        QTest::addColumn<qint64>("change");
        QTest::addColumn<QStringList>("texts");
        // 450'000 is shown as "4 500 сум". All texts of the page are compared, so a stray line
        // would fail the case just as a missing one would.
        QTest::newRow("with change") << qint64(450'000)
                                     << QStringList{u"Спасибо!"_s, u"Ждём вас снова"_s, u"Ваша сдача"_s,
                                                    u"4 500 сум"_s};
        QTest::newRow("without change: no change lines")
            << qint64(0) << QStringList{u"Спасибо!"_s, u"Ждём вас снова"_s};
    }

    void thanks()
    {
        QFETCH(qint64, change);
        QFETCH(QStringList, texts);
        CustomerDisplaySnapshot s;
        s.phase = CustomerDisplayPhase::thanks;
        s.currency = u"сум"_s;
        s.change = change;
        CustomerDisplayView &v = view();
        v.setSnapshot(s);
        QCOMPARE(v.scene().texts(), texts);
    }

    void language_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("heading");
        QTest::newRow("Vietnamese") << u"vi"_s << u"Đơn của bạn"_s;
        // The language comes with the snapshot, and an unknown code falls back to Russian instead
        // of leaving the heading empty.
        QTest::newRow("no such language: Russian") << u"xx"_s << u"Ваш заказ"_s;
    }

    void language()
    {
        QFETCH(QString, locale);
        QFETCH(QString, heading);
        CustomerDisplaySnapshot s = building();
        s.locale = locale;
        CustomerDisplayView &v = view();
        v.setSnapshot(s);
        QCOMPARE(v.scene().find(u"heading"_s)->text, heading);
    }

    void linesDrawnAgain_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("1280 × 720") << QSize(1280, 720);
        QTest::newRow("3840 × 2160") << QSize(3840, 2160);
        QTest::newRow("1080 × 1920 portrait") << QSize(1080, 1920);
        QTest::newRow("800 × 480") << QSize(800, 480);
    }

    // A frame whose lines are as before draws them from what it kept, the
    // same to the last pixel as the scene drawn straight; new lines, or the
    // lines moving, are drawn anew, never from what was kept.
    void linesDrawnAgain()
    {
        QFETCH(QSize, size);
        CustomerDisplayView &v = view(size);
        CustomerDisplaySnapshot order = longOrder(40);
        v.setSnapshot(order);
        // The straight drawing comes first on purpose: it has each glyph drawn before the view
        // paints and keeps its lines, so a first drawing's odd shade cannot end up in what is
        // kept.
        const auto drawnAlike = [&v] {
            const QImage straight = drawnStraight(v);
            return drawnView(v) == straight;
        };
        // Checks come in pairs: the first frame has to draw the lines anew, the second may use
        // what the first one kept. Both must match the straight drawing.
        QVERIFY(drawnAlike());
        QVERIFY(drawnAlike());
        // A new total, the lines as they were.
        order.total -= 100'000;
        v.setSnapshot(order);
        QVERIFY(drawnAlike());
        QVERIFY(drawnAlike());
        // The same grabbed, as the gallery and a screenshot take it.
        for (int time = 0; time < 2; ++time) {
            const QImage grabbed = v.grab().toImage();
            // A grab may come in another pixel format, so the straight drawing is made in the same
            // one to keep the comparison exact.
            QCOMPARE(grabbed, drawnStraight(v, grabbed.format()));
        }

        // A new line: the list scrolls to its end and the highlight moves.
        const QImage before = drawnView(v);
        order.lines.append({.title = u"Десерт"_s, .qty = 1, .amount = 100'000});
        order.subtotal += 100'000;
        order.total += 100'000;
        v.setSnapshot(order);
        // Checked before the scroll has had time to finish, so a frame drawn with the lines on the
        // move is covered too.
        QVERIFY(drawnAlike());
        QVERIFY(drawnAlike());
        const DisplayScene scene = v.scene();
        // The end of the scroll is the height of all lines less the height in view. Neither
        // depends on how far the list has scrolled, so a scene taken earlier can be used while
        // polling.
        QTRY_COMPARE(v.linesScroll(), scene.linesContent - scene.linesView);
        QVERIFY(drawnAlike());
        QVERIFY(drawnAlike());
        // Guards the comparisons above: had the new line changed nothing on screen, matching
        // pictures would prove little.
        QVERIFY(drawnView(v) != before);

        // Back from the idle page, the order shows its end again.
        v.setSnapshot(CustomerDisplaySnapshot::idle());
        QVERIFY(drawnAlike());
        v.setSnapshot(order);
        QVERIFY(drawnAlike());
        QVERIFY(drawnAlike());
    }

    // A long order shows its end, and follows a new line to the end.
    void linesFollowTheEnd()
    {
        QList<DisplayLine> lines;
        for (int i = 0; i < 30; ++i)
            lines.append({.title = u"Блюдо %1"_s.arg(i + 1), .qty = 1, .amount = 100'000});
        CustomerDisplayView &v = view({1280, 720});
        v.setSnapshot(building(lines));
        DisplayScene scene = v.scene();
        QVERIFY(scene.linesContent > scene.linesView);
        // Compared at once, without polling: a first snapshot opens at the end of the list, while
        // a line added later is scrolled to.
        QCOMPARE(v.linesScroll(), scene.linesContent - scene.linesView);
        QVERIFY(scene.find(u"line.29.title"_s));
        // Lines scrolled out of view are not in the scene at all, so a missing key here means out
        // of sight, not lost from the order.
        QVERIFY(!scene.find(u"line.0.title"_s));
        lines.append({.title = u"Десерт"_s, .qty = 1, .amount = 100'000});
        CustomerDisplaySnapshot more = building(lines);
        more.total += 100'000;
        v.setSnapshot(more);
        // Taken again because the added line makes the content taller; the old scene would give
        // the old end.
        scene = v.scene();
        QTRY_COMPARE(v.linesScroll(), scene.linesContent - scene.linesView);
        QVERIFY(v.scene().find(u"line.30.title"_s));
    }
};

VELK_TEST(CustomerDisplayViewTest)

#include "customer_display_view_test.moc"
