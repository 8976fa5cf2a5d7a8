#pragma once

#include <QAbstractButton>
#include <QString>

#include "platform/namespaces.h"

namespace velk::kit {

// One row of an office checklist: a check box and its label, the whole row
// tappable. The owner keeps the state: a tap reports clicked() and the
// owner sets it with setChecked().
class OfficeCheckRow : public QAbstractButton
{
    Q_OBJECT
public:
    static constexpr int kBox = 22;
    static constexpr int kPadX = 12;

    OfficeCheckRow(const QString &label, bool checked, QWidget *parent = nullptr);

    // The label in grey while the box is empty (a choice not taken).
    void setGreyWhenUnchecked(bool on);

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void nextCheckState() override {}

private:
    bool m_greyWhenUnchecked = false;
};

} // namespace velk::kit
