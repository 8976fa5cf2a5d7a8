#pragma once

#include "core/json.h"
#include "kit/screen_namespaces.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

namespace velk::platform {
class WindowChannelClient;
} // namespace velk::platform

namespace velk::displays {

class CustomerDisplayView;

// The guests' display window, the one window of the display's own process:
// it knows only what the till sends over the display's channels (the look,
// the snapshot and where to stand), shows the page of the snapshot, and
// takes no input. It starts hidden; `start` asks the till for everything,
// places itself, shows and then tells the till it is shown, so that the
// till takes the keyboard back.
class CustomerDisplayWindow : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kHelloTries = 20;
    static constexpr qint64 kHelloRetryMs = 250;
    // How long the till waits to hear `shown` for this window's activation.
    static constexpr qint64 kActivationWaitMs = 5000;
    static constexpr qint64 kActivationCheckMs = 50;

    explicit CustomerDisplayWindow(platform::WindowChannelClient *channels, QWidget *parent = nullptr);
    ~CustomerDisplayWindow() override;

    CustomerDisplayView *view() const { return m_view; }
    bool isStarted() const { return m_started; }

    // Serves the screen channel, asks the till `hello` (20 tries at most),
    // applies the answer, shows the window whatever came of it and, once it
    // is active (5 s at most), says `shown`.
    QCoro::Task<> start();
    // A message of the screen channel: `look`, `snapshot`, `place` or
    // `close`; a message that cannot be applied throws and changes nothing.
    QCoro::Task<Json> onCall(QString method, Json argument);
    // Reads the look first, then the snapshot, and applies both in one step;
    // a text that is not a JSON object, or a read that fails, throws
    // JsonShapeError or JsonFormatError and the window keeps what it shows.
    void apply(const std::optional<QString> &lookText, const std::optional<QString> &snapshotText);
    // Null does nothing; a placement that does not read throws and the
    // window stays where it is.
    void place(const Json &placement);

Q_SIGNALS:
    // The window was shown after its first contact with the till.
    void started();

private:
    platform::WindowChannelClient *m_channels = nullptr;
    CustomerDisplayView *m_view = nullptr;
    bool m_started = false;
};

} // namespace velk::displays
