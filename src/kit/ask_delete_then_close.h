#pragma once

#include "kit/confirm_action.h"
#include "kit/navigator.h"
#include "platform/namespaces.h"

#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

namespace velk::kit {

// The delete question of an office dialog, in the office look with the red
// confirm button; when it is confirmed and the dialog's body is still there,
// the dialog closes with `answer`.
template <typename T> QCoro::Task<> askDeleteThenClose(QWidget *body, ConfirmRequest question, T answer)
{
    QPointer<QWidget> live(body);
    question.danger = true;
    question.light = true;
    const bool confirmed = co_await confirmAction(body, std::move(question));
    if (!live || !confirmed)
        co_return;
    if (Navigator *navigator = Navigator::of(live))
        navigator->popFromWith(live.data(), std::move(answer));
}

} // namespace velk::kit
