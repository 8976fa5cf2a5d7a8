/*
 * Turns a decor object's fields into drawing values, so the drawing needs no rules of its own.
 * DecorFace::of() takes the style from decorStyleOf(), settles colour and label turn, then runs
 * two switches over that style: one for the label's ink, one for shape, fill, border and shadow.
 * Whatever a case leaves unset keeps the default from the struct. The helpers are pure functions
 * of their arguments.
 */
#include "floor/decor_face.h"

#include <QRegularExpression>

#include <cmath>

namespace velk::floor {

namespace {

const QColor kPlain(0x55, 0x55, 0x5C);
const QColor kDarkFill(0x3A, 0x3A, 0x40);
const QColor kLabelGrey(0xEB, 0xEB, 0xF5);
const QColor kBarInk(0xFF, 0xF4, 0xE6);
const QColor kBarEdge(0xB9, 0x85, 0x57);
constexpr double kDefaultFontSize = 22;

// Straight blend per channel: `t` 0 gives `from`, 1 gives `to`. Alpha is not carried over, so the
// result is opaque.
QColor mix(const QColor &from, const QColor &to, double t)
{
    return QColor::fromRgbF(float(from.redF() + (to.redF() - from.redF()) * t),
                            float(from.greenF() + (to.greenF() - from.greenF()) * t),
                            float(from.blueF() + (to.blueF() - from.blueF()) * t));
}

QColor withAlpha(QColor color, double alpha)
{
    color.setAlphaF(float(alpha));
    return color;
}

// A label that only says "wall" on a wall is left off.
bool isWallWord(const QString &text)
{
    // The anchors allow spaces around the word but keep longer text, so "wall 2" is still shown.
    static const QRegularExpression words(QStringLiteral("^\\s*(стена|devor|wall)\\s*$"),
                                          QRegularExpression::CaseInsensitiveOption |
                                              QRegularExpression::UseUnicodePropertiesOption);
    return words.match(text).hasMatch();
}

} // namespace

QColor inkOn(const QColor &color)
{
    // Undoes the sRGB curve, since the weights below hold for linear light only.
    const auto linear = [](double c) {
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    const double luminance =
        0.2126 * linear(color.redF()) + 0.7152 * linear(color.greenF()) + 0.0722 * linear(color.blueF());
    // Mid grey 128 has a luminance of about 0.22, so it still takes white ink.
    return luminance > 0.5 ? QColor(0x1C, 0x1C, 0x1E) : QColor(Qt::white);
}

int labelQuarterTurns(const FloorObject &object)
{
    // A `textRotation` other than 90 or 270 gives 0 even on a tall object; the height test counts
    // only when there is none.
    int q = 0;
    if (object.textRotation)
        q = *object.textRotation == 90 ? 1 : (*object.textRotation == 270 ? 3 : 0);
    else if (object.height > object.width)
        q = 3;
    // The second remainder brings negative rotations into 0..359, as % keeps the sign: -90 becomes
    // 270.
    const int turned = ((object.rotation + 90 * q) % 360 + 360) % 360;
    // Exactly 90 and 270 read sideways and stay. A tall object turned 270 has q = 3, so 540
    // becomes 180 and q flips to 1, which adds up to a full turn.
    if (turned > 90 && turned < 270)
        q = (q + 2) % 4;
    return q;
}

DecorFace DecorFace::of(const FloorObject &object)
{
    DecorFace face;
    face.style = decorStyleOf(object);
    // A zone whose colour does not read is drawn in the plain grey rather
    // than in no colour at all.
    const std::optional<QColor> own = object.color ? parseHex(*object.color) : std::nullopt;
    // Stands in for a missing colour as well as an unreadable one.
    const QColor x = own.value_or(face.style == DecorStyle::Zone ? kPlain : kDarkFill);
    const bool half = object.kind == QLatin1String("half");
    const bool circle = object.kind == QLatin1String("circle");
    face.fontSize = object.fontSize.value_or(kDefaultFontSize);
    face.quarterTurns = labelQuarterTurns(object);
    face.label = object.label.value_or(QString());

    switch (face.style) {
    case DecorStyle::Label:
        // Tests `own` rather than `x`, so a label without a colour gets translucent grey and not
        // the dark fill.
        face.labelColor = own ? *own : withAlpha(kLabelGrey, 0.65);
        break;
    case DecorStyle::Zone:
        // Moves 55% of the way to white, so the name stands out from its own tint: a red channel
        // of 109 becomes about 189.
        face.labelColor = mix(x, Qt::white, 0.55);
        break;
    case DecorStyle::Bar:
        face.labelColor = kBarInk;
        break;
    default:
        face.labelColor = inkOn(x);
        break;
    }
    const bool symbol =
        face.style == DecorStyle::Plant || face.style == DecorStyle::Door || face.style == DecorStyle::Window;
    // Hiding only clears the flag; `label` keeps its text.
    face.showLabel = !face.label.isEmpty() && !symbol && face.style != DecorStyle::Image &&
                     face.style != DecorStyle::Column &&
                     !(face.style == DecorStyle::Wall && isWallWord(face.label));

    // Wall and Bar set no shape and so stay Rect; cases without shadow values draw none, as the
    // opacity stays 0.
    switch (face.style) {
    case DecorStyle::Image:
        face.shape = Shape::None;
        face.fill = Fill::None;
        face.borderColor = withAlpha(kPlain, 0.33);
        face.borderWidth = 1;
        break;
    case DecorStyle::Label:
        face.shape = Shape::None;
        face.fill = Fill::None;
        break;
    case DecorStyle::Wall:
        face.fill = Fill::Wall;
        face.radius = 1.5;
        face.shadowOpacity = 0.45;
        face.shadowOffset = 2;
        face.shadowBlur = 6;
        break;
    case DecorStyle::Window:
    case DecorStyle::Door:
    case DecorStyle::Plant:
        face.shape = Shape::Symbol;
        face.fill = Fill::None;
        break;
    case DecorStyle::Bar:
        face.fill = Fill::Bar;
        face.radius = 6;
        face.borderColor = kBarEdge;
        face.borderWidth = 1.2;
        face.shadowOpacity = 0.5;
        face.shadowOffset = 3;
        face.shadowBlur = 8;
        break;
    case DecorStyle::Column:
        face.shape = Shape::Circle;
        face.fill = Fill::Column;
        face.shadowOpacity = 0.5;
        face.shadowOffset = 2;
        face.shadowBlur = 6;
        break;
    case DecorStyle::Solid:
        face.shape = half ? Shape::Half : (circle ? Shape::Circle : Shape::Rect);
        face.fillColor = x;
        face.radius = 4;
        face.borderColor = kPlain;
        face.borderWidth = 1;
        break;
    case DecorStyle::Zone:
        face.shape = half ? Shape::Half : (circle ? Shape::Circle : Shape::Rect);
        // Fill and border are tints of one colour, the border far stronger so that the zone's edge
        // shows.
        face.fillColor = withAlpha(x, half ? 0.22 : 0.18);
        face.radius = 10;
        face.borderColor = withAlpha(x, half ? 0.75 : 0.7);
        face.borderWidth = 1.5;
        face.labelWeight = 700;
        face.letterSpacing = 0.5;
        break;
    }
    // Has to follow the switch, which is where the shape becomes Half.
    if (face.shape == Shape::Half)
        face.labelDrop = 0.35;
    return face;
}

} // namespace velk::floor
