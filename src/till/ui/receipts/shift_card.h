#pragma once

#include <QAbstractButton>
#include <QString>

#include "kit/screen_namespaces.h"

namespace velk::till {

// One shift in the receipts screen's chooser: its period over its receipt
// count, and a blue "current" pill at the far side for the open shift.
class ShiftCard : public QAbstractButton
{
    Q_OBJECT
public:
    static constexpr int kHeight = 64;

    struct Data
    {
        QString period;
        QString count;
        // Empty: no pill.
        QString pill;
    };

    explicit ShiftCard(Data data, QWidget *parent = nullptr);

    const Data &data() const { return m_data; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Data m_data;
};

} // namespace velk::till
