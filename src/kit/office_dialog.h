#pragma once

#include "kit/modal.h"
#include "platform/namespaces.h"

#include <QString>
#include <QWidget>

#include <optional>

namespace velk::kit {

struct OfficeDialogOptions
{
    int maxWidth = 440;
    double maxHeightFactor = 0.85;
};

// A back-office dialog: the centred modal in the office surface colours, its
// body in the office look. `title` may be empty: the header (with its close
// button) is there all the same.
RouteFuture openOfficeDialog(QWidget *context, ModalBuilder builder, const QString &title,
                             OfficeDialogOptions options = {});

template <typename T>
QCoro::Task<std::optional<T>> showOfficeDialog(QWidget *context, ModalBuilder builder, QString title,
                                               OfficeDialogOptions options = {})
{
    RouteFuture future = openOfficeDialog(context, std::move(builder), title, options);
    co_return resultAs<T>(co_await future);
}

} // namespace velk::kit
