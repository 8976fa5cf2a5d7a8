#pragma once

#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <type_traits>

#include "platform/namespaces.h"

class QVariantAnimation;

namespace velk::platform {
class ClockTimer;
} // namespace velk::platform

namespace velk::kit {

// A layer over a whole window that swallows every pointer event from the
// moment it is made; after 400 ms it also dims the window and shows a
// spinner, so quick actions do not flicker.
class BusyLayer : public QWidget
{
    Q_OBJECT
public:
    explicit BusyLayer(QWidget *window);

    bool isVeiled() const { return m_veiled; }

    static constexpr qint64 kVeilDelayMs = 400;
    static constexpr QRgb kVeil = 0x59000000; // black at 35 %

protected:
    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void veil();

    ClockTimer *m_timer;
    QVariantAnimation *m_spin = nullptr;
    qreal m_angle = 0;
    bool m_veiled = false;
};

// Holds one busy layer over the context's window for as long as it lives.
class BusyScope
{
public:
    explicit BusyScope(QWidget *context);
    ~BusyScope();
    BusyScope(const BusyScope &) = delete;
    BusyScope &operator=(const BusyScope &) = delete;

    BusyLayer *layer() const { return m_layer; }

private:
    QPointer<BusyLayer> m_layer;
};

// Runs the task (a callable returning a QCoro::Task) under a busy layer and
// yields its result, or passes its failure on unchanged; the layer goes
// either way. Without a window it just runs the task.
template <typename Task> auto runWithBusy(QWidget *context, Task task) -> std::invoke_result_t<Task>
{
    BusyScope busy(context);
    co_return co_await task();
}

} // namespace velk::kit
