#pragma once

#include "installed_stores.h"

#include "platform/prefs.h"
#include "sync/outbox_journal.h"

#include <QString>

namespace bench {

// A device of the benchmark's own: preferences and secrets (file only) in a
// temporary folder, installed as the application's while it lives, and the
// outbox journal in the same folder.
class DeviceStores
{
public:
    DeviceStores() { velk::sync::OutboxJournal::setFolder(m_stores.path(QStringLiteral("velk_outbox"))); }

    velk::platform::Prefs &prefs() { return m_stores.prefs(); }
    QString filePath(const QString &name) const { return m_stores.path(name); }

private:
    InstalledStores m_stores;
};

} // namespace bench
