/*
 * Checks that a report document read from bytes means the same as the JSON tree parsed from them.
 * ReportDocument::read() takes the text, whole() gives the full tree back and tree() gives only
 * the named parts; the plain JSON parser provides the expected result each time. Trees are
 * compared through typedReportTree(), which writes out value types as well as values. Input the
 * parser refuses, or a top level that is not an object, must be refused with the matching
 * exception.
 */
#include "test_main.h"

#include "office/reports/report_document.h"

#include <QTest>

#include <string>

using namespace velk;
using namespace velk::core;
using namespace velk::office;

namespace {

// The depth counts the outer object too: depth 3 gives {"a":[[1]]}, one object and two lists. That
// lets the tests hit json::kMaxNesting exactly and go one past it.
std::string deepReportDocument(int depth)
{
    std::string text = "{\"a\":";
    for (int i = 1; i < depth; ++i)
        text += '[';
    text += '1';
    for (int i = 1; i < depth; ++i)
        text += ']';
    return text + '}';
}

// The key and value types of every value, so that a number read back as
// another kind of number (or an object's members in another order) shows.
std::string typedReportTree(const Json &value)
{
    // Starting with the type's number keeps 1 and 1.0 apart, which a comparison by value alone
    // could take as equal.
    std::string out = std::to_string(int(value.type())) + ':';
    if (value.is_object()) {
        for (const auto &[key, member] : value.items())
            out += key + '=' + typedReportTree(member) + ',';
    } else if (value.is_array()) {
        for (const Json &element : value)
            out += typedReportTree(element) + ',';
    } else {
        // Texts, numbers, booleans and null end the recursion with their JSON form, so texts keep
        // their quotes and escapes.
        out += value.dump();
    }
    return out;
}

} // namespace

class ReportDocumentTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Read back whole, a document is the tree the text gives: every kind of
    // value, numbers of every width and sign kept as the kind they were,
    // texts of every length, and a member named twice keeping its last
    // value in its first place.
    void readsAsTheTree_data()
    {
        QTest::addColumn<QByteArray>("text");
        // Longer than 65535 bytes, so its length does not fit into 16 bits.
        const std::string longText(70'000, 'x');
        const std::string cyrillic = "Завтрак: латте и круассан, большой и горячий";
        QTest::newRow("every kind") << QByteArray(R"({"a":null,"b":true,"c":false,"d":"x","e":[],"f":{},)"
                                                  R"("g":[1,[2,{"h":[]}]],"i":{"j":{"k":[null]}}})");
        // The values sit on both sides of the limits of 8, 16, 32 and 64 bits, signed and
        // unsigned. The last is one more than the largest unsigned 64-bit number, so no integer
        // type holds it.
        QTest::newRow("numbers") << QByteArray(
            R"({"n":[0,127,128,255,256,65535,65536,4294967295,4294967296,18446744073709551615,)"
            R"(-1,-32,-33,-128,-129,-32768,-32769,-2147483648,-2147483649,-9223372036854775808,)"
            R"(0.5,-2.25,1e300,1.0,12.345,18446744073709551616]})");
        std::string texts = "{\"s\":[\"\"";
        // The lengths come in pairs around 32 and 256. The Cyrillic text has more bytes than
        // letters, so a length counted in letters would cut it short.
        for (const std::string &text : {std::string(31, 'a'), std::string(32, 'b'), std::string(255, 'c'),
                                        std::string(256, 'd'), longText, cyrillic})
            texts += ",\"" + text + '"';
        // Escapes, written out: a tab, a quote, a backslash and a letter by its code.
        texts += ",\"tab\\tquote\\\"slash\\\\ \\u00e9\"]}";
        QTest::newRow("texts") << QByteArray::fromStdString(texts);
        QTest::newRow("extended") << QByteArray(
            R"({"sales":{"revenue":5},"extended":{"overview":{"current":{"revenue":5}},"byDay":[1,2]},"pnl":{}})");
        // "extended" is usually an object whose members can be asked for one by one; here and in
        // the next row it is something else and must come back unchanged.
        QTest::newRow("extended not an object") << QByteArray(R"({"extended":"soon","sales":{}})");
        QTest::newRow("extended null") << QByteArray(R"({"extended":null})");
        // The repeated name also occurs inside "extended", so the last value has to win there as
        // well as at the top.
        QTest::newRow("named twice") << QByteArray(R"({"a":1,"b":2,"a":{"c":3},"extended":{"x":1,"x":[2]}})");
        // The later value changes the kind of "extended", from object to text here and from text
        // to object in the next row. Nothing of the earlier value may remain.
        QTest::newRow("extended twice, then a text")
            << QByteArray(R"({"extended":{"x":1},"b":2,"extended":"later","c":3})");
        QTest::newRow("a text, then extended")
            << QByteArray(R"({"extended":"now","b":2,"extended":{"y":1}})");
        QTest::newRow("blanks around") << QByteArray(" \n{ \"a\" : [ 1 , 2 ] }\n ");
        QTest::newRow("empty") << QByteArray("{}");
        // The deepest text that is still read; one level more is in the table of refused texts.
        QTest::newRow("as deep as allowed")
            << QByteArray::fromStdString(deepReportDocument(json::kMaxNesting));
    }
    void readsAsTheTree()
    {
        QFETCH(QByteArray, text);
        // Both ways to a document are held to this tree: read() from the bytes, and of() from the
        // tree itself.
        const Json expected = json::parse(text);
        const ReportDocument document = ReportDocument::read(text);
        QCOMPARE(typedReportTree(document.whole()), typedReportTree(expected));
        QCOMPARE(typedReportTree(ReportDocument::of(expected).whole()), typedReportTree(expected));
    }

    // Bytes the tree reader refuses are refused, the same way.
    void refusesWhatTheTreeRefuses_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("json"); // true: JSON, just not an object
        QTest::newRow("cut short") << QByteArray(R"({"a":[1,2)") << false;
        QTest::newRow("not JSON") << QByteArray("<html>") << false;
        QTest::newRow("trailing bytes") << QByteArray(R"({"a":1} x)") << false;
        QTest::newRow("empty") << QByteArray() << false;
        // The fault lies inside "extended", and read() itself must throw, not a later request for
        // that part.
        QTest::newRow("bad member") << QByteArray(R"({"a":1,"extended":{"b":tru}})") << false;
        QTest::newRow("too deep") << QByteArray::fromStdString(deepReportDocument(json::kMaxNesting + 1))
                                  << false;
        // From here on the rows are valid JSON, refused only because the top level is not an
        // object.
        QTest::newRow("a list") << QByteArray("[1,2]") << true;
        QTest::newRow("a number") << QByteArray("5") << true;
        QTest::newRow("a text") << QByteArray(R"("x")") << true;
    }
    void refusesWhatTheTreeRefuses()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, json);
        // Makes sure the row's flag agrees with the parser before it picks the exception. The
        // local bool named json does not get in the way, since a name before :: is looked up only
        // among namespaces and types.
        QCOMPARE(json::tryParse(text).has_value(), json);
        // Valid JSON of the wrong shape and text that is not JSON must throw different types, so a
        // caller can tell them apart.
        if (json)
            QVERIFY_THROWS_EXCEPTION(JsonShapeError, ReportDocument::read(text));
        else
            QVERIFY_THROWS_EXCEPTION(JsonFormatError, ReportDocument::read(text));
    }

    // A tab's parts: what it names and nothing else; "extended" as it came
    // when it is not an object, absent when the document has none.
    void partsOnly_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QStringList>("members");
        QTest::addColumn<QStringList>("extended");
        QTest::addColumn<QByteArray>("expected");
        const QByteArray full =
            R"({"sales":{"revenue":5},"products":[1],"extended":{"overview":{"a":1},"byDay":[2],"stock":{}},"pnl":{}})";
        // "byDay" was not asked for and is missing, so "extended" is rebuilt from the named
        // members and not passed on whole.
        QTest::newRow("members and extended")
            << full << QStringList{"sales"} << QStringList{"overview", "stock"}
            << QByteArray(R"({"sales":{"revenue":5},"extended":{"overview":{"a":1},"stock":{}}})");
        QTest::newRow("members only") << full << QStringList{"products", "pnl"} << QStringList{}
                                      << QByteArray(R"({"products":[1],"pnl":{}})");
        // Names that are not there are left out without an error, but since the document has an
        // "extended" object, an empty one remains.
        QTest::newRow("absent ones") << full << QStringList{"shifts"} << QStringList{"kitchen"}
                                     << QByteArray(R"({"extended":{}})");
        QTest::newRow("no extended") << QByteArray(R"({"sales":{}})") << QStringList{"sales"}
                                     << QStringList{"overview"} << QByteArray(R"({"sales":{}})");
        // A text has no members to choose from, so it comes back whole although only "overview"
        // was asked for.
        QTest::newRow("extended a text") << QByteArray(R"({"extended":"soon"})") << QStringList{}
                                         << QStringList{"overview"} << QByteArray(R"({"extended":"soon"})");
        QTest::newRow("extended null") << QByteArray(R"({"extended":null})") << QStringList{}
                                       << QStringList{"overview"} << QByteArray(R"({"extended":null})");
    }
    void partsOnly()
    {
        QFETCH(QByteArray, text);
        QFETCH(QStringList, members);
        QFETCH(QStringList, extended);
        QFETCH(QByteArray, expected);
        // Owns the UTF-8 bytes that the parts are filled from by pointer. It has to live until
        // tree() has run; the result of toUtf8() alone would be gone after its statement.
        std::vector<QByteArray> names;
        for (const QString &name : members + extended)
            names.push_back(name.toUtf8());
        ReportDocument::Parts parts;
        for (qsizetype i = 0; i < members.size(); ++i)
            parts.members.append(names[size_t(i)].constData());
        // The names of "extended" follow the members in the same vector, hence the offset. With
        // one member, "overview" and "stock" are at 1 and 2.
        for (qsizetype i = 0; i < extended.size(); ++i)
            parts.extended.append(names[size_t(members.size() + i)].constData());
        QCOMPARE(typedReportTree(ReportDocument::read(text).tree(parts)),
                 typedReportTree(json::parse(expected)));
    }
};

VELK_TEST(ReportDocumentTest)
#include "report_document_test.moc"
