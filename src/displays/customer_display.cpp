/*
 * Drives the guests' window from the till. Orders, thanks and idle requests change the stored
 * state, then push() picks the one snapshot that applies and sends it if its text is new; the look
 * takes the same path through sendLook(). start() has to run first, because showing and opening do
 * nothing before it. The window greets the till with a hello, whose answer carries the whole
 * state, so messages sent before it listened may be lost. Coroutines here can outlive the object,
 * so they hold a QPointer and check it after each wait before touching members.
 */
#include "displays/customer_display.h"

#include "core/menu/pricing_context.h"
#include "displays/build_display_snapshot.h"
#include "displays/displays_log.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <stdexcept>

namespace velk::displays {

using Json = nlohmann::ordered_json;

// The facility is held by reference and must outlive this object and the sends still under way.
// The menu source may be empty, which counts as no menu.
CustomerDisplay::CustomerDisplay(WindowFacility &windows, MenuSource menu, QObject *parent)
    : QObject(parent)
    , m_windows(windows)
    , m_menu(std::move(menu))
{}

CustomerDisplay::~CustomerDisplay() = default;

QCoro::Task<> CustomerDisplay::start()
{
    if (m_started)
        co_return;
    // Set before the first wait, so a second call returns at once, and set even when the display
    // is switched off, so that update() can open it later.
    m_started = true;
    m_settings = CustomerDisplaySettings::load();
    if (!m_settings.enabled)
        co_return;
    QPointer<CustomerDisplay> self(this);
    const bool ready = co_await setUpChannels();
    if (!self || !ready)
        co_return;
    co_await open();
    if (self)
        Q_EMIT changed();
}

QCoro::Task<> CustomerDisplay::open()
{
    // m_opening covers the time in which the window is being made but has no id yet; without it a
    // second call would make another window.
    if (!m_started || m_window || m_opening)
        co_return;
    QPointer<CustomerDisplay> self(this);
    m_opening = true;
    try {
        const QString argument = QString::fromLatin1(kWindowArgument);
        const QString id = co_await m_windows.createWindow(argument);
        if (!self)
            co_return;
        // refreshWindow() may have adopted a window during the wait; its id is kept then.
        if (!m_window)
            m_window = id;
    } catch (const std::exception &error) {
        if (!self)
            co_return;
        qCWarning(lcDisplays).noquote() << "customer display:" << error.what();
    }
    // Reached after a failure too, so a later call can try again.
    m_opening = false;
    Q_EMIT changed();
}

QCoro::Task<> CustomerDisplay::close()
{
    // The id is copied and the state cleared before the wait: push() and sendLook() stop at once,
    // and the next window is not compared with texts the old one got.
    const std::optional<QString> window = m_window;
    m_window.reset();
    m_lastSnapshot.reset();
    m_lastLook.reset();
    if (window) {
        QPointer<CustomerDisplay> self(this);
        const QString id = *window;
        const QString channel = QString::fromLatin1(kScreenChannel);
        const QString method = QStringLiteral("close");
        const Json none;
        try {
            co_await m_windows.invoke(id, channel, method, none);
        } catch (const std::exception &) {
        }
        if (!self)
            co_return;
    }
    Q_EMIT changed();
}

QCoro::Task<> CustomerDisplay::update(CustomerDisplaySettings settings)
{
    QPointer<CustomerDisplay> self(this);
    // Compared before the new settings replace the old ones; afterwards there is nothing left to
    // compare with.
    const bool monitorChanged = settings.displayId != m_settings.displayId;
    m_settings = std::move(settings);
    m_settings.save();
    if (!m_settings.enabled) {
        co_await close();
    } else if (!m_window) {
        // Channels are set up here as well, since start() skips them when the display is switched
        // off. This may also find a window already open, and open() then does nothing.
        const bool ready = co_await setUpChannels();
        if (!self || !ready)
            co_return;
        co_await open();
    } else {
        if (monitorChanged) {
            const std::optional<DisplayPlacement> placement = currentPlacement();
            // No fitting monitor is sent as null.
            const Json argument = placement ? placement->toJson() : Json(nullptr);
            const QString window = *m_window;
            const QString channel = QString::fromLatin1(kScreenChannel);
            const QString method = QStringLiteral("place");
            try {
                co_await m_windows.invoke(window, channel, method, argument);
            } catch (const std::exception &) {
            }
            if (!self)
                co_return;
        }
        sendLook();
        push();
    }
    if (self)
        Q_EMIT changed();
}

void CustomerDisplay::showOrder(const TillOrder &order, const QString &currency,
                                const std::optional<till::PaymentProgress> &progress, const QString &language)
{
    if (!active())
        return;
    // Held for the whole call, as the snapshot is built from the bare pointer. The language of the
    // settings wins over the one passed in.
    const std::shared_ptr<const Menu> menu = m_menu ? m_menu() : nullptr;
    const bool roundTotals = PricingContext{.menu = menu}.roundTotals();
    CustomerDisplaySnapshot snapshot =
        buildDisplaySnapshot(order, currency, m_settings.language.value_or(language), progress,
                             m_settings.qrPaths, roundTotals, menu.get());
    // A new order ends the thanks early; an idle snapshot lets them run their time.
    if (snapshot.phase != CustomerDisplayPhase::idle)
        clearThanks();
    m_order = std::move(snapshot);
    push();
}

void CustomerDisplay::showThanks(qint64 change, const QString &currency, const QString &language)
{
    if (!active())
        return;
    // The time starts anew with each thanks: a second one 5 seconds after the first stays until
    // second 13. Stopping first keeps the old timeout from removing the new thanks.
    if (m_thanksTimer)
        m_thanksTimer->stop();
    CustomerDisplaySnapshot thanks;
    thanks.phase = CustomerDisplayPhase::thanks;
    thanks.locale = m_settings.language.value_or(language);
    thanks.currency = currency;
    thanks.change = change;
    m_thanks = std::move(thanks);
    // Made and connected once, then reused. On timeout the push brings back whatever m_order holds
    // by then.
    if (!m_thanksTimer) {
        m_thanksTimer = new ClockTimer(this);
        m_thanksTimer->setSingleShot(true);
        connect(m_thanksTimer, &ClockTimer::timeout, this, [this] {
            m_thanks.reset();
            push();
        });
    }
    m_thanksTimer->start(kThanksMs);
    push();
}

void CustomerDisplay::showIdle()
{
    // Kept even while the display is inactive. Thanks still running are left alone and stay until
    // their timer ends.
    m_order = CustomerDisplaySnapshot::idle();
    if (active())
        push();
}

void CustomerDisplay::lockScreenShown()
{
    // Counted, since PIN screens may overlap: with two up, closing one leaves 1 and the display
    // idle, and closing the other brings the order back. The thanks are dropped, so they do not
    // reappear afterwards.
    ++m_lockDepth;
    clearThanks();
    if (active())
        push();
}

void CustomerDisplay::lockScreenHidden()
{
    // A hide without a matching show is ignored; a negative depth would make the next lock screen
    // go unnoticed.
    if (m_lockDepth > 0)
        --m_lockDepth;
    if (active())
        push();
}

void CustomerDisplay::menuChanged()
{
    if (m_channelsReady)
        sendLook();
}

QCoro::Task<QList<MonitorInfo>> CustomerDisplay::displays()
{
    co_return m_windows.monitors();
}

QCoro::Task<std::optional<QString>> CustomerDisplay::primaryDisplayId()
{
    co_return m_windows.primaryMonitorId();
}

QString CustomerDisplay::imageFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
           QStringLiteral("/customer_display");
}

QCoro::Task<QString> CustomerDisplay::storeImage(QByteArray bytes, QString name)
{
    const QString folder = imageFolder();
    if (!QDir().mkpath(folder))
        throw std::runtime_error("cannot create the folder " + folder.toStdString());
    // Only the extension of the given name is used: "Logo.new.PNG" gives ".png", and a name
    // without a dot gets ".png" too.
    const qsizetype dot = name.lastIndexOf(u'.');
    const QString extension = dot >= 0 ? name.mid(dot).toLower() : QStringLiteral(".png");
    // Named after the time in microseconds; two pictures stored within one
    // tick (several picked at once) take the next free name.
    qint64 stamp = Clock::instance().nowMs() * 1000;
    QString path = folder + u'/' + QString::number(stamp) + extension;
    while (QFileInfo::exists(path))
        path = folder + u'/' + QString::number(++stamp) + extension;
    // QSaveFile writes to a temporary file and renames it on commit, so a failed write leaves no
    // half picture under this path.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw std::runtime_error(file.errorString().toStdString());
    co_return path;
}

QCoro::Task<> CustomerDisplay::deleteImage(std::optional<QString> path)
{
    if (!path || path->isEmpty())
        co_return;
    // The paths come from a preference any program of the user can write:
    // only a regular file right inside the display's own folder goes.
    const QString folder = QFileInfo(imageFolder()).canonicalFilePath();
    const QFileInfo file(*path);
    // The folder's canonical path is empty until the folder exists, so nothing is deleted before
    // the first store.
    if (folder.isEmpty() || file.isSymLink() || !file.isFile())
        co_return;
    // With links and ".." resolved, the parent must be the folder itself; a file in a subfolder
    // has another parent and stays.
    const QString canonical = file.canonicalFilePath();
    if (canonical.isEmpty() || QFileInfo(canonical).absolutePath() != folder)
        co_return;
    QFile::remove(canonical);
}

QCoro::Task<bool> CustomerDisplay::setUpChannels()
{
    if (m_channelsReady)
        co_return true;
    QString error;
    // On failure m_channelsReady stays false, so the next attempt starts over.
    if (!m_windows.prepare(&error)) {
        qCWarning(lcDisplays).noquote() << "customer display:" << error;
        co_return false;
    }
    QPointer<CustomerDisplay> self(this);
    // The handler holds a QPointer, as a call may arrive after this object is gone; it then
    // answers null.
    m_windows.registerChannel(
        QString::fromLatin1(kTillChannel), [self](QString method, Json argument) -> QCoro::Task<Json> {
            if (!self)
                co_return Json();
            Json answer = co_await self->onTillCall(std::move(method), std::move(argument));
            co_return answer;
        });
    connect(&m_windows, &WindowFacility::windowsChanged, this, &CustomerDisplay::refreshWindow,
            Qt::UniqueConnection);
    // Picks up a window that was open before the signal was connected, so that no second one is
    // made.
    refreshWindow();
    m_channelsReady = true;
    co_return true;
}

// Keeps the first display window listed and closes the others: of A, B and C only A stays.
// changed() goes out when a window appears or disappears, not when one id replaces another.
void CustomerDisplay::refreshWindow()
{
    std::optional<QString> found;
    for (const WindowInfo &window : m_windows.windows()) {
        if (window.argument != QLatin1String(kWindowArgument))
            continue;
        if (!found)
            found = window.id;
        else
            m_windows.closeWindow(window.id);
    }
    // The window being made is adopted by open() itself.
    const bool was = m_window.has_value();
    m_window = found;
    if (was != found.has_value()) {
        if (found)
            qCInfo(lcDisplays).noquote() << "customer display: window" << *found << "found";
        else
            qCInfo(lcDisplays).noquote() << "customer display: window gone";
        Q_EMIT changed();
    }
}

QCoro::Task<Json> CustomerDisplay::onTillCall(QString method, Json)
{
    if (method == u"hello") {
        const QString snapshot = snapshotToSend().toText();
        const QString look = lookText();
        // Recorded as sent, so the next push() or sendLook() with the same text stays quiet.
        m_lastSnapshot = snapshot;
        m_lastLook = look;
        const std::optional<DisplayPlacement> placement = currentPlacement();
        Json answer = Json::object();
        answer["look"] = look;
        answer["snapshot"] = snapshot;
        answer["placement"] = placement ? placement->toJson() : Json(nullptr);
        qCInfo(lcDisplays).noquote() << "customer display: hello answered";
        co_return answer;
    }
    // Brings the focus back to the till's own window once the display reports itself shown.
    if (method == u"shown")
        co_await m_windows.focusOwnWindow();
    co_return Json();
}

// A lock screen beats everything, then an order in progress, then the thanks, then idle. The
// reference may point into m_order or m_thanks, so callers turn it into text before either
// changes.
const CustomerDisplaySnapshot &CustomerDisplay::snapshotToSend() const
{
    if (m_lockDepth > 0)
        return CustomerDisplaySnapshot::idle();
    if (!m_thanks)
        return m_order;
    return m_order.phase != CustomerDisplayPhase::idle ? m_order : *m_thanks;
}

QString CustomerDisplay::lookText() const
{
    const std::shared_ptr<const Menu> menu = m_menu ? m_menu() : nullptr;
    Json look = Json::object();
    look["venueName"] = menu ? menu->locationName.value_or(QString()) : QString();
    // A picture chosen in the settings replaces the receipt's logo.
    if (m_settings.logoPath) {
        look["logoPath"] = *m_settings.logoPath;
    } else if (menu && menu->receiptSettings.hasLogo()) {
        const ReceiptLayout &layout = menu->receiptSettings;
        Json raster = Json::object();
        raster["width"] = layout.width;
        raster["height"] = layout.height;
        // Bytes beyond the raster's size are left out.
        raster["data"] = QString::fromLatin1(layout.logoBytes.left(*layout.rasterBytes()).toBase64());
        look["logoRaster"] = std::move(raster);
    }
    look["promoPaths"] = json::fromStringList(m_settings.promoPaths);
    return QString::fromUtf8(json::dump(look));
}

std::optional<DisplayPlacement> CustomerDisplay::currentPlacement() const
{
    return DisplayPlacement::choose(m_windows.monitors(), m_windows.primaryMonitorId(), m_settings.displayId);
}

void CustomerDisplay::push()
{
    if (!m_window)
        return;
    QString text = snapshotToSend().toText();
    if (text == m_lastSnapshot)
        return;
    m_lastSnapshot = text;
    send(QStringLiteral("snapshot"), Json(std::move(text)));
}

void CustomerDisplay::sendLook()
{
    if (!m_window)
        return;
    QString text = lookText();
    if (text == m_lastLook)
        return;
    m_lastLook = text;
    send(QStringLiteral("look"), Json(std::move(text)));
}

// The inner coroutine takes everything as parameters and never uses this object, so it may finish
// after the display is destroyed.
void CustomerDisplay::send(QString method, Json argument)
{
    if (!m_window)
        return;
    // Not awaited: a window not listening yet gets the state in its hello.
    [](WindowFacility &windows, QString window, QString method, Json argument) -> QCoro::Task<> {
        const QString channel = QString::fromLatin1(kScreenChannel);
        try {
            co_await windows.invoke(std::move(window), channel, std::move(method), std::move(argument));
        } catch (const std::exception &) {
        }
    }(m_windows, *m_window, std::move(method), std::move(argument));
}

// Sends nothing itself; callers push afterwards.
void CustomerDisplay::clearThanks()
{
    if (m_thanksTimer)
        m_thanksTimer->stop();
    m_thanks.reset();
}

} // namespace velk::displays
