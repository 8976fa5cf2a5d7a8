#pragma once

#include "core/json.h"
#include "core/menu/menu.h"
#include "core/roster_user.h"
#include "platform/namespaces.h"

#include <QDateTime>
#include <QString>
#include <QTimeZone>

#include <functional>
#include <memory>

namespace velk::i18n {
struct ReportsL;
} // namespace velk::i18n

namespace velk::office {

struct ReportTab;

// Everything a tab builder reads besides the report document: the texts and
// the language they are in, the menu (its currency and payment methods; none
// before one is held), the moment the tab is made and who looks at it. A builder reads nothing else, so the
// same document and context always give the same tab.
struct ReportContext
{
    const i18n::ReportsL *texts = nullptr;
    QString language;
    QString currency;
    std::shared_ptr<const core::Menu> menu;
    QDateTime now;
    // The device's zone, looked up once a tab: a year's times converted one
    // by one through the C library's local time would each read the zone
    // afresh where TZ is not set, as on most desktops.
    QTimeZone zone = QTimeZone::systemTimeZone();
    core::RosterUser user;
    // What a tap on a closed shift of the shifts tab runs, with that shift's
    // object of the document; none where nothing may act on a shift.
    std::function<void(const core::Json &shift)> onShift;
    // What a tap on a stock item of the stock tab's ledger runs, with the
    // item's id and name; none where nothing opens.
    std::function<void(const QString &id, const QString &name)> onStockItem;
};

// A tab builder: a pure function of the report document and the context.
using ReportTabBuilder = std::function<ReportTab(const core::Json &document, const ReportContext &context)>;

} // namespace velk::office
