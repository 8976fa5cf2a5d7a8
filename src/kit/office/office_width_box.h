#pragma once

#include <QEvent>
#include <QWidget>

#include "platform/namespaces.h"

namespace velk::kit {

// Its child centred horizontally at most a maximum width (the office page
// width: 960, 1200 when wide), stretched to that width when there is room.
class OfficeWidthBox : public QWidget
{
    Q_OBJECT
public:
    OfficeWidthBox(QWidget *child, int maxWidth, QWidget *parent = nullptr);
    QWidget *child() const { return m_child; }
    int maxWidth() const { return m_maxWidth; }

    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool event(QEvent *event) override;

private:
    void placeChild();

    QWidget *m_child;
    int m_maxWidth;
};

inline constexpr int kOfficePageWidth = 960;
inline constexpr int kOfficeWidePageWidth = 1200;
QWidget *officePageWidth(QWidget *child, bool wide = false);

} // namespace velk::kit
