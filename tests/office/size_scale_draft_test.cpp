/*
 * Builds SizeScaleDraft from nothing or from a stored row, applies scripted edits by entry index,
 * then compares validity and the fields to send. The fields are compared as dumped text, so key
 * order counts along with the values. Subtitles are checked straight from raw rows, without a
 * draft.
 */
#include "test_main.h"

#include "office/size_scale_draft.h"

#include <QTest>

using namespace velk;
using namespace velk::office;
using namespace Qt::StringLiterals;

namespace {

// A dump without indent has no spaces between tokens, so the expected texts in the rows must be
// written just as tightly.
QString scaleDumped(const Json &value)
{
    return QString::fromStdString(value.dump());
}

// The scale's own id and productCount serve the list only; the expected bodies below carry just
// the name and the sizes.
const char *const kVolume = R"({"id":"ss-v","name":"Объём","productCount":4,
    "sizes":[{"id":"s-1","name":"230 мл"},{"id":"s-2","name":"300 мл"}]})";

} // namespace

// The size scales' rules without widgets: the list's subtitle, and what the
// form opens with, validates and sends.
class SizeScaleDraftTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void subtitle_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("shown");
        QTest::newRow("sizes and dishes") << QString::fromUtf8(kVolume) << u"230 мл, 300 мл  ·  Блюд: 4"_s;
        // Names are joined first and the separator always follows, even after nothing. An absent
        // count reads as 0.
        QTest::newRow("no sizes, no count starts with the separator")
            << uR"({"name":"Порция"})"_s << u"  ·  Блюд: 0"_s;
        QTest::newRow("an empty list of sizes") << uR"({"sizes":[],"productCount":0})"_s << u"  ·  Блюд: 0"_s;
        // A size without a name still takes its place in the join, which leaves the leading comma.
        QTest::newRow("a size without a name")
            << uR"({"sizes":[{"id":"a"},{"name":"L"}],"productCount":2})"_s << u", L  ·  Блюд: 2"_s;
    }

    void subtitle()
    {
        QFETCH(QString, row);
        QFETCH(QString, shown);
        QCOMPARE(SizeScaleDraft::subtitle(Json::parse(row.toStdString()), u"Блюд: {count}"_s), shown);
    }

    // A new scale: one empty entry, not valid until a name and a size.
    void newScale()
    {
        SizeScaleDraft draft;
        QCOMPARE(draft.entries().size(), 1);
        QVERIFY(!draft.entries()[0].id);
        QVERIFY(!draft.isValid());
        draft.name = u"Порция"_s;
        QVERIFY(!draft.isValid());
        // Spaces alone do not count as a size name.
        draft.setEntryName(0, u"  "_s);
        QVERIFY(!draft.isValid());
        draft.setEntryName(0, u"½"_s);
        QVERIFY(draft.isValid());
        draft.name = u"   "_s;
        QVERIFY(!draft.isValid());
    }

    void fields_data()
    {
        QTest::addColumn<QString>("stored");    // "" for a new scale
        QTest::addColumn<QStringList>("typed"); // per entry after the stored ones, "-n" removes entry n
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("expected");
        // A new draft already has entry 0, so two "+" make entries 1 and 2. The blank ones are
        // left out of the body and " 1½ " is trimmed.
        QTest::newRow("only the third line filled")
            << QString() << QStringList{u"+"_s, u"+"_s, u"=0:"_s, u"=1: "_s, u"=2: 1½ "_s} << true
            << uR"({"name":"Порция","sizes":[{"name":"1½"}]})"_s;
        QTest::newRow("a renamed stored size keeps its id, an added one is last without")
            << QString::fromUtf8(kVolume) << QStringList{u"=0:250 мл"_s, u"+"_s, u"=2:500 мл"_s} << true
            << uR"({"name":"Порция","sizes":[{"id":"s-1","name":"250 мл"},{"id":"s-2","name":"300 мл"},{"name":"500 мл"}]})"_s;
        QTest::newRow("a removed size is missing")
            << QString::fromUtf8(kVolume) << QStringList{u"-0"_s} << true
            << uR"({"name":"Порция","sizes":[{"id":"s-2","name":"300 мл"}]})"_s;
        // Indexes shift after a removal: the first "-0" takes s-1, the second takes s-2, which has
        // moved to 0. fields() still builds a body for a draft that is not valid, so the caller
        // has to ask isValid() first.
        QTest::newRow("removing every size") << QString::fromUtf8(kVolume) << QStringList{u"-0"_s, u"-0"_s}
                                             << false << uR"({"name":"Порция","sizes":[]})"_s;
    }

    void fields()
    {
        QFETCH(QString, stored);
        QFETCH(QStringList, typed);
        QFETCH(bool, valid);
        QFETCH(QString, expected);
        SizeScaleDraft draft(stored.isEmpty() ? std::nullopt
                                              : std::optional<Json>(Json::parse(stored.toStdString())));
        // Set for every row, so the stored name never shows in the expected text; its spaces are
        // trimmed in the body.
        draft.name = u" Порция "_s;
        // "=2:500 мл" splits at the first colon into index 2 and the name; any later colon stays
        // part of the name. Steps run in order, so each index refers to the list as the earlier
        // steps left it.
        for (const QString &step : typed) {
            if (step == u"+")
                draft.addEntry();
            else if (step.startsWith(u'-'))
                draft.removeEntry(step.mid(1).toInt());
            else
                draft.setEntryName(step.section(u':', 0, 0).mid(1).toInt(), step.section(u':', 1));
        }
        QCOMPARE(draft.isValid(), valid);
        QCOMPARE(scaleDumped(draft.fields()), expected);
    }

    // A stored scale opens with its sizes and their ids.
    void storedScale()
    {
        const SizeScaleDraft draft(Json::parse(kVolume));
        QCOMPARE(draft.name, u"Объём"_s);
        QCOMPARE(draft.entries().size(), 2);
        // The id has to survive opening, since the body uses it to tell a renamed size from a new
        // one.
        QCOMPARE(draft.entries()[1].id, std::optional<QString>(u"s-2"_s));
        QCOMPARE(draft.entries()[1].name, u"300 мл"_s);
        QVERIFY(draft.isValid());
    }
};

VELK_TEST(SizeScaleDraftTest)
#include "size_scale_draft_test.moc"
