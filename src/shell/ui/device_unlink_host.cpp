/*
 * Hosts the screens in a plain wrapper and joins the offline store's unlink flag to a modal. The
 * constructor hands a DeviceUnlinkWatch three hooks: read the flag, test for a navigator, show the
 * modal. Each change of the store then prompts the watch, which holds the decision on when to call
 * them. The modal is a coroutine that finishes only once its route has closed, so a caller
 * awaiting it can run its follow-up steps afterwards.
 */
#include "shell/ui/device_unlink_host.h"

#include "i18n/l.h"
#include "kit/kit_button.h"
#include "kit/modal.h"
#include "kit/navigator.h"
#include "kit/office_dialog_body.h"
#include "kit/text_block.h"
#include "kit/theme.h"
#include "shell/device_unlink_watch.h"
#include "sync/offline_store.h"

#include <QVBoxLayout>

namespace velk::shell {

DeviceUnlinkHost::DeviceUnlinkHost(QWidget *child, sync::OfflineStore &store, DeviceServices &services,
                                   QWidget *parent)
    : QWidget(parent)
    , m_child(child)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(child);

    DeviceUnlinkHooks hooks;
    // The store is captured by reference, so it has to outlive the watch that keeps this hook.
    hooks.deviceUnlinked = [&store] { return store.deviceUnlinked(); };
    // Tests the same key that the next hook passes as the modal's context.
    hooks.navigatorReady = [] { return navigatorKey() != nullptr; };
    hooks.showUnlinkedModal = [] { return showDeviceUnlinkedModal(navigatorKey()); };
    m_watch = new DeviceUnlinkWatch(std::move(hooks), services, this);
    // Listens only while the host lives: the connection dies with it.
    connect(&store, &sync::OfflineStore::changed, m_watch, &DeviceUnlinkWatch::storeChanged);
}

QCoro::Task<> showDeviceUnlinkedModal(QWidget *context)
{
    const L &t = l();
    const QString text = t.deviceUnlinkedText;
    const QString button = t.deviceUnlinkedButton;
    // The texts are captured by value, so the builder doesn't depend on this function's locals.
    ModalBuilder body = [text, button](QWidget *modal) -> QWidget * {
        auto *message = new TextBlock(text, 15, 400, 1.35, QColor::fromRgba(palette::tillText));
        auto *connect = new KitButton(button,
                                      {.kind = KitButton::Kind::Filled,
                                       .fill = QColor::fromRgba(palette::actionFill),
                                       .label = Qt::white,
                                       .minHeight = 52},
                                      nullptr);
        connect->setObjectName(QStringLiteral("unlinkConnect"));
        // With the modal as context object, the connection ends when the modal is destroyed.
        QObject::connect(connect, &QAbstractButton::clicked, modal, [modal, connect] {
            if (Navigator *navigator = Navigator::of(modal))
                navigator->popFrom(connect);
        });
        return new OfficeDialogBody(message, connect, modal);
    };
    ModalOptions options;
    options.title = t.deviceUnlinkedTitle;
    RouteFuture closed = openCenteredModal(context, std::move(body), 360, options);
    co_await closed;
}

} // namespace velk::shell
