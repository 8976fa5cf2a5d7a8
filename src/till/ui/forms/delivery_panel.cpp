/*
 * Edits an order's delivery details and closes with the result once the form is valid. The
 * DeliveryForm held in m_form is seeded from the given delivery and fills the fields; after that,
 * refreshForm copies the text back and updates the chips, the confirm button and the guard. The
 * time has no field of its own: the two chips change it on the form directly and then refresh.
 */
#include "till/ui/forms/delivery_panel.h"

#include "core/numbers/format.h"
#include "i18n/l.h"
#include "kit/flow_layout.h"
#include "kit/navigator.h"
#include "kit/till/chip.h"
#include "kit/till/primary_button.h"
#include "kit/till/till_controls.h"
#include "kit/unsaved_guard.h"
#include "platform/clock.h"
#include "till/forms/phone_rule.h"
#include "till/ui/dialogs/till_dialogs.h"

#include <QPointer>
#include <QVBoxLayout>

namespace velk::till {

DeliveryPanel::DeliveryPanel(const std::optional<DeliveryInfo> &delivery, QWidget *parent)
    : QWidget(parent)
    , m_form(delivery)
{
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(20, 4, 20, 16);
    column->setSpacing(0);

    column->addWidget(caption(l().phoneRequired, content));
    m_phone = field(content, PhoneRule::hint(), 1, FormField::Keys::Phone);
    m_phone->setObjectName(QStringLiteral("deliveryPhone"));
    // Each of the three fields must be filled from the form before the first refreshForm. That
    // call copies them all back, so a field left out here would blank the saved value.
    m_phone->setText(m_form.phone);
    column->addWidget(m_phone);

    column->addWidget(caption(l().addressRequired, content));
    m_address = field(content, l().addressHint, 2);
    m_address->setObjectName(QStringLiteral("deliveryAddress"));
    m_address->setText(m_form.address);
    column->addWidget(m_address);

    column->addWidget(caption(l().recipientName, content));
    m_name = field(content, l().recipientNameHint);
    m_name->setObjectName(QStringLiteral("deliveryName"));
    m_name->setText(m_form.name);
    column->addWidget(m_name);

    column->addWidget(caption(l().deliverWhen, content));
    auto *chips = new QWidget(content);
    auto *flow = new FlowLayout(chips, kTillGap);
    m_asap = new Chip(l().asap, std::nullopt, false, chips);
    m_asap->setObjectName(QStringLiteral("deliveryAsap"));
    m_time = new Chip(l().byTime, std::nullopt, false, chips);
    m_time->setObjectName(QStringLiteral("deliveryTime"));
    flow->addWidget(m_asap);
    flow->addWidget(m_time);
    column->addWidget(chips);
    column->addStretch(1);

    // As soon as possible is stored as the absence of a time, so choosing it drops a time picked
    // earlier.
    connect(m_asap, &QAbstractButton::clicked, this, [this] {
        m_form.at.reset();
        refreshForm();
    });
    // The tap only opens the picker; the chip becomes marked once a time has actually been chosen.
    connect(m_time, &QAbstractButton::clicked, this, [this] { pickTime(); });

    m_confirm = new PrimaryButton(l().enterPhoneAddress, {});
    m_confirm->setObjectName(QStringLiteral("deliverySave"));
    setScrollingBody(this, content, m_confirm);

    watch(this, {m_phone, m_address, m_name});
    refreshForm();
}

void DeliveryPanel::refreshForm()
{
    m_form.phone = m_phone->text();
    m_form.address = m_address->text();
    m_form.name = m_name->text();
    // Both marks come from the same optional, so exactly one chip is selected. With a time set,
    // the second chip shows that time in local form in place of its general label.
    m_asap->setData(l().asap, std::nullopt, !m_form.at);
    m_time->setData(m_form.at ? fmtDateTime(m_form.at->toLocalTime()) : l().byTime, std::nullopt,
                    m_form.at.has_value());
    const bool valid = m_form.isValid();
    m_confirm->setText(valid ? l().saveDelivery : l().enterPhoneAddress);
    m_confirm->setAction(valid ? std::function<void()>([this] { save(); }) : std::function<void()>());
    updateGuard();
}

// Run on each refresh so that the guard offers saving only while the form is valid. Without an
// enclosing guard it does nothing.
void DeliveryPanel::updateGuard()
{
    if (UnsavedGuard *guard = UnsavedGuard::enclosing(this)) {
        guard->setSaveAction(m_form.isValid() ? UnsavedGuard::SaveAction([this] { return saveFromGuard(); })
                                              : UnsavedGuard::SaveAction());
    }
}

// Tests validity again because the guard's action also leads here, not just the button.
void DeliveryPanel::save()
{
    if (!m_form.isValid())
        return;
    if (Navigator *nav = Navigator::of(this))
        nav->popFromWith(this, m_form.result());
}

QCoro::Task<> DeliveryPanel::saveFromGuard()
{
    save();
    co_return;
}

QCoro::Task<> DeliveryPanel::pickTime()
{
    QPointer self(this);
    // The proposal is worked out from the current local time before the wait, and the picker gets
    // it as its starting value.
    const QDateTime start = m_form.proposedTime(Clock::instance().now().toLocalTime());
    const std::optional<QDateTime> picked = co_await pickTillDateTime(this, start);
    // The panel may be gone by now, so it is tested first. Closing the picker without a choice
    // keeps the previous state, whether that was a time or none.
    if (!self || !picked)
        co_return;
    m_form.at = *picked;
    refreshForm();
}

} // namespace velk::till
