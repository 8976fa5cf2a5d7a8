#pragma once

#include <QAbstractButton>

#include "kit/screen_namespaces.h"

namespace velk::floor {

// A table without a place on the plan, named in the strip under it.
class PlanChip : public QAbstractButton
{
    Q_OBJECT
public:
    explicit PlanChip(QWidget *parent = nullptr);

    void setName(const QString &name);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace velk::floor
