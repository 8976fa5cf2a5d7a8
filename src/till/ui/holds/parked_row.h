#pragma once

#include "kit/screen_namespaces.h"
#include "till/holds/parked_entry.h"

#include <QAbstractButton>

namespace velk::till {

// One parked order in the sheet: a bookmark, the name (with its table) over
// the item count, the total at the far side. A tap reopens the order.
class ParkedRow : public QAbstractButton
{
    Q_OBJECT
public:
    static constexpr int kHeight = 64;

    explicit ParkedRow(QWidget *parent = nullptr);

    void setEntry(const till::ParkedEntry &entry);
    const till::ParkedEntry &entry() const { return m_entry; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    till::ParkedEntry m_entry;
};

} // namespace velk::till
