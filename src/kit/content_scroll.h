#pragma once

#include <QEvent>
#include <QScrollArea>
#include <QWidget>

#include "platform/namespaces.h"

namespace velk::kit {

// A vertical scroll that asks for its whole content's height (so a modal is
// no taller than its content) and scrolls only when given less.
class ContentScroll : public QScrollArea
{
    Q_OBJECT
public:
    explicit ContentScroll(QWidget *content, QWidget *parent = nullptr);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

} // namespace velk::kit
