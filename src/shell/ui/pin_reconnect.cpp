/*
 * Builds the modal that offers to pair again and turns its outcome into a bool. offerReconnect
 * hands a builder to showCenteredModal and suspends; the button made in reconnectBody pops with
 * true, and that becomes the awaited answer. forgetDeviceLink is separate: offerReconnect does not
 * call it, so acting on a true answer is left to the caller.
 */
#include "shell/ui/pin_reconnect.h"

#include "kit/kit_button.h"
#include "kit/modal.h"
#include "kit/office_dialog_body.h"
#include "kit/text_block.h"
#include "shell/device_services.h"

#include <QVBoxLayout>

namespace velk::shell {

namespace {

QWidget *reconnectBody(QWidget *modal, const ReconnectOffer &offer)
{
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    auto *message = new TextBlock(offer.message, 15, 400, 1.4, atPercent(0xFFEBEBF5, 85), content);
    message->setObjectName(QStringLiteral("reconnectMessage"));
    column->addWidget(message);

    auto *button = new KitButton(offer.button, {.kind = KitButton::Kind::Filled,
                                                .fill = QColor::fromRgba(palette::actionFill),
                                                .label = Qt::white,
                                                .radius = 12,
                                                .minHeight = 52,
                                                .fontPx = 16,
                                                .fontWeight = 600});
    button->setObjectName(QStringLiteral("reconnectButton"));
    // The navigator is looked up at the click, since the button's content widget has no parent yet
    // while this runs.
    QObject::connect(button, &QAbstractButton::clicked, button,
                     [button] { Navigator::of(button)->popFromWith(button, true); });
    return new OfficeDialogBody(content, button, modal);
}

} // namespace

// The offer comes by value because a coroutine keeps its value parameters across a suspension,
// while a reference could outlive the caller's object.
QCoro::Task<bool> offerReconnect(QWidget *context, ReconnectOffer offer)
{
    ModalOptions options{.title = offer.title};
    ModalBuilder builder = [offer](QWidget *modal) { return reconnectBody(modal, offer); };
    const auto answer = co_await showCenteredModal<bool>(context, builder, 360, options);
    co_return answer.value_or(false);
}

QCoro::Task<> forgetDeviceLink()
{
    co_await DeviceServices::instance().forgetDevice();
}

} // namespace velk::shell
