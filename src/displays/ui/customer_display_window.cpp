/*
 * Turns the till's JSON messages into the look and snapshot the view draws and into the window's
 * position on a monitor. What start() gets in answer to its greeting and what arrives later
 * through onCall() both end in apply() and place(), so the two routes follow the same rules. The
 * current state lives in the view: apply() reads it there, replaces the parts it was sent and
 * hands the whole back. Errors in the greeting are logged and the window is shown regardless,
 * while errors in onCall() go back to its caller.
 */
#include "displays/ui/customer_display_window.h"

#include "displays/customer_display.h"
#include "displays/customer_display_look.h"
#include "displays/customer_display_snapshot.h"
#include "displays/display_placement.h"
#include "displays/displays_log.h"
#include "displays/ui/customer_display_view.h"
#include "i18n/customer_display_l.h"
#include "platform/clock.h"
#include "platform/window_channel_client.h"

#include <QVBoxLayout>

namespace velk::displays {

namespace {

// Text such as `[1]` or `5` is valid JSON but has no keys to read, so it is refused here, before a
// fromJson() sees it.
Json displayObjectOf(const QString &text)
{
    Json value = json::parse(text.toUtf8());
    if (!value.is_object())
        throw JsonShapeError("not an object");
    return value;
}

QString placedText(const QWidget *window)
{
    // Gives log text such as `1920,0 1280x800 full screen`.
    const QRect r = window->geometry();
    return QStringLiteral("%1,%2 %3x%4%5")
        .arg(r.x())
        .arg(r.y())
        .arg(r.width())
        .arg(r.height())
        .arg(window->windowState().testFlag(Qt::WindowFullScreen) ? QStringLiteral(" full screen")
                                                                  : QString());
}

} // namespace

// The view is a child and goes with the window; the channel client is only borrowed, so it has to
// outlive the window's use of it. It may be null, and start() then just shows the window.
CustomerDisplayWindow::CustomerDisplayWindow(platform::WindowChannelClient *channels, QWidget *parent)
    : QWidget(parent)
    , m_channels(channels)
    , m_view(new CustomerDisplayView(this))
{
    setObjectName(QStringLiteral("customerDisplayWindow"));
    setWindowTitle(QStringLiteral("Velk POS"));
    // The guests touch nothing: no pointer over any of it.
    setCursor(Qt::BlankCursor);
    m_view->setCursor(Qt::BlankCursor);
    setLayoutDirection(Qt::LeftToRight);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
}

CustomerDisplayWindow::~CustomerDisplayWindow() = default;

QCoro::Task<> CustomerDisplayWindow::start()
{
    // The window can be destroyed while this coroutine is suspended. The pointer then turns null,
    // and it is tested after a wait before any member is touched again; the channel handler holds
    // it for the same reason and answers null once the window is gone.
    QPointer<CustomerDisplayWindow> self(this);
    if (m_channels && m_channels->hasOwner()) {
        const ChannelHandler handler = [self](QString method, Json argument) -> QCoro::Task<Json> {
            if (!self)
                co_return Json();
            co_return co_await self->onCall(std::move(method), std::move(argument));
        };
        const QString screen = QString::fromLatin1(CustomerDisplay::kScreenChannel);
        // The handler is in place before the greeting goes out, so that a look or snapshot sent
        // from then on finds someone to take it.
        co_await m_channels->registerChannel(screen, handler);
        if (!self)
            co_return;
        const QString till = QString::fromLatin1(CustomerDisplay::kTillChannel);
        std::optional<Json> answer;
        // Ends at the first reply that is not null. If every call throws, the 20 tries have 19
        // pauses of 250 ms between them, 4.75 s in all besides the calls themselves.
        for (int attempt = 0; attempt < kHelloTries && !answer; ++attempt) {
            bool failed = false;
            try {
                const QString hello = QStringLiteral("hello");
                const Json none;
                Json reply = co_await m_channels->invoke(till, hello, none);
                if (!reply.is_null())
                    answer = std::move(reply);
            } catch (const std::exception &) {
                // Only noted here, because C++ does not allow co_await inside a catch block; the
                // pause before the next try follows below.
                failed = true;
            }
            if (!self)
                co_return;
            if (failed) {
                qCInfo(lcDisplays).noquote() << "display: hello failed";
                if (attempt + 1 < kHelloTries)
                    co_await sleepFor(kHelloRetryMs);
                if (!self)
                    co_return;
            }
        }
        if (answer && answer->is_object()) {
            // A key that is missing or not a string gives nullopt, which apply() takes as "leave
            // this part as it is".
            const auto textAt = [&](const char *key) -> std::optional<QString> {
                const auto found = answer->find(key);
                if (found == answer->end() || !found->is_string())
                    return std::nullopt;
                return json::toQString(found->get<std::string>());
            };
            try {
                apply(textAt("look"), textAt("snapshot"));
            } catch (const std::exception &) {
                qCInfo(lcDisplays).noquote() << "display: hello answer not applied";
            }
            // Comes after apply(), since place() takes the window title from the snapshot's
            // locale. It has its own try so that an unreadable look or snapshot does not also cost
            // the window its position; a missing key gives null, which place() ignores.
            try {
                place(answer->value("placement", Json()));
            } catch (const std::exception &) {
                qCInfo(lcDisplays).noquote() << "display: placement refused";
            }
        } else {
            qCInfo(lcDisplays).noquote() << "display: no answer from the till";
        }
    }
    if (isMinimized())
        setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
    // Set before the signal, so that whoever receives started() already finds isStarted() true.
    m_started = true;
    qCInfo(lcDisplays).noquote() << "display: shown" << placedText(this);
    Q_EMIT started();
    if (m_channels && m_channels->hasOwner()) {
        // X carries out this window's activation only once it has mapped the
        // window, some time after show(). Told before that, the till would
        // take the keyboard back only to lose it to the late activation, and
        // the cashier would type on the guests' screen: so the till is told
        // once the activation took effect, or after a bounded wait (the
        // request may be refused, and the till must not wait for good).
        for (qint64 waited = 0; waited < kActivationWaitMs && !isActiveWindow();
             waited += kActivationCheckMs) {
            // At most 100 of these pauses, 5000 ms in steps of 50, and none when the window is
            // already active.
            co_await sleepFor(kActivationCheckMs);
            if (!self)
                co_return;
        }
        if (isActiveWindow())
            qCInfo(lcDisplays).noquote() << "display: active";
        else
            qCInfo(lcDisplays).noquote() << "display: not active after" << kActivationWaitMs << "ms";
        try {
            const QString till = QString::fromLatin1(CustomerDisplay::kTillChannel);
            const QString shown = QStringLiteral("shown");
            const Json none;
            co_await m_channels->invoke(till, shown, none);
        } catch (const std::exception &) {
            // The till then simply keeps the focus it has.
        }
    }
}

QCoro::Task<Json> CustomerDisplayWindow::onCall(QString method, Json argument)
{
    const auto text = [&]() -> QString {
        if (!argument.is_string())
            throw JsonShapeError("not a text");
        return json::toQString(argument.get<std::string>());
    };
    // A method not listed here is ignored and answered with null, the same answer the handled ones
    // give.
    if (method == u"look") {
        apply(text(), std::nullopt);
    } else if (method == u"snapshot") {
        apply(std::nullopt, text());
    } else if (method == u"place") {
        place(argument);
    } else if (method == u"close") {
        qCInfo(lcDisplays).noquote() << "display: closing";
        close();
    }
    co_return Json();
}

void CustomerDisplayWindow::apply(const std::optional<QString> &lookText,
                                  const std::optional<QString> &snapshotText)
{
    // Both read before either is taken: a failure leaves the window as it was.
    CustomerDisplayLook look = m_view->look();
    // A part that was not sent keeps the view's present value, so setState() gets a complete pair
    // either way.
    if (lookText)
        look = CustomerDisplayLook::fromJson(displayObjectOf(*lookText));
    CustomerDisplaySnapshot snapshot = m_view->snapshot();
    if (snapshotText)
        snapshot = CustomerDisplaySnapshot::fromJson(displayObjectOf(*snapshotText));
    m_view->setState(snapshot, look);
    if (lookText)
        qCInfo(lcDisplays).noquote() << "display: look" << (look.logoPicture ? "raster" : "-")
                                     << (look.logoPath ? "logo" : "-")
                                     << "promos=" + QString::number(look.promoPaths.size());
    if (snapshotText) {
        QString applied = QStringLiteral("display: snapshot %1 lines=%2 locale=%3")
                              .arg(phaseName(snapshot.phase))
                              .arg(snapshot.lines.size())
                              .arg(snapshot.locale);
        // The change a guest is shown, in the till's units.
        if (snapshot.change > 0)
            applied += QStringLiteral(" change=") + QString::number(snapshot.change);
        qCInfo(lcDisplays).noquote() << applied;
    }
}

void CustomerDisplayWindow::place(const Json &placement)
{
    if (placement.is_null())
        return;
    // Read before the title, state or geometry is touched, so a placement that throws leaves them
    // all unchanged.
    const DisplayPlacement target = DisplayPlacement::fromJson(placement);
    setWindowTitle(customerDisplayL(m_view->snapshot().locale).title);
    // Full screen is left first, so that the geometry set below applies to a normal window and a
    // move to another monitor can take effect.
    if (windowState().testFlag(Qt::WindowFullScreen))
        setWindowState(windowState() & ~Qt::WindowFullScreen);
    if (target.fullScreen) {
        // On the target monitor first, so that full screen fills that one.
        const QRect on(int(target.rect.x()) + 40, int(target.rect.y()) + 40, 640, 400);
        // A target whose corner is at 1920,0 gives a 640x400 window at 1960,40, inside that
        // monitor rather than on its edge.
        setGeometry(on);
        setWindowState(windowState() | Qt::WindowFullScreen);
    } else {
        setGeometry(target.normalRect());
    }
    qCInfo(lcDisplays).noquote() << "display: placed" << placedText(this);
}

} // namespace velk::displays
