#pragma once

#include <QList>
#include <QWidget>

namespace velk::inline kit {

// A rounded panel of rows (and an optional header first) with a 1 px divider
// between neighbours.
class OfficeListPanel : public QWidget
{
    Q_OBJECT
public:
    OfficeListPanel(const QList<QWidget *> &rows, QWidget *header = nullptr, QWidget *parent = nullptr);
    int dividerCount() const { return m_dividers; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    int m_dividers = 0;
};
QWidget *officeListPanel(const QList<QWidget *> &rows, QWidget *header = nullptr, QWidget *parent = nullptr);

} // namespace velk::inline kit
