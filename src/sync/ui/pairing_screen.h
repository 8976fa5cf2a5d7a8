#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>

class KitButton;
class QLabel;
class QLineEdit;

// What the pairing screen opens in the parts of the program built above it.
// The composition root fills these; an empty member does nothing.
struct PairingScreenHooks
{
    // The PIN sign-in of the freshly paired location (landing after sign-in).
    std::function<QWidget *(QString locationId)> makeLoginScreen;
    // The administrator dialog in its registration mode, made inside the
    // modal it is shown in. A registration that succeeds ends there.
    std::function<QWidget *(QWidget *modal)> makeRegistration;
    // The kit's language switcher and on-screen keyboard toggle.
    std::function<QWidget *(QWidget *parent)> makeLanguageSwitcher;
    std::function<QWidget *(QWidget *parent)> makeKeyboardToggle;
    // Starts what runs for a paired location. Default: the device services.
    std::function<QCoro::Task<>(QString locationId)> startDeviceServices;
};
void setPairingScreenHooks(PairingScreenHooks hooks);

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
