#pragma once

#include <QAbstractButton>

#include "kit/screen_namespaces.h"

namespace velk::till {

// A quick-cash tile of the payment dialog: an outlined rounded tile with the
// amount the guest hands over. Selected, its border is 2 wide and border and
// label take the accent; else a 1-wide grey border and a white label.
class CashAmount : public QAbstractButton
{
    Q_OBJECT
public:
    static constexpr int kHeight = 52;

    CashAmount(const QString &label, bool selected, QWidget *parent = nullptr);

    void setData(const QString &label, bool selected);
    bool isSelected() const { return m_selected; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_selected = false;
};

} // namespace velk::till
