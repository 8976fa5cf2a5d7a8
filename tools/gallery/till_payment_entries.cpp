// Gallery entries of the payment dialog (quick cash, a partial payment, the
// change, rounding with service and tips, an aggregator's order, the
// stacked narrow form) and of the product options dialog (nothing required
// picked yet, a complete choice, a sum below zero shown as 0).
#include "gallery.h"

#include "core/menu/menu.h"
#include "core/menu/menu_source.h"
#include "kit/navigator.h"
#include "kit/till/chip.h"
#include "kit/till/keypad.h"
#include "kit/till/primary_button.h"
#include "till/ui/order/product_options_dialog.h"
#include "till/ui/order/product_options_view.h"
#include "till/ui/payment/payment_dialog.h"
#include "till/ui/payment/payment_panel_view.h"

#include <QAbstractButton>

using namespace velk;
using namespace velk::platform;
using namespace velk::core;
using namespace velk::till;
using namespace velk::kit;

namespace {

// A café that adds 10 % service, takes tips and rounds totals; `percent`
// for the other service charge settings.
void payingMenu(double percent = 10)
{
    // Shared with the provider below, which keeps it alive after this function returns.
    auto menu = std::make_shared<Menu>();
    menu->serviceChargePercent = percent;
    menu->capabilities.tipsEnabled = true;
    menu->capabilities.roundTotals = true;
    menu->paymentMethods = {{u"cash"_qs, u"Наличные"_qs},
                            {u"card_terminal"_qs, u"Терминал"_qs},
                            {u"payme"_qs, u"Payme"_qs},
                            {u"click"_qs, u"Click"_qs},
                            {u"yandex_eats"_qs, u"Яндекс Еда"_qs}};
    // Replaces the provider set by an earlier entry. Entries call payingMenu before takePayment
    // because MenuSource::current() has to hand over this menu and not the one before it.
    MenuSource::setProvider([menu] { return std::shared_ptr<const Menu>(menu); });
}

// Looks the view up afresh on each call instead of keeping a pointer, so it follows whatever page
// is on top. The payment dialog must be open by then.
PaymentPanelView *paymentView(gallery::Stage &stage)
{
    return stage.navigator->top()->findChild<PaymentPanelView *>();
}

// Each character is looked up as a key's label and clicked in turn: "50" presses 5, then 0. Only
// characters the keypad has a key for may be passed.
void payKeys(gallery::Stage &stage, const QString &keys)
{
    for (QChar key : keys)
        paymentView(stage)->keypad()->key(QString(key))->click();
}

// Chips fade to their new colour: let them get there before the picture.
void letChipsSettle()
{
    // The condition is never true, so the wait runs out its limit. That makes it a pause during
    // which the fade can play, with 100 ms to spare after it should have ended.
    gallery::waitUntil([] { return false; }, Chip::kFadeMs + 100);
}

NameMap nameRuAr(const char *ru, const char *ar)
{
    return NameMap::fromJson(Json{{"ru", ru}, {"ar", ar}});
}

// Nothing is chosen in the product itself; entries choose by clicking. They address variants,
// groups and options by position, so reordering a list here changes what the valid entry picks.
MenuProduct optionsPizza()
{
    MenuProduct p;
    p.id = u"pizza"_qs;
    p.name = nameRuAr("Пицца Маргарита", "بيتزا مارغريتا");
    p.basePrice = 6'500'000;
    p.variants = {{u"s"_qs, nameRuAr("25 см", "25 سم"), 0},
                  {u"m"_qs, nameRuAr("30 см", "30 سم"), 1'500'000},
                  {u"l"_qs, nameRuAr("35 см", "35 سم"), 2'800'000}};
    p.modifierGroups = {
        {u"dough"_qs,
         nameRuAr("Тесто", "العجينة"),
         1,
         1,
         {{u"thin"_qs, nameRuAr("Тонкое", "رقيقة"), 0},
          {u"classic"_qs, nameRuAr("Классическое", "كلاسيكية"), 0}}},
        {u"extra"_qs,
         nameRuAr("Добавки", "إضافات"),
         0,
         3,
         {{u"cheese"_qs, nameRuAr("Сыр", "جبن"), 900'000},
          {u"olives"_qs, nameRuAr("Оливки", "زيتون"), 600'000},
          {u"jalapeno"_qs, nameRuAr("Халапеньо", "هالبينو"), 500'000},
          {u"bacon"_qs, nameRuAr("Бекон", "لحم مقدد"), 1'200'000}}},
    };
    return p;
}

// A set whose discounts take it below nothing: the button shows 0.
MenuProduct comboBelowZero()
{
    MenuProduct p;
    p.id = u"combo"_qs;
    p.name = nameRuAr("Комбо дня", "كومبو اليوم");
    p.basePrice = 1000;
    // Variant and coupon only go below zero together: with c1 the half comes to 1000 - 500 - 800 =
    // -300, while the full one still leaves 200.
    p.variants = {{u"half"_qs, nameRuAr("Половина", "نصف"), -500},
                  {u"full"_qs, nameRuAr("Целый", "كامل"), 0}};
    p.modifierGroups = {{u"coupon"_qs,
                         nameRuAr("Купон", "قسيمة"),
                         0,
                         0,
                         {{u"c1"_qs, nameRuAr("Скидка 8", "خصم 8"), -800},
                          {u"c2"_qs, nameRuAr("Скидка 20", "خصم 20"), -2000}}}};
    return p;
}

// No service charge, so the amount passed in is not raised by one.
VELK_GALLERY_ENTRY("payment", "quick-cash", [](gallery::Stage &stage) {
    payingMenu(0);
    takePayment(stage.navigator, MenuSource::current(), u"сум"_qs, 1234500);
});

// Takes one payment and leaves a second one open: 50 is accepted with the method the dialog starts
// on, then the terminal is chosen and 30 is typed but not accepted. The method has to be switched
// before the second amount is typed.
VELK_GALLERY_ENTRY("payment", "partial", [](gallery::Stage &stage) {
    payingMenu();
    takePayment(stage.navigator, MenuSource::current(), u"сум"_qs, 12345);
    paymentView(stage)->tipChip(5)->click();
    payKeys(stage, u"50"_qs);
    paymentView(stage)->acceptButton()->click();
    paymentView(stage)->methodChip(u"card_terminal"_qs)->click();
    payKeys(stage, u"30"_qs);
    letChipsSettle();
});

VELK_GALLERY_ENTRY("payment", "change", [](gallery::Stage &stage) {
    payingMenu(0);
    takePayment(stage.navigator, MenuSource::current(), u"сум"_qs, 12345);
    payKeys(stage, u"200"_qs);
});

// 12.5 % of 12345 is 1543.125, so the service charge does not come out whole and the total has
// something to round.
VELK_GALLERY_ENTRY("payment", "rounding-service-tips", [](gallery::Stage &stage) {
    payingMenu(12.5);
    takePayment(stage.navigator, MenuSource::current(), u"сум"_qs, 12345);
    paymentView(stage)->tipChip(10)->click();
    letChipsSettle();
});

// The aggregator's id is the same as that of the last payment method in payingMenu; keep the two
// alike.
VELK_GALLERY_ENTRY("payment", "aggregator", [](gallery::Stage &stage) {
    payingMenu();
    takePayment(stage.navigator, MenuSource::current(), u"сум"_qs, 8'750'000,
                SalesAggregator{u"yandex_eats"_qs, u"Яндекс Еда"_qs});
});

VELK_GALLERY_ENTRY("payment", "narrow", [](gallery::Stage &stage) {
    // Resized before the dialog opens, so it is laid out narrow from the start.
    stage.window->resize(520, 1000);
    payingMenu();
    takePayment(stage.navigator, MenuSource::current(), u"сум"_qs, 12345);
    payKeys(stage, u"200"_qs);
});

// No clicks follow, so the dialog stays as it opens.
VELK_GALLERY_ENTRY("product-options", "required-missing", [](gallery::Stage &stage) {
    pickProductOptions(stage.navigator, PricingContext::current, optionsPizza());
});

VELK_GALLERY_ENTRY("product-options", "valid", [](gallery::Stage &stage) {
    pickProductOptions(stage.navigator, PricingContext::current, optionsPizza());
    auto *view = stage.navigator->top()->findChild<ProductOptionsView *>();
    // Picks the 30 cm variant, the thin dough, then jalapeno and cheese. With the deltas added the
    // price is 6500000 + 1500000 + 0 + 500000 + 900000 = 9400000.
    view->variantChip(1)->click();
    view->optionChip(0, 0)->click();
    view->optionChip(1, 2)->click();
    view->optionChip(1, 0)->click();
    letChipsSettle();
});

VELK_GALLERY_ENTRY("product-options", "below-zero", [](gallery::Stage &stage) {
    pickProductOptions(stage.navigator, PricingContext::current, comboBelowZero());
    auto *view = stage.navigator->top()->findChild<ProductOptionsView *>();
    // Clicks the c1 coupon and no variant, so the sum below zero rests on the dialog starting with
    // the half one.
    view->optionChip(0, 0)->click();
    letChipsSettle();
});

} // namespace
