#pragma once

#include <QList>
#include <QMap>
#include <QRgb>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

namespace velk::inline kit {

// A cell of an office table: text, share of the row's width, alignment.
struct OfficeCell
{
    QString text;
    int weight = 1;
    Qt::Alignment alignment = Qt::AlignLeading;
};

QWidget *officeTableHeader(const QList<OfficeCell> &cells, QWidget *parent = nullptr);

struct OfficeTableRowOptions
{
    QMap<int, QRgb> colors; // text colour by cell index
    bool highlighted = false;
    std::function<void()> onTap;
    bool strong = false;
    std::optional<QString> sub;
};

// A row of an office table as data. The panel that shows it lays out and
// paints only the rows on screen, so a list of thousands of rows costs what
// a screenful does.
struct OfficeTableRow
{
    QList<OfficeCell> cells;
    OfficeTableRowOptions options;
};

OfficeTableRow officeTableRow(QList<OfficeCell> cells, OfficeTableRowOptions options = {});

} // namespace velk::inline kit
