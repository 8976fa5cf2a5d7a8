#pragma once

#include "core/json.h"
#include "platform/namespaces.h"

#include <QList>
#include <QRgb>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace velk::core {
struct Menu;
}

namespace velk::office {

// The rules of the back office's category tree, without widgets. Rows are
// the service's category objects (`id`, `name` as one text, `color`, `image`,
// `parentId`, `productCount`, `subcategoryCount`, `locationCount`,
// `cookTimeMinutes`); the tree has two levels.
class CategoryTree
{
public:
    // A top-level group as shown, with its subgroups in list order.
    struct Group
    {
        Json row;
        QList<Json> children;
    };

    // The grey of a stripe without a colour of its own.
    static constexpr QRgb kNoColour = 0xFF3A3A3C;

    // Rows made from the till's snapshot, one per category in its order,
    // with the counts the snapshot can tell (products and subcategories,
    // each counted under its own category only); no cooking time and no
    // location count, which only the service knows.
    static QList<Json> seed(const core::Menu &menu);

    // Top level: `parentId` absent or null.
    static bool isTopLevel(const Json &row);
    // The groups in list order, each with its children; a row whose parent is
    // not a top-level group (a third level, a missing parent) is in none.
    static QList<Group> groups(const QList<Json> &rows);
    // The groups whose name or any child's name holds the query (the office
    // search match), each with all its children; every group for an empty one.
    static QList<Group> search(const QList<Group> &groups, const QString &query);

    // Puts `reordered` back into `rows`: each row that passes `member` is
    // replaced by the next of `reordered`, every other row stays in place.
    static QList<Json> splice(const QList<Json> &rows, const std::function<bool(const Json &)> &member,
                              const QList<Json> &reordered);
    // The ids of `rows` moved: the one at `from` taken out and put at `to`
    // (counted after taking it out). None when either is outside the list or
    // nothing moves.
    static std::optional<QList<Json>> moved(QList<Json> rows, qsizetype from, qsizetype to);

    // A row's text member; "" when absent or not text.
    static QString text(const Json &row, const char *key);
    // An optional text member: absent, null or not text gives none.
    static std::optional<QString> optText(const Json &row, const char *key);
    // A count member taken as a whole number (fraction dropped); absent or
    // not a number gives none.
    static std::optional<qint64> whole(const Json &row, const char *key);
    static QStringList ids(const QList<Json> &rows);

    // A stripe's colour: the text without its first "#", read as hexadecimal
    // behind an opaque alpha ("#RRGGBB" is opaque, "#AARRGGBB" keeps its
    // alpha); the grey when there is none or it does not read.
    static QRgb hex(const std::optional<QString> &colour);
    // "#RRGGBB" in upper case; the alpha is dropped.
    static QString colorHex(QRgb colour);

    // The swatches offered, in order. A colour outside them (any other text,
    // "#2E7D32" too) is a custom colour.
    static const QStringList &palette();
    static bool isPaletteColour(const QString &colour);
    // A new category's colour.
    static QString defaultColour() { return palette().first(); }

    // Minutes typed in the cooking-time field: the trimmed text as a whole
    // number; none when empty or not one.
    static std::optional<qint64> cookMinutes(const QString &typed);
};

} // namespace velk::office
