#pragma once

#include "platform/namespaces.h"

#include <QWidget>

class QVBoxLayout;

namespace velk::kit {

// A rounded panel of widgets one under the other, parted by thin dividers:
// the office list panel's look for rows that hold inputs.
class OfficeDividedPanel : public QWidget
{
    Q_OBJECT
public:
    explicit OfficeDividedPanel(QWidget *parent = nullptr);

    QVBoxLayout *rows() const { return m_rows; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QVBoxLayout *m_rows = nullptr;
};

} // namespace velk::kit
