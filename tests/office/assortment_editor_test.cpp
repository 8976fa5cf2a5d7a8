#include "await.h"
#include "installed_stores.h"
#include "test_main.h"

#include "core/http/http.h"
#include "office/assortment_editor.h"
#include "standin.h"

#include <QSignalSpy>
#include <QTest>

using namespace velk;
using namespace velk::core;
using namespace velk::office;
using namespace Qt::StringLiterals;
using standin::StandIn;

namespace {

const QString kAssortmentLocation = u"loc-center"_s;
const QString kAssortmentPath = u"/api/pos/loc-center/assortment"_s;

// The category id is not checked against the category list, which lets a test add a product whose
// category does not exist.
Json product(const char *id, const char *name, const char *category)
{
    return Json{{"id", id}, {"name", name}, {"categoryId", category}, {"type", "dish"}};
}

// Owns the editor under test and counts how often it calls for a sync. The role is fixed to owner,
// so only the permissions differ between tests.
struct Editor
{
    int syncs = 0;
    std::unique_ptr<AssortmentEditor> editor;

    // Not a default argument: GCC 12 lets two such lists in one unity build share storage.
    Editor()
        : Editor(QStringList{u"menu.manage"_s})
    {}
    explicit Editor(QStringList permissions)
    {
        // The sync callback keeps a pointer to this struct, so an Editor has to stay where it was
        // constructed.
        editor = std::make_unique<AssortmentEditor>(AssortmentEditor::Setup{
            .api = ServiceClient(kAssortmentLocation),
            .user = RosterUser{.id = u"u-owner"_s, .role = u"owner"_s, .permissions = std::move(permissions)},
            .sync = [this] { ++syncs; },
            .noConnection = u"Нет связи с сервером"_s});
    }
    // The selected ids of the category's shown products.
    QStringList selectedIn(int category, const QString &search = {}) const
    {
        // The ids come in the order the category shows them, not in the order they were ticked.
        QStringList ids;
        for (int index : editor->visibleIn(category, search)) {
            const QString &id = editor->products()[index].id;
            if (editor->isSelected(id))
                ids.append(id);
        }
        return ids;
    }
};

} // namespace

// The assortment's selection against the stand-in: the differences counted
// against the baseline, a category ticked at once, the search, and the save
// whose answer becomes both.
class AssortmentEditorTest : public QObject
{
    Q_OBJECT

    InstalledStores m_stores;
    StandIn m_service;

    Json &scope() { return m_service.state()["store"]["loc-center"]; }
    // Replaces the whole assigned list. Call it before the editor loads, since a loaded editor
    // works on its own selection.
    void assign(const QStringList &ids)
    {
        Json list = Json::array();
        for (const QString &id : ids)
            list.push_back(id.toStdString());
        scope()["assortment"] = list;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_service.listen());
        velkHttp().identity().setBase(m_service.baseUrl());
    }
    void init()
    {
        // The reset comes first, so the token and the store below are set up on fresh state.
        m_service.reset();
        velkHttp().identity().setToken(m_service.issueToken(kAssortmentLocation));
        scope()["categories"] = Json::array(
            {Json{{"id", "c-hot"}, {"name", "Горячее"}}, Json{{"id", "c-cold"}, {"name", "Холодное"}}});
        // Only a and d contain "кофе", which gives the search rows a strict part of the category.
        // The category of x is not listed, so no category shows it.
        scope()["products"] = Json::array(
            {product("a", "Кофе", "c-hot"), product("b", "Какао", "c-hot"), product("c", "Чай", "c-hot"),
             product("d", "Кофе с молоком", "c-hot"), product("e", "Глинтвейн", "c-hot"),
             product("f", "Лимонад", "c-cold"), product("x", "Сирота", "c-gone")});
        assign({u"a"_s, u"b"_s, u"x"_s});
    }

    // Ticking and unticking counts the differences from what was loaded; going
    // back to it counts none.
    void changes()
    {
        Editor editor;
        velktest::await(editor.editor->load());
        QVERIFY(editor.editor->hasData());
        // The count is a, b and x, so an assigned product that no category shows is still counted.
        QCOMPARE(editor.editor->selectedCount(), 3);
        editor.editor->toggle(u"c"_s);
        editor.editor->toggle(u"a"_s);
        // One product added and one removed are two differences, although three are selected as
        // before.
        QCOMPARE(editor.editor->changes(), 2);
        QVERIFY(!editor.editor->canLeave());
        editor.editor->toggle(u"a"_s);
        editor.editor->toggle(u"c"_s);
        // Ticking a again puts it last, so the selection is now b, x, a against the loaded a, b,
        // x. Zero changes means that order does not count as a difference.
        QCOMPARE(editor.editor->changes(), 0);
        QVERIFY(editor.editor->canLeave());
        // A product of no listed category is never shown.
        QCOMPARE(editor.editor->categories().size(), 2);
        // Five in the first category and one in the second; the seventh product is x.
        QCOMPARE(editor.editor->visibleIn(0, {}).size() + editor.editor->visibleIn(1, {}).size(), 6);
    }

    void categoryBox_data()
    {
        QTest::addColumn<QStringList>("assigned");
        QTest::addColumn<QString>("search");
        QTest::addColumn<int>("ticked");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<QStringList>("stillSelected");
        const QStringList five{u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"e"_s};
        // A fully ticked category is cleared, while f in the other category and the hidden x stay
        // selected.
        QTest::newRow("all shown ticked: exactly those go")
            << (five + QStringList{u"f"_s, u"x"_s}) << QString() << int(AssortmentEditor::Ticked::All)
            << QStringList() << QStringList{u"f"_s, u"x"_s};
        // A partly ticked category is filled up instead of cleared: b and d become all five.
        QTest::newRow("two of five: mixed, then all five")
            << QStringList{u"b"_s, u"d"_s} << QString() << int(AssortmentEditor::Ticked::Some) << five
            << QStringList();
        QTest::newRow("none: all five")
            << QStringList() << QString() << int(AssortmentEditor::Ticked::None) << five << QStringList();
        // The search ignores case and shows a and d. The selected c is not among them, so the box
        // reads as unticked, and ticking it leaves c alone: three selected in the end.
        QTest::newRow("a search ticks only what it shows")
            << QStringList{u"c"_s} << u"кОФе"_s << int(AssortmentEditor::Ticked::None)
            << QStringList{u"a"_s, u"d"_s} << QStringList{u"c"_s};
        QTest::newRow("a search unticks only what it shows")
            << five << u"кофе"_s << int(AssortmentEditor::Ticked::All) << QStringList()
            << QStringList{u"b"_s, u"c"_s, u"e"_s};
    }

    void categoryBox()
    {
        QFETCH(QStringList, assigned);
        QFETCH(QString, search);
        QFETCH(int, ticked);
        QFETCH(QStringList, after);
        QFETCH(QStringList, stillSelected);
        assign(assigned);
        Editor editor;
        velktest::await(editor.editor->load());
        // The box state has to be read before setCategory() changes it.
        QCOMPARE(int(editor.editor->tickedIn(editor.editor->visibleIn(0, search))), ticked);
        editor.editor->setCategory(0, search);
        QCOMPARE(editor.selectedIn(0, search), after);
        for (const QString &id : stillSelected)
            QVERIFY2(editor.editor->isSelected(id), qPrintable(id));
        // The two lists share no id, so their sum is the exact total, and a product ticked by
        // mistake anywhere else would fail here.
        QCOMPARE(editor.editor->selectedCount(), after.size() + stillSelected.size());
    }

    // A search hides the categories none of whose products match.
    void searchHidesCategories()
    {
        Editor editor;
        velktest::await(editor.editor->load());
        // Spaces around the search are dropped, so it finds Лимонад in the second category only. A
        // search of spaces alone filters nothing and shows all five.
        QCOMPARE(editor.editor->visibleIn(0, u"  лимон "_s).size(), 0);
        QCOMPARE(editor.editor->visibleIn(1, u"  лимон "_s).size(), 1);
        QCOMPARE(editor.editor->visibleIn(0, u"   "_s).size(), 5);
    }

    // The save sends the selection in its order (loaded first, then as
    // ticked; ticked again goes last), with the unknown category's id; the
    // answer is the new selection and baseline, then the till's sync.
    void save()
    {
        Editor editor;
        velktest::await(editor.editor->load());
        // Loaded as a, b, x; ticking c gives a, b, x, c; unticking a gives b, x, c; ticking it
        // again gives b, x, c, a.
        editor.editor->toggle(u"c"_s);
        editor.editor->toggle(u"a"_s);
        editor.editor->toggle(u"a"_s);
        velktest::await(editor.editor->save());
        const Json sent = m_service.logFor("PUT", kAssortmentPath).last().json();
        QVERIFY2(sent == (Json{{"userId", "u-owner"}, {"productIds", {"b", "x", "c", "a"}}}),
                 sent.dump().c_str());
        QVERIFY(editor.editor->justSaved());
        QCOMPARE(editor.editor->changes(), 0);
        QCOMPARE(editor.syncs, 1);
        // Nothing to save: nothing is sent.
        velktest::await(editor.editor->save());
        QCOMPARE(m_service.count("PUT", kAssortmentPath), 1);
        // Any saved notice ends with the next tick.
        editor.editor->toggle(u"e"_s);
        QVERIFY(!editor.editor->justSaved());

        // The service keeps another list: that list is the selection.
        m_service.script("PUT", kAssortmentPath, {.body = R"({"productIds":["d","x"]})"});
        velktest::await(editor.editor->save());
        // The ticks sent included e, but the service answered with d and x, and its list replaces
        // the selection outright.
        QCOMPARE(editor.editor->selection(), (QStringList{u"d"_s, u"x"_s}));
        QCOMPARE(editor.editor->changes(), 0);
        // Three saves, two syncs: the one with nothing to send did not sync either.
        QCOMPARE(editor.syncs, 2);
    }

    void failedSave_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("text");
        QTest::newRow("refused") << 400 << u"Нужен список товаров"_s;
        // Status 0 stands for a dropped connection, which has no message from the service, so the
        // text given in Setup is shown.
        QTest::newRow("no answer") << 0 << u"Нет связи с сервером"_s;
    }

    // A failed save toasts and keeps both the ticks and the count.
    void failedSave()
    {
        QFETCH(int, status);
        QFETCH(QString, text);
        Editor editor;
        velktest::await(editor.editor->load());
        editor.editor->toggle(u"c"_s);
        if (status)
            m_service.script("PUT", kAssortmentPath,
                             {.status = status, .body = R"({"message":"Нужен список товаров"})"});
        else
            m_service.script("PUT", kAssortmentPath, {.drop = true});
        // The spy has to exist before the save, or it would miss the signal.
        QSignalSpy failed(editor.editor.get(), &AssortmentEditor::failed);
        velktest::await(editor.editor->save());
        QCOMPARE(failed.size(), 1);
        QCOMPARE(failed[0][0].toString(), text);
        QVERIFY(editor.editor->isSelected(u"c"_s));
        QCOMPARE(editor.editor->changes(), 1);
        QVERIFY(!editor.editor->isSaving());
        QVERIFY(!editor.editor->justSaved());
        QCOMPARE(editor.syncs, 0);
    }

    // While the save runs no tick changes the selection.
    void ticksWaitForTheSave()
    {
        Editor editor;
        velktest::await(editor.editor->load());
        editor.editor->toggle(u"c"_s);
        // Holding the answer keeps the save running until releaseHeld(), which leaves time to try
        // ticking.
        m_service.script("PUT", kAssortmentPath, {.times = 1, .applyFirst = true, .held = true});
        bool done = false;
        // Started without awaiting, so the test can go on while the save is suspended. The editor
        // and the flag are parameters, not captures: the temporary lambda is gone once this
        // statement ends, while parameters live in the coroutine's frame. The flag is a reference,
        // so done must outlive the coroutine.
        [](AssortmentEditor *editor, bool &finished) -> QCoro::Task<> {
            co_await editor->save();
            finished = true;
        }(editor.editor.get(), done);
        QTRY_VERIFY(editor.editor->isSaving());
        QVERIFY(!editor.editor->canLeave());
        editor.editor->toggle(u"d"_s);
        // The second category holds only f, so this would select f if the save did not block it.
        editor.editor->setCategory(1, {});
        QVERIFY(!editor.editor->isSelected(u"d"_s));
        QVERIFY(!editor.editor->isSelected(u"f"_s));
        QTRY_COMPARE(m_service.count("PUT", kAssortmentPath), 1);
        QCOMPARE(m_service.releaseHeld(), 1);
        QTRY_VERIFY(done);
        QVERIFY(editor.editor->isSelected(u"c"_s));
    }

    void load_data()
    {
        QTest::addColumn<QStringList>("permissions");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("requests");
        // The user is an owner here too, but without menu.manage the editor stops before sending
        // anything.
        QTest::newRow("no permission: nothing sent")
            << QStringList{u"reports.view"_s} << 0 << int(AssortmentEditor::ErrorKind::NoAccess) << 0;
        // A refused load reads as offline, whereas a refused save shows the service's own message.
        QTest::newRow("a refusal reads as offline")
            << QStringList{u"menu.manage"_s} << 403 << int(AssortmentEditor::ErrorKind::Offline) << 1;
        QTest::newRow("a failure") << QStringList{u"menu.manage"_s} << 500
                                   << int(AssortmentEditor::ErrorKind::Offline) << 1;
    }

    void load()
    {
        QFETCH(QStringList, permissions);
        QFETCH(int, status);
        QFETCH(int, kind);
        QFETCH(int, requests);
        if (status)
            m_service.script("GET", kAssortmentPath, {.status = status});
        Editor editor(permissions);
        velktest::await(editor.editor->load());
        QCOMPARE(editor.editor->errorKind(), std::optional(AssortmentEditor::ErrorKind(kind)));
        QVERIFY(!editor.editor->hasData());
        // A failed load is not repeated on its own: exactly one request goes out.
        QCOMPARE(m_service.count("GET", kAssortmentPath), requests);
    }
};

VELK_TEST(AssortmentEditorTest)
#include "assortment_editor_test.moc"
