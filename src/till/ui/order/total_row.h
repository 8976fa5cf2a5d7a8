#pragma once

#include <QAbstractButton>
#include <QChar>
#include <QRgb>
#include <QString>

#include "kit/screen_namespaces.h"

namespace velk::till {

// One row of the order panel's totals: an optional icon and a label on one
// side, the amount on the other, both in the row's colour. The grand total
// is a large row whose figure shrinks until it fits beside its label.
class TotalRow : public QAbstractButton
{
    Q_OBJECT
public:
    struct Look
    {
        QChar icon;
        QString label;
        QString amount;
        QRgb colour = 0;
        bool large = false;
        bool operator==(const Look &) const = default;
    };

    explicit TotalRow(Look look, QWidget *parent = nullptr);

    void setLook(const Look &look);
    const Look &look() const { return m_look; }
    // The amount's point size as drawn at the current width.
    qreal amountSize() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return {80, sizeHint().height()}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int labelWidth() const;

    Look m_look;
};

} // namespace velk::till
