#pragma once

#include "kit/screen_namespaces.h"

#include <QAbstractButton>
#include <QString>

namespace velk::office {

// One planned shift in a schedule cell: "22:00–06:00" on a faint blue
// rounded fill, its note as the tooltip; a tap opens it.
class ShiftChip : public QAbstractButton
{
    Q_OBJECT
public:
    explicit ShiftChip(QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace velk::office
