/*
 * Drives the product options dialog by taps on a fixture stage and checks its captions, its chips,
 * the price on the confirm button and the value it completes with. A case starts the pick, finds
 * the ProductOptionsView on the stage, acts on it and waits until the choice is done. Prices are
 * held in hundredths and read in whole units, so an option of 500 reads "+5".
 */
#include "test_main.h"
#include "till_dialog_fixture.h"

#include "i18n/l.h"
#include "kit/till/chip.h"
#include "kit/till/primary_button.h"
#include "till/ui/order/product_options_dialog.h"
#include "till/ui/order/product_options_view.h"

#include <QLabel>

using namespace velk;
using namespace velk::platform;
using namespace velk::core;
using namespace velk::till;
using namespace velk::kit;
using namespace Qt::StringLiterals;

namespace {

NameMap named(const QString &ru)
{
    return NameMap::fromJson(Json{{"ru", ru}});
}

// A pizza at 1 000 in two sizes, with a required sauce and up to three
// toppings.
MenuProduct pizza()
{
    MenuProduct p;
    p.id = u"pizza"_s;
    p.name = named(u"Пицца"_s);
    p.basePrice = 1000;
    // The large size takes off more than the base price: 1000 − 2000 leaves −1000 before options,
    // and the checks of the zero floor rest on that.
    p.variants = {{u"s"_s, named(u"Малая"_s), 0}, {u"l"_s, named(u"Большая"_s), -2000}};
    // The two numbers after a group's name are the least and the most options it takes. 1 and 1
    // give the caption "обязательно", 0 and 3 give "до 3", and 0 and 0 give the bare name.
    p.modifierGroups = {
        {u"sauce"_s,
         named(u"Соус"_s),
         1,
         1,
         {{u"bbq"_s, named(u"Барбекю"_s), 500}, {u"cheese"_s, named(u"Сырный"_s), 0}}},
        {u"top"_s,
         named(u"Добавки"_s),
         0,
         3,
         {{u"olive"_s, named(u"Оливки"_s), 300}, {u"ham"_s, named(u"Ветчина"_s), 900}}},
        {u"free"_s, named(u"Приборы"_s), 0, 0, {{u"fork"_s, named(u"Вилка"_s), 0}}},
    };
    return p;
}

QStringList captionTexts(const ProductOptionsView *view)
{
    QStringList out;
    // A caption is either a label itself or a widget holding one, so both kinds are read.
    for (QWidget *caption : view->captions()) {
        auto *label = qobject_cast<QLabel *>(caption);
        out.append(label ? label->text() : caption->findChild<QLabel *>()->text());
    }
    return out;
}

} // namespace

class ProductOptionsDialogTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<DialogStage> m_stage;
    DialogStage &stage() { return *m_stage; }

private slots:
    void init() { m_stage = std::make_unique<DialogStage>(); }
    void cleanup()
    {
        m_stage.reset();
        settle();
    }

    void choosesAndConfirms()
    {
        auto choice = start(pickProductOptions(stage().navigator(), PricingContext::current, pizza()));
        auto *view = stage().find<ProductOptionsView>();
        QVERIFY(view);
        QCOMPARE(captionTexts(view),
                 (QStringList{u"Размер"_s, u"Соус · обязательно"_s, u"Добавки · до 3"_s, u"Приборы"_s}));
        // Sizes: the first chosen; a delta of 0 has one line, −2 000 reads "−20".
        QVERIFY(view->variantChip(0)->isSelected());
        QCOMPARE(view->variantChip(0)->secondLine(), std::nullopt);
        QCOMPARE(view->variantChip(1)->secondLine(), std::optional(u"−20"_s));
        QCOMPARE(view->optionChip(0, 0)->secondLine(), std::optional(u"+5"_s));

        PrimaryButton *confirm = view->confirmButton();
        QCOMPARE(confirm->text(), u"Выберите обязательное"_s);
        QVERIFY(!confirm->isEnabled());
        // The base price plus the sauce: 1000 + 500 = 1500, shown as 15.
        stage().tap(view->optionChip(0, 0));
        QCOMPARE(confirm->text(), u"Добавить · 15"_s);
        QVERIFY(confirm->isEnabled());
        // The large size takes 20 off: 10 − 20 + 5 is below 0, shown as 0.
        stage().tap(view->variantChip(1));
        QCOMPARE(confirm->text(), u"Добавить · 0"_s);
        // Ham and olives make 1000 − 2000 + 500 + 900 + 300 = 700, shown as 7. The floor of 0 is
        // for display: added to a floored 0, the toppings would read 12.
        stage().tap(view->optionChip(1, 1));
        stage().tap(view->optionChip(1, 0));
        QVERIFY(view->optionChip(1, 0)->isSelected());
        QCOMPARE(confirm->text(), u"Добавить · 7"_s);
        stage().tap(confirm);
        QTRY_VERIFY(choice->done);
        QVERIFY(choice->value);
        QCOMPARE(choice->value->variant->id, u"l"_s);
        QStringList ids;
        for (const ModifierOption &m : choice->value->modifiers)
            ids.append(m.id);
        // Olives come before ham although ham was tapped first: the options are returned in the
        // menu's order.
        QCOMPARE(ids, (QStringList{u"bbq"_s, u"olive"_s, u"ham"_s}));
    }

    void editingKeepsTheLine()
    {
        const QList<ModifierOption> line{{u"cheese"_s, named(u"Сырный"_s), 0},
                                         {u"gone"_s, named(u"Нет"_s), 100}};
        // The line's size carries a delta of 0 but is matched to the menu's by id. The menu's
        // −2000 gives −1000, shown as 0, where the line's own delta would give at least 10.
        auto choice = start(pickProductOptions(stage().navigator(), PricingContext::current, pizza(), line,
                                               ProductVariant{u"l"_s, named(u"Большая"_s), 0}));
        auto *view = stage().find<ProductOptionsView>();
        QVERIFY(view->variantChip(1)->isSelected());
        QVERIFY(view->optionChip(0, 1)->isSelected());
        QCOMPARE(view->confirmButton()->text(), u"Добавить · 0"_s);
        stage().dismiss(Dismissal::BarrierTap);
        QTRY_VERIFY(choice->done);
        // A dismissed dialog completes without a value, which tells it from a confirmed choice.
        QCOMPARE(choice->value, std::nullopt);
    }
};

VELK_TEST(ProductOptionsDialogTest)
#include "product_options_dialog_test.moc"
