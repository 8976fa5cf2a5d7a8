#include "await.h"
#include "installed_stores.h"
#include "test_main.h"

#include "core/menu/menu.h"
#include "floor/editor/floor_editor.h"
#include "standin.h"
#include "sync/offline_store.h"

#include <QTest>

using namespace velk;
using namespace velk::platform;
using namespace velk::core;
using namespace velk::sync;
using namespace velk::floor;
using namespace Qt::StringLiterals;

namespace {

const QString kFloorLocation = u"loc-center"_s;
const QString kFloorPath = u"/api/pos/loc-center/floor"_s;

QStringList idsOf(const FloorDocument &doc)
{
    QStringList out;
    for (const auto &table : doc.tables)
        out.append(table->id.value_or(u"-"_s));
    return out;
}

// The body as the document would send it now, without the ids the service gave.
Json bodyWithoutIds(const FloorDocument &doc)
{
    Json body = doc.saveBody(u"u-owner"_s, u"Стол"_s);
    for (Json &table : body["tables"])
        table.erase("id");
    return body;
}

// JSON compared as its text, which Qt Test can print.
QString dumped(const Json &value)
{
    return QString::fromStdString(value.dump());
}

} // namespace

// Saving the floor plan against the stand-in: the body it gets, the reload
// that follows, refusals, and the edits held while a save runs.
class FloorEditorSaveTest : public QObject
{
    Q_OBJECT

private:
    standin::StandIn m_service;
    std::unique_ptr<InstalledStores> m_stores;
    std::unique_ptr<FloorEditor> m_editor;

    FloorEditor &editor() { return *m_editor; }
    const FloorDocument &doc() { return m_editor->document(); }

    ETable *tableById(const QString &id)
    {
        for (const auto &table : doc().tables) {
            if (table->id == id)
                return table.get();
        }
        return nullptr;
    }

    Json sentBody() const
    {
        const auto sent = m_service.logFor("PUT", kFloorPath);
        return sent.isEmpty() ? Json() : json::parse(sent.last().body);
    }

private slots:
    void initTestCase() { QVERIFY(m_service.listen()); }

    void init()
    {
        m_service.reset();
        m_stores = std::make_unique<InstalledStores>();
        velkHttp().identity().setBase(m_service.baseUrl());
        velkHttp().identity().setToken(m_service.issueToken(kFloorLocation));
        velktest::await(OfflineStore::instance().start(kFloorLocation));
        velktest::await(OfflineStore::instance().sync());
        m_editor = std::make_unique<FloorEditor>(OfflineStore::instance(), ServiceClient(kFloorLocation),
                                                 u"u-owner"_s);
    }

    void cleanup()
    {
        m_editor.reset();
        OfflineStore::instance().clear();
        m_stores.reset();
    }

    // New tables go without an id and come back with one; saved ids stay;
    // only saved tables' ids are deleted; empty names get numbers of their
    // own; a hall without items stays after the reload.
    void roundTrip()
    {
        QCOMPARE(doc().halls, (QStringList{u"Основной зал"_s, u"Терраса"_s}));
        QCOMPARE(editor().addHall(u"Пустой"_s), FloorEditor::HallAnswer::Done);
        editor().setCurrentHall(u"Основной зал"_s);
        editor().addTable(true);
        editor().addTable();
        editor().addTable();
        const QList<ETable *> added{doc().tables[7].get(), doc().tables[8].get(), doc().tables[9].get()};
        editor().change([&](FloorDocument &d) {
            added[0]->name = QString();
            added[1]->name = u"  "_s;
            added[2]->name = u" Угловой "_s;
            tableById(u"t-1"_s)->x = 12.5;
            tableById(u"t-1"_s)->y = 12.49;
            d.deletedTableIds.append(u"t-3"_s);
            d.tables.removeIf([](const auto &table) { return table->id == u"t-3"_s; });
            d.tables.removeIf([&](const auto &table) { return table.get() == added[2]; });
        });
        editor().addTable(); // added and deleted again before the save: nothing is sent for it
        editor().change([](FloorDocument &d) { d.tables.removeLast(); });

        const FloorEditor::SaveResult result = velktest::await(editor().save());
        QCOMPARE(result.outcome, FloorEditor::SaveOutcome::Saved);
        QCOMPARE(result.text, u"Схема сохранена"_s);
        QCOMPARE(m_service.count("PUT", kFloorPath), 1);

        const Json sent = sentBody();
        QCOMPARE(dumped(sent["userId"]), dumped(Json("u-owner")));
        QCOMPARE(dumped(sent["deletedTableIds"]), dumped(Json(Json::array({"t-3"}))));
        const Json &tables = sent["tables"];
        QCOMPARE(tables.size(), size_t(8));
        QCOMPARE(dumped(tables[0]["id"]), dumped(Json("t-1")));
        QCOMPARE(dumped(tables[0]["x"]), dumped(Json(13)));
        QCOMPARE(dumped(tables[0]["y"]), dumped(Json(12)));
        const Json &fresh = tables[3];
        QVERIFY(!fresh.contains("id"));
        QCOMPARE(dumped(fresh["name"]), dumped(Json("Стол 13")));
        QCOMPARE(dumped(fresh["shape"]), dumped(Json("circle")));
        QCOMPARE(dumped(tables[4]["name"]), dumped(Json("Стол 14")));
        QVERIFY(!tables[4].contains("id"));
        QCOMPARE(dumped(tables[7]["zone"]), dumped(Json("Терраса"))); // hall by hall, in hall order
        QCOMPARE(dumped(tables[7]["x"]), dumped(Json(nullptr)));      // an unplaced table

        // Reloaded from the refreshed snapshot: every table has an id of its own now.
        QVERIFY(!idsOf(doc()).contains(u"-"_s));
        const QStringList ids = idsOf(doc());
        QCOMPARE(QSet<QString>(ids.begin(), ids.end()).size(), 8);
        QCOMPARE(doc().tables.size(), 8);
        QVERIFY(!idsOf(doc()).contains(u"t-3"_s));
        QCOMPARE(doc().halls, (QStringList{u"Основной зал"_s, u"Терраса"_s, u"Пустой"_s}));
        QCOMPARE(doc().currentHall, u"Основной зал"_s);
        QVERIFY(!editor().unsaved());
        QVERIFY(!editor().saving());
        QVERIFY(!editor().canUndo());
        QCOMPARE(doc().deletedTableIds, QStringList());
    }

    void failedSave_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("toast");
        QTest::newRow("refused without a text") << 422 << QByteArray() << u"Ошибка сервера (422)"_s;
        QTest::newRow("refused with a text")
            << 409 << QByteArray(R"({"message":"За столом открыт счёт"})") << u"За столом открыт счёт"_s;
        QTest::newRow("service failure")
            << 500 << QByteArray() << u"Нет связи с сервером, схема не сохранена"_s;
        QTest::newRow("no answer") << 0 << QByteArray() << u"Нет связи с сервером, схема не сохранена"_s;
    }

    // The document, its history and the unsaved mark stay for another try.
    void failedSave()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, toast);
        standin::Script answer{.status = status, .body = body};
        answer.drop = status == 0;
        m_service.script("PUT", kFloorPath, answer);
        editor().addTable();
        const FloorEditor::SaveResult result = velktest::await(editor().save());
        QCOMPARE(result.outcome, FloorEditor::SaveOutcome::Failed);
        QCOMPARE(result.text, toast);
        QVERIFY(editor().unsaved());
        QVERIFY(!editor().saving());
        QVERIFY(editor().canUndo());
        QCOMPARE(doc().tables.size(), 8);
        QVERIFY(!doc().tables.last()->id);
    }

    void twoQuickTapsSendOnePut()
    {
        editor().addTable();
        auto first = editor().save();
        const FloorEditor::SaveResult second = velktest::await(editor().save());
        QCOMPARE(second.outcome, FloorEditor::SaveOutcome::Ignored);
        QCOMPARE(velktest::await(std::move(first)).outcome, FloorEditor::SaveOutcome::Saved);
        QCOMPARE(m_service.count("PUT", kFloorPath), 1);
    }

    // While the request runs (it cannot end before the event loop runs
    // again) nothing takes an edit, so the reload drops
    // nothing and no new table is sent twice.
    void editsAreHeldWhileSaving()
    {
        editor().addTable();
        const Json sent = bodyWithoutIds(doc());
        auto saving = editor().save();
        QVERIFY(editor().held());
        ETable *fresh = doc().tables.last().get();
        editor().startMove(fresh);
        editor().moveBy({50, 50});
        editor().endMove();
        QCOMPARE(editor().addHall(u"Веранда"_s), FloorEditor::HallAnswer::Nothing);
        editor().addTable();
        editor().undoStep();
        editor().setCurrentHall(u"Терраса"_s);
        QCOMPARE(dumped(bodyWithoutIds(doc())), dumped(sent));
        QCOMPARE(velktest::await(std::move(saving)).outcome, FloorEditor::SaveOutcome::Saved);
        QCOMPARE(dumped(bodyWithoutIds(doc())), dumped(sent));
        QVERIFY(!idsOf(doc()).contains(u"-"_s));
        QVERIFY(!editor().held());
    }

    void underlayAfterTheSave_data()
    {
        QTest::addColumn<int>("status");
        QTest::newRow("saved") << 200;
        QTest::newRow("failed") << 500;
    }

    // A picture whose upload ends during a save goes in once the save is
    // over, on top of the saved plan or the one kept for another try.
    void underlayAfterTheSave()
    {
        QFETCH(int, status);
        if (status != 200)
            m_service.script("PUT", kFloorPath, {.status = status});
        const auto placed = [&] {
            const EObj *picture = editor().underlay();
            return picture && picture->image == u"/plan.png"_s;
        };
        editor().addTable();
        auto saving = editor().save();
        editor().placeUnderlay(u"/plan.png"_s, 2000, 1000);
        QVERIFY(!placed());
        velktest::await(std::move(saving));
        QVERIFY(!editor().held());
        QVERIFY(placed());
        QCOMPARE(editor().underlay()->box().value_or(QRectF()), QRectF(0, 0, 1000, 500));
        QVERIFY(editor().unsaved());
        editor().undoStep();
        QVERIFY(!placed());
    }

    // The refresh after the save got no plan: the edited document stays,
    // held and not unsaved, until the store brings the saved plan.
    void reloadsWhenTheStoreBringsThePlan()
    {
        m_service.script("GET", u"/api/pos/loc-center/menu"_s, {.drop = true});
        editor().addTable();
        const FloorEditor::SaveResult result = velktest::await(editor().save());
        QCOMPARE(result.outcome, FloorEditor::SaveOutcome::Saved);
        QCOMPARE(doc().tables.size(), 8);
        QVERIFY(!doc().tables.last()->id); // the older snapshot was not taken for the saved plan
        QVERIFY(editor().held());
        QVERIFY(!editor().unsaved());
        editor().addTable();
        QCOMPARE(doc().tables.size(), 8);

        m_service.clearScripts();
        velktest::await(OfflineStore::instance().sync());
        QCOMPARE(doc().tables.size(), 8);
        QVERIFY(!idsOf(doc()).contains(u"-"_s));
        QVERIFY(!editor().held());
        editor().addTable();
        QCOMPARE(doc().tables.size(), 9);
    }
};

VELK_TEST(FloorEditorSaveTest)
#include "floor_editor_save_test.moc"
