#pragma once

#include <QAbstractButton>

#include "kit/screen_namespaces.h"

namespace velk::till {

// The till bar's yellow warning that the acting user's own shift is known
// closed: a badge glyph and the attendance table's short text. A tap runs
// the personal-shift check.
class PersonalShiftChip : public QAbstractButton
{
    Q_OBJECT
public:
    explicit PersonalShiftChip(QWidget *parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace velk::till
