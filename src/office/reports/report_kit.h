#pragma once

#include "core/json.h"
#include "office/reports/report_delta.h"
#include "office/reports/report_item.h"
#include "office/reports/report_tab.h"
#include "platform/namespaces.h"

#include <QList>
#include <QMargins>
#include <QPair>
#include <QRgb>
#include <QString>

#include <functional>
#include <optional>
#include <utility>

namespace velk::office {

// The row kit of the report tabs: every tab is a list of these items, each a
// view on the page and the blocks it prints at once.

// A list-panel row: the label (and, whenever `sub` is given, even empty, a
// grey line under it) and the value in `colour`; `onTap` makes it tappable.
// Prints one plain ReportLine (the PDF leaves an empty `sub` out).
ReportItem reportRow(QString label, QString value, std::optional<QString> sub = std::nullopt,
                     std::optional<QRgb> colour = std::nullopt, std::function<void()> onTap = {});
// A row of a tab's own ReportLine (strong, indented, with a value sub-line).
ReportItem reportLineRow(ReportLine line, std::function<void()> onTap = {});
// A bar row: the bar filled value ÷ max (kept within 0 and 1; empty when max
// is 0 or less), `sub` under the bar, `valueText` at the end. Prints as a
// plain ReportLine of the label, the value text and the sub text.
ReportItem reportBar(QString label, double value, double max, QString valueText, QString sub);
// The fraction of reportBar.
double reportBarFraction(double value, double max);
// A row that opens onto its children, closed at first: `header` shows bold
// (label and value) with its sub in `subColour`. Prints the header strong and
// flush, then a copy of each child's line, not strong, one step in.
ReportItem reportExpandable(ReportLine header, std::optional<QRgb> subColour, QList<ReportItem> children);
// A cash-book row: prints as one ReportLine of these (indent 0, no colour);
// on the page the sub text shows semi-bold in `subColour` where that is set.
// An empty `sub` or `valueSub` is none.
ReportItem reportLedgerRow(QString label, QString sub, QString value, QString valueSub, bool strong = false,
                           std::optional<QRgb> subColour = std::nullopt);
// `count` rows that `make` makes as they are needed (see ReportItem::Rows):
// for a list of thousands of rows, of which the page shows a screenful.
ReportItem reportRows(int count, std::function<ReportItem(int row)> make);
ReportItem reportSection(QString title);
// Stat tiles; `deltas` by position, where a tile has one. Each printed value
// carries its delta in brackets: "1 200 (▲ 12%)".
ReportItem reportStats(QList<QPair<QString, QString>> items, QList<std::optional<ReportDelta>> deltas = {});
ReportItem reportNote(QString text, QMargins space = {});
// A view-only item (a chart, a button): shown, never printed.
ReportItem reportView(std::function<QWidget *(QWidget *parent)> makeView);

// A tab of these items, in order.
ReportTab reportList(QList<ReportItem> items);
// A tab whose part of the report document is missing: it shows that the
// server must be updated and prints nothing.
ReportTab reportNoExt();

// The text of a heading or a note; empty for any other item.
const QString &reportItemText(const ReportItem &item);

// The items with every run of rows made as needed made now, row by row: for
// logs and checks of short tabs.
QList<ReportItem> madeReportItems(const QList<ReportItem> &items);

// Where the items of a tab stand on the page, in order, as (first, count):
// consecutive headings, notes and rows (made as needed or not) share one
// painted column, stat tiles and views stand by themselves.
QList<std::pair<int, int>> placeReportItems(const QList<ReportItem> &items);

// The blocks of a tab, item after item, rows made as needed made now; an
// empty list prints the empty-report note.
QList<ReportBlock> printBlocks(const ReportTab &tab);

// A JSON value read as a list: null gives none, an array its elements.
// Anything else throws core::JsonShapeError.
QList<core::Json> reportListOf(const core::Json &value);
// The same read in place, without copying its elements: an empty array for
// null. Anything else throws core::JsonShapeError.
const core::Json &reportArray(const core::Json &value);
// The document's "extended" object, or nullptr when the document is null or
// has none (absent or null). A value that is not an object throws
// core::JsonShapeError.
const core::Json *reportExt(const core::Json &document);

} // namespace velk::office
