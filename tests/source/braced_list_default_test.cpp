#include "code_only.h"
#include "source_tree.h"
#include "test_main.h"

#include <QRegularExpression>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Each parameter whose default is a non-empty braced list, as "<line> <name>".
QStringList bracedListDefaults(const QString &source)
{
    static const QRegularExpression parameter(
        uR"([(,]\s*(?:const\s+)?(?:QStringList|QList\s*<[^;(){}]*>|std::vector\s*<[^;(){}]*>|)"
        uR"(std::initializer_list\s*<[^;(){}]*>)\s*&?\s*(\w+)\s*=\s*\{\s*[^}\s])"_s);
    const QString code = velktest::codeOnly(source);
    QStringList out;
    for (auto it = parameter.globalMatch(code); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const int line = int(code.left(match.capturedStart(1)).count(u'\n')) + 1;
        out.append(QString::number(line) + u' ' + match.captured(1));
    }
    return out;
}

} // namespace

// This compiler (GCC 12) can give two functions of one unity chunk the same
// storage for the list behind a braced default argument: one caller then
// gets the other function's strings (a page opened with the wrong rights,
// silently). Such defaults are written as an overload that builds the list
// in its body; these cases hold the whole tree to that.
class BracedListDefaultTest : public QObject
{
    Q_OBJECT
private slots:
    void shapes_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("string list") << u"User manager(QStringList rights = {u\"a\"_s})\n{"_s
                                     << QStringList{u"1 rights"_s};
        QTest::newRow("second parameter, a list of pairs")
            << u"void f(int a,\n       const QList<QPair<int, int>> &pairs = {{1, 2}});"_s
            << QStringList{u"2 pairs"_s};
        QTest::newRow("vector") << u"void f(std::vector<std::string> v = {\"x\"});"_s
                                << QStringList{u"1 v"_s};
        QTest::newRow("empty list") << u"void f(QStringList rights = {});"_s << QStringList();
        QTest::newRow("a size") << u"Opened(QSize size = {1280, 800}, int tab = 0);"_s << QStringList();
        QTest::newRow("a local, not a parameter")
            << u"const QStringList names = {u\"a\"_s};"_s << QStringList();
        QTest::newRow("in a comment") << u"// f(QStringList r = {u\"a\"_s})"_s << QStringList();
    }
    void shapes()
    {
        QFETCH(QString, source);
        QFETCH(QStringList, found);
        QCOMPARE(bracedListDefaults(source), found);
    }

    void treeHasNone()
    {
        const QList<velktest::SourceFile> sources = velktest::projectSources();
        QVERIFY(sources.size() > 100); // the tree was found
        QStringList found;
        for (const velktest::SourceFile &source : sources) {
            for (const QString &hit : bracedListDefaults(source.text))
                found.append(source.path + u':' + hit);
        }
        QVERIFY2(found.isEmpty(), qPrintable(found.join(u'\n')));
    }
};

VELK_TEST(BracedListDefaultTest)
#include "braced_list_default_test.moc"
