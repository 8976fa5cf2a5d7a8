/*
 * Tests the search field, the picker field and the search picker, whose dialog is a modal route on
 * top of a Navigator. Dialog tests call open() for a fresh navigator with one plain page, then
 * open a picker that has this page as its parent. They find the editor and the list inside the
 * dialog, type a query, and pick by click or Enter or dismiss it. settle() runs before they check
 * whether the dialog has gone, and cleanup() drops the navigator after every test.
 */
#include "test_main.h"
#include "ui/widget_input.h"

#include "kit/modal.h"
#include "kit/navigator.h"
#include "kit/office/office_option.h"
#include "kit/office/office_picker_field.h"
#include "kit/office/office_picker_list.h"
#include "kit/office/office_search_field.h"
#include "kit/office/office_search_picker.h"
#include "kit/press_ink.h"
#include "kit/theme.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <memory>

using namespace velk;
using namespace velk::kit;

namespace {

// Two labels share a word at different positions, so a search has to match inside a label and keep
// the order of the list. The last option holds a null value, which is a real choice and must not
// be confused with having no choice.
QList<OfficeOption> dishes()
{
    return {{1, QStringLiteral("Большая пицца")},
            {2, QStringLiteral("Суп дня")},
            {3, QStringLiteral("пицца Маргарита")},
            {QVariant(), QStringLiteral("Без категории")}};
}

} // namespace

class OfficeSearchTest : public QObject
{
    Q_OBJECT

private:
    // Owns the pages behind dialog() and pickerList(), so their pointers must not be kept past
    // cleanup().
    std::unique_ptr<Navigator> m_nav;

    void open()
    {
        m_nav = std::make_unique<Navigator>();
        m_nav->resize(800, 700);
        // The plain page gives the picker a parent and lets dialog() return null until a modal
        // route is pushed over it.
        m_nav->push(new QWidget);
        m_nav->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_nav.get()));
    }

    // The cast gives null when the top page is no modal route, so this also serves as the test for
    // whether the dialog is open.
    ModalRoute *dialog() const { return qobject_cast<ModalRoute *>(m_nav->top()); }

    // Needs an open dialog, since the result of dialog() is used unchecked.
    OfficePickerList *pickerList() const { return dialog()->findChild<OfficePickerList *>(); }

    QStringList visibleRows() const
    {
        OfficePickerList *list = pickerList();
        // A hidden list reads as no rows, whatever labels it still holds. Visibility is asked
        // relative to the dialog, so only widgets below it count.
        return list && list->isVisibleTo(dialog()) ? list->shownLabels() : QStringList();
    }

private Q_SLOTS:
    void initTestCase() { installVelkTheme(*qApp); }
    // Runs after each data row too. Resetting an empty pointer does nothing, so tests that never
    // call open() can pass through here as well.
    void cleanup()
    {
        m_nav.reset();
        settle();
    }

    // The clear button shows from the first character, and clearing reports
    // an empty text.
    void searchFieldClears()
    {
        QStringList reported;
        OfficeSearchField field([&](const QString &text) { reported << text; });
        field.show();
        QVERIFY(!field.clearButton()->isVisibleTo(&field));
        typeText(field.editor(), QStringLiteral("пи"));
        QVERIFY(field.clearButton()->isVisibleTo(&field));
        // Each character is reported on its own with the whole text so far, so two keys give two
        // entries.
        QCOMPARE(reported, (QStringList{QStringLiteral("п"), QStringLiteral("пи")}));
        QTest::mouseClick(field.clearButton(), Qt::LeftButton);
        QCOMPARE(reported.last(), QString());
        QCOMPARE(field.text(), QString());
        QVERIFY(!field.clearButton()->isVisibleTo(&field));
    }

    void pickerShowsSelection_data()
    {
        QTest::addColumn<QVariant>("selected");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("hint");
        QTest::newRow("a value") << QVariant(2) << QStringLiteral("Суп дня") << false;
        // Options are matched by value, and a null value finds the fourth one, so its label is
        // shown and not the hint.
        QTest::newRow("the null value is an option too")
            << QVariant() << QStringLiteral("Без категории") << false;
        QTest::newRow("no option holds it") << QVariant(42) << QStringLiteral("Блюдо") << true;
    }
    void pickerShowsSelection()
    {
        QFETCH(QVariant, selected);
        QFETCH(QString, shown);
        QFETCH(bool, hint);
        OfficeSearchPicker picker(selected, dishes(), {}, QStringLiteral("Блюдо"));
        QCOMPARE(picker.shownText(), shown);
        QCOMPARE(picker.showsHint(), hint);
    }

    void pickerSearches_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<bool>("nothingFound");
        const QStringList all{QStringLiteral("Большая пицца"), QStringLiteral("Суп дня"),
                              QStringLiteral("пицца Маргарита"), QStringLiteral("Без категории")};
        QTest::newRow("empty") << QString() << all << false;
        // Blanks alone count as no query and leave the full list.
        QTest::newRow("blanks") << QStringLiteral("   ") << all << false;
        QTest::newRow("mixed case finds lower case")
            << QStringLiteral("ПиЦ")
            << QStringList{QStringLiteral("Большая пицца"), QStringLiteral("пицца Маргарита")} << false;
        QTest::newRow("nothing") << QStringLiteral("бургер") << QStringList{} << true;
    }
    void pickerSearches()
    {
        QFETCH(QString, query);
        QFETCH(QStringList, rows);
        QFETCH(bool, nothingFound);
        open();
        // No option has the value -1, so picking the null option can be told apart from no pick at
        // all.
        QVariant picked(-1);
        int calls = 0;
        auto *picker = new OfficeSearchPicker(
            QVariant(3), dishes(),
            [&](const QVariant &v) {
                picked = v;
                ++calls;
            },
            QStringLiteral("Блюдо"), m_nav->top());
        picker->show();
        picker->open();
        QVERIFY(dialog());
        auto *search = dialog()->findChild<QLineEdit *>(QStringLiteral("searchEditor"));
        QVERIFY(search);
        typeText(search, query);
        QCOMPARE(visibleRows(), rows);
        QCOMPARE(dialog()->findChild<QLabel *>(QStringLiteral("nothingFound"))->isVisibleTo(dialog()),
                 nothingFound);
        // Nothing is left to click; cleanup() takes the dialog down.
        if (rows.isEmpty())
            return;
        // Picking the selected option again still reports it.
        OfficePickerList *list = pickerList();
        // Looked up among the shown labels because filtering moves the rows: the third dish is at
        // index 2 in the full list but at index 1 after the mixed case query. That dish is also
        // the one already selected.
        const int last = int(list->shownLabels().indexOf(rows.last()));
        QVERIFY(last >= 0);
        QTest::mouseClick(list, Qt::LeftButton, {}, list->rowRect(last).center());
        settle();
        QVERIFY(!dialog());
        QCOMPARE(calls, 1);
        QVariant expected;
        for (const OfficeOption &option : dishes()) {
            if (option.label == rows.last())
                expected = option.value;
        }
        QCOMPARE(picked, expected);
    }

    void pickerDismissedPicksNothing()
    {
        open();
        int calls = 0;
        auto *picker = new OfficeSearchPicker(
            QVariant(1), dishes(), [&](const QVariant &) { ++calls; }, QStringLiteral("Блюдо"), m_nav->top());
        picker->open();
        QVERIFY(dialog());
        // Lands near the corner of the route and away from the list, which closes the dialog
        // without a choice.
        QTest::mouseClick(dialog(), Qt::LeftButton, {}, QPoint(2, 2));
        settle();
        QVERIFY(!dialog());
        QCOMPARE(calls, 0);
    }

    // Enter in the search takes the first option it leaves; with none left
    // it keeps the dialog open and picks nothing.
    void pickerEnterTakesTheFirstShown_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QVariant>("picked");
        // The query leaves options 1 and 3. Option 3 is the selected one, yet Enter takes 1,
        // because it goes by the order shown.
        QTest::newRow("a search") << QStringLiteral("пиц") << QVariant(1);
        QTest::newRow("no search") << QString() << QVariant(1);
        // An invalid value marks the row that expects no pick. This works because no row here
        // expects the null option.
        QTest::newRow("nothing found") << QStringLiteral("бургер") << QVariant();
    }
    void pickerEnterTakesTheFirstShown()
    {
        QFETCH(QString, query);
        QFETCH(QVariant, picked);
        open();
        QList<QVariant> got;
        auto *picker = new OfficeSearchPicker(
            QVariant(3), dishes(), [&](const QVariant &v) { got.append(v); }, QStringLiteral("Блюдо"),
            m_nav->top());
        picker->show();
        picker->open();
        QVERIFY(dialog());
        auto *search = dialog()->findChild<QLineEdit *>(QStringLiteral("searchEditor"));
        QVERIFY(search);
        typeText(search, query);
        QTest::keyClick(search, Qt::Key_Return);
        settle();
        if (picked.isValid()) {
            QVERIFY(!dialog());
            // Comparing the whole list also proves that the callback ran exactly once.
            QCOMPARE(got, QList<QVariant>{picked});
        } else {
            QVERIFY(dialog());
            QVERIFY(got.isEmpty());
        }
    }

    void pickerFieldTaps()
    {
        int taps = 0;
        OfficePickerField field(QStringLiteral("11.03.2024"), QChar(0xe916), [&] { ++taps; });
        field.resize(300, 52);
        field.show();
        QTest::mouseClick(field.tapArea(), Qt::LeftButton);
        QCOMPARE(taps, 1);
        // The tap only calls back; the field does not change its text by itself.
        QCOMPARE(field.text(), QStringLiteral("11.03.2024"));
    }
};

VELK_TEST(OfficeSearchTest)

#include "office_search_test.moc"
