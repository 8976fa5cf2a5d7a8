#pragma once

#include <QStyledItemDelegate>

#include "kit/screen_namespaces.h"

namespace velk::till {

// A product row of the returns screen's menu: the name, and the price at the
// row's end, on one line with a thin rule below.
class ReturnProductDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    static constexpr int kRowHeight = 52;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

} // namespace velk::till
