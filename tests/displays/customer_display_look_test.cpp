/*
 * Checks how two customer display settings are read from JSON: the look, with its venue name,
 * promo paths and optional logo, and the window placement. Qt Test runs each check once per row of
 * the matching `_data` slot. Input with the wrong shape is expected to end in `JsonShapeError`, so
 * both checks have a success path and a catch path, and the row decides which one may pass.
 */
#include "test_main.h"

#include "json_text.h"

#include "displays/customer_display_look.h"
#include "displays/display_placement.h"

#include <QTest>

using namespace velk;
using namespace velk::core;
using namespace velk::displays;
using namespace Qt::StringLiterals;

class CustomerDisplayLookTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readsTheLook_data()
    {
        // `readable` says whether the look parses at all, `logo` whether it then carries a
        // picture. A bad raster costs only the logo; the name and promo paths must survive it.
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<bool>("logo");

        // 8 × 2 dots: two rows of one byte.
        QTest::newRow("a whole raster")
            << QByteArray(
                   R"({"venueName":"Кафе","logoRaster":{"width":8,"height":2,"data":"8A8="},"promoPaths":["/p/1.png"]})")
            << true << true;
        QTest::newRow("data not Base64")
            << QByteArray(
                   R"({"venueName":"Кафе","logoRaster":{"width":8,"height":2,"data":"***"},"promoPaths":["/p/1.png"]})")
            << true << false;
        // "8A8=" decodes to two bytes, while 8 × 3 dots need three rows of one byte.
        QTest::newRow("a raster short of its sizes")
            << QByteArray(
                   R"({"venueName":"Кафе","logoRaster":{"width":8,"height":3,"data":"8A8="},"promoPaths":["/p/1.png"]})")
            << true << false;
        QTest::newRow("sizes beyond 4096 dots")
            << QByteArray(
                   R"({"venueName":"Кафе","logoRaster":{"width":4097,"height":1,"data":"8A8="},"promoPaths":["/p/1.png"]})")
            << true << false;
        QTest::newRow("no width")
            << QByteArray(
                   R"({"venueName":"Кафе","logoRaster":{"height":2,"data":"8A8="},"promoPaths":["/p/1.png"]})")
            << true << false;
        QTest::newRow("a raster that is no object")
            << QByteArray(R"({"venueName":"Кафе","logoRaster":"8A8=","promoPaths":["/p/1.png"]})") << true
            << false;
        // Here the whole look is refused, so the `logo` column is never compared.
        QTest::newRow("an array") << QByteArray("[]") << false << false;
        QTest::newRow("a name that is no text") << QByteArray(R"({"venueName":1})") << false << false;
    }

    void readsTheLook()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, readable);
        QFETCH(bool, logo);

        try {
            const CustomerDisplayLook look = CustomerDisplayLook::fromJson(json::parse(text));
            QVERIFY(readable);
            QCOMPARE(look.venueName, u"Кафе"_s);
            QCOMPARE(look.promoPaths, QStringList{u"/p/1.png"_s});
            QCOMPARE(look.logoPicture.has_value(), logo);
            // "BM" is the signature that opens a BMP file, so the raster must come out as a bitmap
            // image and not as the raw dots.
            if (logo)
                QVERIFY(look.logoPicture->startsWith("BM"));
        } catch (const JsonShapeError &) {
            QVERIFY(!readable);
        }
    }

    void readsThePlacement_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QRect>("normal"); // null: refused
        QTest::addColumn<bool>("fullScreen");

        // The expected sizes are four fifths of the area, capped at 1280 × 720, and centred. Here
        // 1536 × 832 is capped on both sides, leaving margins of (1920 - 1280) / 2 = 320 and (1040
        // - 720) / 2 = 160.
        QTest::newRow("1920 × 1040: the largest window")
            << QByteArray(R"({"x":0,"y":0,"width":1920,"height":1040,"fullScreen":false})")
            << QRect(320, 160, 1280, 720) << false;
        // The area's own x offset is kept: 1280 plus a margin of 128. Only the height meets the
        // cap.
        QTest::newRow("1280 × 1024 beside the till")
            << QByteArray(R"({"x":1280,"y":0,"width":1280,"height":1024,"fullScreen":true})")
            << QRect(1280 + 128, 152, 1024, 720) << true;
        // The number 1 does not count as true, yet it does not refuse the placement either.
        QTest::newRow("full screen only when exactly true")
            << QByteArray(R"({"x":0,"y":0,"width":800,"height":600,"fullScreen":1})")
            << QRect(80, 60, 640, 480) << false;
        QTest::newRow("no width") << QByteArray(R"({"x":0,"y":0,"height":600})") << QRect() << false;
        QTest::newRow("a text for a number")
            << QByteArray(R"({"x":"0","y":0,"width":800,"height":600})") << QRect() << false;
        QTest::newRow("no area") << QByteArray(R"({"x":0,"y":0,"width":0,"height":600})") << QRect() << false;
        QTest::newRow("a negative height")
            << QByteArray(R"({"x":0,"y":0,"width":800,"height":-1})") << QRect() << false;
        QTest::newRow("beyond any number")
            << QByteArray(R"({"x":1e999,"y":0,"width":800,"height":600})") << QRect() << false;
    }

    void readsThePlacement()
    {
        QFETCH(QByteArray, text);
        QFETCH(QRect, normal);
        QFETCH(bool, fullScreen);

        const std::optional<Json> parsed = json::tryParse(text);
        // A text that fails to parse counts as a refusal too, so it passes only for rows that
        // expect a null rectangle.
        if (!parsed) {
            QVERIFY2(normal.isNull(), "not JSON");
            return;
        }
        try {
            const DisplayPlacement placement = DisplayPlacement::fromJson(*parsed);
            QVERIFY2(!normal.isNull(), "read a placement that should fail");
            QCOMPARE(placement.normalRect(), normal);
            QCOMPARE(placement.fullScreen, fullScreen);
        } catch (const JsonShapeError &) {
            QVERIFY2(normal.isNull(), "refused a placement");
        }
    }
};

VELK_TEST(CustomerDisplayLookTest)

#include "customer_display_look_test.moc"
