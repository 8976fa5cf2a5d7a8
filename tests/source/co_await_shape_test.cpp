#include "code_only.h"
#include "source_tree.h"
#include "test_main.h"

#include <QTest>

using namespace Qt::StringLiterals;
using velktest::codeOnly;
using velktest::isWordChar;

namespace {

// The index just past the bracket that closes the one at `open`.
qsizetype pastMatching(const QString &code, qsizetype open)
{
    int depth = 0;
    for (qsizetype k = open; k < code.size(); ++k) {
        if (QStringLiteral("([{").contains(code[k]))
            ++depth;
        else if (QStringLiteral(")]}").contains(code[k]) && --depth == 0)
            return k + 1;
    }
    return code.size();
}

// A capture list holds a copy: `=`, `*this`, a name or an init-capture.
bool capturesByValue(QStringView captures)
{
    int depth = 0;
    qsizetype start = 0;
    for (qsizetype k = 0; k <= captures.size(); ++k) {
        const QChar c = k < captures.size() ? captures[k] : u',';
        if (QStringLiteral("([{<").contains(c))
            ++depth;
        else if (QStringLiteral(")]}>").contains(c))
            --depth;
        else if (c == u',' && depth == 0) {
            const QStringView item = captures.mid(start, k - start).trimmed();
            start = k + 1;
            if (!item.isEmpty() && !item.startsWith(u'&') && item != u"this")
                return true;
        }
    }
    return false;
}

// What in one co_await expression, from `from` to its end, is made as a
// temporary the compiler mishandles; `end` is set past the expression.
QStringList temporariesIn(const QString &code, qsizetype from, qsizetype &end)
{
    QStringList found;
    qsizetype k = from;
    while (k < code.size()) {
        const QChar c = code[k];
        if (c == u';' || c == u',' || QStringLiteral(")]}").contains(c))
            break;
        if (c == u'(') {
            // Inside the call: every argument, commas included.
            const qsizetype close = pastMatching(code, k);
            qsizetype inner = k + 1;
            while (inner < close - 1) {
                qsizetype argEnd = inner;
                found += temporariesIn(code, inner, argEnd);
                inner = argEnd < close - 1 && code[argEnd] == u',' ? argEnd + 1 : qMax(argEnd, inner + 1);
            }
            k = close;
            continue;
        }
        if (c == u'[') {
            qsizetype before = k - 1;
            while (before >= 0 && code[before].isSpace())
                --before;
            const bool subscript = before >= 0 && (isWordChar(code[before]) || code[before] == u')' ||
                                                   code[before] == u']' || code[before] == u'"');
            const qsizetype close = pastMatching(code, k);
            if (subscript) {
                k = close;
                continue;
            }
            // A lambda: its captures, then its body skipped (a wait inside
            // the body is an expression of its own).
            if (capturesByValue(QStringView(code).mid(k + 1, close - k - 2)))
                found += u"a lambda capturing by value"_s;
            qsizetype body = close;
            while (body < code.size() && code[body] != u'{' && code[body] != u';') {
                if (code[body] == u'(')
                    body = pastMatching(code, body);
                else
                    ++body;
            }
            k = body < code.size() && code[body] == u'{' ? pastMatching(code, body) : body;
            continue;
        }
        if (c == u'{') {
            found += u"a braced initialiser"_s;
            k = pastMatching(code, k);
            continue;
        }
        ++k;
    }
    end = k;
    return found;
}

// Each co_await expression of the source that makes a braced temporary or a
// value-capturing lambda, as "<line> <what>".
QStringList mishandledTemporaries(const QString &source)
{
    const QString code = codeOnly(source);
    QStringList out;
    static const QString word = u"co_await"_s;
    for (qsizetype at = code.indexOf(word); at >= 0; at = code.indexOf(word, at + word.size())) {
        if ((at > 0 && isWordChar(code[at - 1])) ||
            (at + word.size() < code.size() && isWordChar(code[at + word.size()])))
            continue;
        qsizetype end = 0;
        const int line = int(code.left(at).count(u'\n')) + 1;
        for (const QString &what : temporariesIn(code, at + word.size(), end))
            out.append(QString::number(line) + u' ' + what);
    }
    return out;
}

} // namespace

// This compiler (GCC 12) destroys twice a temporary that braces or a
// value-capturing lambda make inside a co_await expression: a string in it
// gives up a reference it never held, and a table's text or a message is
// freed while still in use, corrupting the heap far from the cause. Such
// arguments are built as named locals before the wait; these cases hold the
// whole tree to that.
class CoAwaitShapeTest : public QObject
{
    Q_OBJECT
private slots:
    void shapes_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QStringList>("found");
        const QStringList braced{u"1 a braced initialiser"_s};
        const QStringList lambda{u"1 a lambda capturing by value"_s};
        QTest::newRow("designated braces")
            << u"co_await confirmAction(this, {.title = t.title});"_s << braced;
        QTest::newRow("type before the braces") << u"x = co_await f(a, Req{1, name()});"_s << braced;
        QTest::newRow("empty braces") << u"co_await f(this, {}, b);"_s << braced;
        QTest::newRow("nested call") << u"co_await f(g(a, {b}));"_s << braced;
        QTest::newRow("a name captured") << u"co_await run([name] { return name; });"_s << lambda;
        QTest::newRow("an init-capture") << u"co_await run([&a, n = name(a, b)] { return n; });"_s << lambda;
        QTest::newRow("all by value") << u"co_await run([=]() -> int { return n; });"_s << lambda;
        QTest::newRow("a copy of this") << u"co_await run([*this] { return n; });"_s << lambda;
        QTest::newRow("on a later line")
            << u"void f()\n{\n    const auto a =\n        co_await g(\n            {.x = 1});\n}"_s
            << QStringList{u"4 a braced initialiser"_s};
        QTest::newRow("both") << u"co_await f({1}, [s] { return s; });"_s
                              << QStringList{u"1 a braced initialiser"_s, u"1 a lambda capturing by value"_s};
        QTest::newRow("references only")
            << u"co_await runWithBusy(this, [&, this]() -> QCoro::Task<int> { co_return co_await f(x); });"_s
            << QStringList();
        QTest::newRow("no captures, braces in the body")
            << u"co_await pick(this, [](int n) { return fmt(t, {{u\"n\"_s, n}}); }, list);"_s
            << QStringList();
        QTest::newRow("named before the wait")
            << u"const Req request{.title = t};\nco_await confirmAction(this, request);"_s << QStringList();
        QTest::newRow("braces in comments and literals")
            << u"co_await f(u\"{x}\"_s, '{', /* {y} */ R\"({\"a\": [1]})\"); // {z}"_s << QStringList();
        QTest::newRow("subscripts") << u"co_await f(list[i], map[key].a, g()[0]);"_s << QStringList();
        QTest::newRow("digit separators") << u"co_await f(1'000'000, '}');"_s << QStringList();
        QTest::newRow("braces after the statement")
            << u"co_await f(x);\nif (a) { const Req r{1}; }"_s << QStringList();
        QTest::newRow("a word that only contains it") << u"my_co_await({1});"_s << QStringList();
    }
    void shapes()
    {
        QFETCH(QString, source);
        QFETCH(QStringList, found);
        QCOMPARE(mishandledTemporaries(source), found);
    }

    void treeHasNone()
    {
        const QList<velktest::SourceFile> sources = velktest::projectSources();
        QVERIFY(sources.size() > 100); // the tree was found
        QStringList found;
        for (const velktest::SourceFile &source : sources) {
            for (const QString &hit : mishandledTemporaries(source.text))
                found.append(source.path + u':' + hit);
        }
        QVERIFY2(found.isEmpty(), qPrintable(found.join(u'\n')));
    }
};

VELK_TEST(CoAwaitShapeTest)
#include "co_await_shape_test.moc"
