#pragma once

#include "platform/namespaces.h"

#include <QWidget>

namespace velk::kit {

// A rating as five stars from the reading start: this many filled in the
// accent colour, the rest outlined in grey (as a table's rating cell).
class OfficeStars : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kStarPx = 18;

    explicit OfficeStars(int filled, QWidget *parent = nullptr);

    int filled() const { return m_filled; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_filled = 0;
};

} // namespace velk::kit
