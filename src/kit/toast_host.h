#pragma once

#include "kit/velk_toast.h"
#include "platform/namespaces.h"

#include <QEvent>
#include <QPointer>
#include <QWidget>

namespace velk::kit {

// The host of transient messages over an area (the root window's navigator
// has one): it shows one toast at a time along the area's bottom, above
// everything else in the area.
class ToastHost : public QObject
{
    Q_OBJECT
public:
    // The area's host, made on first call.
    static ToastHost *attach(QWidget *area);
    // The host nearest above the context, or nullptr.
    static ToastHost *of(const QWidget *context);

    QWidget *area() const { return m_area; }
    VelkToast *current() const { return m_current; }

    // Hides the toast being shown and shows this one in its place.
    void show(VelkToast *toast);
    void raiseToast();

signals:
    // A toast came up with this message (support logs follow it).
    void shown(const QString &message);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit ToastHost(QWidget *area);
    void place();

    QWidget *m_area;
    QPointer<VelkToast> m_current;
};

} // namespace velk::kit
