/*
 * Checks how a help body is read into blocks and runs, and how the help's collections are
 * searched, looked up by slug and matched to icons. Results are flattened into short strings
 * before they are compared: model() and runs() do it for parsed blocks, slugs() for found
 * articles. A failing row therefore shows readable text instead of nested structures. The
 * collections come from one fixture that is parsed anew on each call, so the tests share no state.
 */
#include "test_main.h"

#include "core/json.h"
#include "office/help_content.h"
#include "office/help_markup.h"

#include <QTest>

using namespace velk;
using namespace velk::office;
using namespace Qt::StringLiterals;

namespace {

// A block model written short: "P:" paragraph, "H:" heading, "N:" and "B:"
// lists (items parted by " | "), "W:" warning, "O:" note; runs as plain
// text, "*bold*" and "[label→target]".
QString runs(const QList<HelpSpan> &spans)
{
    QString out;
    for (const HelpSpan &span : spans) {
        // There is no default branch, so a kind not handled here would add nothing to the output,
        // and the compiler can warn about it.
        switch (span.kind) {
        case HelpSpan::Kind::Plain:
            out += span.text;
            break;
        // Parsed bold gets single stars, which keeps it apart from a literal "**" that the reader
        // left in the text.
        case HelpSpan::Kind::Bold:
            out += u'*' + span.text + u'*';
            break;
        case HelpSpan::Kind::Link:
            out += u'[' + span.text + u'→' + span.target + u']';
            break;
        }
    }
    return out;
}

QStringList model(const QList<HelpBlock> &blocks)
{
    QStringList out;
    for (const HelpBlock &block : blocks) {
        QStringList items;
        for (const QList<HelpSpan> &line : block.lines)
            items.append(runs(line));
        switch (block.kind) {
        // A heading's text is taken from its own field and not from its lines, so it never passes
        // through runs().
        case HelpBlock::Kind::Heading:
            out.append(u"H:"_s + block.heading);
            break;
        case HelpBlock::Kind::Numbered:
            out.append(u"N:"_s + items.join(u" | "_s));
            break;
        case HelpBlock::Kind::Bulleted:
            out.append(u"B:"_s + items.join(u" | "_s));
            break;
        // Warnings, notes and paragraphs are joined with nothing in between. A blank seen between
        // two source lines in an expected value was therefore put there by the reader, not by this
        // helper.
        case HelpBlock::Kind::Warning:
            out.append(u"W:"_s + items.join(QString()));
            break;
        case HelpBlock::Kind::Note:
            out.append(u"O:"_s + items.join(QString()));
            break;
        case HelpBlock::Kind::Paragraph:
            out.append(u"P:"_s + items.join(QString()));
            break;
        }
    }
    return out;
}

// The slug "drawer" stands in two collections, the words "cash" and "drawer" are spread over
// titles, summaries and a body in differing case, and the last collection has no articles field at
// all.
Json helpFixture()
{
    return Json::parse(R"({"collections":[
        {"title":"Касса","icon":"pos","articles":[
            {"slug":"drawer","title":"Cash drawer","summary":"Opening it","body":"Press the button."},
            {"slug":"counting","title":"Counting","summary":"Cash at the end","body":"Count the DRAWER cash."},
            {"slug":"drawers","title":"Drawers","summary":"cash only","body":""}]},
        {"title":"Склад","articles":[{"slug":"count","title":"Инвентаризация","summary":"Пересчёт","body":"Сверка остатков"},
                                     {"slug":"drawer","title":"Второй","summary":"","body":""}]},
        {"title":"Пусто"}]})");
}

// The collection's title is added because a slug alone would not tell the two "drawer" articles
// apart.
QStringList slugs(const QList<HelpSearchResult> &found)
{
    QStringList out;
    for (const HelpSearchResult &result : found)
        out.append(helpContent::text(result.article, "slug") + u'@' +
                   helpContent::text(result.collection, "title"));
    return out;
}

} // namespace

// The help's markup and search: what a body reads as, and what a query finds.
class HelpMarkupTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void body_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QStringList>("blocks");
        QTest::newRow("a blank line parts paragraphs")
            << u"one\n\ntwo"_s << QStringList{u"P:one"_s, u"P:two"_s};
        QTest::newRow("lines of a paragraph join") << u"one\ntwo"_s << QStringList{u"P:one two"_s};
        // Lines holding only spaces or tabs count as blank, and a run of them makes one break
        // without empty blocks in between.
        QTest::newRow("several blank lines part once")
            << u"one\n\n \n\t\n\ntwo"_s << QStringList{u"P:one"_s, u"P:two"_s};
        QTest::newRow("nothing at all") << u"  \n\n "_s << QStringList{};
        // Only the first line of a heading block is kept, with its trailing blank cut; "running
        // text" appears nowhere in the result.
        QTest::newRow("a heading drops its second line")
            << u"## Title \nrunning text"_s << QStringList{u"H:Title"_s};
        QTest::newRow("one hash is no heading") << u"# One"_s << QStringList{u"P:# One"_s};
        QTest::newRow("three hashes are no heading") << u"### Three"_s << QStringList{u"P:### Three"_s};
        QTest::newRow("a heading has no runs") << u"## **Bold**"_s << QStringList{u"H:**Bold**"_s};
        // The numbers are part of the item's text and are not counted anew, so 1, 1, 5 stays as it
        // is.
        QTest::newRow("numbers as written")
            << u"1. a\n1. b\n5. c"_s << QStringList{u"N:1. a | 1. b | 5. c"_s};
        // A block is a list only if all its lines are items of the same kind. One that differs
        // turns the whole block into a paragraph, its markers kept as text.
        QTest::newRow("numbered then a dash: paragraph") << u"1. a\n- b"_s << QStringList{u"P:1. a - b"_s};
        QTest::newRow("ten, one item") << u"10. ten"_s << QStringList{u"N:10. ten"_s};
        // An item needs a blank after the dot, which keeps a line that starts with a decimal from
        // becoming a list.
        QTest::newRow("a decimal is no item") << u"1.5 litres"_s << QStringList{u"P:1.5 litres"_s};
        // The dash is replaced by a bullet sign, and runs are still read within each item.
        QTest::newRow("bullets") << u"- a\n- **b**"_s << QStringList{u"B:• a | • *b*"_s};
        // The indented line is no item, so the block is a paragraph. Its own two blanks survive
        // next to the one that joins the lines, hence three in a row.
        QTest::newRow("an indented dash: paragraph") << u"- a\n  - b"_s << QStringList{u"P:- a   - b"_s};
        // Only the marker that opens the block is removed; the one on the second line stays as
        // text.
        QTest::newRow("a note keeps the second marker") << u"> one\n> two"_s << QStringList{u"O:one > two"_s};
        QTest::newRow("a warning") << u"!> Careful [here](slug)"_s << QStringList{u"W:Careful [here→slug]"_s};
        // Both marks need a blank after them, otherwise the line is an ordinary paragraph.
        QTest::newRow("no blank after the marks") << u"!>x\n\n>y"_s << QStringList{u"P:!>x"_s, u"P:>y"_s};
        QTest::newRow("two bold runs") << u"**a** and **b**"_s << QStringList{u"P:*a* and *b*"_s};
        QTest::newRow("an unclosed pair stays") << u"**a and b"_s << QStringList{u"P:**a and b"_s};
        // The target ends at the first closing bracket, so the later ") d" is plain text.
        QTest::newRow("a link, then a bracket") << u"see [a](b) c) d"_s << QStringList{u"P:see [a→b] c) d"_s};
        // The text inside a bold run is not read again, so the link in it stays as written.
        QTest::newRow("no nesting") << u"**[a](b)**"_s << QStringList{u"P:*[a](b)*"_s};
        QTest::newRow("markup of other kinds is text")
            << u"<b>x</b> <img src=http://e/x.png>"_s
            << QStringList{u"P:<b>x</b> <img src=http://e/x.png>"_s};
    }
    void body()
    {
        QFETCH(QString, body);
        QFETCH(QStringList, blocks);
        QCOMPARE(model(readHelpBody(body)), blocks);
    }

    void search_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("found");
        // A query without any word finds nothing rather than everything.
        QTest::newRow("blanks: browsing") << u"   "_s << QStringList{};
        // Each word may match in a different field: for "counting", "cash" is in the summary and
        // "DRAWER" in the body. The results keep the order of the fixture.
        QTest::newRow("two blanks between the words")
            << u"Cash  Drawer"_s << QStringList{u"drawer@Касса"_s, u"counting@Касса"_s, u"drawers@Касса"_s};
        QTest::newRow("the other order")
            << u"drawer cash"_s << QStringList{u"drawer@Касса"_s, u"counting@Касса"_s, u"drawers@Касса"_s};
        // A match in the collection's title counts for each of its articles, though neither of
        // these two contains the word itself.
        QTest::newRow("a collection's title")
            << u"склад"_s << QStringList{u"count@Склад"_s, u"drawer@Склад"_s};
        QTest::newRow("Cyrillic in any case") << u"СВЕРКА"_s << QStringList{u"count@Склад"_s};
        // All words must match, so "кухня", found nowhere in the fixture, is enough to empty the
        // result.
        QTest::newRow("nothing") << u"drawer склад кухня"_s << QStringList{};
    }
    void search()
    {
        QFETCH(QString, query);
        QFETCH(QStringList, found);
        QCOMPARE(slugs(helpContent::search(helpFixture(), query)), found);
        // An answer without collections gives an empty result, not an error.
        QVERIFY(helpContent::search(Json::object(), u"cash"_s).isEmpty());
    }

    // Links name the first article with the slug, over every collection.
    void findBySlug()
    {
        const QList<Json> all = helpContent::collections(helpFixture());
        // Both collections have a "drawer"; the article from the first one wins.
        QCOMPARE(helpContent::text(*helpContent::findBySlug(all, u"drawer"_s), "title"), u"Cash drawer"_s);
        QCOMPARE(helpContent::text(*helpContent::findBySlug(all, u"count"_s), "title"), u"Инвентаризация"_s);
        // Lookup compares the whole slug, case included, so an address or "Drawer" gives no
        // article.
        QVERIFY(!helpContent::findBySlug(all, u"https://example.com"_s));
        QVERIFY(!helpContent::findBySlug(all, u"Drawer"_s));
    }

    void icons_data()
    {
        QTest::addColumn<QByteArray>("collection");
        QTest::addColumn<int>("icon");
        using I = helpContent::Icon;
        QTest::newRow("rocket") << QByteArray(R"({"icon":"rocket"})") << int(I::Rocket);
        QTest::newRow("trouble") << QByteArray(R"({"icon":"trouble"})") << int(I::Trouble);
        // Icon names are matched with their case; anything unknown or absent falls back to the
        // article icon.
        QTest::newRow("case matters") << QByteArray(R"({"icon":"Settings"})") << int(I::Article);
        QTest::newRow("unknown") << QByteArray(R"({"icon":"beta"})") << int(I::Article);
        QTest::newRow("absent") << QByteArray("{}") << int(I::Article);
    }
    void icons()
    {
        QFETCH(QByteArray, collection);
        QFETCH(int, icon);
        // The enum is compared as int so that the table can use a plain int column.
        QCOMPARE(int(helpContent::icon(Json::parse(collection.toStdString()))), icon);
    }
};

VELK_TEST(HelpMarkupTest)
#include "help_markup_test.moc"
