/*
 * Words the hub's state as a status line, compares the typed address with the stored one, and runs
 * the search. The typed text lives here until submitAddress() or findHub() hands it to the hub.
 */
#include "sync/device_settings_form.h"

#include "i18n/device_l.h"
#include "i18n/string_table.h"
#include "sync/lan_hub.h"

namespace velk::sync {

DeviceSettingsForm::DeviceSettingsForm(LanHub &hub, QObject *parent)
    : QObject(parent)
    , m_hub(hub)
    , m_address(hub.fixedAddress().value_or(QString()))
{}

DeviceSettingsForm::Status DeviceSettingsForm::status() const
{
    const DeviceL &t = deviceL();
    const bool error = m_hub.error().has_value();
    if (m_hub.isMainTill()) {
        if (error)
            return {fmt(t.portFailed, {{QStringLiteral("error"), *m_hub.error()}}), true};
        return {fmt(t.tillsConnected, {{QStringLiteral("n"), QString::number(m_hub.connectedTills())}}),
                false};
    }
    // A discovered hub goes ahead of the fixed address; with neither, the line says that no main
    // till was found.
    const std::optional<QString> &address =
        m_hub.discoveredHub() ? m_hub.discoveredHub() : m_hub.fixedAddress();
    if (!address)
        return {t.mainTillNotFound, error};
    return {fmt(t.mainTillFound, {{QStringLiteral("address"), *address}}), error};
}

Snapshot DeviceSettingsForm::snapshot() const
{
    const QString typed = m_address.trimmed();
    // Blank text with no stored address compares empty with empty and gives null.
    if (m_hub.isMainTill() || typed == m_hub.fixedAddress().value_or(QString()))
        return {};
    return typed;
}

void DeviceSettingsForm::submitAddress()
{
    m_hub.setFixedAddress(m_address);
}

QCoro::Task<> DeviceSettingsForm::findHub()
{
    QPointer<DeviceSettingsForm> self(this);
    m_searching = true;
    Q_EMIT searchingChanged(true);
    m_hub.setFixedAddress(m_address);
    co_await m_hub.discover();
    // This object may be destroyed during the search, and its members must not be touched then.
    if (!self)
        co_return;
    m_searching = false;
    Q_EMIT searchingChanged(false);
}

} // namespace velk::sync
