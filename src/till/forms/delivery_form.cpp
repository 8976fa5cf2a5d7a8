/*
 * Copies an order's delivery into editable fields, checks them and builds a new DeliveryInfo from
 * them.
 */
#include "till/forms/delivery_form.h"

#include "till/forms/phone_rule.h"

namespace velk::till {

DeliveryForm::DeliveryForm(const std::optional<DeliveryInfo> &delivery)
    : phone(delivery ? delivery->phone : PhoneRule::prefix())
{
    if (delivery) {
        address = delivery->address;
        name = delivery->name;
        at = delivery->at;
    }
}

bool DeliveryForm::isValid() const
{
    // Spaces at the ends do not count: "ab " trims to two characters and fails, "abc" passes.
    return PhoneRule::isValid(phone) && address.trimmed().size() > 2;
}

QDateTime DeliveryForm::proposedTime(const QDateTime &now) const
{
    return at ? *at : now.addSecs(3600);
}

DeliveryInfo DeliveryForm::result() const
{
    return {.name = name.trimmed(), .phone = phone.trimmed(), .address = address.trimmed(), .at = at};
}

Snapshot DeliveryForm::snapshot() const
{
    // Trimmed like result(), so stray outer spaces are not taken for an unsaved change; an unset
    // time compares as an empty Snapshot.
    return Snapshot::list(
        {name.trimmed(), phone.trimmed(), address.trimmed(), at ? Snapshot::other(*at) : Snapshot()});
}

} // namespace velk::till
