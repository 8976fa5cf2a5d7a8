/*
 * Turns a table, its row and its state into the colours, text lines, mark and chair shades that
 * the drawing lays out. The row decides whether the table counts as busy and which lines it gets,
 * while the state decides the base colours and the mark. Row values pass through helpers that read
 * a bad value as absent, so the face is still built from what is left. The current moment is
 * handed in, not read from a clock here.
 */
#include "floor/table_face.h"

#include "core/numbers/format.h"
#include "core/numbers/money_text.h"
#include "i18n/floor_l.h"
#include "i18n/string_table.h"

#include <algorithm>
#include <cmath>

namespace velk::floor {

namespace {

constexpr double kDefaultFontSize = 22;
const QColor kSelectedBorder(0x0A, 0x84, 0xFF);
const QColor kChairFill(0x4A, 0x4A, 0x53);
const QColor kFreeChairOutline(0x6B, 0x6B, 0x75);
const QColor kLateMark(0xFF, 0xD6, 0x0A);

// Outside rows never stop the floor from drawing: a value of the wrong type
// reads as absent.
const Json *field(const Json *row, const char *key)
{
    if (!row || !row->is_object())
        return nullptr;
    const auto it = row->find(key);
    // A JSON null also counts as absent, so callers have one null pointer to test.
    return it == row->end() || it->is_null() ? nullptr : &*it;
}

std::optional<QString> textField(const Json *row, const char *key)
{
    const Json *value = field(row, key);
    if (!value || !value->is_string())
        return std::nullopt;
    // The type check above has to come first: get_ref throws when the value is not a string.
    return json::toQString(value->get_ref<const std::string &>());
}

std::optional<double> numberField(const Json *row, const char *key)
{
    const Json *value = field(row, key);
    if (!value || !value->is_number())
        return std::nullopt;
    const double number = value->get<double>();
    // Infinity and NaN read as absent, since rounding them to a whole amount has no meaningful
    // result.
    return std::isfinite(number) ? std::optional(number) : std::nullopt;
}

// Blends each channel linearly: t = 0 gives `from`, t = 1 gives `to`. Alpha is not carried over,
// so the result is opaque.
QColor mix(const QColor &from, const QColor &to, double t)
{
    return QColor::fromRgbF(float(from.redF() + (to.redF() - from.redF()) * t),
                            float(from.greenF() + (to.greenF() - from.greenF()) * t),
                            float(from.blueF() + (to.blueF() - from.blueF()) * t));
}

// White at 15 % laid over the fill.
QColor pressedOver(const QColor &fill)
{
    return mix(fill, Qt::white, 0.15);
}

} // namespace

std::optional<qint64> minutesOpen(const Json *row, const QDateTime &now)
{
    const std::optional<QString> text = textField(row, "openedAt");
    if (!text)
        return std::nullopt;
    const QDateTime opened = QDateTime::fromString(*text, Qt::ISODateWithMs);
    if (!opened.isValid())
        return std::nullopt;
    // Integer division drops the seconds: 119 s gives 1 minute. A moment 90 s ahead gives -1,
    // which is raised to 0.
    return std::max<qint64>(0, opened.secsTo(now) / 60);
}

TableFace tableFace(const MenuTable &table, double scale, const Json *row, TableState state,
                    const QString &currency, bool dimmed, bool selected, bool pressed, const QDateTime &now)
{
    const FloorL &t = floorL();
    const TableColors colors = tableColors(state);
    // A row that is not an object is drawn as a free table, whatever the state says.
    const bool busy = row && row->is_object();
    TableFace face;
    face.border = colors.border;
    face.fill = pressed ? pressedOver(colors.fill) : colors.fill;
    face.text = colors.text;
    // The gradient replaces the plain fill, so it is off while pressed to let the lightened fill
    // show.
    face.gradient = !busy && !pressed;
    face.borderWidth = selected ? 3 : (busy ? 2.5 : 1.5);
    if (selected)
        face.border = kSelectedBorder;
    // The other text sizes and the mark follow from this one. With no font size set and a scale of
    // 0.5 it is 11, the seats line is 6.6, and the mark would be 7.7 but is held at 12.
    const double fs = table.fontSize.value_or(kDefaultFontSize) * scale;
    face.fontSize = fs;
    face.margin = table.round ? 10 : 5;
    face.opacity = dimmed ? 0.4 : 1;

    face.lines.append({table.name, fs, 800, 1});
    if (!busy) {
        face.lines.append(
            {fmt(t.seats, {{QStringLiteral("n"), QString::number(table.seats)}}), 0.6 * fs, 400, 0.7});
    } else {
        const qint64 total = std::llround(numberField(row, "total").value_or(0));
        face.lines.append({formatMoneyWithCurrency(total, currency), 0.72 * fs, 700, 1});
        QStringList info;
        if (const std::optional<double> guests = numberField(row, "guestCount"))
            info.append(fmt(t.guestsCount, {{QStringLiteral("n"), json::numberText(*guests)}}));
        if (const std::optional<qint64> minutes = minutesOpen(row, now))
            info.append(fmt(t.minutes, {{QStringLiteral("n"), QString::number(*minutes)}}));
        // Added even when both parts are absent, so the waiter's name, when there is one, is the
        // fourth line.
        face.lines.append({info.join(QStringLiteral(" · ")), 0.6 * fs, 400, 0.85});
        if (const std::optional<QString> waiter = textField(row, "waiterName"))
            face.lines.append({*waiter, 0.6 * fs, 400, 0.85});
    }

    switch (state) {
    case TableState::Precheck:
        face.mark = TableFace::Mark::Receipt;
        face.markColor = colors.text;
        break;
    case TableState::Late:
        face.mark = TableFace::Mark::Alert;
        face.markColor = kLateMark;
        break;
    case TableState::Ready:
        face.mark = TableFace::Mark::Check;
        face.markColor = colors.text;
        break;
    default:
        break;
    }
    face.markSize = std::max(0.7 * fs, 12.0);

    // Uses the face's fill, not the state's, so the chairs of a busy table lighten with it when
    // pressed.
    face.chairFill = busy ? mix(kChairFill, face.fill, 0.55) : kChairFill;
    // Taken from the state's colours, so selecting a table changes its own border but not its
    // chairs' outline.
    face.chairOutline = busy ? colors.border : kFreeChairOutline;
    return face;
}

} // namespace velk::floor
