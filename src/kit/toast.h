#pragma once

#include <QFrame>
#include <QMargins>
#include <QPointer>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class ClockTimer;
class VelkToast;

enum class ToastKind { Success, Info, Warning, Error };

struct ToastOptions
{
    QString actionLabel;
    // A toast has an action (and shows 8 s) when this is given.
    std::function<void()> onAction;
    // Replaces the default placement (560 wide and centred on a wide window,
    // 12 from the sides and the bottom on a narrow one).
    std::optional<QMargins> margin;
};

// How long a toast shows, in milliseconds.
qint64 toastDuration(ToastKind kind, bool hasAction);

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

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit ToastHost(QWidget *area);
    void place();

    QWidget *m_area;
    QPointer<VelkToast> m_current;
};

// One toast: icon, message and an optional action, coloured by its kind.
class VelkToast : public QFrame
{
    Q_OBJECT
public:
    VelkToast(const QString &message, ToastKind kind, ToastOptions options, QWidget *parent = nullptr);
    ~VelkToast() override;

    ToastKind kind() const { return m_kind; }
    QString message() const { return m_message; }
    qint64 duration() const { return m_duration; }
    const std::optional<QMargins> &margin() const { return m_margin; }
    bool isClosed() const { return m_closed; }

    // Hides and releases the toast; the first call only.
    void dismiss();

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

    static QRgb accent(ToastKind kind);
    static QRgb background(ToastKind kind);
    static constexpr QRgb kActionColour = 0xFF64D2FF;

Q_SIGNALS:
    void closed();

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    friend class ToastHost;
    void beginShowing();
    void insetRow();

    QString m_message;
    ToastKind m_kind;
    qint64 m_duration;
    std::optional<QMargins> m_margin;
    ClockTimer *m_timer;
    int m_endInset = 16;
    bool m_closed = false;
};

// A shown toast: close it, or wait until it has closed.
class ToastHandle
{
public:
    ToastHandle() = default;
    explicit ToastHandle(VelkToast *toast)
        : m_toast(toast)
    {}

    VelkToast *toast() const { return m_toast; }
    bool isOpen() const { return m_toast && !m_toast->isClosed(); }
    void close() const;
    QCoro::Task<> closed() const;

private:
    QPointer<VelkToast> m_toast;
};

// Shows a toast on the host nearest above the context; nothing (and no
// failure) when there is none.
std::optional<ToastHandle> showVelkToast(const QWidget *context, const QString &message,
                                         ToastKind kind = ToastKind::Success, ToastOptions options = {});
ToastHandle showVelkToastOn(ToastHost *host, const QString &message, ToastKind kind,
                            ToastOptions options = {});

// The shortcut of the kitchen, tables and reservations screens: an error or
// a success toast, placed by default.
void showFloorToast(ToastHost *host, const QString &message, bool error = false, QString actionLabel = {},
                    std::function<void()> onAction = {});
