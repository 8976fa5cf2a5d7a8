/*
 * Builds floor objects from fragments of JSON and checks how they are to be drawn: the quarter
 * turns of the label, whether it is shown, and the shape, fill and colours. Objects go through
 * FloorObject::fromJson first, so absent fields take the defaults of that reader and a row names
 * just what matters to it. labelQuarterTurns works on the object itself, while DecorFace::of
 * yields the whole face that the label and recipe tests read. inkOn is checked separately on plain
 * colours.
 */
#include "test_main.h"

#include "core/json.h"
#include "core/menu/menu_floor.h"
#include "floor/decor_face.h"

#include <QTest>

using namespace velk;
using namespace velk::core;
using namespace velk::floor;
using namespace Qt::StringLiterals;

// Qt Test keeps column values in QVariant, so the enums must be known as meta types. The macro
// specialises a Qt template and therefore stands outside every namespace.
Q_DECLARE_METATYPE(velk::floor::DecorFace::Shape)
Q_DECLARE_METATYPE(velk::floor::DecorFace::Fill)

namespace {

// Adds the outer braces, so rows give bare members separated by commas; braces around the fragment
// itself would break the JSON.
FloorObject object(const QString &fields)
{
    return FloorObject::fromJson(json::parse((u"{"_s + fields + u"}"_s).toUtf8()));
}

QColor alpha(QColor color, double a)
{
    color.setAlphaF(float(a));
    return color;
}

} // namespace

class DecorFaceTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Turns are steps of 90 degrees added to the object's rotation, and the sum decides: 90 and
    // 270 are kept, 180 and 225 get two more steps. A tall object begins at 3 and a wide one at 0,
    // unless textRotation says otherwise.
    void quarterTurns_data()
    {
        QTest::addColumn<QString>("fields");
        QTest::addColumn<int>("turns");
        QTest::newRow("wide, upside down: turned back") << R"("width":300,"height":20,"rotation":180)" << 2;
        QTest::newRow("wide, a quarter round: kept") << R"("width":300,"height":20,"rotation":90)" << 0;
        QTest::newRow("tall reads upward") << R"("width":20,"height":300)" << 3;
        // 3 steps are 270 degrees, plus 180 makes 450, which is 90 round the circle and is kept.
        QTest::newRow("tall turned half round is still upright")
            << R"("width":20,"height":300,"rotation":180)" << 3;
        QTest::newRow("asked 90") << R"("textRotation":90)" << 1;
        QTest::newRow("asked 270 on a tall object") << R"("width":20,"height":300,"textRotation":270)" << 3;
        QTest::newRow("asked 90, object at 180") << R"("textRotation":90,"rotation":180)" << 1;
        // 90 + 135 = 225 would read upside down, so 1 step becomes 3: 270 + 135 = 405, or 45
        // degrees.
        QTest::newRow("asked 90, object at 135") << R"("textRotation":90,"rotation":135)" << 3;
        QTest::newRow("other asked value is 0, even when tall")
            << R"("width":20,"height":300,"textRotation":45)" << 0;
        // -180 and 180 are the same direction, so a negative rotation must be judged by its place
        // in the full circle.
        QTest::newRow("negative rotation") << R"("width":300,"height":20,"rotation":-180)" << 2;
        QTest::newRow("exactly 270 is upright") << R"("width":300,"height":20,"rotation":270)" << 0;
    }

    void quarterTurns()
    {
        QFETCH(QString, fields);
        // QTEST fetches the expected value from the named column, whose type must be the type of
        // the first argument.
        QTEST(labelQuarterTurns(object(fields)), "turns");
    }

    void labels_data()
    {
        QTest::addColumn<QString>("fields");
        QTest::addColumn<bool>("shown");
        // A wall word is dropped when the object is a wall and the whole label equals the word,
        // trimmed and without regard to case. Further text, or a shape that is no wall, keeps the
        // label.
        QTest::newRow("wall word, capitalised, spaced")
            << R"("width":300,"height":20,"label":"  Стена ")" << false;
        QTest::newRow("wall word in English") << R"("width":300,"height":20,"label":"WALL")" << false;
        QTest::newRow("wall word in Uzbek") << R"("width":300,"height":20,"label":"devor")" << false;
        QTest::newRow("wall with another word") << R"("width":300,"height":20,"label":"Стена кухни")" << true;
        QTest::newRow("the wall word on a solid shape") << R"("label":"стена")" << true;
        // These three hide labels that are no wall words: here the sort of decor decides, not the
        // text. The bar below keeps its label.
        QTest::newRow("plant") << R"("kind":"circle","color":"#2f855a","label":"Фикус")" << false;
        QTest::newRow("door") << R"("color":"#C9A27A","label":"Вход")" << false;
        QTest::newRow("window") << R"("color":"#7DD3FC","label":"Окно")" << false;
        QTest::newRow("empty label") << R"("label":"")" << false;
        QTest::newRow("bar") << R"("color":"#8B5E3C","label":"Бар")" << true;
        QTest::newRow("label object") << R"("kind":"label","label":"VIP")" << true;
    }

    void labels()
    {
        QFETCH(QString, fields);
        QTEST(DecorFace::of(object(fields)).showLabel, "shown");
    }

    void recipes_data()
    {
        QTest::addColumn<QString>("fields");
        QTest::addColumn<DecorFace::Shape>("shape");
        QTest::addColumn<DecorFace::Fill>("fill");
        QTest::addColumn<QColor>("fillColor");
        QTest::addColumn<QColor>("border");
        QTest::addColumn<QColor>("label");
        using S = DecorFace::Shape;
        using F = DecorFace::Fill;
        // An invalid colour in the table tells recipes() not to compare that colour.
        const QColor none;
        QTest::newRow("half without colour: dark, grey outline")
            << R"("kind":"half")" << S::Half << F::Plain << QColor(0x3A, 0x3A, 0x40)
            << QColor(0x55, 0x55, 0x5C) << QColor(Qt::white);
        // The label is the colour lightened by c * 0.45 + 0.55 per channel: full red stays 1, and
        // the two zero channels rise to 0.55.
        QTest::newRow("half in a colour: translucent")
            << R"("kind":"half","color":"#FF0000")" << S::Half << F::Plain << alpha(QColor(255, 0, 0), 0.22)
            << alpha(QColor(255, 0, 0), 0.75) << QColor::fromRgbF(1, 0.55f, 0.55f);
        QTest::newRow("zone rectangle")
            << R"("color":"#00FF00")" << S::Rect << F::Plain << alpha(QColor(0, 255, 0), 0.18)
            << alpha(QColor(0, 255, 0), 0.7) << QColor::fromRgbF(0.55f, 1, 0.55f);
        // An unreadable colour is replaced by grey but keeps the translucent zone look, whereas
        // the same grey sent properly to the circle below is drawn solid. Red channel of the
        // label: 85 / 255 * 0.45 + 0.55 = 0.70.
        QTest::newRow("malformed colour: a zone in plain grey")
            << R"("color":"red")" << S::Rect << F::Plain << alpha(QColor(0x55, 0x55, 0x5C), 0.18)
            << alpha(QColor(0x55, 0x55, 0x5C), 0.7)
            << QColor::fromRgbF(0x55 / 255.f * 0.45f + 0.55f, 0x55 / 255.f * 0.45f + 0.55f,
                                0x5C / 255.f * 0.45f + 0.55f);
        QTest::newRow("label without colour: grey text, no box")
            << R"("kind":"label")" << S::None << F::None << none << none
            << alpha(QColor(0xEB, 0xEB, 0xF5), 0.65);
        QTest::newRow("plain solid takes white ink")
            << R"("color":"#55555C","kind":"circle","label":"x")" << S::Circle << F::Plain
            << QColor(0x55, 0x55, 0x5C) << QColor(0x55, 0x55, 0x5C) << QColor(Qt::white);
        // Kind alone does not choose the fill: this circle has no colour and gets Column, the one
        // above has a colour and a label and stays Plain.
        QTest::newRow("column") << R"("kind":"circle","width":60,"height":60)" << S::Circle << F::Column
                                << none << none << QColor(Qt::white);
        QTest::newRow("wall") << R"("width":300,"height":30)" << S::Rect << F::Wall << none << none
                              << QColor(Qt::white);
        QTest::newRow("bar") << R"("color":"#8b5e3c")" << S::Rect << F::Bar << none
                             << QColor(0xB9, 0x85, 0x57) << QColor(0xFF, 0xF4, 0xE6);
        // The label colour is set although labels_data() expects this label to be hidden. It is
        // the dark ink that ink() expects on the same blue.
        QTest::newRow("window") << R"("color":"#7DD3FC")" << S::Symbol << F::None << none << none
                                << QColor(0x1C, 0x1C, 0x1E);
        QTest::newRow("image: faint frame")
            << R"("kind":"image","image":"/p.png")" << S::None << F::None << none
            << alpha(QColor(0x55, 0x55, 0x5C), 0.33) << QColor(Qt::white);
    }

    // Colours are compared by rgba(), which cuts channels to 8 bits. QColor itself compares 16-bit
    // channels, where colours built from floats and from integers can differ by rounding.
    void recipes()
    {
        QFETCH(QString, fields);
        QFETCH(QColor, fillColor);
        QFETCH(QColor, border);
        QFETCH(QColor, label);
        const DecorFace face = DecorFace::of(object(fields));
        QTEST(face.shape, "shape");
        QTEST(face.fill, "fill");
        if (fillColor.isValid())
            QCOMPARE(face.fillColor.rgba(), fillColor.rgba());
        // Without an expected border colour the width is checked in its place, and the colour is
        // left open.
        if (border.isValid())
            QCOMPARE(face.borderColor.rgba(), border.rgba());
        else
            QCOMPARE(face.borderWidth, face.style == DecorStyle::Bar ? 1.2 : 0.0);
        QCOMPARE(face.labelColor.rgba(), label.rgba());
    }

    // Light backgrounds take the near-black ink, dark ones white; the blue in the middle shows
    // that a background need not be near white to count as light.
    void ink()
    {
        QCOMPARE(inkOn(QColor(Qt::white)), QColor(0x1C, 0x1C, 0x1E));
        QCOMPARE(inkOn(QColor(0x7D, 0xD3, 0xFC)), QColor(0x1C, 0x1C, 0x1E));
        QCOMPARE(inkOn(QColor(0x3A, 0x3A, 0x40)), QColor(Qt::white));
    }
};

VELK_TEST(DecorFaceTest)
#include "decor_face_test.moc"
