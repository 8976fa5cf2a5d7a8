/*
 * Holds the stateless rules of the category list: making rows from the till's menu, grouping and
 * searching them, moving them, and reading their members, colours and typed minutes. Rows stay a
 * flat list in which a child names its parent, and groups() derives the two-level view from it. A
 * reorder takes the siblings out, passes them through moved() and puts them back with splice().
 * Readers answer unusable input with none, an empty text or the grey.
 */
#include "office/category_tree.h"

#include "core/menu/menu.h"
#include "core/office_widget_rules.h"

#include <QHash>

#include <cmath>

namespace velk::office {

QList<Json> CategoryTree::seed(const core::Menu &menu)
{
    // One pass over the products and one over the categories: a large menu
    // opens without counting every product for every category.
    QHash<QString, qint64> products;
    products.reserve(menu.categories.size());
    for (const auto &product : menu.products)
        ++products[product.categoryId];
    QHash<QString, qint64> subcategories;
    for (const auto &category : menu.categories) {
        if (category.parentId)
            ++subcategories[*category.parentId];
    }
    QList<Json> rows;
    rows.reserve(menu.categories.size());
    auto optional = [](const std::optional<QString> &value) {
        return value ? Json(value->toStdString()) : Json();
    };
    for (const auto &category : menu.categories) {
        Json row = Json::object();
        row["id"] = category.id.toStdString();
        // The menu can hold the name in several languages, but a row has one text, so the "ru" one
        // is taken.
        row["name"] = category.name.text(QStringLiteral("ru")).toStdString();
        row["color"] = optional(category.color);
        row["image"] = optional(category.image);
        // Only a child names its parent, as the service's rows do.
        if (category.parentId)
            row["parentId"] = category.parentId->toStdString();
        // A category that was never counted is not in the hash and reads as 0.
        row["productCount"] = products.value(category.id);
        row["subcategoryCount"] = subcategories.value(category.id);
        rows.append(std::move(row));
    }
    return rows;
}

bool CategoryTree::isTopLevel(const Json &row)
{
    const auto parent = row.find("parentId");
    return parent == row.end() || parent->is_null();
}

// Two passes, so a child listed before its parent still finds it. The hash keeps positions rather
// than pointers, because `out` may move its elements as it grows. If two groups share an id, the
// later one gets the children.
QList<CategoryTree::Group> CategoryTree::groups(const QList<Json> &rows)
{
    QList<Group> out;
    QHash<QString, qsizetype> groupAt;
    for (const Json &row : rows) {
        if (row.is_object() && isTopLevel(row)) {
            groupAt.insert(text(row, "id"), out.size());
            out.append(Group{row, {}});
        }
    }
    for (const Json &row : rows) {
        if (!row.is_object() || isTopLevel(row))
            continue;
        const auto at = groupAt.constFind(text(row, "parentId"));
        if (at != groupAt.cend())
            out[*at].children.append(row);
    }
    return out;
}

QList<CategoryTree::Group> CategoryTree::search(const QList<Group> &groups, const QString &query)
{
    // Blanks alone count as no query; otherwise the query is passed on untrimmed.
    if (query.trimmed().isEmpty())
        return groups;
    QList<Group> out;
    for (const Group &group : groups) {
        QList<QVariant> names{text(group.row, "name")};
        for (const Json &child : group.children)
            names.append(text(child, "name"));
        if (core::officeSearchMatch(query, names))
            out.append(group);
    }
    return out;
}

QList<Json> CategoryTree::splice(const QList<Json> &rows, const std::function<bool(const Json &)> &member,
                                 const QList<Json> &reordered)
{
    QList<Json> out;
    out.reserve(rows.size());
    qsizetype next = 0;
    for (const Json &row : rows) {
        // If `reordered` runs short, the remaining members keep their own rows; if it is too long,
        // the surplus is dropped.
        if (member(row) && next < reordered.size())
            out.append(reordered[next++]);
        else
            out.append(row);
    }
    return out;
}

// Works on its own copy, so the caller's list is unchanged. `to` is the final place: A, B, C with
// 0 to 2 gives B, C, A, the insert at 2 being an append because one row has already been taken
// out.
std::optional<QList<Json>> CategoryTree::moved(QList<Json> rows, qsizetype from, qsizetype to)
{
    if (from < 0 || from >= rows.size() || to < 0 || to >= rows.size() || from == to)
        return std::nullopt;
    Json row = rows.takeAt(from);
    rows.insert(to, std::move(row));
    return rows;
}

QString CategoryTree::text(const Json &row, const char *key)
{
    return optText(row, key).value_or(QString());
}

std::optional<QString> CategoryTree::optText(const Json &row, const char *key)
{
    if (!row.is_object())
        return std::nullopt;
    const auto it = row.find(key);
    if (it == row.end() || !it->is_string())
        return std::nullopt;
    return QString::fromStdString(it->get<std::string>());
}

std::optional<qint64> CategoryTree::whole(const Json &row, const char *key)
{
    if (!row.is_object())
        return std::nullopt;
    const auto it = row.find(key);
    if (it == row.end())
        return std::nullopt;
    // A JSON true or a number sent as text matches neither number test and gives none.
    if (it->is_number_integer())
        return it->get<qint64>();
    if (it->is_number_float()) {
        const double value = it->get<double>();
        // Converting a double beyond the range of qint64 is undefined, so the limit sits a little
        // below its maximum of about 9.22e18.
        if (!std::isfinite(value) || std::fabs(value) > 9.0e18)
            return std::nullopt;
        // Cuts towards zero: 7.9 gives 7 and -2.7 gives -2.
        return qint64(std::trunc(value));
    }
    return std::nullopt;
}

QStringList CategoryTree::ids(const QList<Json> &rows)
{
    QStringList out;
    out.reserve(rows.size());
    // A row without an id adds an empty text, so the result lines up with `rows` by position.
    for (const Json &row : rows)
        out.append(text(row, "id"));
    return out;
}

QRgb CategoryTree::hex(const std::optional<QString> &colour)
{
    if (!colour)
        return kNoColour;
    QString digits = *colour;
    if (const qsizetype hash = digits.indexOf(u'#'); hash >= 0)
        digits.remove(hash, 1);
    if (digits.isEmpty())
        return kNoColour;
    // The opaque alpha goes in front and the mask below keeps the last eight digits. "#1565C0"
    // becomes FF1565C0; "#801565C0" becomes FF801565C0, which is cut to 801565C0 and so keeps its
    // own alpha.
    digits.prepend(QStringLiteral("FF"));
    // Hexadecimal digits only (no sign, no blanks), and no more than fit.
    if (digits.size() > 16)
        return kNoColour;
    for (const QChar c : digits) {
        // isxdigit is defined only for values that fit an unsigned char, so anything outside ASCII
        // is passed as 0, which is no digit. A second "#" also ends here.
        if (!isxdigit(c.unicode() < 128 ? int(c.unicode()) : 0))
            return kNoColour;
    }
    bool ok = false;
    const quint64 value = digits.toULongLong(&ok, 16);
    return ok ? QRgb(value & 0xFFFFFFFFu) : kNoColour;
}

QString CategoryTree::colorHex(QRgb colour)
{
    // Padding to six digits keeps leading zeros: 0xFF00796B gives "#00796B".
    return u'#' + QStringLiteral("%1").arg(colour & 0xFFFFFFu, 6, 16, QLatin1Char('0')).toUpper();
}

const QStringList &CategoryTree::palette()
{
    // The order matters: the first entry is also the colour of a new category.
    static const QStringList colours = {
        QStringLiteral("#C2185B"), QStringLiteral("#7B1FA2"), QStringLiteral("#3949AB"),
        QStringLiteral("#1565C0"), QStringLiteral("#00796B"), QStringLiteral("#546E7A"),
        QStringLiteral("#D84315"),
    };
    return colours;
}

bool CategoryTree::isPaletteColour(const QString &colour)
{
    // Case is ignored but the "#" is required: "#c2185b" is in the palette, "C2185B" is not.
    return palette().contains(colour, Qt::CaseInsensitive);
}

// " 15 " gives 15 and "007" gives 7, while "-5", "1.5" and "1 5" give none.
std::optional<qint64> CategoryTree::cookMinutes(const QString &typed)
{
    const QString trimmed = typed.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    // Digits only: a sign or a blank inside is not a whole number of minutes.
    for (const QChar c : trimmed) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
    }
    bool ok = false;
    const qint64 minutes = trimmed.toLongLong(&ok);
    // Digits alone can still be too many for a qint64; the conversion then fails and the result is
    // none.
    return ok ? std::optional<qint64>(minutes) : std::nullopt;
}

} // namespace velk::office
