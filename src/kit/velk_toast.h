#pragma once

#include <QEvent>
#include <QFrame>
#include <QMargins>
#include <QRgb>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

#include "platform/namespaces.h"

namespace velk::platform {
class ClockTimer;
} // namespace velk::platform

namespace velk::kit {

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

} // namespace velk::kit
