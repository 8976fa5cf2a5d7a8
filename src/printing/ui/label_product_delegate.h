#pragma once

#include <QStyledItemDelegate>

#include "kit/screen_namespaces.h"

namespace velk::printing {

// One row of the labels list: the name in the interface language with the
// barcode under it when there is one, the list price at the end; the chosen
// product's row highlighted.
class LabelProductDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    static constexpr int kRowHeight = 60;

    void setSelectedId(const QString &id) { m_selectedId = id; }

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    QString m_selectedId;
};

} // namespace velk::printing
