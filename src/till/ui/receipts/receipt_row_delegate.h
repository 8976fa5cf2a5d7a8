#pragma once

#include <QRgb>
#include <QStyledItemDelegate>

#include "kit/screen_namespaces.h"

namespace velk::till {

// A receipt row of the shift receipts list: "№ " and the number with the
// local time, the fiscal chip below them, and at the row's end the amount and
// a chevron, a thin rule under the row. Every row is as tall, so the view
// asks only the rows it shows.
class ReceiptRowDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    static constexpr int kRowHeight = 68;

    // The chip's colour for a ReceiptRowList::Fiscal kind.
    static QRgb fiscalColour(int fiscal);
    static QChar fiscalGlyph(int fiscal);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

} // namespace velk::till
