/*
 * Checks how the JSON snapshot of a menu becomes a typed Menu by two routes: Menu::fromJson, which
 * walks a parsed tree, and MenuReader::read, which works from the text. Menus are compared through
 * dumpMenu, and readsAsTheTree requires both routes to give the same menu or the same refusal. Two
 * tables each apply single changes to one good fixture, to separate what must fail the whole read
 * from what is tolerated. Other tests cover product lookup by id and barcode, labels, picture
 * addresses and the receipt header. The HTTP base and the interface language are shared state, so
 * init saves them and cleanup restores them around each test.
 */
#include "test_main.h"
#include "test_paths.h"

#include "menu_dump.h"

#include "core/http/http.h"
#include "core/menu/menu.h"
#include "core/menu/menu_reader.h"

#include "i18n/current_language.h"

#include <QFile>
#include <QTest>

using namespace Qt::StringLiterals;

using namespace velk;
using namespace velk::platform;
using namespace velk::i18n;
using namespace velk::core;

namespace {

// A fixed base lets the rows write out full picture addresses: "/a.png" in a snapshot reads as
// this text followed by "/a.png".
const QString kBase = u"https://api.test.velk"_s;

Json loadJson(const QString &name)
{
    // The slash is joined to VELK_TEST_DATA at compile time, so that macro has to be a string
    // literal.
    QFile file(velktest::besideProgram(VELK_TEST_DATA "/") + name);
    // Without its data file no test here means anything, so the whole program stops instead of
    // failing one test.
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot open %s", qPrintable(file.fileName()));
    return json::parse(file.readAll());
}

// Applies one change at a JSON pointer: a value to put there, or none to
// remove the key or element.
void mutate(Json &doc, const QString &pointer, const QString &value)
{
    // A pointer names a place by keys and indexes: "/products/1/id" is the id of the second
    // product.
    const Json::json_pointer at(json::toStd(pointer));
    // Tests for a null QString, not an empty one. A JSON null is asked for with the text "null",
    // which is a non-null QString and goes on to the assignment below.
    if (value.isNull()) {
        // at() throws when the parent does not exist, so a wrong path in a row fails here and does
        // not pass unnoticed.
        Json &parent = doc.at(at.parent_pointer());
        // The last step of the pointer is text either way: an index to convert for an array, a key
        // to use as it is for an object.
        if (parent.is_array())
            parent.erase(std::stoul(at.back()));
        else
            parent.erase(at.back());
        return;
    }
    // The value is parsed, so a JSON string needs its own quotes: 5 puts a number and "5" a text.
    // A key that does not exist yet is created, which lets a row add "/extra".
    doc[at] = json::parse(value.toUtf8());
}

// How a read of a snapshot's text ended: the menu's dump, or the kind of
// refusal (with the place and reason for a shape error).
struct MenuReadOutcome
{
    // Set only when the read succeeded.
    std::optional<Json> dump;
    // Empty after a successful read; otherwise never empty, so exactly one of the two members
    // carries the result.
    QString refusal;
};

// Takes the read as a callable so that it runs inside the try, along with any parsing it does.
// Exceptions of other types pass through and fail the test.
template <typename Read> MenuReadOutcome menuReadOf(Read read)
{
    try {
        return {dumpMenu(read()), {}};
    } catch (const JsonShapeError &error) {
        // The message goes into the outcome, so two shape refusals are equal only if they name the
        // same place and reason.
        return {std::nullopt, u"shape: "_s + QString::fromUtf8(error.what())};
    } catch (const JsonFormatError &) {
        // The message is dropped here: both routes only have to agree that the text is not
        // acceptable JSON, not on how they word it.
        return {std::nullopt, u"not JSON"_s};
    }
}

// The one-pass reader makes of a text what the whole tree makes of it: the
// same menu, or the same refusal at the same place.
void readsAsTheTree(const QByteArray &text)
{
    // Parsing sits inside the lambda so that a format error becomes an outcome. Both reads finish
    // before anything is compared.
    const MenuReadOutcome tree = menuReadOf([&] { return Menu::fromJson(json::parse(text)); });
    const MenuReadOutcome reader = menuReadOf([&] { return MenuReader::read(text); });
    // QCOMPARE leaves this helper on a mismatch. Past it the refusals are equal, so either both
    // dumps are set or neither is, and if they differ below then both hold a value to dereference.
    QCOMPARE(reader.refusal, tree.refusal);
    if (reader.dump != tree.dump)
        QFAIL(qPrintable(u"the reader's menu differs: "_s +
                         QString::fromStdString(Json::diff(*tree.dump, *reader.dump).dump(1))));
}

} // namespace

class MenuTest : public QObject
{
    Q_OBJECT

    QString m_savedBase;
    // Both members hold the shared state from init until cleanup.
    QString m_savedLanguage;

private slots:
    // Qt Test calls this before each test function, and before each row of one that has a table.
    void init()
    {
        m_savedBase = velkHttp().identity().base();
        m_savedLanguage = currentLanguage();
        // Has to be in place before a snapshot is read, because picture addresses are completed
        // during the read.
        velkHttp().identity().setBase(kBase);
    }
    // Runs after a failed test as well, so a base or language changed halfway through does not
    // reach the next one.
    void cleanup()
    {
        velkHttp().identity().setBase(m_savedBase);
        CurrentLanguage::instance().setCode(m_savedLanguage);
    }

    // The realistic snapshot, every record kind in it, read into the typed
    // model: the dump is checked against a reviewed golden file. Set
    // VELK_UPDATE_GOLDEN=1 to rewrite the golden after a deliberate change.
    void fixtureMatchesGolden()
    {
        const Menu menu = Menu::fromJson(loadJson(u"menu_snapshot.json"_s));
        const Json dump = dumpMenu(menu);
        const QString goldenPath = velktest::besideProgram(VELK_TEST_DATA "/menu_golden.json");
        if (qEnvironmentVariableIsSet("VELK_UPDATE_GOLDEN")) {
            // The file lives in this block only, so it is flushed and closed before the golden is
            // loaded below.
            QFile out(goldenPath);
            QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
            out.write(QByteArray::fromStdString(dump.dump(2) + '\n'));
        }
        // Read after the optional rewrite, so an updating run still checks that the file it has
        // just written reads back equal to the dump.
        const Json golden = loadJson(u"menu_golden.json"_s);
        if (dump != golden) {
            // The difference is a patch that turns the golden into the dump: what it adds or
            // replaces is what the new menu has.
            const Json diff = Json::diff(golden, dump);
            QFAIL(qPrintable(u"dump differs from the golden: "_s + QString::fromStdString(diff.dump(1))));
        }
        // The second route needs the text itself, not the tree loadJson returns, and it is held to
        // the same golden.
        QFile text(velktest::besideProgram(VELK_TEST_DATA "/menu_snapshot.json"));
        QVERIFY(text.open(QIODevice::ReadOnly));
        QVERIFY(dumpMenu(MenuReader::read(text.readAll())) == golden);
    }

    // One change to a good snapshot that must fail the whole read.
    void brokenSnapshotFailsWhole_data()
    {
        QTest::addColumn<QString>("pointer");
        QTest::addColumn<QString>("value"); // null: remove
        // A default-constructed QString is null, which mutate takes as a request to remove.
        const QString remove;
        QTest::newRow("currency missing") << u"/currency"_s << remove;
        QTest::newRow("currency a number") << u"/currency"_s << u"5"_s;
        QTest::newRow("categories missing") << u"/categories"_s << remove;
        // For a required list, null is refused just as a missing key is. For "/tables" null is
        // tolerated, as the other table shows.
        QTest::newRow("categories null") << u"/categories"_s << u"null"_s;
        QTest::newRow("categories an object") << u"/categories"_s << u"{}"_s;
        QTest::newRow("products missing") << u"/products"_s << remove;
        QTest::newRow("product not an object") << u"/products/0"_s << u"\"p\""_s;
        QTest::newRow("product id missing") << u"/products/1/id"_s << remove;
        QTest::newRow("categoryId null") << u"/products/1/categoryId"_s << u"null"_s;
        QTest::newRow("basePrice missing") << u"/products/2/basePrice"_s << remove;
        QTest::newRow("basePrice a text") << u"/products/2/basePrice"_s << u"\"100\""_s;
        // A number is not taken for a boolean here, unlike the capability switches, where a wrong
        // type simply reads as off.
        QTest::newRow("isGiftCertificate a number") << u"/products/4/isGiftCertificate"_s << u"1"_s;
        QTest::newRow("image a number") << u"/products/0/image"_s << u"7"_s;
        QTest::newRow("variant not an object") << u"/products/0/variants/1"_s << u"\"v\""_s;
        QTest::newRow("variant priceDelta missing") << u"/products/0/variants/0/priceDelta"_s << remove;
        QTest::newRow("modifier priceDelta a text")
            << u"/products/0/modifierGroups/0/modifiers/1/priceDelta"_s << u"\"3\""_s;
        QTest::newRow("modifier group id missing") << u"/products/0/modifierGroups/1/id"_s << remove;
        QTest::newRow("maxSelect a text") << u"/products/0/modifierGroups/0/maxSelect"_s << u"\"3\""_s;
        QTest::newRow("missing component name") << u"/products/0/missingComponents/0/name"_s << remove;
        QTest::newRow("variants an object") << u"/products/0/variants"_s << u"{}"_s;
        // Categories and quick menus insist on a map of languages, while a product's name may also
        // be a plain text or a number; see the name rows of toleratedChange_data.
        QTest::newRow("category name a text") << u"/categories/0/name"_s << u"\"Горячее\""_s;
        QTest::newRow("category name missing") << u"/categories/0/name"_s << remove;
        QTest::newRow("category color a number") << u"/categories/0/color"_s << u"255"_s;
        QTest::newRow("quick menu name a text") << u"/quickMenus/0/name"_s << u"\"Обед\""_s;
        QTest::newRow("quick menu productIds missing") << u"/quickMenus/0/productIds"_s << remove;
        QTest::newRow("popular id a number") << u"/popularProductIds/0"_s << u"5"_s;
        QTest::newRow("stop list a text") << u"/stopListProductIds"_s << u"\"p-tea\""_s;
        QTest::newRow("table seats a text") << u"/tables/0/seats"_s << u"\"4\""_s;
        QTest::newRow("table shape a number") << u"/tables/0/shape"_s << u"1"_s;
        // The list of tables may be null, but a null element within it may not.
        QTest::newRow("table null") << u"/tables/1"_s << u"null"_s;
        QTest::newRow("floor object x a text") << u"/floorObjects/0/x"_s << u"\"0\""_s;
        QTest::newRow("loyalty a number") << u"/loyalty"_s << u"5"_s;
        QTest::newRow("bonusPercent a text") << u"/loyalty/bonusPercent"_s << u"\"5\""_s;
        QTest::newRow("payment label missing") << u"/paymentMethods/0/label"_s << remove;
        QTest::newRow("aggregator key null") << u"/aggregators/0/key"_s << u"null"_s;
        QTest::newRow("receipt settings a list") << u"/receiptSettings"_s << u"[]"_s;
        // The raster must be an object. Inside it the rules differ by field: a width of the wrong
        // type fails, while data of the wrong type reads as no bytes.
        QTest::newRow("logo raster a text") << u"/receiptSettings/logoRaster"_s << u"\"x\""_s;
        QTest::newRow("logo width a text") << u"/receiptSettings/logoRaster/width"_s << u"\"16\""_s;
        QTest::newRow("footer phrase a number") << u"/receiptSettings/footerPhrases/0"_s << u"1"_s;
        QTest::newRow("showLogo a text") << u"/receiptSettings/showLogo"_s << u"\"yes\""_s;
        QTest::newRow("board a text") << u"/board"_s << u"\"x\""_s;
        // The settings must be an object, although a single setting of the wrong type falls back
        // to its default.
        QTest::newRow("board settings a number") << u"/board/settings"_s << u"1"_s;
        QTest::newRow("board logo a number") << u"/board/logo"_s << u"5"_s;
        QTest::newRow("board brand a boolean") << u"/board/brand"_s << u"false"_s;
        QTest::newRow("promotion kind missing") << u"/promotions/0/kind"_s << remove;
        QTest::newRow("minSubtotal a text") << u"/promotions/0/minSubtotal"_s << u"\"1\""_s;
        QTest::newRow("preset id missing") << u"/discountPresets/2/id"_s << remove;
        // The last step of this pointer is a key of the prices object, which is keyed by product
        // id.
        QTest::newRow("rule price a text") << u"/priceRules/0/prices/p-tea"_s << u"\"1500\""_s;
        QTest::newRow("rule prices a list") << u"/priceRules/0/prices"_s << u"[]"_s;
        QTest::newRow("rule day a text") << u"/priceRules/0/daysOfWeek/0"_s << u"\"Mon\""_s;
        QTest::newRow("rule day null") << u"/priceRules/0/daysOfWeek/0"_s << u"null"_s;
        QTest::newRow("station printerIp missing") << u"/kitchenStations/0/printerIp"_s << remove;
        QTest::newRow("station port a text") << u"/kitchenStations/1/backupPrinterPort"_s << u"\"9100\""_s;
        QTest::newRow("service charge a text") << u"/serviceChargePercent"_s << u"\"10\""_s;
        // Absent is fine and reads as an empty text; present with the wrong type is not.
        QTest::newRow("organizationId a number") << u"/organizationId"_s << u"7"_s;
        QTest::newRow("locationName a number") << u"/locationName"_s << u"1"_s;
        QTest::newRow("cover a number") << u"/loginCoverImage"_s << u"1"_s;
    }
    void brokenSnapshotFailsWhole()
    {
        QFETCH(QString, pointer);
        QFETCH(QString, value);
        // Loaded again for each row, since mutate changes the document in place.
        Json doc = loadJson(u"menu_snapshot.json"_s);
        // If the fixture itself did not read, this would throw here, so the exception expected
        // below can only come from the change.
        Menu::fromJson(doc); // the unchanged fixture reads
        mutate(doc, pointer, value);
        QVERIFY_THROWS_EXCEPTION(JsonShapeError, Menu::fromJson(doc));
        // The changed tree goes back to text because the one-pass reader takes text. It must
        // refuse with the same message.
        readsAsTheTree(json::dump(doc));
    }

    // An empty array is good JSON, so the refusal is about shape and not format.
    void notAnObjectFails() { QVERIFY_THROWS_EXCEPTION(JsonShapeError, Menu::fromJson(Json::array())); }

    // Texts where reading product by product could part from reading the
    // whole tree: the products list where the reader takes it apart, and
    // elsewhere, where it must not.
    void readerTakesTextAsTheTreeDoes_data()
    {
        QTest::addColumn<QByteArray>("text");
        // Left open after a comma, so that each row can add its own "products" and close the
        // object.
        const QByteArray head = R"({"currency":"сум","categories":[],)";
        // A product with just the required keys and a name, good on its own; the rows put it
        // beside broken ones.
        const QByteArray tea = R"({"id":"p-tea","categoryId":"c","name":{"ru":"Чай"},"basePrice":500})";
        QTest::newRow("two products") << head + R"("products":[)" + tea + "," + tea + "]}";
        QTest::newRow("no products") << head + R"("products":[]})";
        QTest::newRow("products missing") << QByteArray(R"({"currency":"сум","categories":[]})");
        QTest::newRow("products null") << head + R"("products":null})";
        QTest::newRow("products an object") << head + R"("products":{"id":"p"}})";
        QTest::newRow("second product broken") << head + R"("products":[)" + tea + R"(,{"id":"p-x"}]})";
        QTest::newRow("a product a number") << head + R"("products":[)" + tea + ",7]}";
        QTest::newRow("a product a list") << head + R"("products":[[)" + tea + "]]}";
        // In the tree the last value of a repeated key wins, so the broken first list never
        // counts. A reader that judges products as they pass must not refuse this text because of
        // it.
        QTest::newRow("products given twice, the last stands")
            << head + R"("products":[{"id":"broken"}],"other":1,"products":[)" + tea + "]}";
        // The first product has a wrong shape, but the tree route parses the whole text before
        // looking at shapes and so ends with "not JSON". The reader may not report the shape error
        // before it knows that the rest parses.
        QTest::newRow("a broken product, then a break in the text")
            << head + R"("products":[{"id":"p-x"},)" + tea + R"(,{"id":"p",,}]})";
        // Here the list comes before the currency and the categories, so reading it cannot depend
        // on them.
        QTest::newRow("products after the rest")
            << QByteArray(R"({"products":[)") + tea + R"(],"currency":"сум","categories":[]})";
        // The inner lists hold 1 and 7, which would be refused as products. The text reads only if
        // the key counts at the top level alone.
        QTest::newRow("products in a nested record are left alone")
            << QByteArray(
                   R"({"currency":"сум","categories":[{"id":"c","name":{"ru":"Чай"},"products":[1]}],)") +
                   R"("loyalty":{"products":[7]},"products":[)" + tea + "]}";
        QTest::newRow("not an object") << QByteArray("[") + tea + "]";
        // The first 30 bytes end right after "categoryId":"c", inside an object still open and
        // before any non-ASCII character.
        QTest::newRow("cut inside a product") << head + R"("products":[)" + tea.left(30);
        QTest::newRow("text after the end") << head + R"("products":[]} x)";
        // By the time the text breaks, one good product has been passed; the result must still be
        // a refusal and not a menu with one product.
        QTest::newRow("broken inside a product after a good one")
            << head + R"("products":[)" + tea + R"(,{"id":"p",,}]})";
        QTest::newRow("nested too deep") << head + R"("products":[)" + tea + R"(],"extra":)" +
                                                QByteArray(300, '[') + QByteArray(300, ']') + "}";
        // The outer object is a level too: 255 arrays inside it make 256.
        QTest::newRow("nested at the limit") << head + R"("products":[)" + tea + R"(],"extra":)" +
                                                    QByteArray(255, '[') + QByteArray(255, ']') + "}";
    }
    void readerTakesTextAsTheTreeDoes()
    {
        QFETCH(QByteArray, text);
        // The rows name no expected result, since the tree route supplies it. A row checks
        // agreement, whether the text reads or not.
        readsAsTheTree(text);
    }

    // A product by id, as a walk in order finds it: through either reader's
    // index, in a menu put together by hand, and after the list changed
    // under an index made before.
    void productById()
    {
        // Two products share the id p-tea and differ in price, so the price tells which one was
        // found.
        const QByteArray text =
            R"({"currency":"сум","categories":[],"products":[)"
            R"({"id":"p-tea","categoryId":"c","name":{"ru":"Чай"},"basePrice":500},)"
            R"({"id":"p-tea","categoryId":"c","name":{"ru":"Второй чай"},"basePrice":700},)"
            R"({"id":"p-cake","categoryId":"c","name":{"ru":"Торт"},"basePrice":900}]})";
        for (const Menu &menu : {Menu::fromJson(json::parse(text)), MenuReader::read(text)}) {
            QVERIFY(menu.product(u"p-tea"_s));
            QCOMPARE(menu.product(u"p-tea"_s)->basePrice, 500); // the first of the id
            QCOMPARE(menu.product(u"p-cake"_s)->basePrice, 900);
            QVERIFY(!menu.product(u"p-none"_s));
        }
        // Only the list is copied over, so the lookup has no index made by a reader to rely on and
        // must still find the product.
        Menu byHand;
        byHand.products = Menu::fromJson(json::parse(text)).products;
        QCOMPARE(byHand.product(u"p-cake"_s)->basePrice, 900);
        Menu changed = Menu::fromJson(json::parse(text));
        // The list goes from tea 500, tea 700, cake 900 to tea 700, cake 900, and then to cake
        // 900, tea 700. The cake has moved from position 2 to 0 and the first tea is gone, so an
        // answer from positions noted at reading would be wrong.
        changed.products.removeFirst();
        changed.products.prepend(changed.products.takeLast());
        QCOMPARE(changed.product(u"p-cake"_s)->basePrice, 900);
        QCOMPARE(changed.product(u"p-tea"_s)->basePrice, 700);
        // The length and the order stay the same here, so comparing sizes would not reveal the
        // change. The lookup has to check the id of what it finds, and the old id must find
        // nothing.
        changed.products[0].id = u"p-pie"_s;
        QCOMPARE(changed.product(u"p-pie"_s)->basePrice, 900);
        QVERIFY(!changed.product(u"p-cake"_s));
    }

    // A product by its barcode, exactly as written, the first of two that
    // share one: through either reader's index, in a menu put together by
    // hand, after the list changed under an index made before, and after
    // the menu was indexed again.
    void productByBarcode()
    {
        // Positions 0 and 2 share the barcode 4601, and the milk at position 1 has none.
        const QByteArray text =
            R"({"currency":"сум","categories":[],"products":[)"
            R"({"id":"p-tea","categoryId":"c","name":{"ru":"Чай"},"basePrice":500,"barcode":"4601"},)"
            R"({"id":"p-milk","categoryId":"c","name":{"ru":"Молоко"},"basePrice":600},)"
            R"({"id":"p-tea2","categoryId":"c","name":{"ru":"Второй чай"},"basePrice":700,"barcode":"4601"},)"
            R"({"id":"p-cake","categoryId":"c","name":{"ru":"Торт"},"basePrice":900,"barcode":"77"}]})";
        // Turns a miss into an empty id, so that hits and misses can be compared the same way.
        const auto idOf = [](const Menu &menu, const QString &code) {
            const MenuProduct *product = menu.productByBarcode(code);
            return product ? product->id : QString();
        };
        for (const Menu &menu : {Menu::fromJson(json::parse(text)), MenuReader::read(text)}) {
            QVERIFY(menu.indexed());
            QCOMPARE(idOf(menu, u"4601"_s), u"p-tea"_s);
            QCOMPARE(idOf(menu, u"77"_s), u"p-cake"_s);
            // The code is not trimmed: a leading space makes it another barcode.
            QCOMPARE(idOf(menu, u" 77"_s), QString());
            // An empty code must not match the milk, which has no barcode.
            QCOMPARE(idOf(menu, QString()), QString());
        }
        Menu byHand;
        byHand.products = Menu::fromJson(json::parse(text)).products;
        // The index belongs to the menu and not to its list, so copying the products does not
        // bring it along.
        QVERIFY(!byHand.indexed());
        QCOMPARE(idOf(byHand, u"77"_s), u"p-cake"_s);
        Menu shorter = Menu::fromJson(json::parse(text));
        // With the first tea gone, the second holder of 4601 becomes the right answer.
        shorter.products.removeFirst();
        QCOMPARE(idOf(shorter, u"4601"_s), u"p-tea2"_s);
        Menu changed = Menu::fromJson(json::parse(text));
        // Adds a copy of the milk and gives only the copy a barcode. Both have the id p-milk, so
        // 88 must be matched by barcode, not by going to the first product of that id.
        changed.products.append(changed.products.at(1));
        changed.products.last().barcode = u"88"_s;
        QCOMPARE(idOf(changed, u"88"_s), u"p-milk"_s);
        // The same answers are expected from a fresh index over the five products, including the
        // first of the two that share 4601.
        changed.indexProducts();
        QVERIFY(changed.indexed());
        QCOMPARE(idOf(changed, u"88"_s), u"p-milk"_s);
        QCOMPARE(idOf(changed, u"4601"_s), u"p-tea"_s);
        QCOMPARE(changed.product(u"p-none"_s), nullptr);
    }

    // One change that the reading rules tolerate, and what the typed model
    // then holds (read through the dump, at a pointer of its own).
    void toleratedChange_data()
    {
        // The first pointer leads into the snapshot and the third column into the dump. They can
        // differ: changing "/tables/1/shape" shows at "/tables/1/round".
        QTest::addColumn<QString>("pointer");
        QTest::addColumn<QString>("value"); // null: remove
        QTest::addColumn<QString>("dumpPointer");
        QTest::addColumn<QString>("expected");
        const QString remove;
        const QString base = kBase;

        // Capabilities: lenient, own delivery on unless the key says otherwise.
        const QString allOffButDelivery =
            uR"({"tableService":false,"waiterMode":false,"kdsEnabled":false,"menuScoped":false,)"
            uR"("reservationsEnabled":false,"waiterCashEnabled":false,"offlineCloseTab":false,"offlineOps":false,)"
            uR"("tipsEnabled":false,"requireTable":false,"payBeforePreparation":false,"ownDeliveryEnabled":true,)"
            uR"("roundTotals":false})"_s;
        // A missing block, a null and a text in place of an object all give the same defaults, in
        // which own delivery is the only switch that is on.
        QTest::newRow("no capabilities")
            << u"/capabilities"_s << remove << u"/capabilities"_s << allOffButDelivery;
        QTest::newRow("capabilities null")
            << u"/capabilities"_s << u"null"_s << u"/capabilities"_s << allOffButDelivery;
        QTest::newRow("capabilities a text")
            << u"/capabilities"_s << u"\"all\""_s << u"/capabilities"_s << allOffButDelivery;
        // Null is not the same as absent for this switch: a key that is present counts as on only
        // if it holds true.
        QTest::newRow("own delivery null is off") << u"/capabilities/ownDeliveryEnabled"_s << u"null"_s
                                                  << u"/capabilities/ownDeliveryEnabled"_s << u"false"_s;
        // Sets an unrelated switch, so own delivery is read from the fixture as it stands.
        QTest::newRow("own delivery absent is on") << u"/capabilities/tableService"_s << u"true"_s
                                                   << u"/capabilities/ownDeliveryEnabled"_s << u"true"_s;
        QTest::newRow("own delivery false") << u"/capabilities/ownDeliveryEnabled"_s << u"false"_s
                                            << u"/capabilities/ownDeliveryEnabled"_s << u"false"_s;
        // The text "true" is no boolean. A lenient switch reads it as off instead of failing the
        // menu.
        QTest::newRow("switch as text is off") << u"/capabilities/tableService"_s << u"\"true\""_s
                                               << u"/capabilities/tableService"_s << u"false"_s;

        // Multilingual names: requested language, "ru", "" for empty, first value.
        const auto labels = [](const char *ru, const char *uz, const char *en, const char *ar) {
            // Builds the expected text for the four languages that the dump's labels object has,
            // with its keys in the same order.
            return QString::fromStdString(Json{{"ru", ru}, {"uz", uz}, {"en", en}, {"ar", ar}}.dump());
        };
        QTest::newRow("plain-text name") << u"/products/0/name"_s << u"\"Плов\""_s << u"/products/0/labels"_s
                                         << labels("Плов", "Плов", "Плов", "Плов");
        // Looks at the stored names rather than the labels: a plain text is kept as the single
        // entry "ru", and the other languages get it through the fallback.
        QTest::newRow("plain-text name is Russian")
            << u"/products/0/name"_s << u"\"Плов\""_s << u"/products/0/name"_s << u"{\"ru\":\"Плов\"}"_s;
        QTest::newRow("number name") << u"/products/0/name"_s << u"42"_s << u"/products/0/labels"_s
                                     << labels("42", "42", "42", "42");
        // A null name is stored as an empty Russian text, not as an empty map.
        QTest::newRow("null name") << u"/products/0/name"_s << u"null"_s << u"/products/0/name"_s
                                   << u"{\"ru\":\"\"}"_s;
        QTest::newRow("absent name") << u"/products/0/name"_s << remove << u"/products/0/labels"_s
                                     << labels("", "", "", "");
        // With no entries there is no first value to fall back on, so each label is empty.
        QTest::newRow("empty product name")
            << u"/products/0/name"_s << u"{}"_s << u"/products/0/labels"_s << labels("", "", "", "");
        QTest::newRow("empty category name")
            << u"/categories/0/name"_s << u"{}"_s << u"/categories/0/labels"_s << labels("", "", "", "");
        QTest::newRow("empty quick menu name")
            << u"/quickMenus/0/name"_s << u"{}"_s << u"/quickMenus/0/labels"_s << labels("", "", "", "");
        // Russian is missing, so "ru" and "ar" take the first value, U; "uz" and "en" have their
        // own.
        QTest::newRow("first value without ru") << u"/products/0/name"_s << u"{\"uz\":\"U\",\"en\":\"E\"}"_s
                                                << u"/products/0/labels"_s << labels("U", "U", "E", "U");
        // The fallback is for missing entries only: English is present and empty, so it stays
        // empty.
        QTest::newRow("empty text is a value") << u"/products/0/name"_s << u"{\"ru\":\"R\",\"en\":\"\"}"_s
                                               << u"/products/0/labels"_s << labels("R", "R", "", "R");
        // A null entry counts as missing, so English goes on to "ru" and not to the first value,
        // which here is that null.
        QTest::newRow("null falls through to ru") << u"/products/0/name"_s << u"{\"en\":null,\"ru\":\"R\"}"_s
                                                  << u"/products/0/labels"_s << labels("R", "R", "R", "R");

        // Picture addresses.
        QTest::newRow("empty image") << u"/products/0/image"_s << u"\"\""_s << u"/products/0/image"_s
                                     << u"null"_s;
        QTest::newRow("absolute https image") << u"/products/0/image"_s << u"\"https://cdn.x/a.png\""_s
                                              << u"/products/0/image"_s << u"\"https://cdn.x/a.png\""_s;
        // The scheme is recognised in any case, and the address is kept as written.
        QTest::newRow("scheme in capitals") << u"/products/0/image"_s << u"\"HTTP://cdn.x/a.png\""_s
                                            << u"/products/0/image"_s << u"\"HTTP://cdn.x/a.png\""_s;
        QTest::newRow("rooted path") << u"/products/0/image"_s << u"\"/a.png\""_s << u"/products/0/image"_s
                                     << u"\"%1/a.png\""_s.arg(base);
        QTest::newRow("bare path stays on the host") << u"/products/0/image"_s << u"\"a.png\""_s
                                                     << u"/products/0/image"_s << u"\"%1/a.png\""_s.arg(base);
        // Beginning with "http" is not enough to count as absolute; this is an ordinary path.
        QTest::newRow("http-like path") << u"/products/0/image"_s << u"\"httpdocs/a.png\""_s
                                        << u"/products/0/image"_s << u"\"%1/httpdocs/a.png\""_s.arg(base);
        // The slash matters here as well: joined directly, everything before the @ would be user
        // info and the request would go to the host after it.
        QTest::newRow("user-info trick")
            << u"/products/0/image"_s << u"\"@evil.example/a.png\""_s << u"/products/0/image"_s
            << u"\"%1/@evil.example/a.png\""_s.arg(base);
        // Addresses of other schemes give a product without a picture; they do not fail the read.
        QTest::newRow("file address refused")
            << u"/products/0/image"_s << u"\"file:///etc/passwd\""_s << u"/products/0/image"_s << u"null"_s;
        QTest::newRow("data address refused") << u"/products/0/image"_s << u"\"data:image/png;base64,AA\""_s
                                              << u"/products/0/image"_s << u"null"_s;
        QTest::newRow("cover absolute") << u"/loginCoverImage"_s << u"\"https://cdn.x/c.jpg\""_s
                                        << u"/loginCoverImage"_s << u"\"https://cdn.x/c.jpg\""_s;
        QTest::newRow("empty cover is none")
            << u"/loginCoverImage"_s << u"\"\""_s << u"/loginCoverImage"_s << u"null"_s;
        // Only some pictures get the base: a category's stays the relative path it was.
        QTest::newRow("category image as sent")
            << u"/categories/0/image"_s << u"\"c.png\""_s << u"/categories/0/image"_s << u"\"c.png\""_s;

        // Whole numbers keep their integer part.
        QTest::newRow("basePrice truncated")
            << u"/products/2/basePrice"_s << u"1999.9"_s << u"/products/2/basePrice"_s << u"1999"_s;
        // Cut toward zero, so -2.5 gives -2 and not -3.
        QTest::newRow("negative truncated")
            << u"/products/2/basePrice"_s << u"-2.5"_s << u"/products/2/basePrice"_s << u"-2"_s;
        // Replaces the whole table with one that has two keys, so the other values in the dump are
        // the defaults.
        QTest::newRow("table defaults")
            << u"/tables/0"_s << u"{\"id\":\"t\",\"name\":\"n\"}"_s << u"/tables/0"_s
            << uR"({"id":"t","name":"n","zone":null,"seats":2,"x":null,"y":null,)"
               uR"("width":90,"height":90,"round":false,"fontSize":null,"rotation":0})"_s;
        // The shape is compared exactly, with case.
        QTest::newRow("shape in capitals is not round")
            << u"/tables/1/shape"_s << u"\"Circle\""_s << u"/tables/1/round"_s << u"false"_s;
        QTest::newRow("no tables") << u"/tables"_s << u"null"_s << u"/tables"_s << u"[]"_s;

        // Receipt layout.
        QTest::newRow("layout without VAT reads 12")
            << u"/receiptSettings/language"_s << u"\"en\""_s << u"/receiptSettings/vatPercent"_s << u"12"_s;
        // The VAT default depends on the block: a layout without the key reads as 12, but no
        // layout at all gives 0.
        QTest::newRow("no layout has VAT 0")
            << u"/receiptSettings"_s << remove << u"/receiptSettings/vatPercent"_s << u"0"_s;
        QTest::newRow("no layout is the default")
            << u"/receiptSettings"_s << u"null"_s << u"/receiptSettings"_s
            << uR"({"showLogo":true,"showName":true,"width":0,"height":0,"logoBytes":"","hasLogo":false,)"
               uR"("headerText":"","headerLines":[],"legalName":"","inn":"","showOrderNumber":true,)"
               uR"("showCashier":true,"promoQrUrl":"","promoQrText":"","footerText":"Спасибо!",)"
               uR"("footerMode":"single","footerPhrases":[],"language":"ru","vatPercent":0,)"
               uR"("showItemCodes":true,"showReviewQr":true})"_s;
        // A language the receipt does not support reads as "ru", and so does a value that is not a
        // text, as the next rows show.
        QTest::newRow("receipt language fr")
            << u"/receiptSettings/language"_s << u"\"fr\""_s << u"/receiptSettings/language"_s << u"\"ru\""_s;
        QTest::newRow("receipt language a number")
            << u"/receiptSettings/language"_s << u"5"_s << u"/receiptSettings/language"_s << u"\"ru\""_s;
        QTest::newRow("receipt language null")
            << u"/receiptSettings/language"_s << u"null"_s << u"/receiptSettings/language"_s << u"\"ru\""_s;
        QTest::newRow("logo data a number") << u"/receiptSettings/logoRaster/data"_s << u"5"_s
                                            << u"/receiptSettings/logoBytes"_s << u"\"\""_s;
        // Width and height are read whether or not there is data, so sizes above zero do not mean
        // that there is a logo.
        QTest::newRow("sizes read without data")
            << u"/receiptSettings/logoRaster/data"_s << remove << u"/receiptSettings/width"_s << u"16"_s;
        // One bad character empties the data; the part before it is not kept.
        QTest::newRow("logo data not Base64") << u"/receiptSettings/logoRaster/data"_s << u"\"no*base64\""_s
                                              << u"/receiptSettings/logoBytes"_s << u"\"\""_s;
        QTest::newRow("no raster, no sizes")
            << u"/receiptSettings/logoRaster"_s << u"null"_s << u"/receiptSettings/width"_s << u"0"_s;
        // A width of 100 asks for more bytes than the raster holds, so hasLogo must say no even
        // though there is data.
        QTest::newRow("raster shorter than its sizes") << u"/receiptSettings/logoRaster/width"_s << u"100"_s
                                                       << u"/receiptSettings/hasLogo"_s << u"false"_s;
        // Each size fits in 64 bits, but their product, about 8.1e37, does not. The check must not
        // let it wrap around to a number small enough for six bytes.
        QTest::newRow("sizes beyond any raster")
            << u"/receiptSettings/logoRaster"_s << u"{\"data\":\"/wAP8Dw8\",\"width\":9e18,\"height\":9e18}"_s
            << u"/receiptSettings/hasLogo"_s << u"false"_s;
        QTest::newRow("blank spooler printer") << u"/kitchenStations/1/windowsPrinter"_s << u"\" \\t \""_s
                                               << u"/kitchenStations/1/windowsPrinter"_s << u"null"_s;
        // Blanks count only in deciding whether there is a name at all. A name with other
        // characters keeps its spaces.
        QTest::newRow("spooler printer untrimmed") << u"/kitchenStations/1/windowsPrinter"_s << u"\" XP \""_s
                                                   << u"/kitchenStations/1/windowsPrinter"_s << u"\" XP \""_s;

        // The board block's settings are lenient; the block itself is optional.
        QTest::newRow("no board") << u"/board"_s << u"null"_s << u"/board/settings/sound"_s << u"\"chime\""_s;
        // The text "5" is not converted: the setting falls back to its default, 4.
        QTest::newRow("flashSeconds as text")
            << u"/board/settings/flashSeconds"_s << u"\"5\""_s << u"/board/settings/flashSeconds"_s << u"4"_s;

        // The check on the currency only shows that the rest still reads.
        QTest::newRow("unknown keys ignored")
            << u"/extra"_s << u"{\"anything\":[1,2]}"_s << u"/currency"_s << u"\"сум\""_s;
        QTest::newRow("no organisation")
            << u"/organizationId"_s << remove << u"/organizationId"_s << u"\"\""_s;
    }
    void toleratedChange()
    {
        QFETCH(QString, pointer);
        QFETCH(QString, value);
        QFETCH(QString, dumpPointer);
        QFETCH(QString, expected);
        Json doc = loadJson(u"menu_snapshot.json"_s);
        mutate(doc, pointer, value);
        // Both routes are compared first, so the tree's menu alone is enough for the check of the
        // value below.
        readsAsTheTree(json::dump(doc));
        const Json dump = dumpMenu(Menu::fromJson(doc));
        // at() throws if the pointer leads nowhere, so a mistyped dump pointer fails the row.
        const Json got = dump.at(Json::json_pointer(json::toStd(dumpPointer)));
        const Json want = json::parse(expected.toUtf8());
        // Parsed JSON compared: 12 and 12.0 are the same number.
        if (got != want)
            QFAIL(qPrintable(u"got "_s + QString::fromStdString(got.dump()) + u", want "_s + expected));
    }

    void labelsFollowTheInterfaceLanguage()
    {
        // The menu is read once and the language switched afterwards: label() without arguments
        // looks the language up at each call, not at reading time.
        const Menu menu = Menu::fromJson(loadJson(u"menu_snapshot.json"_s));
        CurrentLanguage::instance().setCode(u"uz"_s);
        QCOMPARE(menu.products[0].label(), u"Toshkent oshi"_s);
        QCOMPARE(menu.categories[1].label(), u"Osh"_s);
        CurrentLanguage::instance().setCode(u"en"_s);
        // A Russian text under "en" is the fallback at work.
        QCOMPARE(menu.products[0].variants[1].label(), u"Полная"_s);
        QCOMPARE(menu.quickMenus[0].label(), u"Business lunch"_s);
    }

    // The picture base is the one current when the snapshot is read.
    void picturesUseTheBaseAtParseTime()
    {
        const Menu menu = Menu::fromJson(loadJson(u"menu_snapshot.json"_s));
        // Changed after the read: the addresses were stored complete, so they still begin with
        // kBase.
        velkHttp().identity().setBase(u"https://other.example"_s);
        QCOMPARE(menu.products[0].image, std::optional(kBase + u"/uploads/products/plov.jpg"_s));
        QCOMPARE(menu.loginCoverImage, std::optional(kBase + u"/uploads/covers/yunusabad.jpg"_s));
    }

    void textLines_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("lines");
        // Splitting at line breaks gives "  first ", an empty line and "\t second  "; trimming
        // leaves "first" and "second", and the empty line is dropped.
        QTest::newRow("trimmed, empty dropped")
            << u"  first \n\n\t second  "_s << QStringList{u"first"_s, u"second"_s};
        // The result is an empty list, not a list with one empty line.
        QTest::newRow("only blanks") << u"\n  \n\n "_s << QStringList();
        QTest::newRow("empty") << u""_s << QStringList();
        QTest::newRow("order kept") << u"b\na"_s << QStringList{u"b"_s, u"a"_s};
    }
    void textLines()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, lines);
        QCOMPARE(ReceiptLayout::textLines(text), lines);
    }

    void headerName()
    {
        ReceiptLayout layout;
        // 8 dots by 2 rows at one bit a dot need two bytes, exactly what the next lines supply.
        layout.width = 8;
        layout.height = 2;
        // The length is given explicitly, so the array holds these two bytes as they are.
        layout.logoBytes = QByteArray("\xff\x81", 2);
        QVERIFY(layout.hasLogo());
        layout.showName = false;
        QCOMPARE(layout.headerName(u"Кафе"_s), std::nullopt); // the logo stands for the name
        // With the logo switched off nothing would stand at the top, so the name returns although
        // showName is false.
        layout.showLogo = false;
        QCOMPARE(layout.headerName(u"Кафе"_s), std::optional(u"Кафе"_s));
        layout.showLogo = true;
        // One byte of the two needed remains. Both switches are as they were when the logo
        // replaced the name, so only the short raster brings the name back.
        layout.logoBytes.chop(1); // short raster: no logo
        QVERIFY(!layout.hasLogo());
        QCOMPARE(layout.headerName(u"Кафе"_s), std::optional(u"Кафе"_s));
        // With no name given there is nothing to print, even when showing it is on.
        layout.showName = true;
        QCOMPARE(layout.headerName(std::nullopt), std::nullopt);
    }
};

VELK_TEST(MenuTest)

#include "menu_test.moc"
