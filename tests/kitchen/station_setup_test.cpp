/*
 * Checks the rules for editing, listing and grouping kitchen stations by calling the classes
 * directly, with no window and no service. Typed form values go into a StationDraft and come out
 * as a KitchenStationConfig, stored configs become row texts or a new id order through StationRow,
 * and product JSON becomes groups through StationGroup. Where a slot has a partner ending in
 * `_data`, the partner fills a table and Qt Test runs the slot once per row. The tests share no
 * state, so rows and slots can be added or reordered freely.
 */
#include "test_main.h"

#include "core/menu/kitchen_station_config.h"
#include "kitchen/station_draft.h"
#include "kitchen/station_group.h"
#include "kitchen/station_row.h"

#include <QTest>

// Lets a whole config be a cell of the rowTexts() table, since addColumn and QFETCH need a type
// known to Qt's meta-type system. The macro specialises a Qt template, so it has to stand outside
// any namespace.
Q_DECLARE_METATYPE(velk::core::KitchenStationConfig)

using namespace velk;
using namespace velk::core;
using namespace velk::kitchen;
using namespace Qt::StringLiterals;

namespace {

// "name@station" each; no "@": no `station` key; "@" alone: a blank one.
QList<Json> setupProducts(const QStringList &described)
{
    QList<Json> out;
    for (const QString &entry : described) {
        Json product = {{"id", entry.toStdString()}};
        // The first "@" splits the entry and -1 means there is none. "Хлеб" therefore gets no
        // `station` key, "Хлеб@" gets an empty one, and "Сок@   " gets one of three blanks, which
        // are three different inputs for the grouping.
        const qsizetype at = entry.indexOf(u'@');
        product["name"] = (at < 0 ? entry : entry.left(at)).toStdString();
        if (at >= 0)
            product["station"] = entry.mid(at + 1).toStdString();
        out.append(product);
    }
    return out;
}

// "key: a, b" each.
QStringList setupGroupTexts(const QList<StationGroup> &groups)
{
    // Flattens each group to one string, so a failed comparison prints readable text. The order of
    // groups and of names inside a group is kept, as both are part of what is checked.
    QStringList out;
    for (const StationGroup &group : groups)
        out.append(group.key + u": "_s + group.names.join(u", "_s));
    return out;
}

KitchenStationConfig setupStation(const QString &id)
{
    // The name is the id in capitals, so moves() would fail if the order were given in names ("A")
    // instead of ids ("a").
    return {.id = id, .name = id.toUpper()};
}

} // namespace

// The station form's result and rules, the station list's row texts and
// moves, and the products-by-station grouping.
class StationSetupTest : public QObject
{
    Q_OBJECT
private slots:
    void groups_data()
    {
        QTest::addColumn<QStringList>("products");
        QTest::addColumn<QStringList>("groups");
        // The blanks around the second station are cut before keys are compared, so both products
        // land under "Гриль".
        QTest::newRow("surrounding blanks are one station")
            << QStringList{u"Плов@Гриль"_s, u"Шашлык@ Гриль "_s} << QStringList{u"Гриль: Плов, Шашлык"_s};
        QTest::newRow("letter case makes two") << QStringList{u"Плов@Гриль"_s, u"Шашлык@гриль"_s}
                                               << QStringList{u"Гриль: Плов"_s, u"гриль: Шашлык"_s};
        // "Вода" names the fallback group outright and "Хлеб" has no station, yet they share one
        // group. It comes after "Бар" because it is the fallback, not because of its spelling.
        QTest::newRow("a station named like the no-station group joins it, last")
            << QStringList{u"Вода@Без станции"_s, u"Чай@Бар"_s, u"Хлеб"_s}
            << QStringList{u"Бар: Чай"_s, u"Без станции: Вода, Хлеб"_s};
        // A missing key, an empty station and a station of blanks all count as no station.
        QTest::newRow("no product with a station") << QStringList{u"Вода"_s, u"Хлеб@"_s, u"Сок@   "_s}
                                                   << QStringList{u"Без станции: Вода, Хлеб, Сок"_s};
        // Capital "B" sorts before "a", and Latin before Cyrillic "Я", so the order follows code
        // points and not a locale. "А" and "Г" keep their places from the product list.
        QTest::newRow("keys by character code, names in list order")
            << QStringList{u"Б@b"_s, u"А@B"_s, u"В@a"_s, u"Г@B"_s, u"Д@Я"_s}
            << QStringList{u"B: А, Г"_s, u"a: В"_s, u"b: Б"_s, u"Я: Д"_s};
    }

    void groups()
    {
        QFETCH(QStringList, products);
        QFETCH(QStringList, groups);
        // The title of the no-station group is handed in by the caller, and a product's own
        // station text is matched against that same title.
        QCOMPARE(setupGroupTexts(StationGroup::of(setupProducts(products), u"Без станции"_s)), groups);
    }

    void groupNamesMissingOrNotText()
    {
        // The first product has no name at all, the second has numbers where text belongs. The
        // number 7 is not turned into a station "7": that product goes to the no-station group,
        // and neither product adds any visible name text.
        const QList<Json> products = {Json{{"station", "Бар"}}, Json{{"name", 5}, {"station", 7}}};
        QCOMPARE(setupGroupTexts(StationGroup::of(products, u"Без станции"_s)),
                 (QStringList{u"Бар: "_s, u"Без станции: "_s}));
    }

    void ports_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("port");
        // 9100 is the fallback for any text that gives no usable port, so an empty field and a
        // wrong one end the same way.
        QTest::newRow("empty") << QString() << 9100;
        QTest::newRow("zero") << u"0"_s << 9100;
        QTest::newRow("two zeros") << u"00"_s << 9100;
        // One past the highest TCP port, 65535. The value is replaced by the fallback, not clamped
        // to the nearest valid port.
        QTest::newRow("above the range") << u"65536"_s << 9100;
        QTest::newRow("top of the range") << u"65535"_s << 65535;
        // Read as decimal with the zero ignored, so "080" gives 80.
        QTest::newRow("leading zero") << u"080"_s << 80;
        QTest::newRow("blanks around") << u" 9101 "_s << 9101;
        // Digits followed by a letter reject the whole text: the result is the fallback and not
        // 91.
        QTest::newRow("not a number") << u"91a"_s << 9100;
    }

    void ports()
    {
        QFETCH(QString, text);
        QFETCH(int, port);
        QCOMPARE(StationDraft::portOf(text), port);
    }

    // What a save sends for what was typed.
    void result_data()
    {
        // The first three data columns are typed in and the rest are expected. The optional
        // columns tell "not sent" from "sent as empty", which a plain QString or int could not do.
        QTest::addColumn<bool>("usb");
        QTest::addColumn<QString>("ip");
        QTest::addColumn<QString>("dupIp");
        QTest::addColumn<QString>("backupIp");
        QTest::addColumn<QString>("printerIp");
        QTest::addColumn<std::optional<QString>>("windowsPrinter");
        QTest::addColumn<std::optional<QString>>("duplicateIp");
        QTest::addColumn<std::optional<int>>("duplicatePort");
        QTest::addColumn<std::optional<QString>>("backup");
        QTest::addColumn<std::optional<int>>("backupPort");
        // Each cell must have exactly its column's type, so the unset values are typed optionals.
        // A bare std::nullopt would not match the column.
        const std::optional<QString> none;
        const std::optional<int> noPort;
        // An address of blanks is trimmed to empty. The duplicate and backup ports stay unset
        // although result() types text into both fields, because a port is sent only along with
        // its address.
        QTest::newRow("network, address empty: the till's printer")
            << false << u"  "_s << QString() << QString() << QString() << none << none << noPort << none
            << noPort;
        // The typed duplicate port 77777 is out of range and becomes 9100, while the backup port
        // "080" becomes 80. A host name passes as an address just like an IP.
        QTest::newRow("network with all three printers")
            << false << u" 10.0.0.5 "_s << u"10.0.0.6"_s << u"kitchen-2.local"_s << u"10.0.0.5"_s << none
            << std::optional<QString>(u"10.0.0.6"_s) << std::optional<int>(9100)
            << std::optional<QString>(u"kitchen-2.local"_s) << std::optional<int>(80);
        // The typed network address is dropped in this mode and the queue name is sent instead. In
        // the two rows above, the same queue name is typed but left out.
        QTest::newRow("spooler: no address, the queue")
            << true << u"10.0.0.5"_s << QString() << QString() << QString()
            << std::optional<QString>(u"Кухня"_s) << none << noPort << none << noPort;
    }

    void result()
    {
        QFETCH(bool, usb);
        QFETCH(QString, ip);
        QFETCH(QString, dupIp);
        QFETCH(QString, backupIp);
        StationDraft draft;
        draft.name = u"  Гриль "_s;
        draft.usb = usb;
        draft.windowsPrinter = u"Кухня"_s;
        draft.ip = ip;
        // Too large on purpose: the port check below then proves that the fallback is applied on
        // the way into the config.
        draft.port = u"65536"_s;
        draft.dupIp = dupIp;
        draft.dupPort = u"77777"_s;
        draft.backupIp = backupIp;
        draft.backupPort = u"080"_s;
        draft.combined = true;
        const KitchenStationConfig c = draft.config();
        // A draft that was not opened from a stored station has no id to send.
        QCOMPARE(c.id, QString());
        QCOMPARE(c.name, u"Гриль"_s);
        // QTEST looks up the expected cell by column name and uses the type of the actual value,
        // so a changed field type needs the same change in result_data().
        QTEST(c.printerIp, "printerIp");
        // The port goes in both modes.
        QCOMPARE(c.printerPort, 9100);
        QTEST(c.windowsPrinter, "windowsPrinter");
        QTEST(c.duplicatePrinterIp, "duplicateIp");
        QTEST(c.duplicatePrinterPort, "duplicatePort");
        QTEST(c.backupPrinterIp, "backup");
        QTEST(c.backupPrinterPort, "backupPort");
        QVERIFY(c.combinedTicket);
    }

    // An edited station opens as stored and keeps its id.
    void editedStation()
    {
        // Holds both an address and a queue, and a duplicate printer without a port, so that
        // opening it has to pick a mode and fill in a default.
        const KitchenStationConfig stored{.id = u"ks-1"_s,
                                          .name = u"Бар"_s,
                                          .printerIp = u"10.0.0.9"_s,
                                          .printerPort = 9101,
                                          .windowsPrinter = u"Бар USB"_s,
                                          .duplicatePrinterIp = u"10.0.0.7"_s,
                                          .combinedTicket = true};
        StationDraft draft(stored);
        QVERIFY(!draft.isNew());
        // The mode is derived from the stored queue name, which wins over the stored address.
        QVERIFY(draft.usb);
        QCOMPARE(draft.port, u"9101"_s);
        // No duplicate port is stored, so the field opens on the default instead of being empty.
        QCOMPARE(draft.dupPort, u"9100"_s);
        QCOMPARE(draft.backupIp, QString());
        // Taken before any edit, as the reference for whether the form has changed.
        const Snapshot opened = draft.snapshot();
        QCOMPARE(draft.config().id, u"ks-1"_s);
        // Blanks around an unchanged port must not count as an edit, so the snapshot compares the
        // meaning of the field and not its raw text.
        draft.port = u" 9101 "_s;
        QVERIFY(sameSnapshot(draft.snapshot(), opened));
        // The port still has its blanks here, so the difference found next comes from this flag
        // alone.
        draft.combined = false;
        QVERIFY(!sameSnapshot(draft.snapshot(), opened));

        QVERIFY(StationDraft().isNew());
        QCOMPARE(StationDraft().port, u"9100"_s);
    }

    void canSave_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("usb");
        QTest::addColumn<QString>("queue");
        QTest::addColumn<bool>("allowed");
        // No address is set, and that is allowed: a network station without one uses the till's
        // printer.
        QTest::newRow("network with a name") << u"Бар"_s << false << QString() << true;
        QTest::newRow("blank name") << u"   "_s << false << QString() << false;
        QTest::newRow("spooler without a queue") << u"Бар"_s << true << QString() << false;
        // The queue is judged after trimming, so blanks are as good as nothing and block the save.
        QTest::newRow("spooler, queue of blanks") << u"Бар"_s << true << u"  "_s << false;
        QTest::newRow("spooler with a queue") << u"Бар"_s << true << u"Кухня"_s << true;
    }

    void canSave()
    {
        QFETCH(QString, name);
        QFETCH(bool, usb);
        QFETCH(QString, queue);
        StationDraft draft;
        draft.name = name;
        draft.usb = usb;
        draft.windowsPrinter = queue;
        QTEST(draft.canSave(), "allowed");
    }

    void offeredPrinters_data()
    {
        QTest::addColumn<QStringList>("installed");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QStringList>("offered");
        // The stored choice stays on offer even when the system no longer lists it, so opening the
        // form does not lose it. It is appended, leaving the installed order alone.
        QTest::newRow("a queue no longer installed comes last")
            << QStringList{u"A"_s, u"B"_s} << u"Old"_s << QStringList{u"A"_s, u"B"_s, u"Old"_s};
        QTest::newRow("an installed choice once")
            << QStringList{u"A"_s, u"B"_s} << u"A"_s << QStringList{u"A"_s, u"B"_s};
        // An empty choice adds no entry, so the list stays empty instead of holding one blank
        // line.
        QTest::newRow("none installed, none chosen") << QStringList() << QString() << QStringList();
        QTest::newRow("none installed, the stored one") << QStringList() << u"Old"_s << QStringList{u"Old"_s};
    }

    void offeredPrinters()
    {
        QFETCH(QStringList, installed);
        QFETCH(QString, chosen);
        StationDraft draft;
        draft.printers = installed;
        draft.windowsPrinter = chosen;
        QTEST(draft.offeredPrinters(), "offered");
    }

    void rowTexts_data()
    {
        QTest::addColumn<KitchenStationConfig>("station");
        QTest::addColumn<QString>("printer");
        QTest::addColumn<QString>("badges");
        // With a queue set, the address is not shown at all, in the same way that a stored queue
        // decides the mode of the form.
        QTest::newRow("queue wins over an address")
            << KitchenStationConfig{.printerIp = u"10.0.0.5"_s, .windowsPrinter = u"Кухня"_s} << u"Кухня"_s
            << QString();
        QTest::newRow("address and port")
            << KitchenStationConfig{.printerIp = u"10.0.0.5"_s, .printerPort = 9101} << u"10.0.0.5:9101"_s
            << QString();
        // An address of blanks counts as no address, so the row names the till's printer.
        QTest::newRow("neither: the till's printer")
            << KitchenStationConfig{.printerIp = u"  "_s} << u"Принтер кассы"_s << QString();
        // The badges follow a fixed order of duplicate, backup, combined ticket, and the separator
        // stands between them but not at either end.
        QTest::newRow("three badges in order")
            << KitchenStationConfig{.duplicatePrinterIp = u"10.0.0.6"_s,
                                    .backupPrinterIp = u"10.0.0.7"_s,
                                    .combinedTicket = true}
            << u"Принтер кассы"_s << u"Дубль: 10.0.0.6  ·  Резерв: 10.0.0.7  ·  Сводный чек"_s;
        // The duplicate address is set but empty, which must read the same as unset. The separator
        // disappears along with the missing badge.
        QTest::newRow("empty addresses give no badge")
            << KitchenStationConfig{.duplicatePrinterIp = QString(), .backupPrinterIp = u"10.0.0.7"_s}
            << u"Принтер кассы"_s << u"Резерв: 10.0.0.7"_s;
    }

    void rowTexts()
    {
        QFETCH(KitchenStationConfig, station);
        const StationRow row = StationRow::of(station);
        QTEST(row.printer, "printer");
        QTEST(row.badges, "badges");
    }

    void moves_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("delta");
        QTest::addColumn<QStringList>("order");
        // The station at index 1 changes places with its neighbour at 1 - 1 = 0, so a, b, c
        // becomes b, a, c.
        QTest::newRow("second up") << 1 << -1 << QStringList{u"b"_s, u"a"_s, u"c"_s};
        QTest::newRow("second down") << 1 << 1 << QStringList{u"a"_s, u"c"_s, u"b"_s};
        // The target 0 - 1 = -1 lies outside the list, so the order comes back unchanged, neither
        // wrapped round nor shortened.
        QTest::newRow("first up stays") << 0 << -1 << QStringList{u"a"_s, u"b"_s, u"c"_s};
        // The target 2 + 1 = 3 equals the list's size, the first index past the end, so nothing
        // moves.
        QTest::newRow("last down stays") << 2 << 1 << QStringList{u"a"_s, u"b"_s, u"c"_s};
    }

    void moves()
    {
        QFETCH(int, index);
        QFETCH(int, delta);
        const QList<KitchenStationConfig> stations = {setupStation(u"a"_s), setupStation(u"b"_s),
                                                      setupStation(u"c"_s)};
        QTEST(StationRow::movedOrder(stations, index, delta), "order");
    }
};

VELK_TEST(StationSetupTest)
#include "station_setup_test.moc"
