#pragma once

#include "kit/screen_namespaces.h"

#include <QAbstractButton>
#include <QColor>
#include <QString>

namespace velk::displays {

// A number on the pickup screen: a dark card with a border in its half's
// colour and the padded number in the middle. A ready one lights up while
// pressed; one being prepared takes no taps.
class PickupTile : public QAbstractButton
{
    Q_OBJECT
public:
    static constexpr int kWidth = 180;
    static constexpr int kHeight = 120;
    static constexpr int kCompactWidth = 120;
    static constexpr int kCompactHeight = 80;

    PickupTile(const QColor &colour, bool tappable, QWidget *parent = nullptr);

    void setNumber(const QString &orderId, const QString &number);
    QString orderId() const { return m_orderId; }
    QString number() const { return m_number; }
    void setCompact(bool compact);
    bool isCompact() const { return m_compact; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_colour;
    bool m_tappable;
    bool m_compact = false;
    QString m_orderId;
    QString m_number;
};

} // namespace velk::displays
