// Gallery entries of the till's forms: the loyalty dialog over the stand-in
// (empty, a guest found, nobody found, no connection), the delivery form and
// the banquet form in their telling states.
#include "gallery.h"

#include "core/http/http.h"
#include "kit/navigator.h"
#include "kit/till/form_field.h"
#include "platform/clock.h"
#include "standin.h"
#include "till/ui/forms/banquet_panel.h"
#include "till/ui/forms/customer_panel.h"
#include "till/ui/forms/till_forms.h"

#include <QAbstractButton>

using namespace velk;
using namespace velk::core;
using namespace velk::till;

namespace {

const QString kFormsLocation = u"loc-center"_qs;
const QString kFormsOrganization = u"org-demo"_qs;

// The loyalty dialog against a stand-in of its own (down when asked).
CustomerPanel *openCustomer(gallery::Stage &stage, bool down = false)
{
    auto *service = new standin::StandIn({}, stage.window);
    service->listen();
    // Taken down only after it listens, and before the dialog can send anything; the base address
    // is still its own.
    service->setDown(down);
    velkHttp().identity().setBase(service->baseUrl());
    velkHttp().identity().setToken(service->issueToken(kFormsLocation));
    pickCustomer(stage.navigator, ServiceClient(kFormsLocation), kFormsOrganization);
    return stage.navigator->top()->findChild<CustomerPanel *>();
}

// Returns only when the search is over, or the picture would catch the busy state. Not being busy
// covers a failed search as well as an answered one, so the offline entry gets through here too.
void searchFor(CustomerPanel *panel, const QString &phone)
{
    panel->phoneField()->setText(phone);
    panel->searchButton()->click();
    gallery::waitUntil([panel] { return !panel->search()->busy(); });
}

// Two tables share a zone and the third has another. The filled entry picks its table by position,
// so the order matters.
QList<MenuTable> banquetTables()
{
    QList<MenuTable> out;
    auto add = [&out](const QString &id, const QString &name, std::optional<QString> zone) {
        MenuTable t;
        t.id = id;
        t.name = name;
        t.zone = std::move(zone);
        out.append(t);
    };
    add(u"t-1"_qs, u"1"_qs, u"Основной зал"_qs);
    add(u"t-2"_qs, u"2"_qs, u"Основной зал"_qs);
    add(u"t-10"_qs, u"10"_qs, u"Терраса"_qs);
    return out;
}

BanquetPanel *openBanquet(gallery::Stage &stage, QList<MenuTable> list, qint64 total)
{
    editBanquet(stage.navigator, u"сум"_qs, 12, std::move(list), total);
    return stage.navigator->top()->findChild<BanquetPanel *>();
}

VELK_GALLERY_ENTRY("customer", "empty", [](gallery::Stage &stage) { openCustomer(stage); });

VELK_GALLERY_ENTRY("customer", "found",
                   [](gallery::Stage &stage) { searchFor(openCustomer(stage), u"+998901234567"_qs); });

// The name is typed after the search has ended, as for a guest who is about to be added.
VELK_GALLERY_ENTRY("customer", "not-found", [](gallery::Stage &stage) {
    CustomerPanel *panel = openCustomer(stage);
    searchFor(panel, u"+998 90 000 00 00"_qs);
    panel->nameField()->setText(u"Лола"_qs);
});

VELK_GALLERY_ENTRY("customer", "offline",
                   [](gallery::Stage &stage) { searchFor(openCustomer(stage, true), u"+998901234567"_qs); });

// No delivery is passed in, so the form starts without earlier values.
VELK_GALLERY_ENTRY("delivery", "new",
                   [](gallery::Stage &stage) { editDelivery(stage.navigator, std::nullopt); });

VELK_GALLERY_ENTRY("delivery", "with-time", [](gallery::Stage &stage) {
    editDelivery(stage.navigator,
                 DeliveryInfo{u"Анна"_qs, u"+998 90 111 22 33"_qs, u"ул. Навои, 5, подъезд 2, кв. 14"_qs,
                              gallery::moment(2025, 3, 5, 18, 30)});
});

VELK_GALLERY_ENTRY("banquet", "new",
                   [](gallery::Stage &stage) { openBanquet(stage, banquetTables(), 125'000'000); });

VELK_GALLERY_ENTRY("banquet", "filled", [](gallery::Stage &stage) {
    // Set before the form opens, so whatever it derives from the stage's clock is the same on each
    // run.
    stage.clock->setNow(gallery::moment(2025, 3, 5, 9, 7).toUTC());
    BanquetPanel *panel = openBanquet(stage, banquetTables(), 125'000'000);
    panel->nameField()->setText(u"ООО «Ромашка»"_qs);
    panel->phoneField()->setText(u"+998 90 123 45 67"_qs);
    panel->noteField()->setText(u"Юбилей, торт свой"_qs);
    panel->setStart(gallery::moment(2025, 3, 14, 19, 0));
    // Index 2 is t-10, the table on the terrace.
    panel->setTable(banquetTables()[2]);
    panel->setPrepaidUnits(300'000);
});

VELK_GALLERY_ENTRY("banquet", "prepayment-too-high", [](gallery::Stage &stage) {
    BanquetPanel *panel = openBanquet(stage, banquetTables(), 1'000'000);
    panel->nameField()->setText(u"Иван"_qs);
    panel->setPrepaidUnits(10'000);
});

// The same opener with an empty list, so the form has no table to offer.
VELK_GALLERY_ENTRY("banquet", "without-tables",
                   [](gallery::Stage &stage) { openBanquet(stage, {}, 500'000); });

} // namespace
