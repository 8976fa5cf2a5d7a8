/*
 * Builds the items a report tab is made of and turns finished tabs into page groups or printed
 * blocks. The builders set an item's kind together with the matching blocks, and the bar,
 * expandable and ledger rows start from a plain line row and then fill in their extra fields. Rows
 * made on demand hold only a count and a function until madeReportItems or printBlocks calls it.
 * The readers at the end take lists and the "extended" object from the JSON document, treat null
 * as absent and throw on a wrong shape.
 */
#include "office/reports/report_kit.h"

#include <algorithm>
#include <cmath>

namespace velk::office {

ReportItem reportRow(QString label, QString value, std::optional<QString> sub, std::optional<QRgb> colour,
                     std::function<void()> onTap)
{
    ReportLine line;
    line.label = std::move(label);
    line.sub = std::move(sub);
    line.value = std::move(value);
    line.colour = colour;
    return reportLineRow(std::move(line), std::move(onTap));
}

ReportItem reportLineRow(ReportLine line, std::function<void()> onTap)
{
    ReportItem item;
    item.kind = ReportItem::Kind::Row;
    item.blocks = {std::move(line)};
    item.onTap = std::move(onTap);
    return item;
}

double reportBarFraction(double value, double max)
{
    // Written as a negation so that a NaN `max` is caught along with 0 and negative ones.
    // Otherwise 30 of 120 gives 0.25, and 150 of 120 is held at 1.
    if (!(max > 0) || !std::isfinite(value))
        return 0;
    return std::clamp(value / max, 0.0, 1.0);
}

ReportItem reportBar(QString label, double value, double max, QString valueText, QString sub)
{
    ReportItem item = reportRow(std::move(label), std::move(valueText), std::move(sub));
    // Set even when the fraction is 0, so an empty bar still differs from a plain row, whose `bar`
    // has no value.
    item.bar = reportBarFraction(value, max);
    return item;
}

ReportItem reportExpandable(ReportLine header, std::optional<QRgb> subColour, QList<ReportItem> children)
{
    // These three override what the caller put in `header`, so the parent line prints bold, flush
    // and in the default text colour.
    header.strong = true;
    header.indent = 0;
    header.colour.reset();
    // The header becomes the first block and the children's lines are appended after it: two
    // children of one line each give three blocks.
    ReportItem item = reportLineRow(std::move(header));
    item.expandable = true;
    item.subColour = subColour;
    item.children.reserve(size_t(children.size()));
    for (ReportItem &child : children) {
        for (const ReportBlock &block : child.blocks) {
            // Only lines are copied for printing; a child's blocks of other types stay with the
            // child. A child that itself opens already holds its own children's lines, and those
            // come out at the same single indent.
            if (const auto *line = std::get_if<ReportLine>(&block)) {
                // A copy, because the child keeps its own weight and indent for the page.
                ReportLine printed = *line;
                printed.strong = false;
                printed.indent = 1;
                item.blocks.append(std::move(printed));
            }
        }
        // Moved only after its blocks were read, since the move empties the child.
        item.children.push_back(std::move(child));
    }
    return item;
}

ReportItem reportLedgerRow(QString label, QString sub, QString value, QString valueSub, bool strong,
                           std::optional<QRgb> subColour)
{
    ReportLine line;
    line.label = std::move(label);
    if (!sub.isEmpty())
        line.sub = std::move(sub);
    line.value = std::move(value);
    // An empty text must leave `valueSub` unset: the PDF gives a sub-line that is set its own
    // height even when it is empty.
    if (!valueSub.isEmpty())
        line.valueSub = std::move(valueSub);
    line.strong = strong;
    ReportItem item = reportLineRow(std::move(line));
    item.ledger = true;
    item.subColour = subColour;
    return item;
}

ReportItem reportRows(int count, std::function<ReportItem(int row)> make)
{
    ReportItem item;
    item.kind = ReportItem::Kind::Rows;
    // Without a function the count is 0, so the loops over rowCount do not call an empty
    // std::function, which would throw. `make` has to be tested here, before the next line moves
    // it away.
    item.rowCount = make ? std::max(0, count) : 0;
    item.makeRow = std::move(make);
    return item;
}

ReportItem reportSection(QString title)
{
    ReportItem item;
    item.kind = ReportItem::Kind::Section;
    item.blocks = {ReportHeading{std::move(title)}};
    return item;
}

ReportItem reportStats(QList<QPair<QString, QString>> items, QList<std::optional<ReportDelta>> deltas)
{
    ReportStats printed;
    printed.items.reserve(items.size());
    for (qsizetype i = 0; i < items.size(); ++i) {
        QString value = items[i].second;
        // `deltas` may be shorter than `items`; tiles past its end print the bare value.
        if (i < deltas.size() && deltas[i])
            value += QStringLiteral(" (") + deltas[i]->text + u')';
        printed.items.append({items[i].first, value});
    }
    ReportItem item;
    item.kind = ReportItem::Kind::Stats;
    item.blocks = {std::move(printed)};
    // The page gets the values without the bracketed change, which it has in `deltas`. Both lists
    // are moved only now because the loop above reads them.
    item.stats = std::move(items);
    item.deltas = std::move(deltas);
    return item;
}

ReportItem reportNote(QString text, QMargins space)
{
    ReportItem item;
    item.kind = ReportItem::Kind::Note;
    item.blocks = {ReportNote{std::move(text)}};
    item.space = space;
    return item;
}

ReportItem reportView(std::function<QWidget *(QWidget *parent)> makeView)
{
    ReportItem item;
    item.kind = ReportItem::Kind::View;
    item.makeView = std::move(makeView);
    return item;
}

ReportTab reportList(QList<ReportItem> items)
{
    return {std::move(items), false};
}

ReportTab reportNoExt()
{
    // The flag is what tells a missing part from a tab that is merely empty, which reportList
    // makes with the flag off.
    return {{}, true};
}

const QString &reportItemText(const ReportItem &item)
{
    static const QString none;
    if (item.blocks.isEmpty())
        return none;
    // Only the first block is looked at. The reference returned points into `item`, so the item
    // must outlive it.
    if (const auto *heading = std::get_if<ReportHeading>(&item.blocks.front()))
        return heading->text;
    if (const auto *note = std::get_if<ReportNote>(&item.blocks.front()))
        return note->text;
    return none;
}

QList<std::pair<int, int>> placeReportItems(const QList<ReportItem> &items)
{
    // A year's cash book has a heading for each of its hundreds of shifts:
    // one column draws them all, instead of a widget for each.
    const auto columned = [&items](int i) {
        const ReportItem::Kind kind = items[i].kind;
        return kind == ReportItem::Kind::Row || kind == ReportItem::Kind::Rows ||
               kind == ReportItem::Kind::Section || kind == ReportItem::Kind::Note;
    };
    QList<std::pair<int, int>> placed;
    for (int i = 0; i < int(items.size()); ++i) {
        // Testing the first item of the last group is enough, because a group grows only when its
        // first item can share a column. Row, note, stats, row gives (0,2), (2,1), (3,1).
        if (columned(i) && !placed.isEmpty() && columned(placed.back().first))
            ++placed.back().second;
        else
            placed.append({i, 1});
    }
    return placed;
}

QList<ReportItem> madeReportItems(const QList<ReportItem> &items)
{
    QList<ReportItem> made;
    for (const ReportItem &item : items) {
        if (item.kind != ReportItem::Kind::Rows) {
            made.append(item);
            continue;
        }
        for (int row = 0; row < item.rowCount; ++row)
            made.append(item.makeRow(row));
    }
    return made;
}

QList<ReportBlock> printBlocks(const ReportTab &tab)
{
    QList<ReportBlock> blocks;
    for (const ReportItem &item : tab.items) {
        if (item.kind != ReportItem::Kind::Rows) {
            // Children of an expandable row are not visited: reportExpandable already put their
            // lines among these blocks, and a visit would print them twice. A view item has no
            // blocks and adds nothing.
            blocks.append(item.blocks);
            continue;
        }
        // Each row is made, gives up its blocks and is dropped before the next one, so the items
        // are not all held at once.
        for (int row = 0; row < item.rowCount; ++row)
            blocks.append(item.makeRow(row).blocks);
    }
    return blocks;
}

QList<core::Json> reportListOf(const core::Json &value)
{
    const core::Json &array = reportArray(value);
    QList<core::Json> list;
    list.reserve(qsizetype(array.size()));
    // Elements are copied, so the list stays valid after the document is gone.
    for (const core::Json &element : array)
        list.append(element);
    return list;
}

const core::Json &reportArray(const core::Json &value)
{
    static const core::Json none = core::Json::array();
    if (value.is_null())
        return none;
    if (!value.is_array())
        throw core::JsonShapeError("a list was expected");
    return value;
}

const core::Json *reportExt(const core::Json &document)
{
    // Anything but an object, a list included, counts as having no extended part.
    if (!document.is_object())
        return nullptr;
    const auto found = document.find("extended");
    if (found == document.end() || found->is_null())
        return nullptr;
    if (!found->is_object())
        throw core::JsonShapeError("\"extended\" is not an object");
    // Points into `document`, so it is good only while the document lives unchanged.
    return &*found;
}

} // namespace velk::office
