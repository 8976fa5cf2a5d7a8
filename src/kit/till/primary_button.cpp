/*
 * A filled button that is enabled exactly while it has an action. The click is connected once, to
 * a handler that looks up the current action, so setAction can swap it without connecting again.
 */
#include "kit/till/primary_button.h"

#include "kit/theme.h"

namespace velk::kit {

PrimaryButton::PrimaryButton(const QString &label, std::function<void()> action, std::optional<QColor> colour,
                             QWidget *parent)
    : KitButton(label,
                {.kind = KitButton::Kind::Filled,
                 .fill = colour.value_or(rgba(palette::accent)),
                 .label = tileTextOn(colour.value_or(rgba(palette::accent))),
                 .radius = 12,
                 .minHeight = 60,
                 .sidePadding = 16,
                 .fontPx = 16,
                 .fontWeight = 700},
                parent)
{
    setObjectName(QStringLiteral("primaryButton"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_action)
            m_action();
    });
    // Goes through setAction so that a button made without an action starts out disabled.
    setAction(std::move(action));
}

void PrimaryButton::setAction(std::function<void()> action)
{
    m_action = std::move(action);
    setEnabled(bool(m_action));
}

} // namespace velk::kit
