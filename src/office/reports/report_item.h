#pragma once

#include "office/reports/report_block.h"
#include "office/reports/report_delta.h"
#include "platform/namespaces.h"

#include <QList>
#include <QMargins>
#include <QPair>
#include <QRgb>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QWidget;

namespace velk::office {

// One item of a report tab: what the page shows for it and the blocks it
// prints, made together so the PDF never drifts from the screen. The
// builders of report_kit.h make them; the tab view draws them (consecutive
// rows share one panel) and printBlocks() collects their blocks.
struct ReportItem
{
    enum class Kind {
        Row,     // a line of a list panel: blocks hold its ReportLine
        Section, // a heading: blocks hold its ReportHeading
        Stats,   // stat tiles: `stats` and `deltas`; blocks hold the printed values
        Note,    // a grey note: blocks hold its ReportNote
        View,    // a chart, a button...: shown by `makeView`, printing nothing
        Rows,    // `rowCount` rows made by `makeRow` as they are needed
    };

    Kind kind = Kind::View;
    QList<ReportBlock> blocks;

    // A row that reacts to taps runs this.
    std::function<void()> onTap;
    // Stat tiles as shown: each (label, value), and by position the change
    // against the previous period, where there is one.
    QList<QPair<QString, QString>> stats;
    QList<std::optional<ReportDelta>> deltas;
    // Space the page leaves around a note (it does not reach the PDF).
    QMargins space;
    // Makes the widget of a view-only item, owned by `parent`.
    std::function<QWidget *(QWidget *parent)> makeView;

    // Rows made as they are needed: the page makes those it paints, taps or
    // measures, printing makes them all, so a year of checks costs what a
    // screenful does until it is printed. Each made row is a Row that never
    // opens onto children; the same `row` always makes the same row, and
    // `makeRow` owns what it reads.
    int rowCount = 0;
    std::function<ReportItem(int row)> makeRow;

    // A bar row: the filled share of its bar, 0 to 1. The page draws the
    // label in a narrow column, the bar with the sub text under it and the
    // value at the end; it prints as a plain line.
    std::optional<double> bar;
    // A row that opens onto `children` and closes again (closed at first);
    // its sub text in `subColour` where that is set. It prints its own line
    // and then every child's, one step in, open or not.
    bool expandable = false;
    std::vector<ReportItem> children;
    std::optional<QRgb> subColour;
    // A ledger row of the cash book: the label bold when strong, the sub text
    // semi-bold in `subColour` where that is set, the value extra-bold when
    // strong and the value's sub text on one line shrunk to its column.
    bool ledger = false;
};

} // namespace velk::office
