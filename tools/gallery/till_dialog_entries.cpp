// Gallery entries of the till's dialogs: the keypads, the option chooser, the
// prepayment, the bonus and discount choosers, the text entry and the two
// pages of the date-time entry, each in its telling state.
#include "gallery.h"

#include "core/menu/pricing_context.h"
#include "i18n/l.h"
#include "kit/modal.h"
#include "kit/navigator.h"
#include "kit/office/office_search_field.h"
#include "kit/till/chip.h"
#include "kit/till/keypad.h"
#include "kit/till/screen_settings.h"
#include "platform/clock.h"
#include "till/ui/dialogs/till_dialogs.h"
#include "till/ui/payment/prepayment_panel.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>

using namespace velk;
using namespace velk::core;
using namespace velk::till;
using namespace velk::kit;

namespace {

// The top modal's keypad, pressed key by key as a cashier would.
void press(gallery::Stage &stage, const QStringList &keys)
{
    // Looks under the top of the navigator, so the dialog must be open before this is called. The
    // first keypad found is used.
    Keypad *keypad = stage.navigator->top()->findChild<Keypad *>();
    // click() runs its handlers before it returns, so the keys arrive in the order of the list and
    // each sees the result of the one before.
    for (const QString &key : keys)
        keypad->key(key)->click();
}

// A table without a hall holds nullopt, not an empty string, so it can be told from one with a
// hall name.
struct Table
{
    QString name;
    std::optional<QString> hall;
};

// The halls are mixed on purpose: two tables of the main hall, then the bar, a veranda table, and
// the main hall again. The chooser has to gather the groups itself, and two entries have no group
// at all.
const QList<Table> kTables{{u"Стол 1"_qs, u"Основной зал"_qs}, {u"Стол 2"_qs, u"Основной зал"_qs},
                           {u"Бар"_qs, std::nullopt},          {u"Веранда 1"_qs, u"Летняя веранда"_qs},
                           {u"Стол 3"_qs, u"Основной зал"_qs}, {u"Веранда 2"_qs, u"Летняя веранда"_qs},
                           {u"Навынос"_qs, std::nullopt}};

// Returns the first count presets: 0 gives an empty list, 5 leaves out the last one, and mid()
// stops at the end if more are asked for.
QList<DiscountPreset> presets(int count)
{
    const QList<DiscountPreset> all{
        {.id = u"p1"_qs, .name = u"Летняя"_qs, .kind = u"percent"_qs, .value = 10},
        {.id = u"p2"_qs, .name = u"Сотрудникам"_qs, .kind = u"percent"_qs, .value = 30},
        {.id = u"p3"_qs, .name = u"Именинник"_qs, .kind = u"percent"_qs, .value = 15},
        {.id = u"p4"_qs, .name = u"Летний бранч"_qs, .kind = u"amount"_qs, .value = 5000},
        {.id = u"p5"_qs, .name = u"Постоянный гость"_qs, .kind = u"percent"_qs, .value = 5},
        {.id = u"p6"_qs, .name = u"Студенты"_qs, .kind = u"percent"_qs, .value = 20},
    };
    return all.mid(0, count);
}

QString optionLabel(int value)
{
    // The two special choices share the int with the percentages, so they are tested first;
    // otherwise they would be printed as a number with a percent sign.
    if (value == DiscountChoice::kOtherPercent)
        return u"Другой %"_qs;
    if (value == DiscountChoice::kFixedAmount)
        return u"Сумма"_qs;
    // 0 reads as no discount, and any other value as a percentage, such as 10 as "10%".
    return value == 0 ? u"Без скидки"_qs : QString::number(value) + u'%';
}

void openDiscount(gallery::Stage &stage, int count)
{
    // The two predicates mark what is already chosen: the 10 percent option and the preset p1,
    // which is itself 10 percent.
    pickDiscount(
        stage.navigator, optionLabel, [](int value) { return value == 10; },
        [](const DiscountPreset &preset) { return preset.id == u"p1"; },
        [](const DiscountPreset &preset) {
            // Amounts are kept in hundredths, so the preset of 5000 is labelled 50, while a
            // percentage is shown as it is: p1 gives "10%".
            return preset.isPercent() ? QString::number(preset.value) + u'%'
                                      : QString::number(preset.value / 100);
        },
        presets(count), u"Скидка на заказ"_qs);
}

VELK_GALLERY_ENTRY("number-keypad", "initial",
                   [](gallery::Stage &stage) { pickNumber(stage.navigator, u"Гостей"_qs, 12, 1); });

VELK_GALLERY_ENTRY("number-keypad", "typed", [](gallery::Stage &stage) {
    pickNumber(stage.navigator, u"Сумма"_qs, 3);
    // Seven digits in a row, to show a long number on the display.
    press(stage, {u"1"_qs, u"2"_qs, u"3"_qs, u"4"_qs, u"5"_qs, u"6"_qs, u"7"_qs});
});

VELK_GALLERY_ENTRY("weight-keypad", "kg", [](gallery::Stage &stage) {
    // Opens with 0.25 already entered and then types 1,234 over the keypad, with the comma as the
    // decimal key.
    pickWeight(stage.navigator, 0.25, u"Сыр гауда"_qs, u"kg"_qs, 12000);
    press(stage, {u"1"_qs, u","_qs, u"2"_qs, u"3"_qs, u"4"_qs});
});

VELK_GALLERY_ENTRY("weight-keypad", "grams", [](gallery::Stage &stage) {
    // nullopt opens the keypad without a starting weight, unlike the entry above.
    pickWeight(stage.navigator, std::nullopt, u"Кофе в зёрнах"_qs, u"g"_qs, 90);
    press(stage, {u"2"_qs, u"5"_qs, u"0"_qs});
});

VELK_GALLERY_ENTRY("option-chooser", "grouped", [](gallery::Stage &stage) {
    // Both callbacks work on the whole table: group returns its hall or nothing, and isSelected
    // marks one table by its name.
    pickOption(
        stage.navigator, [](const Table &table) { return table.name; }, kTables, u"Перенести на стол"_qs,
        OptionPick<Table>{.group = [](const Table &table) { return table.hall; },
                          .isSelected = [](const Table &table) { return table.name == u"Стол 2"; }});
});

VELK_GALLERY_ENTRY("prepayment", "valid", [](gallery::Stage &stage) {
    // Whether amounts are rounded follows the current pricing context here, while the next entry
    // builds the panel itself with rounding forced on.
    takePrepayment(stage.navigator, u"сум"_qs, 1234500, PricingContext::current().roundTotals());
    // The chip is looked up by the id of the method, not by its label, so a change of wording does
    // not affect it. The method is chosen before the amount is typed.
    QAbstractButton *card =
        stage.navigator->top()->findChild<PrepaymentPanel *>()->methodChip(u"card_terminal"_qs);
    card->click();
    press(stage, {u"5"_qs, u"0"_qs, u"0"_qs, u"0"_qs});
});

VELK_GALLERY_ENTRY("prepayment", "whole-amount", [](gallery::Stage &stage) {
    // As the till shows it where totals are rounded: 123.45 is taken as 123.
    openCenteredModal(stage.navigator,
                      [](QWidget *modal) { return new PrepaymentPanel(u"сум"_qs, 12345, true, modal); }, 420,
                      {.title = l().prepayment, .showClose = true, .maxHeightFactor = 0.95});
    press(stage, {u"1"_qs, u"2"_qs, u"3"_qs});
});

VELK_GALLERY_ENTRY("bonus", "offer",
                   [](gallery::Stage &stage) { pickBonusRedemption(stage.navigator, u"сум"_qs, 15000); });

VELK_GALLERY_ENTRY("discount", "presets", [](gallery::Stage &stage) { openDiscount(stage, 5); });

VELK_GALLERY_ENTRY("discount", "search", [](gallery::Stage &stage) {
    // All six presets are passed, and the search field must be in the dialog for the next line to
    // reach it.
    openDiscount(stage, 6);
    // The spaces and capitals are deliberate. Trimmed and compared without regard to case, the
    // text is found in two of the names, those of p1 and p4.
    stage.navigator->top()->findChild<OfficeSearchField *>()->editor()->setText(u"  ЛЕТ"_qs);
});

// No presets at all, which leaves the percentages and the manual choices.
VELK_GALLERY_ENTRY("discount", "manual-only", [](gallery::Stage &stage) { openDiscount(stage, 0); });

VELK_GALLERY_ENTRY("text-entry", "note", [](gallery::Stage &stage) {
    editText(stage.navigator, u"Комментарий к позиции"_qs, u"Например: без лука"_qs,
             u"Без лука, соус отдельно"_qs);
});

VELK_GALLERY_ENTRY("date-time", "date", [](gallery::Stage &stage) {
    // The clock takes UTC, so the local moment is converted. The fixed date keeps the picture the
    // same on each run, and today, the 5th, differs from the chosen 14th.
    stage.clock->setNow(gallery::moment(2025, 3, 5, 9, 7).toUTC());
    pickTillDateTime(stage.navigator, gallery::moment(2025, 3, 14, 19, 30));
});

VELK_GALLERY_ENTRY("date-time", "time", [](gallery::Stage &stage) {
    stage.clock->setNow(gallery::moment(2025, 3, 5, 9, 7).toUTC());
    pickTillDateTime(stage.navigator, gallery::moment(2025, 3, 14, 19, 30));
    // Day buttons are found by an object name that holds the ISO date. The 15th is the day after
    // the one passed in, so the click also changes the date.
    stage.navigator->top()->findChild<QAbstractButton *>(u"day 2025-03-15"_qs)->click();
    // The time page opens once the date page is gone, deferred deletion and all.
    gallery::waitUntil(
        [&] {
            // Deferred deletions are not delivered by ordinary event processing in every
            // situation, so they are sent here explicitly on each pass of the wait.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            // The hour button exists on the time page and not on the date page, so finding it
            // shows that the new page is up.
            return stage.navigator->top()->findChild<QAbstractButton *>(u"hourUp"_qs) != nullptr;
        },
        2000);
    // Clicked after the wait, because the button belongs to the time page. It moves the minutes on
    // from the 30 passed in.
    stage.navigator->top()->findChild<QAbstractButton *>(u"minuteUp"_qs)->click();
});

} // namespace

// The till's screen settings with the defaults of a new device.
VELK_GALLERY_ENTRY("screen-settings", "defaults",
                   [](gallery::Stage &stage) { showScreenSettings(stage.navigator->top()); });
