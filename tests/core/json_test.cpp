/*
 * Checks the JSON layer: parsing text, picking required and optional fields out of an object,
 * turning a value into plain text, and refusing input that is malformed or nested too deep. The
 * larger tests come in pairs, a _data slot that fills a table and a slot of the bare name that Qt
 * Test runs once per row. Two failures are kept apart throughout: JsonFormatError for text that
 * cannot be parsed, JsonShapeError for good JSON whose field is missing, null or of the wrong
 * type.
 */
#include "test_main.h"

#include "core/json.h"

#include <QTest>

using namespace velk;
using namespace velk::platform;
using namespace velk::core;

class JsonTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readingRule_data()
    {
        QTest::addColumn<QByteArray>("doc");
        QTest::addColumn<QString>("expected"); // "name|qty|note" or "shape"
        QTest::newRow("all present") << QByteArray(R"({"name":"Чай","qty":3,"note":"x"})") << "Чай|3|x";
        QTest::newRow("optional absent") << QByteArray(R"({"name":"Чай","qty":3})") << "Чай|3|-";
        QTest::newRow("optional null") << QByteArray(R"({"name":"Чай","qty":3,"note":null})") << "Чай|3|-";
        QTest::newRow("fraction dropped") << QByteArray(R"({"name":"a","qty":2.9})") << "a|2|-";
        QTest::newRow("negative fraction toward zero")
            << QByteArray(R"({"name":"a","qty":-2.9})") << "a|-2|-";
        QTest::newRow("required missing") << QByteArray(R"({"qty":1})") << "shape";
        QTest::newRow("required null") << QByteArray(R"({"name":null,"qty":1})") << "shape";
        QTest::newRow("number as text") << QByteArray(R"({"name":"a","qty":"1"})") << "shape";
        QTest::newRow("optional of wrong type") << QByteArray(R"({"name":"a","qty":1,"note":5})") << "shape";
        QTest::newRow("not an object") << QByteArray(R"(["name"])") << "shape";
    }

    void readingRule()
    {
        QFETCH(QByteArray, doc);
        QFETCH(QString, expected);
        // Parsed outside the try, so a format error fails the row instead of passing for "shape".
        const Json j = json::parse(doc);
        QString got;
        try {
            // Folds three reads into one string, and a throw from any of them replaces it whole.
            // For qty -2.9, reqInt gives -2 and the absent note gives "-", so the row expects
            // "a|-2|-".
            got = json::req<QString>(j, "name") + u'|' + QString::number(json::reqInt(j, "qty")) + u'|' +
                  json::opt<QString>(j, "note").value_or(QStringLiteral("-"));
        } catch (const JsonShapeError &) {
            got = QStringLiteral("shape");
        }
        QCOMPARE(got, expected);
    }

    void strictIntegers()
    {
        // b is the largest qint64 and c the largest unsigned 64-bit number: c has to be refused,
        // since a plain conversion would wrap it to -1.
        const Json j = json::parse(R"({"a":1.5,"b":9223372036854775807,"c":18446744073709551615})");
        QVERIFY_THROWS_EXCEPTION(JsonShapeError, json::req<qint64>(j, "a"));
        QCOMPARE(json::req<qint64>(j, "b"), std::numeric_limits<qint64>::max());
        QVERIFY_THROWS_EXCEPTION(JsonShapeError, json::req<qint64>(j, "c"));
        // reqInt forgives a fraction but not a size: 1e300 fits no integer type.
        QVERIFY_THROWS_EXCEPTION(JsonShapeError, json::reqInt(json::parse(R"({"x":1e300})"), "x"));
    }

    void parseAndText_data()
    {
        QTest::addColumn<QByteArray>("doc");
        QTest::addColumn<QString>("text");
        QTest::newRow("string") << QByteArray(R"("нет")") << "нет";
        QTest::newRow("integer") << QByteArray("42") << "42";
        QTest::newRow("fraction") << QByteArray("0.1") << "0.1";
        QTest::newRow("large fraction, no exponent") << QByteArray("1e21") << "1000000000000000000000";
        QTest::newRow("negative zero") << QByteArray("-0.0") << "0";
        QTest::newRow("bool") << QByteArray("true") << "true";
        QTest::newRow("object keeps order") << QByteArray(R"({"b":1,"a":2})") << R"({"b":1,"a":2})";
    }

    void parseAndText()
    {
        QFETCH(QByteArray, doc);
        QFETCH(QString, text);
        QCOMPARE(json::toText(json::parse(doc)), text);
    }

    void notJson()
    {
        QVERIFY_THROWS_EXCEPTION(JsonFormatError, json::parse("<html>"));
        // A complete object followed by more text is an error too; the parser may not stop at the
        // first value.
        QVERIFY_THROWS_EXCEPTION(JsonFormatError, json::parse("{\"a\":1} trailing"));
        // tryParse reports the same failure as an empty optional instead of an exception.
        QVERIFY(!json::tryParse("").has_value());
        QVERIFY(json::tryParse("[]").has_value());
    }

    // Deep nesting is refused while parsing: a copy or destruction of a
    // document 100 000 levels deep would overflow the stack.
    void nesting_data()
    {
        QTest::addColumn<QByteArray>("doc");
        QTest::addColumn<bool>("accepted");
        const auto nested = [](const char *open, const char *close, int depth) {
            // For example "[", "]" and 3 give "[[[]]]".
            return QByteArray(open).repeated(depth) + QByteArray(close).repeated(depth);
        };
        QTest::newRow("arrays at the limit") << nested("[", "]", json::kMaxNesting) << true;
        QTest::newRow("arrays one past the limit") << nested("[", "]", json::kMaxNesting + 1) << false;
        QTest::newRow("objects 100 000 deep") << nested(R"({"a":)", "}", 100000) << false;
        QTest::newRow("arrays 100 000 deep, unclosed") << QByteArray("[").repeated(100000) << false;
        // The real depth is 1. The escaped quote near the end checks that it is not taken for the
        // end of the string.
        QTest::newRow("brackets inside strings do not count")
            << (QByteArray("[\"") + QByteArray("[{").repeated(100000) + "\\\"\"]") << true;
    }

    void nesting()
    {
        QFETCH(QByteArray, doc);
        QFETCH(bool, accepted);
        QCOMPARE(json::tryParse(doc).has_value(), accepted);
        if (accepted)
            QCOMPARE(json::parse(doc).is_array(), true);
        else
            QVERIFY_THROWS_EXCEPTION(JsonFormatError, json::parse(doc));
    }
};

VELK_TEST(JsonTest)

#include "json_test.moc"
