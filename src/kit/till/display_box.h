#pragma once

#include <QWidget>

#include "platform/namespaces.h"

class QLabel;
class QVBoxLayout;

namespace velk::kit {

// The keypads' display: a box on the grey tile holding lines of text aligned
// to its right edge, where figures are read in every writing direction.
class DisplayBox : public QWidget
{
    Q_OBJECT
public:
    explicit DisplayBox(QWidget *parent = nullptr);

    // A line of plain text in the given size and weight.
    QLabel *addLine(qreal px, int weight, QRgb colour);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QVBoxLayout *m_column = nullptr;
};

} // namespace velk::kit
