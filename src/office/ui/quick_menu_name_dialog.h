#pragma once

#include "kit/screen_namespaces.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace velk::office {

// The name of a quick menu, new ("Новый набор") or renamed ("Переименовать
// набор", starting at its name): one field and a Save that is always on.
// Gives the trimmed text, which may be empty; none when the dialog is left
// otherwise. Leaving it with a changed text asks first.
class QuickMenuNameDialog
{
public:
    static constexpr int kMaxWidth = 420;

    static QCoro::Task<std::optional<QString>> open(QWidget *context, std::optional<QString> name);
};

} // namespace velk::office
