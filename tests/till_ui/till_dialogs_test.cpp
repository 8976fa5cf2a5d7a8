/*
 * Opens the till's dialogs over a navigator window, works them by taps and keys, and checks both
 * what they show meanwhile and what they give back. Every test runs on its own DialogStage: a
 * dialog is opened, its panel is looked up in the top modal, and the answer is read once the
 * dialog has ended. The lookup has to follow the opening, because it sees the top route alone.
 * Money goes in as hundredths and is shown in whole units, so 12345 reads as 123.
 */
#include "test_main.h"
#include "till_dialog_fixture.h"
#include "ui/ink_side.h"

#include "core/menu/pricing_context.h"
#include "core/numbers/format.h"
#include "i18n/discounts_l.h"
#include "i18n/l.h"
#include "i18n/unsaved_l.h"
#include "kit/office/office_search_field.h"
#include "kit/till/chip.h"
#include "kit/till/form_field.h"
#include "kit/till/keypad.h"
#include "kit/till/number_pad_panel.h"
#include "kit/till/option_chooser.h"
#include "kit/till/primary_button.h"
#include "till/ui/dialogs/discount_chooser.h"
#include "till/ui/dialogs/till_dialogs.h"
#include "till/ui/dialogs/weight_pad_panel.h"
#include "till/ui/payment/prepayment_panel.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

using namespace velk;
using namespace velk::core;
using namespace velk::till;
using namespace velk::kit;
using namespace Qt::StringLiterals;

namespace {

// A plain option type of the test's own: the chooser learns its name and group through the
// callbacks passed to pickOption. An empty hall means the table belongs to no group.
struct Table
{
    QString name;
    std::optional<QString> hall;
};

// Gives the ids p0, p1 and so on with the values 5, 10 up to 30. The count may be 6 at most, since
// each preset takes its name from the list of six.
QList<DiscountPreset> presets(int count)
{
    QList<DiscountPreset> out;
    const QStringList names{u"Летняя"_s,           u"Сотрудникам"_s, u"Именинник"_s,
                            u"Постоянный гость"_s, u"Студенты"_s,    u"Бранч"_s};
    for (int i = 0; i < count; ++i)
        out.append({.id = u"p%1"_s.arg(i), .name = names[i], .value = 5 * (i + 1)});
    return out;
}

QStringList labels(const QList<Chip *> &chips, bool visibleOnly = false)
{
    QStringList out;
    for (Chip *chip : chips) {
        // Asks whether the chip would show if its window did, so a chip hidden by a filter is left
        // out whatever the state of the window itself.
        if (!visibleOnly || chip->isVisibleTo(chip->window()))
            out.append(chip->text());
    }
    return out;
}

} // namespace

class TillDialogsTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<DialogStage> m_stage;

    DialogStage &stage() { return *m_stage; }

    // Looks each key up by its label and taps it through the stage, so the dialog has handled one
    // key before the next arrives.
    void pressKeys(Keypad *keypad, const QStringList &keys)
    {
        QVERIFY(keypad);
        for (const QString &key : keys)
            stage().tap(keypad->key(key));
    }

private slots:
    void init() { m_stage = std::make_unique<DialogStage>(); }
    void cleanup()
    {
        // The stage goes before settle(), so events left over from its teardown are handled here
        // and not during the next test.
        m_stage.reset();
        settle();
    }

    // Leaving a dialog any other way than its confirm gives nothing; the page
    // below stays.
    void dismissalGivesNothing_data()
    {
        QTest::addColumn<Dismissal>("how");
        QTest::newRow("close button") << Dismissal::CloseButton;
        QTest::newRow("barrier tap") << Dismissal::BarrierTap;
        QTest::newRow("escape") << Dismissal::Escape;
    }
    void dismissalGivesNothing()
    {
        QFETCH(Dismissal, how);
        auto number = start(pickNumber(stage().navigator(), u"Гостей"_s, 3));
        // The entry now holds 5 where 3 was proposed; the dismissal must give back neither of
        // them.
        pressKeys(stage().find<Keypad>(), {u"5"_s});
        stage().dismiss(how);
        QTRY_VERIFY(number->done);
        QCOMPARE(number->value, std::nullopt);
        QCOMPARE(stage().navigator()->top(), stage().page());

        // Nothing is typed here: 1.5 is a proposal that could be confirmed as it stands, and
        // leaving the dialog must not count as accepting it.
        auto weight = start(pickWeight(stage().navigator(), 1.5, u"Сыр"_s, u"kg"_s, 12000));
        stage().dismiss(how);
        QTRY_VERIFY(weight->done);
        QCOMPARE(weight->value, std::nullopt);

        auto option = start(pickOption(
            stage().navigator(), [](const QString &s) { return s; }, QStringList{u"a"_s}, u"t"_s));
        stage().dismiss(how);
        QTRY_VERIFY(option->done);
        QCOMPARE(option->value, std::nullopt);

        // This dialog has a real answer of 0 for not redeeming, so a dismissal has to come back
        // empty and not as 0.
        auto bonus = start(pickBonusRedemption(stage().navigator(), u"сум"_s, 15000));
        stage().dismiss(how);
        QTRY_VERIFY(bonus->done);
        QCOMPARE(bonus->value, std::nullopt);

        auto prepayment = start(
            takePrepayment(stage().navigator(), u"сум"_s, 12345, PricingContext::current().roundTotals()));
        pressKeys(stage().find<Keypad>(), {u"5"_s, u"0"_s});
        stage().dismiss(how);
        QTRY_VERIFY(prepayment->done);
        QCOMPARE(prepayment->value, std::nullopt);
        // Checked again at the end: all five dialogs have closed, one after another, and none took
        // the page with it.
        QCOMPARE(stage().navigator()->top(), stage().page());
    }

    // The first key replaces the proposed number; the display groups digits.
    void numberKeypad()
    {
        // The proposal is 3 and the minimum 1. No maximum is passed, which leaves room for the
        // seven digits typed further down.
        auto number = start(pickNumber(stage().navigator(), u"Сумма"_s, 3, 1));
        auto *panel = stage().find<NumberPadPanel>();
        QVERIFY(panel);
        QCOMPARE(panel->display()->text(), u"3"_s);
        QVERIFY(panel->confirm()->isEnabled());
        pressKeys(panel->keypad(), {u"0"_s});
        QCOMPARE(panel->display()->text(), u"0"_s);
        QVERIFY(!panel->confirm()->isEnabled()); // below the minimum of 1
        // Typed behind the 0 that stands in the display, the digits make 1234567 with no zero left
        // in front.
        pressKeys(panel->keypad(), {u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s, u"6"_s, u"7"_s});
        QCOMPARE(panel->display()->text(), u"1 234 567"_s);
        stage().tap(panel->confirm());
        QTRY_VERIFY(number->done);
        QCOMPARE(number->value, std::optional<qint64>(1234567));
    }

    // A proposal outside the bounds is shown and cannot be confirmed.
    void numberOutOfBoundsProposal()
    {
        // The proposal is -2, with bounds of 1 and 20.
        auto number = start(pickNumber(stage().navigator(), u"Гостей"_s, -2, 1, 20));
        auto *panel = stage().find<NumberPadPanel>();
        QCOMPARE(panel->display()->text(), u"-2"_s);
        QVERIFY(!panel->confirm()->isEnabled());
        // tap() asks for a visible button, not an enabled one, so the click is really sent and has
        // to be ignored.
        stage().tap(panel->confirm());
        QVERIFY(!number->done);
        // The key replaces the whole proposal, its minus sign included: the result is 4, not -24.
        pressKeys(panel->keypad(), {u"4"_s});
        stage().tap(panel->confirm());
        QTRY_VERIFY(number->done);
        QCOMPARE(number->value, std::optional<qint64>(4));
    }

    // The amount line follows each key; the weight comes back in kilograms.
    void weightKeypad()
    {
        // The price is 12000 hundredths per kilogram, shown as 120, so 0.25 kg comes to 30. The
        // proposed weight is written with three decimals, while typed digits appear as they were
        // entered.
        auto weight = start(pickWeight(stage().navigator(), 0.25, u"Сыр"_s, u"kg"_s, 12000));
        auto *panel = stage().find<WeightPadPanel>();
        QVERIFY(panel);
        QCOMPARE(panel->display()->text(), u"0,250 кг"_s);
        QCOMPARE(panel->amountLine()->text(), u"× 120 = 30"_s);
        QVERIFY(panel->keypad()->key(u","_s));
        // The comma is offered for kilograms and there is no C key; asking the keypad for a label
        // it lacks gives null.
        QVERIFY(!panel->keypad()->key(u"C"_s));
        pressKeys(panel->keypad(), {u"1"_s});
        QCOMPARE(panel->display()->text(), u"1 кг"_s);
        QCOMPARE(panel->amountLine()->text(), u"× 120 = 120"_s);
        // A fourth decimal is not taken: 1,2345 stays at 1,234. The amount is then 1.234 × 120 =
        // 148.08, shown as 148.
        pressKeys(panel->keypad(), {u","_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s});
        QCOMPARE(panel->display()->text(), u"1,234 кг"_s);
        QCOMPARE(panel->amountLine()->text(), u"× 120 = 148"_s);
        stage().tap(panel->confirm());
        QTRY_VERIFY(weight->done);
        QCOMPARE(weight->value, std::optional<double>(1.234));
    }

    // In grams the keypad has C and no comma, the reverse of kilograms. With no proposal the
    // confirm starts off, and a 0 does not turn it on. Six nines are typed and five stay, so the
    // entry stops at 99999, and that number comes back in grams, not converted to kilograms.
    void gramsHaveNoComma()
    {
        auto weight = start(pickWeight(stage().navigator(), std::nullopt, u"Кофе"_s, u"g"_s, 90));
        auto *panel = stage().find<WeightPadPanel>();
        QVERIFY(panel->keypad()->key(u"C"_s));
        QVERIFY(!panel->keypad()->key(u","_s));
        QVERIFY(!panel->confirm()->isEnabled());
        pressKeys(panel->keypad(), {u"0"_s});
        QVERIFY(!panel->confirm()->isEnabled());
        pressKeys(panel->keypad(), {u"9"_s, u"9"_s, u"9"_s, u"9"_s, u"9"_s, u"9"_s});
        QCOMPARE(panel->display()->text(), u"99999 г"_s);
        stage().tap(panel->confirm());
        QTRY_VERIFY(weight->done);
        QCOMPARE(weight->value, std::optional<double>(99999));
    }

    // Grouped by hall in order of first appearance, the tables without a
    // hall in one uncaptioned block; the current one drawn selected and
    // still tappable.
    void optionsGroupedByHall()
    {
        // The halls are interleaved on purpose: "Стол 2" comes after the other groups have begun
        // and must still join "Стол 1" in the first block.
        const QList<Table> tables{{u"Стол 1"_s, u"Зал"_s},
                                  {u"Бар"_s, std::nullopt},
                                  {u"Веранда 1"_s, u"Веранда"_s},
                                  {u"Стол 2"_s, u"Зал"_s},
                                  {u"Навынос"_s, std::nullopt}};
        auto picked = start(pickOption(
            stage().navigator(), [](const Table &t) { return t.name; }, tables, u"Стол"_s,
            OptionPick<Table>{.group = [](const Table &t) { return t.hall; },
                              .isSelected = [](const Table &t) { return t.name == u"Стол 2"; }}));
        auto *chooser = stage().find<OptionChooser>();
        QVERIFY(chooser);
        QStringList captions;
        for (QLabel *caption : chooser->findChildren<QLabel *>(u"groupCaption"_s))
            captions.append(caption->text());
        // Two captions for three blocks, since the tables without a hall get none.
        QCOMPARE(captions, (QStringList{u"Зал"_s, u"Веранда"_s}));
        // Blocks in order: the hall, the uncaptioned block where "Бар" first
        // stands, the veranda.
        QStringList blocks;
        for (QWidget *block : chooser->findChildren<QWidget *>(u"optionGroup"_s))
            blocks.append(labels(block->findChildren<Chip *>()).join(u'+'));
        QCOMPARE(blocks, (QStringList{u"Стол 1+Стол 2"_s, u"Бар+Навынос"_s, u"Веранда 1"_s}));
        QList<bool> selected;
        for (Chip *chip : chooser->chips())
            selected.append(chip->isSelected());
        // The chips are listed in the order of the options passed in, not in the order of the
        // blocks: "Стол 2" is at index 3 here, though it is drawn second.
        QCOMPARE(selected, (QList<bool>{false, false, false, true, false}));
        // This is the option already selected; tapping it must still close the dialog with an
        // answer.
        stage().tap(chooser->chips()[3]);
        QTRY_VERIFY(picked->done);
        QCOMPARE(picked->value->name, u"Стол 2"_s);
    }

    // The group captions stand at the interface's start whatever their
    // script: a Cyrillic hall name stood at the left of an Arabic chooser.
    void captionsAtTheStart_data()
    {
        QTest::addColumn<int>("direction");
        QTest::newRow("left to right") << int(Qt::LeftToRight);
        QTest::newRow("right to left") << int(Qt::RightToLeft);
    }

    void captionsAtTheStart()
    {
        QFETCH(int, direction);
        // Set on the navigator before the dialog opens, so the chooser below it takes the
        // direction from its parent.
        stage().navigator()->setLayoutDirection(Qt::LayoutDirection(direction));
        // One Cyrillic and one Arabic caption, so in either direction one of them is written
        // against the interface and would show an alignment taken from the text.
        const QList<Table> tables{{u"Стол 1"_s, u"Зал"_s}, {u"Столик 7"_s, u"الشرفة"_s}};
        auto picked = start(pickOption(
            stage().navigator(), [](const Table &t) { return t.name; }, tables, u"Стол"_s,
            OptionPick<Table>{.group = [](const Table &t) { return t.hall; }}));
        auto *chooser = stage().find<OptionChooser>();
        QVERIFY(chooser);
        // From here on the name start means this string and hides the function, so the dialog has
        // to be opened above it.
        const QString start = direction == Qt::LeftToRight ? u"left"_s : u"right"_s;
        const QList<QLabel *> captions = chooser->findChildren<QLabel *>(u"groupCaption"_s);
        QCOMPARE(captions.size(), 2);
        for (QLabel *caption : captions)
            QCOMPARE(inkSide(*caption), start);
    }

    // A chip or a confirm closes its dialog once: a second tap queued behind
    // the first neither answers again nor closes what lies below.
    void closesOnce_data()
    {
        QTest::addColumn<bool>("chip");
        QTest::newRow("chip") << true;
        QTest::newRow("confirm") << false;
    }
    void closesOnce()
    {
        QFETCH(bool, chip);
        int answers = 0;
        std::shared_ptr<Pending<qint64>> outer;
        // A dialog over a dialog: the inner one's double tap must leave the
        // outer one open.
        outer = start(pickNumber(stage().navigator(), u"Внешний"_s, 7));
        // Kept to tell at the end that the very same outer dialog is on top, not just some modal.
        QWidget *outerRoute = stage().modal();
        QAbstractButton *button = nullptr;
        if (chip) {
            auto inner = start(pickOption(
                stage().navigator(), [](const QString &s) { return s; }, QStringList{u"x"_s}, u"t"_s));
            button = stage().find<OptionChooser>()->chips()[0];
            // Both clicks are posted before the event loop runs again, so the second is already
            // waiting when the first one answers.
            QMetaObject::invokeMethod(button, &QAbstractButton::click, Qt::QueuedConnection);
            QMetaObject::invokeMethod(button, &QAbstractButton::click, Qt::QueuedConnection);
            QTRY_VERIFY(inner->done);
            answers = inner->value ? 1 : 0;
        } else {
            auto inner = start(pickNumber(stage().navigator(), u"Внутренний"_s, 5));
            button = stage().find<NumberPadPanel>()->confirm();
            QMetaObject::invokeMethod(button, &QAbstractButton::click, Qt::QueuedConnection);
            QMetaObject::invokeMethod(button, &QAbstractButton::click, Qt::QueuedConnection);
            QTRY_VERIFY(inner->done);
            answers = inner->value ? 1 : 0;
        }
        // Gives a second click still in the queue its chance to do harm before the outer dialog is
        // checked.
        settle();
        QCOMPARE(answers, 1);
        QVERIFY(!outer->done);
        QCOMPARE(stage().navigator()->top(), outerRoute);
    }

    // Unchanged, the text entry closes at once; after an edit it asks first.
    void editTextAsksOnlyAfterAnEdit_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("answer"); // object name of the question's button, or empty
        QTest::addColumn<bool>("done");
        QTest::addColumn<std::optional<QString>>("result");
        QTest::newRow("unchanged") << QString() << QString() << true << std::optional<QString>();
        // Texts are compared without the blanks around them, so "Без лука" with two blanks behind
        // it counts as unchanged and no question is asked.
        QTest::newRow("blanks around the same text")
            << u"  "_s << QString() << true << std::optional<QString>();
        // The typed part is added behind "Без лука", and saving drops the blanks at its end.
        QTest::newRow("edited, save") << u", соус отдельно  "_s << u"unsavedSave"_s << true
                                      << std::optional<QString>(u"Без лука, соус отдельно"_s);
        QTest::newRow("edited, discard") << u"!"_s << u"unsavedLeave"_s << true << std::optional<QString>();
        // Staying leaves the task running: done is still false, and the result is empty because
        // nothing has been stored yet.
        QTest::newRow("edited, stay") << u"!"_s << u"unsavedStay"_s << false << std::optional<QString>();
    }
    void editTextAsksOnlyAfterAnEdit()
    {
        QFETCH(QString, typed);
        QFETCH(QString, answer);
        QFETCH(bool, done);
        QFETCH(std::optional<QString>, result);
        auto text = start(editText(stage().navigator(), u"Комментарий"_s, u"Например"_s, u"Без лука"_s));
        QWidget *route = stage().modal();
        auto *field = stage().find<FormField>();
        QVERIFY(field);
        // Typing waits for the focus, and the cursor then goes to the end, so the new text follows
        // the old one instead of landing in front of it.
        QTRY_VERIFY(field->editor()->hasFocus());
        auto *editor = qobject_cast<QPlainTextEdit *>(field->editor());
        editor->moveCursor(QTextCursor::End);
        typeText(editor, typed);
        stage().dismiss(Dismissal::CloseButton);
        if (!answer.isEmpty()) {
            // The question is a modal of its own above the editor, which is why find() on the next
            // line sees its buttons and not the editor's.
            QVERIFY(stage().modal() != route); // the question
            stage().tap(stage().find<QAbstractButton>(answer));
        }
        settle();
        QCOMPARE(text->done, done);
        QCOMPARE(text->value, result);
        // After staying, the question is gone and the same editor is on top again.
        if (!done)
            QCOMPARE(stage().modal(), route);
    }

    void editTextSavesTrimmed()
    {
        // Blanks alone are saved as an empty string. That is a confirmed answer and differs from
        // the empty optional of a dismissal.
        auto text = start(editText(stage().navigator(), u"Причина"_s, {}, u"  "_s));
        stage().tap(stage().find<PrimaryButton>());
        QTRY_VERIFY(text->done);
        QCOMPARE(text->value, std::optional<QString>(QString()));
    }

    // A card prepayment of 50 is one payment of 5 000 minor units.
    void cardPrepayment()
    {
        // The total of 12345 is shown as 123, with the rounding setting taken from the current
        // pricing context.
        auto prepayment = start(
            takePrepayment(stage().navigator(), u"сум"_s, 12345, PricingContext::current().roundTotals()));
        auto *panel = stage().find<PrepaymentPanel>();
        QVERIFY(panel);
        QCOMPARE(panel->findChild<QLabel *>(u"orderTotal"_s)->text(), u"Сумма заказа 123 сум"_s);
        QVERIFY(panel->methodChip(u"cash"_s)->isSelected());
        // Until an amount is entered there is no remainder to show, and the confirm is off for the
        // same reason.
        QVERIFY(!panel->remainderLine()->isVisibleTo(panel));
        QCOMPARE(panel->confirm()->text(), l().acceptPrepayment);
        QVERIFY(!panel->confirm()->isEnabled());
        stage().tap(panel->methodChip(u"card_terminal"_s));
        QVERIFY(panel->methodChip(u"card_terminal"_s)->isSelected());
        // The methods exclude each other: choosing the card takes the selection off cash, which
        // was the default.
        QVERIFY(!panel->methodChip(u"cash"_s)->isSelected());
        pressKeys(panel->keypad(), {u"5"_s, u"0"_s});
        QCOMPARE(panel->amountLine()->text(), u"50"_s);
        QVERIFY(panel->remainderLine()->isVisibleTo(panel));
        // Counted from the total as shown: 123 - 50 = 73, without the 45 hundredths.
        QCOMPARE(panel->remainderLine()->text(), u"Останется 73"_s);
        stage().tap(panel->confirm());
        QTRY_VERIFY(prepayment->done);
        QVERIFY(prepayment->value);
        // The amount goes back to hundredths, 50 × 100 = 5000. Comparing the dumped text also
        // fixes the order of the keys.
        QCOMPARE(QString::fromStdString(prepayment->value->dump()),
                 u"[{\"method\":\"card_terminal\",\"amount\":5000}]"_s);
    }

    // With totals rounded, 123 of a 123.45 total is the whole amount: the
    // button sends the cashier to the payment dialog and stays off.
    void wholeAmountIsRefused()
    {
        // The panel is opened directly with rounding set to true, so the outcome does not hang on
        // the current pricing context. No task waits for it, and the checks read the panel alone.
        openCenteredModal(
            stage().navigator(),
            [](QWidget *modal) { return new PrepaymentPanel(u"сум"_s, 12345, true, modal); }, 420);
        auto *panel = stage().find<PrepaymentPanel>();
        QCOMPARE(panel->findChild<QLabel *>(u"orderTotal"_s)->text(), u"Сумма заказа 123 сум"_s);
        pressKeys(panel->keypad(), {u"1"_s, u"2"_s, u"3"_s});
        QCOMPARE(panel->confirm()->text(), l().fullAmountAtTill);
        QVERIFY(!panel->confirm()->isEnabled());
        QCOMPARE(panel->remainderLine()->palette().color(QPalette::WindowText), rgba(palette::error));
        // Removing the last digit leaves 12 of 123, a part of the total again, so the button's
        // text, its state and the colour of the line all have to return.
        pressKeys(panel->keypad(), {u"⌫"_s});
        QCOMPARE(panel->confirm()->text(), l().acceptPrepayment);
        QVERIFY(panel->confirm()->isEnabled());
        QCOMPARE(panel->remainderLine()->palette().color(QPalette::WindowText), rgba(palette::tillSecondary));
    }

    void bonusRedemption_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<qint64>("result");
        // The first column is the object name of the button to tap. The answer is in hundredths
        // like the limit passed in: the button reads 150 and gives 15000.
        QTest::newRow("redeem") << u"redeem"_s << qint64(15000);
        QTest::newRow("don't redeem") << u"dontRedeem"_s << qint64(0);
    }
    void bonusRedemption()
    {
        QFETCH(QString, button);
        QFETCH(qint64, result);
        auto bonus = start(pickBonusRedemption(stage().navigator(), u"сум"_s, 15000));
        QCOMPARE(stage().modal()->findChild<QLabel *>(u"modalTitle"_s)->text(),
                 u"Списать бонусы (до 150 сум)"_s);
        QCOMPARE(stage().find<QAbstractButton>(u"redeem"_s)->text(), u"Списать 150 сум"_s);
        stage().tap(stage().find<QAbstractButton>(button));
        QTRY_VERIFY(bonus->done);
        QCOMPARE(bonus->value, std::optional<qint64>(result));
    }

    // Five presets: no search; six: a search that keeps the manual options.
    void discountSearch()
    {
        // The callbacks are, in order, the text of a manual option, whether that option is
        // selected, whether a preset is selected, and the second line on a preset's chip.
        auto five = start(pickDiscount(
            stage().navigator(), [](int v) { return QString::number(v); }, [](int) { return false; },
            [](const DiscountPreset &) { return false; }, [](const DiscountPreset &) { return QString(); },
            presets(5), u"Скидка"_s));
        QVERIFY(stage().find<DiscountChooser>());
        QVERIFY(!stage().find<DiscountChooser>()->search());
        // Closed before the second chooser opens, so the lookups below cannot meet the first one.
        stage().dismiss(Dismissal::CloseButton);
        QTRY_VERIFY(five->done);

        auto six = start(pickDiscount(
            stage().navigator(), [](int v) { return QString::number(v); }, [](int v) { return v == 10; },
            [](const DiscountPreset &p) { return p.id == u"p1"; },
            [](const DiscountPreset &p) { return QString::number(p.value) + u'%'; }, presets(6),
            u"Скидка"_s));
        auto *chooser = stage().find<DiscountChooser>();
        QVERIFY(chooser->search());
        QCOMPARE(chooser->search()->editor()->placeholderText(), discountsL().searchDiscount);
        QCOMPARE(chooser->presetChips()[1]->secondLine(), std::optional<QString>(u"10%"_s));
        // Each callback marks its own list: p1 is the second preset, and 10 is the third manual
        // option after 0 and 5.
        QVERIFY(chooser->presetChips()[1]->isSelected());
        QVERIFY(chooser->manualChips()[2]->isSelected());
        // Blanks in front and capital letters do not matter: the text matches "Летняя" and none of
        // the other five names.
        typeText(chooser->search()->editor(), u"  ЛЕТ"_s);
        QCOMPARE(labels(chooser->presetChips(), true), QStringList{u"Летняя"_s});
        QCOMPARE(labels(chooser->manualChips(), true).size(), 9);
        // A search of blanks filters nothing, so all six presets are back.
        chooser->search()->editor()->setText(u"   "_s);
        QCOMPARE(labels(chooser->presetChips(), true).size(), 6);
        stage().tap(chooser->presetChips()[0]);
        QTRY_VERIFY(six->done);
        QCOMPARE(six->value->preset->id, u"p0"_s);
        // The choice names the preset and leaves the manual value at 0, although the preset's own
        // value is 5. Read the discount from the preset whenever there is one.
        QCOMPARE(six->value->value, 0);
    }

    // Without presets: no captions, no search, the nine manual options; −2
    // comes back without a preset.
    void discountManualOnly()
    {
        auto choice = start(pickDiscount(
            stage().navigator(), [](int v) { return QString::number(v); }, [](int) { return false; },
            [](const DiscountPreset &) { return false; }, [](const DiscountPreset &) { return QString(); },
            {}, u"Скидка"_s));
        auto *chooser = stage().find<DiscountChooser>();
        QVERIFY(chooser->findChildren<QLabel *>(u"caption"_s).isEmpty());
        QVERIFY(!chooser->search());
        // The label callback prints the bare number, so the chips show the values they stand for,
        // the two negative ones at the end included.
        QCOMPARE(labels(chooser->manualChips()), (QStringList{u"0"_s, u"5"_s, u"10"_s, u"15"_s, u"20"_s,
                                                              u"25"_s, u"30"_s, u"-1"_s, u"-2"_s}));
        // Index 8 is the chip labelled -2, whose value must equal kFixedAmount. With no preset in
        // the answer, the value alone tells what was chosen.
        stage().tap(chooser->manualChips()[8]);
        QTRY_VERIFY(choice->done);
        QVERIFY(!choice->value->preset);
        QCOMPARE(choice->value->value, DiscountChoice::kFixedAmount);
    }
};

VELK_TEST(TillDialogsTest)
#include "till_dialogs_test.moc"
