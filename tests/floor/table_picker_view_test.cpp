/*
 * Checks how a menu's tables are split into halls, and which tables of the chosen hall go on a
 * plan and which become buttons. JSON fixtures are parsed into tables and objects, handed to
 * TablePickerView::of with an optional hall choice, and the resulting view is compared field by
 * field. Qt Test runs halls_data first and then halls once per row it added, so the column names
 * and types must match in both.
 */
#include "test_main.h"

#include "core/json.h"
#include "floor/table_picker_view.h"

#include <QTest>

using namespace velk;
using namespace velk::platform;
using namespace velk::core;
using namespace velk::floor;
using namespace Qt::StringLiterals;

namespace {

// Hall B: table 1 placed, 2 not; no hall: 3 unplaced; hall A only decor.
const char *const kTables = R"([
    {"id":"1","name":"1","zone":"B","x":10,"y":10},
    {"id":"2","name":"2","zone":"B"},
    {"id":"3","name":"3"}])";
// The second object has no zone: it is expected in hall B and in the hall of the zoneless table 3,
// but not in hall A.
const char *const kObjects = R"([{"zone":"A","label":"a"},{"label":"loose"}])";

template <typename T> QList<T> listOf(const char *array)
{
    QList<T> out;
    for (const Json &item : json::parse(array))
        out.append(T::fromJson(item));
    return out;
}

QStringList ids(const QList<MenuTable> &tables)
{
    QStringList out;
    for (const MenuTable &table : tables)
        out.append(table.id);
    return out;
}

} // namespace

class TablePickerViewTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void halls_data()
    {
        QTest::addColumn<std::optional<QString>>("selected");
        QTest::addColumn<QString>("current");
        QTest::addColumn<bool>("onPlan");
        QTest::addColumn<QStringList>("buttons");
        QTest::addColumn<QStringList>("objects");
        QTest::newRow("nothing chosen: the first hall")
            << std::optional<QString>() << u"B"_s << true << QStringList{u"2"_s} << QStringList{u"loose"_s};
        QTest::newRow("the unnamed hall: no plan, every table a button")
            << std::optional<QString>(u""_s) << u""_s << false << QStringList{u"3"_s}
            << QStringList{u"loose"_s};
        QTest::newRow("a hall of decor only")
            << std::optional<QString>(u"A"_s) << u"A"_s << false << QStringList{} << QStringList{u"a"_s};
        QTest::newRow("a hall gone from the menu: the first")
            << std::optional<QString>(u"Gone"_s) << u"B"_s << true << QStringList{u"2"_s}
            << QStringList{u"loose"_s};
    }

    void halls()
    {
        QFETCH(std::optional<QString>, selected);
        const TablePickerView view =
            TablePickerView::of(listOf<MenuTable>(kTables), listOf<FloorObject>(kObjects), selected);
        // Halls follow the table rows first, each listed once, and a hall named by an object alone
        // comes last: B from tables 1 and 2, then the hall of table 3, then A.
        QCOMPARE(view.halls, (QStringList{u"B"_s, u""_s, u"A"_s}));
        QTEST(view.current, "current");
        QTEST(view.onPlan, "onPlan");
        QTEST(ids(view.buttons), "buttons");
        QStringList labels;
        for (const FloorObject &object : view.hallObjects)
            labels.append(object.label.value_or(QString()));
        QTEST(labels, "objects");
    }

    void noMenu()
    {
        // A chosen hall does not survive an empty menu: B is asked for, yet no hall is current.
        const TablePickerView view = TablePickerView::of({}, {}, u"B"_s);
        QVERIFY(view.halls.isEmpty());
        QCOMPARE(view.current, QString());
        QVERIFY(!view.onPlan);
        QVERIFY(view.buttons.isEmpty());
    }
};

VELK_TEST(TablePickerViewTest)
#include "table_picker_view_test.moc"
