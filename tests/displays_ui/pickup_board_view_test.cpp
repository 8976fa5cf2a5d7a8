#include "test_main.h"

#include "displays/board_number.h"
#include "displays/ui/pickup_board_view.h"

#include <QImage>
#include <QTest>

using namespace velk;
using namespace velk::core;
using namespace velk::displays;
using namespace Qt::StringLiterals;

namespace {

QList<BoardNumber> numbers(int cooking, int ready)
{
    QList<BoardNumber> out;
    for (int i = 0; i < cooking; ++i)
        out.append({u"c%1"_s.arg(i), Json(100 + i), false});
    for (int i = 0; i < ready; ++i)
        out.append({u"r%1"_s.arg(i), Json(200 + i), true});
    return out;
}

QStringList texts(const QList<PickupBoardView::Tile> &tiles)
{
    QStringList out;
    for (const PickupBoardView::Tile &tile : tiles)
        out.append(tile.text);
    return out;
}

} // namespace

// The pickup board drawn: what shows where, read from its layout and from
// grabs of it.
class PickupBoardViewTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<PickupBoardView> m_view;

    PickupBoardView &view(QSize size = {1280, 720})
    {
        m_view = std::make_unique<PickupBoardView>();
        m_view->resize(size);
        return *m_view;
    }

    QColor pixel(QPointF at) const { return m_view->grab().toImage().pixelColor(at.toPoint()); }

private slots:
    void cleanup() { m_view.reset(); }

    void colours_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<QString>("hex");
        QTest::newRow("dark green") << u"#15803D"_s << QColor(0x15, 0x80, 0x3D) << u"#15803D"_s;
        QTest::newRow("three digits are one number") << u"#ABC"_s << QColor(0x00, 0x0A, 0xBC) << u"#000ABC"_s;
        QTest::newRow("empty") << QString() << QColor(0, 0, 0) << u"#000000"_s;
        QTest::newRow("not hexadecimal") << u"zz"_s << QColor(0, 0, 0) << u"#000000"_s;
        QTest::newRow("alpha ignored") << u"#80FF8800"_s << QColor(0xFF, 0x88, 0x00) << u"#FF8800"_s;
        QTest::newRow("lower case") << u"#a1b2c3"_s << QColor(0xA1, 0xB2, 0xC3) << u"#A1B2C3"_s;
    }
    void colours()
    {
        QFETCH(QString, text);
        QFETCH(QColor, colour);
        QFETCH(QString, hex);
        const QColor read = boardColor(text);
        QCOMPARE(read, colour);
        QCOMPARE(read.alpha(), 255);
        QCOMPARE(boardHex(read), hex);
    }

    void numberTexts_data()
    {
        QTest::addColumn<int>("digits");
        QTest::addColumn<Json>("number");
        QTest::addColumn<QString>("shown");
        QTest::newRow("padded") << 3 << Json(5) << u"005"_s;
        QTest::newRow("longer kept") << 3 << Json(1234) << u"1234"_s;
        QTest::newRow("as it is") << 0 << Json(5) << u"5"_s;
        QTest::newRow("a text") << 4 << Json("35") << u"0035"_s;
        QTest::newRow("none") << 0 << Json() << QString();
    }
    void numberTexts()
    {
        QFETCH(int, digits);
        QFETCH(Json, number);
        QFETCH(QString, shown);
        BoardSettings settings;
        settings.numberDigits = digits;
        view().setBoard(settings, std::nullopt, QString(), {{u"a"_s, number, true}, {u"b"_s, number, false}},
                        std::nullopt);
        QCOMPARE(m_view->readyTexts(), QStringList{shown});
        QCOMPARE(m_view->cookingTexts(), QStringList{shown});
    }

    // Without the cooking column the ready column takes the whole width and
    // no number being prepared is drawn: its place shows the ready column's
    // tint, and the cooking colour is nowhere.
    void withoutCookingColumn()
    {
        BoardSettings settings;
        settings.showCooking = false;
        settings.cookingColor = u"#FF00FF"_s;
        view().setBoard(settings, std::nullopt, QString(), numbers(6, 1), std::nullopt);
        const PickupBoardView::Layout at = m_view->layout();
        QVERIFY(!at.cooking);
        QVERIFY(at.cookingShown.isEmpty());
        QCOMPARE(at.ready.left(), 64.0);
        QCOMPARE(at.ready.right(), 1920.0 - 64);
        const QImage image = m_view->grab().toImage();
        for (int y = 0; y < image.height(); y += 4)
            for (int x = 0; x < image.width(); x += 4)
                QVERIFY2(image.pixelColor(x, y) != QColor(0xFF, 0x00, 0xFF),
                         qPrintable(u"%1,%2"_s.arg(x).arg(y)));

        settings.showCooking = true;
        m_view->setBoard(settings, std::nullopt, QString(), numbers(6, 1), std::nullopt);
        QVERIFY(m_view->layout().cooking);
        QCOMPARE(m_view->layout().cookingShown.size(), 6);
        // Both columns: 100 to 125 of what is left after the gap.
        QCOMPARE(m_view->layout().cooking->width(), (1792.0 - 40) * 100 / 225);
    }

    // A logo is shown only when asked for and given: otherwise the brand
    // text starts at the strip's margin, with no gap.
    void logoPlace_data()
    {
        QTest::addColumn<bool>("showLogo");
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("placed");
        QTest::newRow("no address") << true << QString() << false;
        QTest::newRow("switched off") << false << u"https://cdn.example/logo.png"_s << false;
        QTest::newRow("shown") << true << u"https://cdn.example/logo.png"_s << true;
    }
    void logoPlace()
    {
        QFETCH(bool, showLogo);
        QFETCH(QString, url);
        QFETCH(bool, placed);
        BoardSettings settings;
        settings.showLogo = showLogo;
        view().setBoard(settings, url.isEmpty() ? std::nullopt : std::optional(url), u"Велк"_s, {},
                        std::nullopt);
        const PickupBoardView::Layout at = m_view->layout();
        QCOMPARE(at.logo.has_value(), placed);
        QCOMPARE(at.brand.left(), placed ? 64.0 + 360 + 28 : 64.0);
    }

    // The canvas keeps its shape: a 4:3 space shows it at the full width
    // with bands of the background above and below; 16:9 is filled exactly.
    void bands_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QRectF>("canvas");
        QTest::newRow("16:9") << QSize(1280, 720) << QRectF(0, 0, 1280, 720);
        QTest::newRow("4:3") << QSize(1024, 768) << QRectF(0, 96, 1024, 576);
        QTest::newRow("tall") << QSize(480, 800) << QRectF(0, 265, 480, 270);
    }
    void bands()
    {
        QFETCH(QSize, size);
        QFETCH(QRectF, canvas);
        BoardSettings settings;
        settings.background = u"#123456"_s;
        settings.brandColor = u"#654321"_s;
        view(size).setBoard(settings, std::nullopt, QString(), numbers(2, 2), std::nullopt);
        QCOMPARE(m_view->layout().canvas, canvas);
        const QImage image = m_view->grab().toImage();
        const int x = size.width() / 2;
        if (canvas.top() > 0) {
            QCOMPARE(image.pixelColor(x, 2), QColor(0x12, 0x34, 0x56));
            QCOMPARE(image.pixelColor(x, size.height() - 3), QColor(0x12, 0x34, 0x56));
        }
        // The strip sits at the canvas's bottom.
        QCOMPARE(image.pixelColor(4, int(canvas.bottom()) - 3), QColor(0x65, 0x43, 0x21));
    }

    // More numbers than fit: the rows that do not fit are cut at the
    // column's bottom; none is placed below it.
    void overfullColumnsAreCut()
    {
        view().setBoard(BoardSettings(), std::nullopt, QString(), numbers(80, 60), std::nullopt);
        const PickupBoardView::Layout at = m_view->layout();
        QVERIFY(at.readyShown.size() < 60);
        QVERIFY(at.cookingShown.size() < 80);
        QCOMPARE(texts(at.readyShown), m_view->readyTexts().mid(0, at.readyShown.size()));
        for (const auto &[tiles, area] :
             {std::pair(at.readyShown, at.readyTiles), std::pair(at.cookingShown, at.cookingTiles)})
            for (const PickupBoardView::Tile &tile : tiles)
                QVERIFY(tile.rect.top() < area.bottom());
        // Five rows of ready pills: the fifth is cut.
        QVERIFY(at.readyShown.last().rect.bottom() > at.readyTiles.bottom());
        // Below the ready column's box the strip's margin shows the
        // background, not a cut pill.
        BoardSettings settings;
        const QPointF under((at.readyShown.last().rect.center().x()) * at.scale,
                            (at.ready.bottom() + 16) * at.scale);
        QCOMPARE(pixel(under), boardColor(settings.background));
    }

    // A call starts with its number and starts again only for another one.
    void callRestartsForAnotherNumber()
    {
        view().setBoard(BoardSettings(), std::nullopt, QString(), numbers(1, 2), u"035"_s);
        QCOMPARE(m_view->callStarts(), 1);
        QTRY_COMPARE(m_view->callProgress(), 1.0);
        m_view->setBoard(BoardSettings(), std::nullopt, QString(), numbers(1, 3), u"035"_s);
        QCOMPARE(m_view->callStarts(), 1);
        QCOMPARE(m_view->callProgress(), 1.0);
        m_view->setBoard(BoardSettings(), std::nullopt, QString(), numbers(1, 3), u"036"_s);
        QCOMPARE(m_view->callStarts(), 2);
        QVERIFY(m_view->callProgress() < 0.5);
        QCOMPARE(m_view->flash(), std::optional(u"036"_s));
        m_view->setBoard(BoardSettings(), std::nullopt, QString(), numbers(1, 3), std::nullopt);
        QCOMPARE(m_view->callProgress(), 0.0);
    }
};

VELK_TEST(PickupBoardViewTest)

#include "pickup_board_view_test.moc"
