/*
 * Runs saving and printing of a QR picture as coroutines behind two buttons. save() and print()
 * each pack the current data into an action and hand it to run(), which lets one action through at
 * a time, turns an exception into a toast and enables the buttons again. The widget can be
 * destroyed during any wait, so a QPointer is checked before it is used again.
 */
#include "kit/links/qr_actions.h"

#include "i18n/device_links_l.h"
#include "kit/flow_layout.h"
#include "kit/kit_button.h"
#include "kit/kit_log.h"
#include "kit/navigator.h"
#include "kit/paper/qr_pictures.h"
#include "kit/retranslate.h"
#include "kit/toast_handle.h"

#include <QPointer>

#include <exception>

namespace velk::kit {

namespace {

KitButton::Look outlined()
{
    return {.kind = KitButton::Kind::Outlined,
            .label = QColor::fromRgba(0xFF0A84FF),
            .outline = QColor::fromRgba(0xFF0A84FF),
            .minHeight = 44,
            .fontPx = 15};
}

} // namespace

QrActions::QrActions(QString data, std::optional<QString> title, std::optional<QString> subtitle,
                     QString fileName, QWidget *parent)
    : QWidget(parent)
{
    auto *flow = new FlowLayout(this, 8);
    flow->setContentsMargins(0, 0, 0, 0);
    m_save = new KitButton(QString(), outlined(), this);
    m_save->setObjectName(QStringLiteral("saveQr"));
    m_print = new KitButton(QString(), outlined(), this);
    m_print->setObjectName(QStringLiteral("printQr"));
    flow->addWidget(m_save);
    flow->addWidget(m_print);
    // A QCoro task starts at once and runs on after its returned object is dropped, so the click
    // handler need not await it.
    connect(m_save, &QAbstractButton::clicked, this, [this] { save(); });
    connect(m_print, &QAbstractButton::clicked, this, [this] { print(); });
    setData(std::move(data), std::move(title), std::move(subtitle), std::move(fileName));
    bindTexts(this, [this] {
        m_save->setText(deviceLinksL().savePng);
        m_print->setText(deviceLinksL().print);
    });
}

void QrActions::setData(QString data, std::optional<QString> title, std::optional<QString> subtitle,
                        QString fileName)
{
    m_data = std::move(data);
    m_title = std::move(title);
    m_subtitle = std::move(subtitle);
    m_fileName = std::move(fileName);
}

QCoro::Task<> QrActions::save()
{
    QPointer<QrActions> self(this);
    // The fields are copied when the action is made, so a setData() during the wait cannot pair
    // one picture with another's file name.
    const std::function<QCoro::Task<>()> action =
        [self, data = m_data, title = m_title, subtitle = m_subtitle, name = m_fileName]() -> QCoro::Task<> {
        const QByteArray png = co_await qrPng(data, title, subtitle);
        if (!self)
            co_return;
        const bool saved = co_await saveQrPng(self, png, name);
        // A false result is no error: it shows no toast, and run() reports exceptions only.
        if (self && saved && Navigator::isShown(self))
            showVelkToast(self, deviceLinksL().saved, ToastKind::Success);
    };
    co_await run(action, deviceLinksL().saveFailed);
}

QCoro::Task<> QrActions::print()
{
    QPointer<QrActions> self(this);
    const std::function<QCoro::Task<>()> action =
        [self, data = m_data, title = m_title, subtitle = m_subtitle, name = m_fileName]() -> QCoro::Task<> {
        const QByteArray png = co_await qrPng(data, title, subtitle);
        if (!self)
            co_return;
        co_await printQrPng(self, png, name);
    };
    co_await run(action, deviceLinksL().printFailed);
}

// The captures of a lambda coroutine live in the closure, not in the coroutine's frame. Taking
// `action` by value keeps that closure alive until the await below has ended.
QCoro::Task<> QrActions::run(std::function<QCoro::Task<>()> action, QString failure)
{
    // Disabled buttons stop clicks only; save() and print() are public and can be called while an
    // action runs.
    if (m_busy)
        co_return;
    QPointer<QrActions> self(this);
    setBusy(true);
    bool failed = false;
    try {
        co_await action();
    } catch (const std::exception &error) {
        qCInfo(lcKit) << "QR picture action failed:" << error.what();
        failed = true;
    }
    // If the widget is gone, its buttons went with it: there is nothing to enable and nowhere to
    // show a toast.
    if (!self)
        co_return;
    if (failed && Navigator::isShown(this))
        showVelkToast(this, failure, ToastKind::Error);
    setBusy(false);
}

void QrActions::setBusy(bool busy)
{
    m_busy = busy;
    m_save->setEnabled(!busy);
    m_print->setEnabled(!busy);
}

} // namespace velk::kit
