/*
 * Checks when two Snapshot trees count as the same, how JSON turns into such trees, and that a
 * deep copy is independent of its source. The equality table covers lists, sets, maps, numbers,
 * texts and other leaves, and its rows run in both directions. The later tests lean on
 * sameSnapshot as their only measure, so a fault there can show up in them too.
 */
#include "test_main.h"

#include "core/snapshot.h"

#include <QColor>
#include <QTest>

#include <cmath>
#include <limits>

using namespace velk;
using namespace velk::platform;
using namespace velk::core;

// Lets the test table store Snapshot values in its columns and QFETCH read them back. The macro
// has to stand at global scope, outside any namespace.
Q_DECLARE_METATYPE(Snapshot)

namespace {

// Decodes the literal as UTF-8, which the Cyrillic rows need.
QString text(const char *s)
{
    return QString::fromUtf8(s);
}

// JSON written with single quotes, to keep the table readable.
QByteArray jsonText(const char *singleQuoted)
{
    // Every single quote is replaced, so {'a':1} becomes {"a":1}, and a value in the table cannot
    // contain an apostrophe.
    return QByteArray(singleQuoted).replace('\'', '"');
}

} // namespace

class SnapshotTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void equality_data()
    {
        using S = Snapshot;
        QTest::addColumn<Snapshot>("a");
        QTest::addColumn<Snapshot>("b");
        QTest::addColumn<bool>("same");

        QTest::newRow("lists keep order") << S::list({1, 2}) << S::list({2, 1}) << false;
        QTest::newRow("equal lists") << S::list({1, text("x")}) << S::list({1, text("x")}) << true;
        QTest::newRow("longer list") << S::list({1, 2}) << S::list({1, 2, 3}) << false;
        QTest::newRow("sets ignore order") << S::set({1, 2}) << S::set({2, 1}) << true;
        QTest::newRow("sets differ") << S::set({1, 2}) << S::set({1, 3}) << false;
        // Order and number type differ at once: 1 has to find 1.0 at another position.
        QTest::newRow("set members by value") << S::set({1, 2.5}) << S::set({2.5, 1.0}) << true;
        QTest::newRow("maps ignore order")
            << S::map({{"a", 1}, {"b", 2}}) << S::map({{"b", 2}, {"a", 1}}) << true;
        QTest::newRow("null value is not a missing key") << S::map({{"a", nullptr}}) << S::map({}) << false;
        // Both maps have one entry, so comparing sizes is not enough. Looking up "a" in the second
        // map must tell a missing key from a null value.
        QTest::newRow("missing key against null, same size")
            << S::map({{"a", nullptr}}) << S::map({{"b", nullptr}}) << false;
        QTest::newRow("map value differs") << S::map({{"a", 1}}) << S::map({{"a", 2}}) << false;
        QTest::newRow("whole 1 equals real 1.0") << S(1) << S(1.0) << true;
        QTest::newRow("real 1.0 equals whole 1") << S(1.0) << S(qint64(1)) << true;
        QTest::newRow("1.5 is not 1") << S(1.5) << S(1) << false;
        QTest::newRow("text 1 is not number 1") << S(text("1")) << S(1) << false;
        QTest::newRow("text against text") << S(text("пицца")) << S(text("пицца")) << true;
        QTest::newRow("case counts in text") << S(text("Пицца")) << S(text("пицца")) << false;
        // Numbers match across whole and real, but booleans stay a kind of their own.
        QTest::newRow("true is not 1") << S(true) << S(1) << false;
        QTest::newRow("false is not null") << S(false) << S() << false;
        QTest::newRow("null equals null") << S() << S(nullptr) << true;
        QTest::newRow("empty text is not null") << S(QString()) << S() << false;
        QTest::newRow("list is not a set") << S::list({1}) << S::set({1}) << false;
        QTest::newRow("empty list is not an empty map") << S::list({}) << S::map({}) << false;
        QTest::newRow("list is not a leaf") << S::list({}) << S() << false;
        QTest::newRow("nested numbers by value")
            << S::map({{"rows", S::list({S::map({{"qty", 2}, {"price", 1000}})})}})
            << S::map({{"rows", S::list({S::map({{"price", 1000.0}, {"qty", 2.0}})})}}) << true;
        QTest::newRow("nested change deep down")
            << S::map({{"rows", S::list({S::map({{"qty", 2}})})}})
            << S::map({{"rows", S::list({S::map({{"qty", 3}})})}}) << false;
        QTest::newRow("other leaves by their own equality")
            << S::other(QColor(Qt::red)) << S::other(QColor(255, 0, 0)) << true;
        QTest::newRow("other leaves differ")
            << S::other(QColor(Qt::red)) << S::other(QColor(Qt::blue)) << false;
        // The real literal rounds to 9223372036854775808, one more than the whole. Converting the
        // whole to double would round it the same way and wrongly make them equal.
        QTest::newRow("big whole against inexact real")
            << S(std::numeric_limits<qint64>::max()) << S(9223372036854775807.0) << false;
        // NaN is unequal to itself under ordinary floating-point rules, so it needs its own case.
        // Without it an untouched value would look changed.
        QTest::newRow("NaN stays unchanged") << S(std::nan("")) << S(std::nan("")) << true;
        QTest::newRow("infinity is not whole")
            << S(qint64(0)) << S(std::numeric_limits<double>::infinity()) << false;
    }
    void equality()
    {
        QFETCH(Snapshot, a);
        QFETCH(Snapshot, b);
        QFETCH(bool, same);
        QCOMPARE(sameSnapshot(a, b), same);
        // Swapping the sides catches a comparison that handles whole against real, or a missing
        // key, in one direction only.
        QCOMPARE(sameSnapshot(b, a), same);
        QVERIFY(sameSnapshot(a, a));
    }

    // The JSON a page reads keeps the same meaning: integers and fractions
    // alike by value, objects unordered, null kept apart from absence.
    void fromJson_data()
    {
        QTest::addColumn<QByteArray>("a");
        QTest::addColumn<QByteArray>("b");
        QTest::addColumn<bool>("same");
        QTest::newRow("key order") << jsonText("{'a':1,'b':[1,2]}") << jsonText("{'b':[1,2],'a':1}") << true;
        QTest::newRow("1 and 1.0") << jsonText("{'price':1}") << jsonText("{'price':1.0}") << true;
        QTest::newRow("text 1") << jsonText("{'price':'1'}") << jsonText("{'price':1}") << false;
        QTest::newRow("null and absent") << jsonText("{'a':null}") << jsonText("{}") << false;
        QTest::newRow("array order") << jsonText("[1,2]") << jsonText("[2,1]") << false;
    }
    // Both texts go through the parser and Snapshot::fromJson, so the rows test the conversion
    // together with the comparison.
    void fromJson()
    {
        QFETCH(QByteArray, a);
        QFETCH(QByteArray, b);
        QFETCH(bool, same);
        QCOMPARE(sameSnapshot(Snapshot::fromJson(Json::parse(a.toStdString())),
                              Snapshot::fromJson(Json::parse(b.toStdString()))),
                 same);
    }

    // A baseline taken before the page edits its own tree stays as it was.
    void copyIsDeep()
    {
        Snapshot page = Snapshot::map(
            {{"name", QStringLiteral("Маргарита")}, {"tags", Snapshot::list({QStringLiteral("hot")})}});
        const Snapshot baseline = page.deepCopy();
        page.insert(QStringLiteral("name"), QStringLiteral("Пепперони"));
        QVERIFY(!sameSnapshot(baseline, page));
        // Inserting under an existing key has to replace its value. Putting the old name back
        // makes the trees equal again, which also shows the baseline kept that name.
        page.insert(QStringLiteral("name"), QStringLiteral("Маргарита"));
        QVERIFY(sameSnapshot(baseline, page));
        // The new list has two members against the baseline's one, so a change below the top level
        // is noticed as well.
        Snapshot tags = Snapshot::list({QStringLiteral("hot")});
        tags.append(QStringLiteral("new"));
        page.insert(QStringLiteral("tags"), tags);
        QVERIFY(!sameSnapshot(baseline, page));
    }

    // Duplicates are judged by the same value rule as equality, so 1 and 1.0 collapse into one
    // member.
    void setsKeepEachMemberOnce()
    {
        QVERIFY(sameSnapshot(Snapshot::set({1, 1, 2}), Snapshot::set({2, 1})));
        QVERIFY(sameSnapshot(Snapshot::set({1, 1.0}), Snapshot::set({1})));
    }
};

VELK_TEST(SnapshotTest)

#include "snapshot_test.moc"
