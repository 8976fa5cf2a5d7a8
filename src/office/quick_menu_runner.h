#pragma once

#include "office/whole_list_runner.h"
#include "platform/namespaces.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace velk::office {

// The till's quick menus as the back office edits them, without widgets.
class QuickMenuRunner : public WholeListRunner
{
    Q_OBJECT
public:
    explicit QuickMenuRunner(Setup setup, QObject *parent = nullptr);

    // The name given in the add or rename dialog: trimmed, nothing sent when
    // empty; a new quick menu without `id`, a new name for `id` with one (the
    // same name is sent again).
    QCoro::Task<> saveName(std::optional<QString> id, QString name);

protected:
    Action listAction() const override;
};

} // namespace velk::office
