#pragma once

#include "kit/kit_button.h"
#include "platform/namespaces.h"

#include <QColor>

#include <functional>
#include <optional>

namespace velk::kit {

// The till dialogs' full-width confirm button, 60 high, its label in 16-point
// bold type on the given colour or else the accent. Without an action it is
// disabled and drawn in the dimmed colours. Forms swap the action and label
// in place as their input changes.
class PrimaryButton : public KitButton
{
    Q_OBJECT
public:
    PrimaryButton(const QString &label, std::function<void()> action,
                  std::optional<QColor> colour = std::nullopt, QWidget *parent = nullptr);

    void setAction(std::function<void()> action);

private:
    std::function<void()> m_action;
};

} // namespace velk::kit
