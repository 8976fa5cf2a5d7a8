#pragma once

#include "kit/screen_namespaces.h"
#include "shell/pin_sign_in.h"

#include <qcoro/qcorotask.h>

class QWidget;

namespace velk::shell {

// Offers to pair the device again: a centred modal with the offer's text and
// one button. True only when the button was pressed.
QCoro::Task<bool> offerReconnect(QWidget *context, ReconnectOffer offer);

// Forgets the device link and shows a new pairing screen in place of every
// route (the device services' one way of doing it).
QCoro::Task<> forgetDeviceLink();

} // namespace velk::shell
