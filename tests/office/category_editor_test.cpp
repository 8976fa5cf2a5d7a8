#include "await.h"
#include "installed_stores.h"
#include "test_main.h"

#include "core/http/http.h"
#include "core/menu/menu.h"
#include "office/category_editor.h"
#include "office/category_tree.h"
#include "standin.h"

#include <QSignalSpy>
#include <QTest>

using namespace velk;
using namespace velk::core;
using namespace velk::office;
using namespace Qt::StringLiterals;
using standin::StandIn;

namespace {

const QString kCategoryLocation = u"loc-center"_s;
const QString kCategoriesPath = u"/api/pos/loc-center/categories"_s;
// Handed to the editor as its no-connection text and expected back word for word in the toast.
const QString kCategoriesOffline = u"Нет связи с сервером: категории правятся онлайн"_s;

// Builds a row the way a loaded one looks: the parentId key is present even for a top category,
// where it holds null.
Json category(const char *id, const char *name, const char *parent = nullptr)
{
    Json row{{"id", id}, {"name", name}};
    row["parentId"] = parent ? Json(parent) : Json();
    return row;
}

// Five groups, subgroups between them, a third level and an orphan.
Json fiveGroups()
{
    // The order matters to the tests. Top groups sit at list positions 0, 2, 3, 7 and 9, so group
    // index 2 is g3 although its row is at position 3. x3 hangs under s3b, itself a child, and o1
    // names a parent that is not in the list.
    return Json::array({category("g1", "Горячее"), category("s1a", "Супы", "g1"), category("g2", "Выпечка"),
                        category("g3", "Напитки"), category("s3a", "Соки", "g3"),
                        category("s3b", "Лимонады", "g3"), category("x3", "Домашний", "s3b"),
                        category("g4", "Салаты"), category("o1", "Сирота", "gone"),
                        category("g5", "Десерты")});
}

QStringList idsOf(const QList<Json> &rows)
{
    return CategoryTree::ids(rows);
}

// An editor with a counter for the syncs it asks for. The sync callback holds this object's
// address, so build it in place and do not move it.
struct Editor
{
    int syncs = 0;
    std::unique_ptr<CategoryEditor> editor;

    // Not a default argument: GCC 12 lets two such lists in one unity build share storage.
    Editor()
        : Editor(QStringList{u"menu.manage"_s})
    {}
    // The role stays owner whatever permissions are passed, which lets a test show that the
    // permission decides and not the role.
    explicit Editor(QStringList permissions)
    {
        editor = std::make_unique<CategoryEditor>(CategoryEditor::Setup{
            .api = ServiceClient(kCategoryLocation),
            .user = RosterUser{.id = u"u-owner"_s, .role = u"owner"_s, .permissions = std::move(permissions)},
            .sync = [this] { ++syncs; },
            .offline = kCategoriesOffline});
    }
    // An editor without a list gives the same empty result as one with an empty list; check
    // errorKind() where the difference matters.
    QStringList ids() const { return idsOf(editor->rows().value_or(QList<Json>())); }
    Json row(const QString &id) const
    {
        // value_or() returns a list of its own, which the loop keeps alive until it ends, and the
        // matching row is returned as a copy.
        for (const Json &row : editor->rows().value_or(QList<Json>())) {
            if (CategoryTree::text(row, "id") == id)
                return row;
        }
        // An unknown id gives a null value, not a failure at this point.
        return Json();
    }
};

} // namespace

// The category tree's rules, and its editor against the stand-in: every
// request answers the whole list; changes sync the till, the load does not.
class CategoryEditorTest : public QObject
{
    Q_OBJECT

    InstalledStores m_stores;
    StandIn m_service;

    // Replaces the location's whole list without sending a request. Call it before the editor's
    // first request, or the editor works from the earlier rows.
    void storeRows(const Json &rows) { m_service.state()["store"]["loc-center"]["categories"] = rows; }
    // Needs at least one logged request of that method: last() must not be called on an empty
    // list. moveSub() returns early for this reason when nothing was sent.
    Json lastBody(const QByteArray &method) const
    {
        return m_service.logFor(method, kCategoriesPath).last().json();
    }

private Q_SLOTS:
    void initTestCase()
    {
        // If listening fails, Qt Test runs none of the test functions, so none of them can reach
        // some other base address.
        QVERIFY(m_service.listen());
        velkHttp().identity().setBase(m_service.baseUrl());
    }
    void init()
    {
        // Runs before every data row too, which is why a test can expect exactly one PATCH. The
        // token is issued after the reset, so it belongs to the state the test starts with.
        m_service.reset();
        velkHttp().identity().setToken(m_service.issueToken(kCategoryLocation));
    }

    // Two levels only: third levels and orphans are in no group.
    void tree()
    {
        QList<Json> rows;
        for (const Json &row : fiveGroups())
            rows.append(row);
        const auto groups = CategoryTree::groups(rows);
        QStringList shown;
        // Flattens a group to "id:child,child", so a single comparison checks the groups, their
        // order and their children. A group without children ends in the bare colon.
        for (const auto &group : groups)
            shown.append(CategoryTree::text(group.row, "id") + u':' + idsOf(group.children).join(u','));
        QCOMPARE(shown, (QStringList{u"g1:s1a"_s, u"g2:"_s, u"g3:s3a,s3b"_s, u"g4:"_s, u"g5:"_s}));
    }

    void search_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("groups");
        // The query is two blanks, not an empty string, so this also pins that blanks do not count
        // as something to look for.
        QTest::newRow("empty shows all")
            << u"  "_s << QStringList{u"g1"_s, u"g2"_s, u"g3"_s, u"g4"_s, u"g5"_s};
        QTest::newRow("a group's name, any case") << u"выПеч"_s << QStringList{u"g2"_s};
        QTest::newRow("only a subgroup") << u"лимон"_s << QStringList{u"g3"_s};
        // The name does exist in the rows, under s3b. Search works on the built groups, and x3 was
        // already left out of those.
        QTest::newRow("a hidden third level finds nothing") << u"Домашний"_s << QStringList{};
    }

    // A group shows when its name or a child's matches, with all its children.
    void search()
    {
        QFETCH(QString, query);
        QFETCH(QStringList, groups);
        QList<Json> rows;
        for (const Json &row : fiveGroups())
            rows.append(row);
        const auto found = CategoryTree::search(CategoryTree::groups(rows), query);
        QStringList ids;
        for (const auto &group : found)
            ids.append(CategoryTree::text(group.row, "id"));
        QCOMPARE(ids, groups);
        // For "лимон" only s3b matches by name, yet s3a must come along: a match selects the group
        // and does not filter its children.
        for (const auto &group : found) {
            if (CategoryTree::text(group.row, "id") == u"g3")
                QCOMPARE(idsOf(group.children), (QStringList{u"s3a"_s, u"s3b"_s}));
        }
    }

    void colours_data()
    {
        QTest::addColumn<QVariant>("text");
        QTest::addColumn<uint>("colour");
        QTest::newRow("#12AB34") << QVariant(u"#12AB34"_s) << 0xFF12AB34u;
        QTest::newRow("lower case") << QVariant(u"#ff8800"_s) << 0xFFFF8800u;
        // Eight digits carry the alpha in front: 80 is the alpha and 12AB34 the colour. Six digits
        // get FF there.
        QTest::newRow("with its own alpha") << QVariant(u"#8012AB34"_s) << 0x8012AB34u;
        QTest::newRow("without #") << QVariant(u"12AB34"_s) << 0xFF12AB34u;
        QTest::newRow("not hexadecimal") << QVariant(u"#12XB34"_s) << 0xFF3A3A3Cu;
        // Six characters follow the #, as in a real colour, and a signed hexadecimal parse would
        // take them. Neither the length nor a successful parse is enough to accept the text.
        QTest::newRow("a sign") << QVariant(u"#-12AB3"_s) << 0xFF3A3A3Cu;
        QTest::newRow("empty") << QVariant(u"#"_s) << 0xFF3A3A3Cu;
        QTest::newRow("absent") << QVariant() << 0xFF3A3A3Cu;
    }

    // A stripe's colour reads "#RRGGBB" opaque; anything that does not read
    // is the grey.
    void colours()
    {
        QFETCH(QVariant, text);
        QFETCH(uint, colour);
        // A null QVariant in the table stands for a missing colour, which is a different input
        // from a text that holds nothing but "#".
        const std::optional<QString> given = text.isNull() ? std::nullopt : std::optional(text.toString());
        QCOMPARE(CategoryTree::hex(given), QRgb(colour));
    }

    void colourText()
    {
        // The text has upper-case digits and two per channel, so 0x0A gives "0A" and not "A". The
        // alpha is dropped: 0x40 leaves no trace in the second result.
        QCOMPARE(CategoryTree::colorHex(qRgb(0x00, 0xA0, 0xFF)), u"#00A0FF"_s);
        QCOMPARE(CategoryTree::colorHex(qRgba(0x0a, 0x0b, 0x0c, 0x40)), u"#0A0B0C"_s);
        // Left open by the palette: #2E7D32 is a custom colour.
        QVERIFY(!CategoryTree::isPaletteColour(u"#2E7D32"_s));
        QVERIFY(CategoryTree::isPaletteColour(u"#c2185b"_s));
    }

    void cookMinutes_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("minutes"); // -1: none
        QTest::newRow("empty") << u""_s << -1;
        QTest::newRow("blanks") << u"  "_s << -1;
        QTest::newRow("digits, trimmed") << u" 15 "_s << 15;
        QTest::newRow("letters") << u"abc"_s << -1;
        QTest::newRow("a fraction") << u"1.5"_s << -1;
        // Twenty digits are past the largest 64-bit value, about 9.2e18, so the text must give no
        // minutes instead of a wrapped number.
        QTest::newRow("beyond a whole number") << u"99999999999999999999"_s << -1;
    }

    void cookMinutes()
    {
        QFETCH(QString, typed);
        QFETCH(int, minutes);
        const auto read = CategoryTree::cookMinutes(typed);
        QCOMPARE(read ? int(*read) : -1, minutes);
    }

    // Rows from the snapshot: the Russian name else the first, the counts
    // of products and subcategories each under its own category, nothing the
    // snapshot cannot know.
    void seededFromSnapshot()
    {
        Menu menu;
        auto add = [&menu](const char *id, const Json &name, std::optional<QString> parent) {
            menu.categories.append(
                {.id = QString::fromLatin1(id), .name = NameMap::fromJson(name), .parentId = parent});
        };
        // The Russian name is second here and must still win. The next two categories have no
        // Russian name and fall back to the one they have.
        add("c1", Json{{"en", "Drinks"}, {"ru", "Напитки"}}, std::nullopt);
        add("c2", Json{{"en", "Juice"}}, u"c1"_s);
        add("c3", Json{{"uz", "Non"}}, std::nullopt);
        // One product in c1 and three in c2. The ids come from the list's size before each append,
        // p0 to p3, and so stay distinct.
        for (const char *in : {"c1", "c2", "c2", "c2"}) {
            MenuProduct product;
            product.id = u"p"_s + QString::number(menu.products.size());
            product.categoryId = QString::fromLatin1(in);
            menu.products.append(product);
        }
        const QList<Json> rows = CategoryTree::seed(menu);
        QCOMPARE(idsOf(rows), (QStringList{u"c1"_s, u"c2"_s, u"c3"_s}));
        QCOMPARE(CategoryTree::text(rows[0], "name"), u"Напитки"_s);
        QCOMPARE(CategoryTree::text(rows[1], "name"), u"Juice"_s);
        // c1 counts 1 and not 4: the three products of its child c2 are not added to the parent.
        QCOMPARE(CategoryTree::whole(rows[0], "productCount"), std::optional<qint64>(1));
        QCOMPARE(CategoryTree::whole(rows[1], "productCount"), std::optional<qint64>(3));
        QCOMPARE(CategoryTree::whole(rows[0], "subcategoryCount"), std::optional<qint64>(1));
        // A category with nothing in it gets an explicit 0. A missing count would read as an empty
        // optional and fail here.
        QCOMPARE(CategoryTree::whole(rows[2], "productCount"), std::optional<qint64>(0));
        QCOMPARE(CategoryTree::whole(rows[2], "subcategoryCount"), std::optional<qint64>(0));
        // The missing key has a purpose: a later edit can tell "not known here" from "no time set"
        // and leave the service's value alone.
        for (const Json &row : rows) {
            QVERIFY(!row.contains("cookTimeMinutes"));
            QVERIFY(!row.contains("locationCount"));
        }
        // This row has no parentId key, while the rows from category() hold null there; both forms
        // have to count as top level.
        QVERIFY(CategoryTree::isTopLevel(rows[2]));
        // In the service's key order; a top category names no parent.
        QStringList keys;
        // Iteration follows the stored order. The expected list is not alphabetical, so it holds
        // only while Json keeps its keys in insertion order.
        for (auto it = rows[1].begin(); it != rows[1].end(); ++it)
            keys.append(QString::fromStdString(it.key()));
        QCOMPARE(keys, (QStringList{u"id"_s, u"name"_s, u"color"_s, u"image"_s, u"parentId"_s,
                                    u"productCount"_s, u"subcategoryCount"_s}));
        QVERIFY(!rows[0].contains("parentId") && !rows[2].contains("parentId"));
    }

    // The stand-in's rows with their counts; a scoped location says so. The
    // load never syncs; without menu.manage (an owner too) nothing is sent.
    void load()
    {
        // The refusal comes from the editor itself: the error kind is set while the service has
        // logged no GET.
        Editor denied(QStringList{u"reports.view"_s});
        velktest::await(denied.editor->load());
        QCOMPARE(denied.editor->errorKind(), std::optional(WholeListRunner::ErrorKind::NoAccess));
        QCOMPARE(m_service.count("GET", kCategoriesPath), 0);

        m_service.state()["store"]["loc-center"]["menuScoped"] = true;
        Editor editor;
        velktest::await(editor.editor->load());
        QVERIFY(editor.editor->isScoped());
        QVERIFY(editor.ids().contains(u"cat-food"_s));
        const Json bakery = editor.row(u"cat-food"_s);
        QCOMPARE(CategoryTree::text(bakery, "name"), u"Выпечка"_s);
        QVERIFY(CategoryTree::whole(bakery, "productCount").value_or(0) > 0);
        QCOMPARE(CategoryTree::whole(bakery, "locationCount"), std::optional<qint64>(0));
        QCOMPARE(CategoryTree::whole(editor.row(u"cat-cold"_s), "subcategoryCount"),
                 std::optional<qint64>(2));
        QCOMPARE(editor.syncs, 0);
        QVERIFY(!editor.editor->isBusy());
    }

    // The third of five groups dropped first: the order of every group with a
    // null parent; the subgroups keep their places in the full list; a change
    // syncs the till.
    void reorderTop()
    {
        storeRows(fiveGroups());
        Editor editor;
        velktest::await(editor.editor->load());
        // Shown at once, before the service answers.
        m_service.script("PATCH", kCategoriesPath, {.times = 1, .applyFirst = true, .held = true});
        bool sent = false;
        // The editor and the flag are parameters and not captures. The lambda object is gone after
        // this statement, and captures would go with it, while parameters live in the coroutine's
        // frame. The flag is a reference, so the test waits for it before leaving.
        [](CategoryEditor *editor, bool &done) -> QCoro::Task<> {
            co_await editor->reorderTop(2, 0);
            done = true;
        }(editor.editor.get(), sent);
        // Keeps the event loop turning until the request has arrived; before that there would be
        // no held answer to release.
        QTRY_COMPARE(m_service.count("PATCH", kCategoriesPath), 1);
        // The groups' new order g3, g1, g2, g4, g5 is dealt into the positions groups held before:
        // 0, 2, 3, 7 and 9. The other rows, the orphan included, do not move.
        const QStringList spliced = {u"g3"_s,  u"s1a"_s, u"g1"_s, u"g2"_s, u"s3a"_s,
                                     u"s3b"_s, u"x3"_s,  u"g4"_s, u"o1"_s, u"g5"_s};
        QCOMPARE(editor.ids(), spliced);
        QCOMPARE(m_service.releaseHeld(), 1);
        QTRY_VERIFY(sent);
        const Json body = lastBody("PATCH");
        // The orphan o1 is not part of the order, since it has a parent id and so is no top group.
        QVERIFY(body["order"] == Json::array({"g3", "g1", "g2", "g4", "g5"}));
        // The null has to be sent explicitly; a body without the key fails here.
        QVERIFY(body.contains("parentId") && body["parentId"].is_null());
        QCOMPARE(body.value("userId", std::string()), std::string("u-owner"));
        QCOMPARE(editor.ids(), spliced); // the service's answer
        QCOMPARE(editor.syncs, 1);
    }

    void moveSub_data()
    {
        QTest::addColumn<QString>("parent");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("step");
        QTest::addColumn<QStringList>("order"); // empty: nothing sent
        // In the first three rows the step would lead outside the parent's children, below 0 or
        // past the last one, and the call must end without a request.
        QTest::newRow("first child up") << u"g3"_s << 0 << -1 << QStringList();
        QTest::newRow("last child down") << u"g3"_s << 1 << 1 << QStringList();
        QTest::newRow("single child down") << u"g1"_s << 0 << 1 << QStringList();
        QTest::newRow("first child down") << u"g3"_s << 0 << 1 << QStringList{u"s3b"_s, u"s3a"_s};
        QTest::newRow("last child up") << u"g3"_s << 1 << -1 << QStringList{u"s3b"_s, u"s3a"_s};
    }

    // A subgroup moves among its siblings only; the order goes out with the
    // parent's id.
    void moveSub()
    {
        QFETCH(QString, parent);
        QFETCH(int, index);
        QFETCH(int, step);
        QFETCH(QStringList, order);
        storeRows(fiveGroups());
        Editor editor;
        velktest::await(editor.editor->load());
        velktest::await(editor.editor->moveSub(parent, index, step));
        QCOMPARE(m_service.count("PATCH", kCategoriesPath), order.isEmpty() ? 0 : 1);
        if (order.isEmpty())
            return;
        const Json body = lastBody("PATCH");
        QCOMPARE(QString::fromStdString(body.value("parentId", std::string())), parent);
        QStringList sent;
        for (const Json &id : body["order"])
            sent.append(QString::fromStdString(id.get<std::string>()));
        QCOMPARE(sent, order);
        // The children of g3 hold positions 4 and 5 of the full list, and a swap between them
        // stays within those two.
        QCOMPARE(editor.ids().mid(4, 2), order);
    }

    // A refused reorder toasts; the new order stays shown until the next
    // answer brings the service's.
    void refusedReorder()
    {
        storeRows(fiveGroups());
        Editor editor;
        QSignalSpy toasts(editor.editor.get(), &WholeListRunner::failed);
        velktest::await(editor.editor->load());
        // No applyFirst here, so the stored order stays as it was and the later load can bring g1
        // back to the front.
        m_service.script("PATCH", kCategoriesPath,
                         {.status = 403, .body = R"({"error":"Нет прав"})", .times = 1});
        velktest::await(editor.editor->reorderTop(4, 0));
        QCOMPARE(toasts.size(), 1);
        // The toast shows the service's own error text from the body.
        QCOMPARE(toasts[0][0].toString(), u"Нет прав"_s);
        QCOMPARE(editor.ids().first(), u"g5"_s);
        QCOMPARE(editor.syncs, 0);
        velktest::await(editor.editor->load());
        QCOMPARE(editor.ids().first(), u"g1"_s);
    }

    // While a request runs, a drop and an arrow change nothing.
    void busyIgnoresMoves()
    {
        storeRows(fiveGroups());
        Editor editor;
        velktest::await(editor.editor->load());
        // Holding the second load's answer keeps the editor busy for as long as the test needs.
        m_service.script("GET", kCategoriesPath, {.times = 1, .applyFirst = true, .held = true});
        bool loaded = false;
        [](CategoryEditor *editor, bool &done) -> QCoro::Task<> {
            co_await editor->load();
            done = true;
        }(editor.editor.get(), loaded);
        // Two GETs: the finished first load and the held one.
        QTRY_COMPARE(m_service.count("GET", kCategoriesPath), 2);
        QVERIFY(editor.editor->isBusy());
        velktest::await(editor.editor->reorderTop(2, 0));
        velktest::await(editor.editor->moveSub(u"g3"_s, 0, 1));
        QCOMPARE(editor.ids().first(), u"g1"_s);
        QCOMPARE(m_service.releaseHeld(), 1);
        QTRY_VERIFY(loaded);
        // Checked after the held load has finished, so a move that was merely put off until then
        // would be caught as well.
        QCOMPARE(m_service.count("PATCH", kCategoriesPath), 0);
    }

    void edits_data()
    {
        QTest::addColumn<bool>("cookEdited");
        QTest::addColumn<int>("cook");          // -1: none
        // Three outcomes share this column because leaving the key out and sending null mean
        // different things: the first keeps the stored time, the second clears it.
        QTest::addColumn<QVariant>("sentCook"); // null QVariant: the key left out; -1: JSON null
        QTest::addColumn<int>("storedCook");
        QTest::newRow("untouched keeps the service's time") << false << -1 << QVariant() << 12;
        QTest::newRow("emptied goes back to the location's") << true << -1 << QVariant(-1) << -1;
        QTest::newRow("15 typed") << true << 15 << QVariant(15) << 15;
    }

    // A row seeded from the snapshot has no cooking time: a rename leaves it
    // out unless its field was edited, so the service's value survives.
    void edits()
    {
        QFETCH(bool, cookEdited);
        QFETCH(int, cook);
        QFETCH(QVariant, sentCook);
        QFETCH(int, storedCook);
        Json rows = fiveGroups();
        // Row 2 is g2, the one being edited. Its stored time of 12 is what the untouched case must
        // find again afterwards.
        rows[2]["cookTimeMinutes"] = 12;
        rows[2]["color"] = "#7A9A3B";
        storeRows(rows);
        Editor editor;
        // The editor has not loaded anything here, and this row has no cookTimeMinutes key, so the
        // stored 12 is unknown to it.
        const Json seeded = category("g2", "Выпечка"); // as the snapshot gives it
        // An absent colour is sent as null, which replaces the stored one. Only the cooking time
        // has a flag saying whether it was edited.
        const CategoryEditResult result{.name = u"Хлеб"_s,
                                        .color = std::nullopt,
                                        .cookTimeMinutes =
                                            cook < 0 ? std::nullopt : std::optional<qint64>(cook),
                                        .cookTimeEdited = cookEdited,
                                        .parentId = u"g1"_s};
        velktest::await(editor.editor->apply(seeded, result));
        const Json body = lastBody("PATCH");
        QCOMPARE(body.value("id", std::string()), std::string("g2"));
        QCOMPARE(body.value("name", std::string()), std::string("Хлеб"));
        QVERIFY(body.contains("color") && body["color"].is_null());
        QCOMPARE(body.value("parentId", std::string()), std::string("g1"));
        if (sentCook.isNull())
            QVERIFY(!body.contains("cookTimeMinutes"));
        else if (sentCook.toInt() < 0)
            QVERIFY(body.contains("cookTimeMinutes") && body["cookTimeMinutes"].is_null());
        else
            QVERIFY(body["cookTimeMinutes"] == Json(sentCook.toInt()));
        // The rows come from the answer to the PATCH, which holds the whole list; there was no
        // load before it.
        const Json stored = editor.row(u"g2"_s);
        // A time that is null or absent reads as -1, the table's mark for none.
        QCOMPARE(CategoryTree::whole(stored, "cookTimeMinutes").value_or(-1), qint64(storedCook));
        QCOMPARE(CategoryTree::text(stored, "name"), u"Хлеб"_s);
        QCOMPARE(editor.syncs, 1);
    }

    // A new category: its name, colour and parent, absent ones as null; a
    // delete names the row.
    void createAndDelete()
    {
        storeRows(fiveGroups());
        Editor editor;
        // No row means a new category; fields not named in the result keep their defaults.
        velktest::await(editor.editor->apply(std::nullopt, {.name = u"Супы"_s, .color = u"#C2185B"_s}));
        const Json made = lastBody("POST");
        // The whole body is compared, so an extra key, such as a cooking time nobody edited, would
        // fail the test.
        QVERIFY(made ==
                Json({{"userId", "u-owner"}, {"name", "Супы"}, {"color", "#C2185B"}, {"parentId", nullptr}}));
        velktest::await(editor.editor->apply(std::nullopt, {.name = u"Морсы"_s, .parentId = u"g3"_s}));
        QVERIFY(lastBody("POST")["color"].is_null());
        // The ten stored rows plus the two just created.
        QCOMPARE(editor.ids().size(), 12);
        velktest::await(editor.editor->apply(category("g4", "Салаты"), {.remove = true}));
        const auto deletes = m_service.logFor("DELETE", kCategoriesPath);
        QCOMPARE(deletes.size(), 1);
        // The id of the deleted row travels in the query string.
        QCOMPARE(deletes[0].queryValue(u"id"_s), u"g4"_s);
        QVERIFY(!editor.ids().contains(u"g4"_s));
        // One sync for each of the two creations and one for the deletion.
        QCOMPARE(editor.syncs, 3);
    }

    // Seeded rows and no connection: the rows stay and the no-connection
    // toast shows; nothing syncs.
    void offlineWithSeededRows()
    {
        Editor editor;
        QSignalSpy toasts(editor.editor.get(), &WholeListRunner::failed);
        // Puts a row on screen without a request, as a seeded list would be.
        editor.editor->setRows({category("c1", "Снимок")});
        m_service.script("GET", kCategoriesPath, {.drop = true});
        velktest::await(editor.editor->load());
        QCOMPARE(toasts.size(), 1);
        QCOMPARE(toasts[0][0].toString(), kCategoriesOffline);
        QCOMPARE(editor.ids(), QStringList{u"c1"_s});
        // With rows to show, the failure goes to the toast and sets no error kind, unlike the
        // denied load, which had no rows.
        QVERIFY(!editor.editor->errorKind());
        QCOMPARE(editor.syncs, 0);
    }
};

// The moc include after this has to stay: a Q_OBJECT class defined in a .cpp file needs its
// generated code included there.
VELK_TEST(CategoryEditorTest)
#include "category_editor_test.moc"
