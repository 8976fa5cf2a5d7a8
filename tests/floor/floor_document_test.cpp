#include "test_main.h"
#include "test_paths.h"

#include "floor/editor/floor_document.h"

#include <QFile>
#include <QTest>

using namespace velk;
using namespace velk::platform;
using namespace velk::core;
using namespace velk::floor;
using namespace Qt::StringLiterals;

namespace {

template <typename Item> std::shared_ptr<Item> placedAt(QString zone, const QRectF &box)
{
    auto item = std::make_shared<Item>();
    item->zone = std::move(zone);
    item->x = box.x();
    item->y = box.y();
    item->width = box.width();
    item->height = box.height();
    return item;
}

std::shared_ptr<ETable> docTable(const QString &name, std::optional<QString> id = {}, QString zone = {})
{
    auto table = placedAt<ETable>(std::move(zone), QRectF(100, 100, 100, 80));
    table->id = std::move(id);
    table->name = name;
    return table;
}

std::shared_ptr<EObj> docObject(const QString &kind, QString zone = {})
{
    auto object = placedAt<EObj>(std::move(zone), QRectF(0, 0, 50, 50));
    object->kind = kind;
    return object;
}

} // namespace

// The editor's document without widgets: the views, the load, the body a
// save sends, numbering, free spots and drawing order.
class FloorDocumentTest : public QObject
{
    Q_OBJECT

private slots:
    void viewsRound_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("units");
        QTest::newRow("half up") << 12.5 << 13;
        QTest::newRow("just below half") << 12.49 << 12;
        QTest::newRow("negative half away from zero") << -12.5 << -13;
        QTest::newRow("whole") << 40.0 << 40;
    }

    void viewsRound()
    {
        QFETCH(double, value);
        QFETCH(int, units);
        ETable table;
        table.x = value;
        table.y = value;
        table.width = value;
        table.height = value;
        const MenuTable view = table.view();
        QCOMPARE(view.x, units);
        QCOMPARE(view.width, units);
        QCOMPARE(view.id, QString()); // a new table has no id
        EObj object;
        object.x = value;
        object.height = value;
        QCOMPARE(object.view().x, units);
        QCOMPARE(object.view().height, units);
    }

    // Halls in order of first appearance; a decor object without a zone goes
    // to the first hall; an empty plan is the unnamed hall alone.
    void load()
    {
        FloorDocument doc;
        doc.load({}, {});
        QCOMPARE(doc.halls, QStringList{QString()});
        QCOMPARE(doc.currentHall, QString());

        MenuTable placed{.id = u"t-1"_s, .name = u"1"_s, .zone = u"Терраса"_s, .x = 10, .y = 20};
        MenuTable unplaced{.id = u"t-2"_s, .name = u"2"_s};
        FloorObject loose;
        loose.kind = u"circle"_s;
        doc.load({placed, unplaced}, {loose});
        QCOMPARE(doc.halls, (QStringList{u"Терраса"_s, QString()}));
        QCOMPARE(doc.currentHall, QString()); // still one of the halls, so it stays
        QCOMPARE(doc.tables[0]->x, 10.0);
        QCOMPARE(doc.objects[0]->zone, u"Терраса"_s);
        doc.load({placed}, {});
        QCOMPARE(doc.currentHall, u"Терраса"_s);
        doc.load({unplaced, placed}, {loose});
        QCOMPARE(doc.tables[0]->zone, QString());
        QVERIFY(!doc.tables[0]->placed());
        QCOMPARE(doc.objects[0]->zone, QString()); // the first hall is the unnamed one
    }

    // Key order, `id` only when known, nulls for the unnamed hall and an
    // unplaced table, trimmed names, consecutive numbers for empty ones,
    // items hall by hall.
    void saveBody()
    {
        FloorDocument doc;
        doc.halls = {QString(), u"Терраса"_s};
        auto terrace = docTable(u" 6 "_s, u"t-6"_s, u"Терраса"_s);
        auto saved = docTable(u"Стол 5"_s, u"t-5"_s);
        saved->x = 12.5;
        saved->y = 12.49;
        saved->round = true;
        saved->fontSize = 18;
        saved->rotation = 90;
        auto unplaced = docTable(u"   "_s);
        unplaced->x.reset();
        unplaced->y.reset();
        auto empty = docTable(QString());
        doc.tables = {terrace, saved, unplaced, empty};
        doc.deletedTableIds = {u"t-9"_s};
        auto picture = docObject(u"image"_s, u"Терраса"_s);
        picture->image = u"/uploads/floor/plan.png"_s;
        picture->textRotation = 90;
        auto wall = docObject(u"rect"_s);
        wall->color = u"#55555C"_s;
        wall->label = u"Бар"_s;
        wall->width = 300.5;
        doc.objects = {picture, wall};

        QFile file(velktest::besideProgram(VELK_TEST_DATA "/floor_save_body.json"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const Json expected = json::parse(file.readAll());
        // Bytes, not values: the key order is part of the body.
        QCOMPARE(QString::fromStdString(doc.saveBody(u"u-owner"_s, u"Стол"_s).dump()),
                 QString::fromStdString(expected.dump()));
    }

    void emptyPlanBody()
    {
        FloorDocument doc;
        doc.load({}, {});
        QCOMPARE(QString::fromStdString(doc.saveBody(u"u-1"_s, u"Стол"_s).dump()),
                 QStringLiteral("{\"userId\":\"u-1\",\"tables\":[],\"deletedTableIds\":[],\"objects\":[]}"));
    }

    void nextNumber_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<quint64>("next");
        QTest::newRow("digits, trailing space, letter")
            << QStringList{u"Стол 2"_s, u"10 "_s, u"A"_s} << quint64(11);
        QTest::newRow("no number") << QStringList{u"Бар"_s, u"1a"_s} << quint64(1);
        QTest::newRow("no tables") << QStringList{} << quint64(1);
        QTest::newRow("leading zeros") << QStringList{u"007"_s} << quint64(8);
        QTest::newRow("last run of digits") << QStringList{u"12-3"_s} << quint64(4);
        QTest::newRow("beyond 64 bits counts as none")
            << QStringList{u"Стол 5"_s, u"Стол 99999999999999999999"_s} << quint64(6);
        QTest::newRow("largest 64-bit number has no successor")
            << QStringList{u"Стол 5"_s, u"18446744073709551615"_s} << quint64(6);
        QTest::newRow("other digits than ASCII") << QStringList{u"Стол ٣"_s} << quint64(1);
    }

    void nextNumber()
    {
        QFETCH(QStringList, names);
        QFETCH(quint64, next);
        FloorDocument doc;
        QString hall;
        for (const QString &name : names) {
            doc.tables.append(docTable(name, {}, hall));
            hall += u"x"_s; // numbers count across halls
        }
        QCOMPARE(doc.nextNumber(), next);
    }

    // The first raster point 10 units clear of everything in the hall,
    // pictures included; other halls and unplaced tables take no room.
    void freeSpot()
    {
        FloorDocument doc;
        QCOMPARE(doc.freeSpot(300, 12), QPointF(20, 20));
        auto wall = docObject(u"rect"_s);
        wall->x = 20;
        wall->y = 20;
        wall->width = 300;
        wall->height = 12;
        doc.objects.append(wall);
        QCOMPARE(doc.freeSpot(300, 12), QPointF(340, 20));
        auto elsewhere = docObject(u"rect"_s, u"Терраса"_s);
        elsewhere->width = 1000;
        elsewhere->height = 700;
        doc.objects.append(elsewhere);
        auto unplaced = docTable(u"1"_s);
        unplaced->x.reset();
        unplaced->y.reset();
        doc.tables.append(unplaced);
        QCOMPARE(doc.freeSpot(300, 12), QPointF(340, 20));
        auto picture = docObject(u"image"_s);
        picture->width = 1000;
        picture->height = 700;
        doc.objects.append(picture);
        QCOMPARE(doc.freeSpot(300, 12), QPointF(20, 20)); // nothing free: on top
    }

    // A table's chairs stand 14 units out of its box: a new table keeps them
    // and its own 10 units apart, so neighbours' chairs never overlap. A
    // table without seats has no chairs to keep clear.
    void freeSpotKeepsChairsApart_data()
    {
        QTest::addColumn<int>("placedSeats");
        QTest::addColumn<int>("newSeats");
        QTest::addColumn<QPointF>("spot");
        // The placed table covers x 100..200; 200 + 10 is free for a bare box.
        QTest::newRow("object beside a bare table") << 0 << 0 << QPointF(220, 20);
        QTest::newRow("object beside seats") << 4 << 0 << QPointF(240, 20);
        // 200 + 14 + 10 + 14 = 238.
        QTest::newRow("table beside seats") << 4 << 4 << QPointF(240, 20);
        QTest::newRow("table beside a bare table") << 0 << 4 << QPointF(240, 20);
    }

    void freeSpotKeepsChairsApart()
    {
        QFETCH(int, placedSeats);
        QFETCH(int, newSeats);
        QFETCH(QPointF, spot);
        FloorDocument doc;
        auto placed = docTable(u"1"_s);
        placed->y = 0;
        placed->height = 700;
        placed->seats = placedSeats;
        doc.tables.append(placed);
        QCOMPARE(doc.freeSpot(100, 80, newSeats), spot);
    }

    // Pictures first, the other objects layer by layer in list order, then
    // the placed tables.
    void hallItemsOrder()
    {
        FloorDocument doc;
        auto table = docTable(u"1"_s);
        auto unplaced = docTable(u"2"_s);
        unplaced->x.reset();
        unplaced->y.reset();
        auto label = docObject(u"label"_s);
        auto zone = docObject(u"rect"_s);
        zone->color = u"#6D28D9"_s;
        zone->label = u"Сцена"_s;
        zone->width = 240;
        zone->height = 120;
        auto picture = docObject(u"image"_s);
        auto otherHall = docObject(u"rect"_s, u"Терраса"_s);
        doc.tables = {table, unplaced};
        doc.objects = {label, zone, picture, otherHall};
        const QList<EItem *> items = doc.hallItems();
        QCOMPARE(items, (QList<EItem *>{picture.get(), zone.get(), label.get(), table.get()}));
    }
};

VELK_TEST(FloorDocumentTest)
#include "floor_document_test.moc"
