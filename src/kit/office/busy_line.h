#pragma once

#include "platform/namespaces.h"

#include <QWidget>

namespace velk::kit {

// The thin line under an office page's app bar while a request runs: a
// short stretch of the accent running across. It runs only while shown.
class BusyLine : public QWidget
{
    Q_OBJECT
public:
    explicit BusyLine(QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void timerEvent(QTimerEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    int m_timer = 0;
    int m_phase = 0;
};

} // namespace velk::kit
