/*
 * Carries the organisation's settings from the service's JSON into editable fields, back into the
 * JSON to save, and into a snapshot for comparison. Numbers stay as typed text until toJson()
 * parses them.
 */
#include "office/settings_org_fields.h"

#include "office/settings_field_rules.h"

namespace velk::office {

const QStringList &SettingsOrgFields::currencies()
{
    // These are the codes on offer, not a filter: fromJson() keeps a stored code outside the list,
    // and toJson() writes it back.
    static const QStringList codes{QStringLiteral("UZS"), QStringLiteral("RUB"), QStringLiteral("KZT"),
                                   QStringLiteral("KGS"), QStringLiteral("TJS"), QStringLiteral("USD"),
                                   QStringLiteral("EUR")};
    return codes;
}

SettingsOrgFields SettingsOrgFields::fromJson(const Json &settings)
{
    // A missing number shows as "0", the same value that a blank field is saved as.
    const QString zero = QStringLiteral("0");
    // Looked up ahead because the initialiser needs both its presence and its value. A stored null
    // is not false, so it leaves the alerts on.
    const auto alerts = settings.find("alertsEnabled");
    return {.name = settingsFieldText(settings, "orgName", {}),
            .logo = settingsFieldText(settings, "orgLogo", {}),
            .currency = settingsChoice(settings, "currency").value_or(QStringLiteral("UZS")),
            .serviceCharge = settingsFieldText(settings, "serviceChargePercent", zero),
            .bonusPercent = settingsFieldText(settings, "bonusPercent", zero),
            .bonusMax = settingsFieldText(settings, "bonusMaxPayment", zero),
            // Only an explicit false turns the alerts off.
            .alertsOn = alerts == settings.end() || *alerts != Json(false),
            .chatId = settingsFieldText(settings, "telegramChatId", {}),
            .alertDiscount = settingsFieldText(settings, "alertDiscountAbove", zero)};
}

Json SettingsOrgFields::toJson() const
{
    // bonusMax and alertDiscount also go through settingsPercent(), which sets no limit of 100:
    // "50000" is saved as 50000.
    return Json{{"orgName", name.trimmed()},
                {"orgLogo", logo.trimmed()},
                {"currency", currency},
                {"serviceChargePercent", settingsPercent(serviceCharge)},
                {"bonusPercent", settingsPercent(bonusPercent)},
                {"bonusMaxPayment", settingsPercent(bonusMax)},
                {"alertsEnabled", alertsOn},
                {"telegramChatId", chatId.trimmed()},
                {"alertDiscountAbove", settingsPercent(alertDiscount)}};
}

Snapshot SettingsOrgFields::snapshot() const
{
    // Trimmed as in toJson(), so outer spaces alone do not count as a change. The values are told
    // apart by place, so their order must stay fixed.
    return Snapshot::list({name.trimmed(), logo.trimmed(), currency, serviceCharge.trimmed(),
                           bonusPercent.trimmed(), bonusMax.trimmed(), alertsOn, chatId.trimmed(),
                           alertDiscount.trimmed()});
}

} // namespace velk::office
