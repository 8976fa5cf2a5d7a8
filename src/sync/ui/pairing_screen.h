#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>

#include "kit/screen_namespaces.h"

class QLabel;
class QLineEdit;

namespace velk::kit {
class KitButton;
} // namespace velk::kit

namespace velk::sync {

// What runs for a freshly paired location before the PIN sign-in opens.
// Default: the device services. Tests put their own in its place.
using StartDeviceServices = std::function<QCoro::Task<>(QString locationId)>;
void setPairingStartHook(StartDeviceServices start);

// The first screen of a device not paired to a location: the one-time code
// from a till of the organisation pairs it, then the PIN sign-in follows.
class PairingScreen : public QWidget
{
    Q_OBJECT
public:
    explicit PairingScreen(QWidget *parent = nullptr);

    bool isBusy() const { return m_busy; }
    QString errorText() const;
    QLineEdit *codeField() const { return m_code; }
    KitButton *connectButton() const { return m_connect; }

    // The site the help text names: the service's own address without its
    // "api." host prefix.
    static QString siteOf(const QString &apiBase);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QCoro::Task<> submit();
    QCoro::Task<> openRegister();
    void setBusy(bool busy);
    void setError(const QString &error);
    void upperCase(const QString &text);

    QLabel *m_title = nullptr;
    QLabel *m_help = nullptr;
    QLabel *m_error = nullptr;
    QLineEdit *m_code = nullptr;
    KitButton *m_connect = nullptr;
    QWidget *m_ring = nullptr;
    KitButton *m_register = nullptr;
    QWidget *m_switcher = nullptr;
    bool m_busy = false;
    bool m_focusedOnce = false;
};

} // namespace velk::sync
