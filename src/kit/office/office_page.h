#pragma once

#include <QWidget>

#include "platform/namespaces.h"

namespace velk::kit {

// The ground every office page stands on: the page colour under its bars
// and body, and the way back out of it.
class OfficePage : public QWidget
{
    Q_OBJECT
public:
    explicit OfficePage(QWidget *parent = nullptr);

    // The footer's back: leaves through the navigator (and so through an
    // unsaved-changes guard), only while this page is the top route — a tap
    // that lands after a dialog opened over it does nothing.
    void leave();

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace velk::kit
