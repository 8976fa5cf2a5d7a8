#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QList>
#include <QPair>
#include <QString>

#include "kit/screen_namespaces.h"

namespace velk::floor {

// A busy table in "Официанты": a band in its colour with the name and the
// time it was opened, its items with their quantities, and the amount.
class OrderCard : public QAbstractButton
{
    Q_OBJECT
public:
    struct Data
    {
        QString name;
        QColor colour;
        QColor onColour;
        QString time;                         // "" when the opening time does not read
        QList<QPair<QString, QString>> items; // name, quantity
        QString total;
        bool tappable = false;

        bool operator==(const Data &) const = default;
    };

    explicit OrderCard(QWidget *parent = nullptr);

    void setData(const Data &data);
    const Data &data() const { return m_data; }

    // 200 pixels at the text scale.
    static int cardHeight();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Data m_data;
};

} // namespace velk::floor
