#include "test_main.h"
#include "till_dialog_fixture.h"

#include "core/numbers/number_entry.h"
#include "kit/sounds.h"
#include "kit/till/chip.h"
#include "kit/till/keypad.h"
#include "kit/till/primary_button.h"
#include "till/ui/forms/form_fields.h"

#include <QLineEdit>
#include <QVBoxLayout>

using namespace velk;
using namespace velk::core;
using namespace velk::till;
using namespace velk::kit;
using namespace Qt::StringLiterals;

namespace {

// A form of the till's kind: its button is on only while the name has three
// characters or more, and counts how often the form was re-evaluated.
class NameForm : public QWidget, protected FormFields
{
public:
    NameForm()
    {
        auto *column = new QVBoxLayout(this);
        name = field(this, u"Имя"_s);
        phone = field(this, u"+998 90 123 45 67"_s, 1, FormField::Keys::Phone);
        confirm = new PrimaryButton(u"Готово"_s, {}, std::nullopt, this);
        column->addWidget(name);
        column->addWidget(phone);
        column->addWidget(confirm);
        watch(this, {name, phone});
        refreshForm();
    }

    FormField *name = nullptr;
    FormField *phone = nullptr;
    PrimaryButton *confirm = nullptr;
    int refreshes = 0;

protected:
    void refreshForm() override
    {
        ++refreshes;
        confirm->setAction(name->text().size() >= 3 ? std::function<void()>([] {}) : std::function<void()>());
    }
};

} // namespace

class TillControlsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { installVelkTheme(*qApp); }
    void cleanup() { kit::setSoundPlayer({}); }

    // At least 96 × 52; a second line makes the chip taller.
    void chipSizes()
    {
        Chip one(u"5%"_s, std::nullopt, false);
        Chip two(u"Летняя"_s, u"10%"_s, false);
        QVERIFY(one.sizeHint().width() >= Chip::kMinWidth);
        QCOMPARE(one.sizeHint().height(), Chip::kMinHeight);
        QVERIFY(two.sizeHint().height() >= one.sizeHint().height());
        QVERIFY(two.secondLine().has_value());
        Chip wide(u"Очень длинное название стола"_s, std::nullopt, false);
        QVERIFY(wide.sizeHint().width() > Chip::kMinWidth);
    }

    // Selected in place: the tile goes to the accent colour over its fade,
    // and back to the grey tile.
    void chipSelectionFades()
    {
        Chip chip(u"Наличные"_s, std::nullopt, false);
        chip.show();
        const QColor idle = chip.fill();
        QVERIFY(idle != rgba(palette::accent));
        chip.setData(u"Наличные"_s, std::nullopt, true);
        QVERIFY(chip.isSelected());
        QTRY_COMPARE(chip.fill(), rgba(palette::accent));
        chip.setData(u"Наличные"_s, std::nullopt, false);
        QTRY_COMPARE(chip.fill(), idle);
    }

    void primaryButtonWithoutAction()
    {
        int taps = 0;
        PrimaryButton button(u"Готово"_s, {});
        button.resize(300, 60);
        button.show();
        QVERIFY(!button.isEnabled());
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(taps, 0);
        button.setAction([&] { ++taps; });
        QVERIFY(button.isEnabled());
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(taps, 1);
    }

    // Three columns, keys 64 high with gaps of 8; the tap sound comes before
    // the key reaches the dialog.
    void keypad()
    {
        QStringList events;
        kit::setSoundPlayer([&](kit::Sound sound) {
            if (sound == kit::Sound::Click)
                events.append(u"click"_s);
        });
        Keypad pad(NumberEntry::keys(), [&](const QString &key) { events.append(key); });
        pad.resize(300, pad.sizeHint().height());
        pad.show();
        QAbstractButton *seven = pad.key(u"7"_s);
        QAbstractButton *eight = pad.key(u"8"_s);
        QAbstractButton *four = pad.key(u"4"_s);
        QCOMPARE(seven->height(), 64);
        QCOMPARE(eight->geometry().left() - seven->geometry().right() - 1, 8);
        QCOMPARE(four->geometry().top() - seven->geometry().bottom() - 1, 8);
        QCOMPARE(pad.key(u"⌫"_s)->geometry().top(), pad.key(u"C"_s)->geometry().top());
        QTest::mouseClick(pad.key(u"C"_s), Qt::LeftButton);
        QTest::mouseClick(eight, Qt::LeftButton);
        QCOMPARE(events, (QStringList{u"click"_s, u"C"_s, u"click"_s, u"8"_s}));
    }

    // Each keystroke re-evaluates the form's button in place; the clear
    // button shows from the first character and goes when the field empties.
    void watchedForm()
    {
        NameForm form;
        form.show();
        QVERIFY(!form.confirm->isEnabled());
        QAbstractButton *clear = form.name->clearButton();
        QVERIFY(!clear->isVisible());
        auto *editor = qobject_cast<QLineEdit *>(form.name->editor());
        editor->setFocus();
        const int before = form.refreshes;
        typeText(editor, u"Ал"_s);
        QCOMPARE(form.refreshes, before + 2);
        QVERIFY(clear->isVisible());
        QVERIFY(!form.confirm->isEnabled());
        typeText(editor, u"и"_s);
        QVERIFY(form.confirm->isEnabled());
        QPointer<PrimaryButton> same(form.confirm);
        QTest::mouseClick(clear, Qt::LeftButton);
        QCOMPARE(form.name->text(), QString());
        QVERIFY(!clear->isVisible());
        QVERIFY(!form.confirm->isEnabled());
        QVERIFY(same); // updated in place, never rebuilt
        QCOMPARE(editor->inputMethodHints() & Qt::ImhDialableCharactersOnly, Qt::InputMethodHints());
        QVERIFY(form.phone->editor()->inputMethodHints() & Qt::ImhDialableCharactersOnly);
    }
};

VELK_TEST(TillControlsTest)
#include "till_controls_test.moc"
