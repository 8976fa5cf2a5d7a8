#include "floor/floor_plan.h"

#include <QRegularExpression>
#include <QtMath>

#include <algorithm>
#include <cmath>

namespace velk::floor {

namespace {

// Colours that give decor its meaning; compared in upper case.
constexpr QStringView kPlainColor = u"#55555C";
constexpr QStringView kPlantColor = u"#2F855A";
constexpr QStringView kWindowColor = u"#7DD3FC";
constexpr QStringView kDoorColor = u"#C9A27A";
constexpr QStringView kBarColor = u"#8B5E3C";

// Columns are small round pillars; walls are thin and at least three times
// as long as they are thick.
constexpr int kColumnMaxSize = 80;
constexpr int kWallMaxThickness = 30;
constexpr int kWallMinStretch = 3;

constexpr double kPlanMargin = 30;
const QRectF kEmptyPlan(0, 0, 1000, 700);

// A string value of the row, or nothing when absent, null or not a string.
std::optional<QString> rowText(const Json &row, const char *key)
{
    const auto it = row.find(key);
    if (it == row.end() || !it->is_string())
        return std::nullopt;
    return json::toQString(it->get_ref<const std::string &>());
}

// A colour other than the plain grey marks a coloured zone.
bool isZoneColor(const std::optional<QString> &upper)
{
    return upper && *upper != kPlainColor;
}

} // namespace

TableState tableStateOf(const Json *row, const QString &userId)
{
    if (!row || !row->is_object())
        return TableState::Free;
    if (const auto it = row->find("billRequestedAt"); it != row->end() && !it->is_null())
        return TableState::Precheck;
    const std::optional<QString> prep = rowText(*row, "prepState");
    if (prep == u"late")
        return TableState::Late;
    if (prep == u"ready")
        return TableState::Ready;
    // A waiter id of another type than text is taken by its text form, so
    // a numeric id still tells one waiter from another.
    if (const auto it = row->find("waiterId"); it != row->end() && !it->is_null()) {
        if (json::toText(*it) != userId)
            return TableState::Others;
    }
    return TableState::Mine;
}

TableColors tableColors(TableState state)
{
    switch (state) {
    case TableState::Free:
        return {QColor(0xBD, 0xBD, 0xC4), QColor(0xF4, 0xF4, 0xF6), QColor(0x1C, 0x1C, 0x1E)};
    case TableState::Precheck:
        return {QColor(0xFF, 0x6B, 0x60), QColor(0xB3, 0x26, 0x1E), QColor(Qt::white)};
    case TableState::Mine:
    case TableState::Others:
    case TableState::Ready:
    case TableState::Late:
        break;
    }
    return {QColor(0x3B, 0x9B, 0xFF), QColor(0x0B, 0x5C, 0xAD), QColor(Qt::white)};
}

QString hallOf(const MenuTable &table)
{
    return table.zone.value_or(QString());
}

QString hallOf(const FloorObject &object)
{
    return object.zone.value_or(QString());
}

QStringList hallKeys(const QList<MenuTable> &tables, const QList<FloorObject> &objects)
{
    QStringList halls;
    const auto add = [&halls](const QString &hall) {
        if (!halls.contains(hall))
            halls.append(hall);
    };
    for (const MenuTable &table : tables)
        add(hallOf(table));
    for (const FloorObject &object : objects)
        add(hallOf(object));
    return halls;
}

bool objectInHall(const FloorObject &object, const QString &hall, const QStringList &halls)
{
    if (hallOf(object) == hall)
        return true;
    return !object.zone && hall == halls.value(0);
}

QRectF planBounds(const QList<QRectF> &rects)
{
    if (rects.isEmpty())
        return kEmptyPlan;
    QRectF box = rects.first().normalized();
    for (const QRectF &rect : rects) {
        const QRectF r = rect.normalized();
        box.setLeft(std::min(box.left(), r.left()));
        box.setTop(std::min(box.top(), r.top()));
        box.setRight(std::max(box.right(), r.right()));
        box.setBottom(std::max(box.bottom(), r.bottom()));
    }
    return QRectF(QPointF(std::max(0.0, box.left() - kPlanMargin), std::max(0.0, box.top() - kPlanMargin)),
                  QPointF(box.right() + kPlanMargin, box.bottom() + kPlanMargin));
}

QRectF rotatedBounds(const QRectF &rect, int degrees)
{
    // Reduced first: a huge angle keeps its precision, and quarter turns come
    // out exact, so a table turned upright keeps whole-unit bounds.
    const int turn = degrees % 360;
    if (turn == 0)
        return rect;
    double c = 0;
    double s = 1;
    if (turn % 180 == 0) {
        c = 1;
        s = 0;
    } else if (turn % 90 != 0) {
        const double angle = qDegreesToRadians(double(turn));
        c = std::abs(std::cos(angle));
        s = std::abs(std::sin(angle));
    }
    const double w = rect.width();
    const double h = rect.height();
    QRectF out(0, 0, w * c + h * s, w * s + h * c);
    out.moveCenter(rect.center());
    return out;
}

QTransform rotatedOnPlan(int degrees, const QRectF &box)
{
    const int turn = degrees % 360;
    if (turn == 0)
        return {};
    const QPointF centre = box.center();
    QTransform t;
    t.translate(centre.x(), centre.y());
    t.rotate(turn);
    t.translate(-centre.x(), -centre.y());
    return t;
}

DecorStyle decorStyleOf(const FloorObject &object)
{
    const std::optional<QString> color =
        object.color ? std::optional<QString>(object.color->toUpper()) : std::nullopt;
    const int larger = std::max(object.width, object.height);
    const int smaller = std::min(object.width, object.height);

    if (object.kind == u"image")
        return DecorStyle::Image;
    if (object.kind == u"label")
        return DecorStyle::Label;
    if (object.kind == u"circle") {
        if (color == kPlantColor)
            return DecorStyle::Plant;
        if (isZoneColor(color))
            return DecorStyle::Zone;
        if (object.label.value_or(QString()).isEmpty() && larger <= kColumnMaxSize)
            return DecorStyle::Column;
        return DecorStyle::Solid;
    }
    if (object.kind == u"half")
        return isZoneColor(color) ? DecorStyle::Zone : DecorStyle::Solid;
    // Rectangles, and any kind this client does not know, read the reserved
    // colours of windows, doors and bars.
    if (color == kWindowColor)
        return DecorStyle::Window;
    if (color == kDoorColor)
        return DecorStyle::Door;
    if (color == kBarColor)
        return DecorStyle::Bar;
    if (isZoneColor(color))
        return DecorStyle::Zone;
    // Widened before multiplying: sizes come from outside.
    if (smaller <= kWallMaxThickness && qint64(larger) >= qint64(kWallMinStretch) * smaller)
        return DecorStyle::Wall;
    return DecorStyle::Solid;
}

int decorLayer(const FloorObject &object)
{
    switch (decorStyleOf(object)) {
    case DecorStyle::Image:
        return 0;
    case DecorStyle::Zone:
        return 1;
    case DecorStyle::Wall:
        return 3;
    case DecorStyle::Window:
    case DecorStyle::Door:
        return 4;
    case DecorStyle::Label:
        return 5;
    case DecorStyle::Solid:
    case DecorStyle::Plant:
    case DecorStyle::Column:
    case DecorStyle::Bar:
        break;
    }
    return 2;
}

std::optional<QColor> parseHex(QStringView text)
{
    // Anchored at the very end: "$" alone would let a trailing newline by.
    static const QRegularExpression pattern(QRegularExpression::anchoredPattern(u"#[0-9a-fA-F]{6}"));
    if (!pattern.match(text).hasMatch())
        return std::nullopt;
    const uint rgb = text.mid(1).toUInt(nullptr, 16);
    return QColor::fromRgb(QRgb(0xFF000000u | rgb));
}

} // namespace velk::floor
