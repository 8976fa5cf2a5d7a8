#include "await.h"
#include "office_fixture.h"
#include "request_outcome.h"
#include "test_main.h"

#include "core/service/menu_setup_requests.h"
#include "core/service/report_requests.h"
#include "core/service/staff_requests.h"
#include "core/service/stock_requests.h"

#include <QHash>
#include <QTest>

#include <functional>

using namespace velk;
using namespace velk::platform;
using namespace velk::core;

using namespace officefixture;
using standin::Script;
using standin::StandIn;

namespace {

using Call = std::function<QByteArray(ServiceClient &)>;

// Marker for calls whose own result is not turned into text, so that an "ok" row still has a value
// to compare. It is returned after await, so a call that throws there does not reach it.
QByteArray done()
{
    return QByteArrayLiteral("done");
}

QByteArray answerText(const std::optional<QString> &value)
{
    return value ? value->toUtf8() : QByteArrayLiteral("<none>");
}

// Folds the flag and the number of categories into one value: menuScoped true with one category
// gives "scoped 1". The categories themselves are not compared, so a row cannot tell which ones
// came back.
QByteArray categoriesText(const CategoriesResult &r)
{
    return (r.menuScoped ? "scoped " : "unscoped ") + QByteArray::number(qsizetype(r.categories.size()));
}

// The calls the answer rows use, each turning its result into text.
const QHash<QString, Call> &calls()
{
    // The map below is static and outlives this function, so each lambda holds its own copy of the
    // user id. Captured by reference, it would dangle once the first call returned.
    const QString o = kOwner;
    // The keys are what answerRules_data puts in its "call" column. Each lambda fixes the
    // arguments, and the rows depend on them: uploadCategoryImage passes "c-1", so its row scripts
    // the path /categories/c-1/image. Change an argument here and the paths and expected values
    // there have to follow.
    static const QHash<QString, Call> all = {
        {"deleteSizeScale",
         [o](ServiceClient &a) {
             velktest::await(MenuSetupRequests(a).sizeScales().remove(QStringLiteral("ss-1"), o));
             return done();
         }},
        {"deleteProduct",
         [o](ServiceClient &a) {
             return json::dump(
                 velktest::await(MenuSetupRequests(a).products().remove(QStringLiteral("p-1"), o)));
         }},
        {"deleteCategory",
         [o](ServiceClient &a) {
             return categoriesText(
                 velktest::await(MenuSetupRequests(a).deleteCategory(QStringLiteral("c-1"), o)));
         }},
        {"deleteQuickMenu",
         [o](ServiceClient &a) {
             return json::dump(
                 velktest::await(MenuSetupRequests(a).deleteQuickMenu(QStringLiteral("qm-1"), o)));
         }},
        {"transfers",
         [o](ServiceClient &a) { return json::dump(velktest::await(StockRequests(a).transfers(o))); }},
        {"transferDetail",
         [o](ServiceClient &a) {
             return json::dump(velktest::await(StockRequests(a).transferDetail(QStringLiteral("tr-1"), o)));
         }},
        {"transferItems",
         [o](ServiceClient &a) { return json::dump(velktest::await(StockRequests(a).transferItems(o))); }},
        {"cancelTransfer",
         [o](ServiceClient &a) {
             return json::dump(velktest::await(StockRequests(a).cancelTransfer(QStringLiteral("tr-2"), o)));
         }},
        {"cashFlow",
         [o](ServiceClient &a) {
             return json::dump(velktest::await(ReportRequests(a).cashFlow(
                 std::nullopt, QStringLiteral("ru"), QStringLiteral("week"), std::nullopt, o)));
         }},
        {"clearKitchenPlanPortions",
         [o](ServiceClient &a) {
             velktest::await(ReportRequests(a).clearKitchenPlanPortions(QStringLiteral("2026-03-09"),
                                                                        QStringLiteral("p-1"), o));
             return done();
         }},
        {"reportsXlsx",
         [o](ServiceClient &a) {
             // The file's bytes go back unconverted. The matching row sends a body with a zero
             // byte in it and gives its length of 8 explicitly, since a plain C string would end
             // at that byte.
             return velktest::await(ReportRequests(a).reportsXlsx(std::nullopt, std::nullopt, o));
         }},
        {"uploadProductImage",
         [o](ServiceClient &a) {
             return answerText(
                 velktest::await(MenuSetupRequests(a).uploadProductImage("img", QStringLiteral("a.png"), o)));
         }},
        {"uploadCategoryImage",
         [o](ServiceClient &a) {
             return answerText(velktest::await(MenuSetupRequests(a).uploadCategoryImage(
                 "img", QStringLiteral("c-1"), QStringLiteral("a.png"), o)));
         }},
        {"categories",
         [o](ServiceClient &a) {
             return categoriesText(velktest::await(MenuSetupRequests(a).categories(o)));
         }},
        {"assortment",
         [o](ServiceClient &a) {
             const AssortmentResult r = velktest::await(MenuSetupRequests(a).assortment(o));
             // Builds "categories/products/ids", with counts for the first two and the ids joined
             // by commas. No categories, one product and the assigned id p-1 give "0/1/p-1".
             return QByteArray::number(qsizetype(r.categories.size())) + u'/' +
                    QByteArray::number(qsizetype(r.products.size())) + u'/' +
                    r.assignedIds.join(u',').toUtf8();
         }},
        {"deleteAttendance",
         [o](ServiceClient &a) {
             velktest::await(StaffRequests(a).deleteAttendance(o, QStringLiteral("att-1")));
             return done();
         }},
        {"saveAssortment",
         [o](ServiceClient &a) {
             return velktest::await(MenuSetupRequests(a).saveAssortment({QStringLiteral("p-1")}, o))
                 .join(u',')
                 .toUtf8();
         }},
        {"createProduct",
         [o](ServiceClient &a) {
             return json::dump(
                 velktest::await(MenuSetupRequests(a).products().create(Json{{"name", "Раф"}}, o)));
         }},
        {"savePriceList",
         [o](ServiceClient &a) {
             return velktest::await(MenuSetupRequests(a).savePriceList(Json{{"name", "Утро"}}, o)).toUtf8();
         }},
        {"suppliers",
         [o](ServiceClient &a) { return json::dump(velktest::await(StockRequests(a).suppliers().list(o))); }},
        {"pairingCode",
         [o](ServiceClient &a) {
             const PairingCodeResult r = velktest::await(StaffRequests(a).pairingCode(std::nullopt, o));
             QByteArray out = r.code.toUtf8() + '|';
             if (!r.expiresAt)
                 return out + "<none>";
             // The time is written in UTC, so the text does not depend on the machine's zone. The
             // last part is taken from the value before that conversion and tells whether the
             // client handed out local time.
             return out + r.expiresAt->toUTC().toString(Qt::ISODate).toUtf8() +
                    (r.expiresAt->timeSpec() == Qt::LocalTime ? "|local" : "|not local");
         }},
    };
    return all;
}

// An answer that is not JSON, as a gateway might send. Its first character also matters:
// answerRules labels bodies starting with '<' as text/html.
const QByteArray kHtml = "<html>Bad gateway</html>";

} // namespace

class OfficeAnswersTest : public QObject
{
    Q_OBJECT

private:
    // One service for the whole class. It starts listening once, in initTestCase, and keeps
    // running between tests; init empties and seeds it.
    StandIn m_service;

    // Runs one entry of calls() on a new client for kLocation. The client is a local captured by
    // reference, which holds because outcomeOf runs the call before this function returns.
    RequestOutcome callNamed(const QString &name)
    {
        ServiceClient api(kLocation);
        // value() gives an empty std::function for a name that is not in the map, which the next
        // check catches.
        const Call call = calls().value(name);
        // A mistyped name in a row is a mistake in the test, so the whole run stops here. Calling
        // the empty function would throw inside outcomeOf and could pass for an outcome of the
        // request.
        if (!call)
            qFatal("unknown call %s", qPrintable(name));
        return outcomeOf([&] { return call(api); });
    }

private Q_SLOTS:
    // If the service cannot listen, Qt Test runs none of the test functions, as there would be
    // nothing to talk to.
    void initTestCase() { QVERIFY(m_service.listen()); }

    // Qt Test calls this before each test function and each data row, so no test sees orders,
    // uploads or scripted answers left by another. The seed has to follow the reset, or it would
    // be wiped.
    void init()
    {
        m_service.reset();
        QVERIFY(seed(m_service));
        velkHttp().identity().setBase(m_service.baseUrl());
        velkHttp().identity().setToken(m_service.issueToken(kLocation));
    }

    // Runs after a failed test as well, so a test that stopped while holding the other location's
    // token does not leave it in the shared identity.
    void cleanup() { velkHttp().identity().setToken(std::nullopt); }

    // One row per answer rule and the edges where the rules differ from each
    // other: the service's answer is scripted, the client's reading checked.
    void answerRules_data()
    {
        // "kind" decides which of the later columns count. For "ok" and "status" the value is
        // compared; for "rejected" the status, error, code and shown text are; for "format" and
        // "shape" the kind alone is checked.
        QTest::addColumn<QString>("call");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("code");

        // Serves as an empty body and as the value of rows whose kind does not compare one.
        const QByteArray none;
        // Expected where the outcome carries no error or no code. answerRules also looks for this
        // text to know that the general message must be shown.
        const QString no = QStringLiteral("<none>");
        // Holds three different texts so the result shows which field a rule has read. The delete,
        // transfer and upload rules give "in_use", the office rule gives "Нельзя", and "E7" comes
        // through only where the rule keeps a code.
        const QByteArray all = R"({"message":"Нельзя","error":"in_use","code":"E7"})";
        const QString sizeScales = pos("/size-scales");
        const QString products = pos("/products");

        // ---- delete rule: 200 alone succeeds; `error` alone is read ----
        QTest::newRow("delete 200 empty") << "deleteSizeScale" << QByteArray("DELETE") << sizeScales << 200
                                          << none << "ok" << done() << no << no;
        // HTML under status 200 still succeeds, so this delete goes by the status alone. A rule
        // that parsed the body would give "format" here.
        QTest::newRow("delete 200 body not read") << "deleteSizeScale" << QByteArray("DELETE") << sizeScales
                                                  << 200 << kHtml << "ok" << done() << no << no;
        // 204 is a success in HTTP terms, yet this rule refuses it. With no error text the message
        // becomes "Ошибка сервера (204)". Compare the attendance delete further down, which
        // accepts 204.
        QTest::newRow("delete 204 is refused") << "deleteSizeScale" << QByteArray("DELETE") << sizeScales
                                               << 204 << none << "rejected" << none << no << no;
        QTest::newRow("delete 201 is refused")
            << "deleteSizeScale" << QByteArray("DELETE") << sizeScales << 201
            << QByteArray(R"({"id":"ss-1"})") << "rejected" << none << no << no;
        // The message is left unread even when it is the only field, so the user sees "Ошибка
        // сервера (400)" and not "Нельзя".
        QTest::newRow("delete message only")
            << "deleteSizeScale" << QByteArray("DELETE") << sizeScales << 400
            << QByteArray(R"({"message":"Нельзя"})") << "rejected" << none << no << no;
        QTest::newRow("delete error without code") << "deleteSizeScale" << QByteArray("DELETE") << sizeScales
                                                   << 409 << all << "rejected" << none << "in_use" << no;
        // For a refused delete the body is parsed before the refusal is reported, so HTML gives
        // "format" and not "rejected". The file download differs: there the same body under 403
        // stays "rejected".
        QTest::newRow("delete refusal not json") << "deleteSizeScale" << QByteArray("DELETE") << sizeScales
                                                 << 404 << kHtml << "format" << none << no << no;
        // With an empty body a 503 is reported by path, query and status. The query carries the id
        // and the user that the deleteSizeScale entry passes.
        QTest::newRow("delete empty 503")
            << "deleteSizeScale" << QByteArray("DELETE") << sizeScales << 503 << none << "status"
            << QByteArray("/api/pos/loc-center/size-scales?id=ss-1&userId=u-owner 503") << no << no;
        QTest::newRow("delete object answer") << "deleteProduct" << QByteArray("DELETE") << products << 200
                                              << QByteArray(R"({"deactivated":true})") << "ok"
                                              << QByteArray(R"({"deactivated":true})") << no << no;
        // This delete has to return an object, so an empty 200 counts as a refusal, while the size
        // scale delete above accepts the same answer.
        QTest::newRow("delete object answer missing") << "deleteProduct" << QByteArray("DELETE") << products
                                                      << 200 << none << "rejected" << none << no << no;
        // A list is not the object this call needs, and it is not searched either: the "error"
        // inside its first element does not reach the outcome. The status kept with the refusal is
        // 200.
        QTest::newRow("delete object answer is a list")
            << "deleteProduct" << QByteArray("DELETE") << products << 200 << QByteArray(R"([{"error":"x"}])")
            << "rejected" << none << no << no;
        QTest::newRow("delete categories result")
            << "deleteCategory" << QByteArray("DELETE") << pos("/categories") << 200
            << QByteArray(R"({"menuScoped":true,"categories":[{"id":"c-2"}]})") << "ok"
            << QByteArray("scoped 1") << no << no;
        // The list is there but holds a string. Elements that are not objects give "shape", the
        // kind for JSON that parses but does not have the expected form.
        QTest::newRow("delete quick menus not objects")
            << "deleteQuickMenu" << QByteArray("DELETE") << pos("/quick-menus") << 200
            << QByteArray(R"({"quickMenus":["qm-2"]})") << "shape" << none << no << no;

        // ---- transfer answer ----
        QTest::newRow("transfer 204 empty") << "transfers" << QByteArray("GET") << pos("/transfers") << 204
                                            << none << "ok" << QByteArray("{}") << no << no;
        // A list where an object is expected is read as an empty object, not as a fault, so the
        // outcome matches the empty 204 of the row above.
        QTest::newRow("transfer 200 list") << "transfers" << QByteArray("GET") << pos("/transfers") << 200
                                           << QByteArray("[1]") << "ok" << QByteArray("{}") << no << no;
        QTest::newRow("transfer message only")
            << "transfers" << QByteArray("GET") << pos("/transfers") << 409
            << QByteArray(R"({"message":"Нет"})") << "rejected" << none << no << no;
        QTest::newRow("transfer error, no code")
            << "cancelTransfer" << QByteArray("PATCH") << pos("/transfers") << 409 << all << "rejected"
            << none << "in_use" << no;
        // Failures are named here by a short word and the status, not by the whole path as for the
        // size scale delete.
        QTest::newRow("transfer 500") << "transfers" << QByteArray("GET") << pos("/transfers") << 500 << none
                                      << "status" << QByteArray("transfers 500") << no << no;
        // The status alone would make this a "status" outcome like the empty 500 above, but a body
        // that is not JSON comes first and gives "format".
        QTest::newRow("transfer 502 html") << "transfers" << QByteArray("GET") << pos("/transfers") << 502
                                           << kHtml << "format" << none << no << no;
        // The list of transfers accepts an empty object, but a single transfer's detail has to be
        // present, so the same "{}" is a "shape" fault here.
        QTest::newRow("transfer detail missing") << "transferDetail" << QByteArray("GET") << pos("/transfers")
                                                 << 200 << QByteArray("{}") << "shape" << none << no << no;
        QTest::newRow("transfer items absent")
            << "transferItems" << QByteArray("GET") << pos("/transfers") << 200
            << QByteArray(R"({"transfers":[]})") << "ok" << QByteArray("[]") << no << no;
        // Null counts the same as a missing key and gives an empty list. The next row marks the
        // limit: a list that is present must hold objects.
        QTest::newRow("transfer items null")
            << "transferItems" << QByteArray("GET") << pos("/transfers") << 200
            << QByteArray(R"({"items":null})") << "ok" << QByteArray("[]") << no << no;
        QTest::newRow("transfer items not objects")
            << "transferItems" << QByteArray("GET") << pos("/transfers") << 200
            << QByteArray(R"({"items":[1]})") << "shape" << none << no << no;

        // ---- office answer ----
        QTest::newRow("office 204 empty") << "cashFlow" << QByteArray("GET") << pos("/cash-flow") << 204
                                          << none << "ok" << QByteArray("{}") << no << no;
        // This rule prefers "message" to "error", the other way round from deletes and transfers.
        // The code is dropped although the body has one.
        QTest::newRow("office message first, no code") << "cashFlow" << QByteArray("GET") << pos("/cash-flow")
                                                       << 400 << all << "rejected" << none << "Нельзя" << no;
        // "error" is used once there is no "message". With neither, as in the next row, the
        // general text for 400 is shown.
        QTest::newRow("office error alone")
            << "cashFlow" << QByteArray("GET") << pos("/cash-flow") << 400
            << QByteArray(R"({"error":"bad_period"})") << "rejected" << none << "bad_period" << no;
        QTest::newRow("office neither") << "cashFlow" << QByteArray("GET") << pos("/cash-flow") << 400
                                        << QByteArray("{}") << "rejected" << none << no << no;
        QTest::newRow("office 503 names the report")
            << "cashFlow" << QByteArray("GET") << pos("/cash-flow") << 503 << none << "status"
            << QByteArray("cash-flow 503") << no << no;
        QTest::newRow("office not json") << "cashFlow" << QByteArray("GET") << pos("/cash-flow") << 200
                                         << kHtml << "format" << none << no << no;
        // A delete by its HTTP method, but read by the office rule, so the failure is named
        // "kitchen-plan 500" and not by its path.
        QTest::newRow("office delete 500")
            << "clearKitchenPlanPortions" << QByteArray("DELETE") << pos("/kitchen-plan") << 500 << none
            << "status" << QByteArray("kitchen-plan 500") << no << no;

        // ---- bytes read (90 s) ----
        QTest::newRow("bytes 200 raw") << "reportsXlsx" << QByteArray("GET") << pos("/reports/export") << 200
                                       << QByteArray("PK\x03\x04\x00\xff\r\n", 8) << "ok"
                                       << QByteArray("PK\x03\x04\x00\xff\r\n", 8) << no << no;
        // Same order as the office rule, message first, but here the code is kept.
        QTest::newRow("bytes refused with code")
            << "reportsXlsx" << QByteArray("GET") << pos("/reports/export") << 403 << all << "rejected"
            << none << "Нельзя"
            << "E7";
        // A refusal that cannot be parsed is still a refusal, only without error or code, so the
        // user sees "Ошибка сервера (403)".
        QTest::newRow("bytes refused not json")
            << "reportsXlsx" << QByteArray("GET") << pos("/reports/export") << 403 << kHtml << "rejected"
            << none << no << no;
        // The HTML body plays no part at 500: the outcome is "status", where the transfer rule
        // gives "format" for HTML under 502.
        QTest::newRow("bytes 500") << "reportsXlsx" << QByteArray("GET") << pos("/reports/export") << 500
                                   << kHtml << "status"
                                   << QByteArray("/api/pos/loc-center/reports/export?userId=u-owner 500")
                                   << no << no;

        // ---- picture upload ----
        QTest::newRow("upload image")
            << "uploadProductImage" << QByteArray("POST") << pos("/products/image") << 200
            << QByteArray(R"({"image":"/u/1.png"})") << "ok" << QByteArray("/u/1.png") << no << no;
        QTest::newRow("upload image null")
            << "uploadProductImage" << QByteArray("POST") << pos("/products/image") << 200
            << QByteArray(R"({"image":null})") << "ok" << QByteArray("<none>") << no << no;
        // Null is a valid answer meaning no picture, but a number is not turned into text and
        // gives "shape".
        QTest::newRow("upload image not text")
            << "uploadProductImage" << QByteArray("POST") << pos("/products/image") << 200
            << QByteArray(R"({"image":5})") << "shape" << none << no << no;
        // An upload has to be answered with a body. An empty 200 is refused with the status 200,
        // like the product delete above.
        QTest::newRow("upload 200 empty")
            << "uploadProductImage" << QByteArray("POST") << pos("/products/image") << 200 << none
            << "rejected" << none << no << no;
        // Reads "error" and leaves both "message" and "code" out, as the delete rule does.
        QTest::newRow("upload refused")
            << "uploadProductImage" << QByteArray("POST") << pos("/products/image") << 413 << all
            << "rejected" << none << "in_use" << no;
        QTest::newRow("upload 500") << "uploadProductImage" << QByteArray("POST") << pos("/products/image")
                                    << 500 << none << "status" << QByteArray("product image 500") << no << no;
        QTest::newRow("category upload 502")
            << "uploadCategoryImage" << QByteArray("POST") << pos("/categories/c-1/image") << 502 << none
            << "status" << QByteArray("category image 502") << no << no;

        // ---- direct reads ----
        QTest::newRow("categories flag as text")
            << "categories" << QByteArray("GET") << pos("/categories") << 200
            << QByteArray(R"({"menuScoped":"true","categories":[]})") << "ok" << QByteArray("unscoped 0")
            << no << no;
        // Only a JSON true makes the result scoped. In the row above, the text "true" reads as
        // unscoped and raises no fault.
        QTest::newRow("categories scoped") << "categories" << QByteArray("GET") << pos("/categories") << 200
                                           << QByteArray(R"({"menuScoped":true,"categories":[{"id":"c-1"}]})")
                                           << "ok" << QByteArray("scoped 1") << no << no;
        QTest::newRow("categories missing")
            << "categories" << QByteArray("GET") << pos("/categories") << 200
            << QByteArray(R"({"menuScoped":true})") << "shape" << none << no << no;
        // Direct reads do not look for a refusal in the body: even 401 with a message and a code
        // is reported by name and status.
        QTest::newRow("categories 401 never rejected")
            << "categories" << QByteArray("GET") << pos("/categories") << 401 << all << "status"
            << QByteArray("categories 401") << no << no;
        // A list in place of the object is a fault here, whereas the transfer rule reads it as an
        // empty object.
        QTest::newRow("categories list answer") << "categories" << QByteArray("GET") << pos("/categories")
                                                << 200 << QByteArray("[]") << "shape" << none << no << no;
        QTest::newRow("assortment read")
            << "assortment" << QByteArray("GET") << pos("/assortment") << 200
            << QByteArray(R"({"categories":[],"products":[{"id":"p-1"}],"assignedIds":["p-1"]})") << "ok"
            << QByteArray("0/1/p-1") << no << no;
        // The assigned ids must be in the answer. Reading a missing list as empty would look the
        // same as an assortment with nothing assigned.
        QTest::newRow("assortment without ids")
            << "assortment" << QByteArray("GET") << pos("/assortment") << 200
            << QByteArray(R"({"categories":[],"products":[]})") << "shape" << none << no << no;
        QTest::newRow("assortment 403") << "assortment" << QByteArray("GET") << pos("/assortment") << 403
                                        << all << "status" << QByteArray("assortment 403") << no << no;

        // ---- attendance delete: anything below 300 ----
        QTest::newRow("attendance 204")
            << "deleteAttendance" << QByteArray("DELETE") << QStringLiteral("/api/staff/attendance") << 204
            << none << "ok" << done() << no << no;
        // A refusal takes "message" first and drops the code, the same as the office rule.
        QTest::newRow("attendance refused")
            << "deleteAttendance" << QByteArray("DELETE") << QStringLiteral("/api/staff/attendance") << 409
            << all << "rejected" << none << "Нельзя" << no;
        QTest::newRow("attendance 500")
            << "deleteAttendance" << QByteArray("DELETE") << QStringLiteral("/api/staff/attendance") << 500
            << none << "status" << QByteArray("attendance 500") << no << no;

        // ---- writes that return a member; list reads ----
        QTest::newRow("write member missing")
            << "saveAssortment" << QByteArray("PUT") << pos("/assortment") << 200
            << QByteArray(R"({"ok":true})") << "shape" << none << no << no;
        // The created product has to come back as an object; a bare id in its place gives "shape".
        QTest::newRow("write member not an object")
            << "createProduct" << QByteArray("POST") << products << 200 << QByteArray(R"({"product":"p-9"})")
            << "shape" << none << no << no;
        // A number is not accepted as the id. The pairing code is more lenient: 482913 sent as a
        // number comes back as text.
        QTest::newRow("write id not text") << "savePriceList" << QByteArray("POST") << pos("/price-lists")
                                           << 200 << QByteArray(R"({"id":7})") << "shape" << none << no << no;
        // Writes keep the code along with the message, so a caller can tell refusals apart without
        // reading the text.
        QTest::newRow("write refusal carries code") << "createProduct" << QByteArray("POST") << products
                                                    << 422 << all << "rejected" << none << "Нельзя"
                                                    << "E7";
        // List reads report even a 403 as "status", though the body explains the refusal. The name
        // used is the path with its query.
        QTest::newRow("list 403 never rejected")
            << "suppliers" << QByteArray("GET") << pos("/suppliers") << 403 << all << "status"
            << QByteArray("/api/pos/loc-center/suppliers?userId=u-owner 403") << no << no;
        // An object without the list means an empty list, and the next row shows that a bare array
        // is taken as it is. So a list read accepts an answer with or without an outer object.
        QTest::newRow("list key absent") << "suppliers" << QByteArray("GET") << pos("/suppliers") << 200
                                         << QByteArray("{}") << "ok" << QByteArray("[]") << no << no;
        QTest::newRow("list bare") << "suppliers" << QByteArray("GET") << pos("/suppliers") << 200
                                   << QByteArray(R"([{"id":"s"}])") << "ok" << QByteArray(R"([{"id":"s"}])")
                                   << no << no;

        // ---- pairing code ----
        QTest::newRow("pairing code without expiry")
            << "pairingCode" << QByteArray("POST") << pos("/pairing-code") << 200
            << QByteArray(R"({"code":482913})") << "ok" << QByteArray("482913|<none>") << no << no;
        // The code is kept as text, so its leading zeros survive. Qt::ISODate writes whole
        // seconds, which is why the .000 of the answer is gone from the expected value.
        QTest::newRow("pairing code expiry local")
            << "pairingCode" << QByteArray("POST") << pos("/pairing-code") << 200
            << QByteArray(R"({"code":"0042","expiresAt":"2026-03-09T10:15:00.000Z"})") << "ok"
            << QByteArray("0042|2026-03-09T10:15:00Z|local") << no << no;
        QTest::newRow("pairing code expiry unreadable")
            << "pairingCode" << QByteArray("POST") << pos("/pairing-code") << 200
            << QByteArray(R"({"code":"7","expiresAt":"скоро"})") << "ok" << QByteArray("7|<none>") << no
            << no;
    }

    // Scripts the row's reply, makes the call and compares the outcome. The path is written
    // without its query, so the arguments a call puts there show up only in rows whose expected
    // value contains them.
    void answerRules()
    {
        QFETCH(QString, call);
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, kind);
        QFETCH(QByteArray, value);
        QFETCH(QString, error);
        QFETCH(QString, code);

        // Gives HTML bodies their content type, as a proxy would send them. For the other bodies
        // no header is set here.
        standin::Headers headers;
        if (body.startsWith('<'))
            headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("text/html")));
        m_service.script(method, path, {.status = status, .body = body, .headers = headers});

        const RequestOutcome got = callNamed(call);
        // Checked before the outcome: exactly one request must have hit the scripted method and
        // path. A count of 0 means the call went elsewhere and the outcome says nothing about this
        // row; 2 would mean it was repeated.
        QCOMPARE(m_service.count(method, path), 1);
        // On a mismatch the message prints the kind and the value that came back, which often
        // tells the reason without a debugger.
        QVERIFY2(got.kind == kind, qPrintable(got.kind + u' ' + QString::fromUtf8(got.value)));
        if (kind == u"ok" || kind == u"status")
            QCOMPARE(got.value, value);
        // The value is not compared for a refusal; status, error, code and the text for the user
        // are.
        if (kind == u"rejected") {
            QCOMPARE(got.status, status);
            QCOMPARE(got.error, error);
            QCOMPARE(got.code, code);
            // The error is shown as it is if there is one. Otherwise the text is built from the
            // status: a refused 204 gives "Ошибка сервера (204)".
            const QString shown = error == u"<none>"
                                      ? QStringLiteral("Ошибка сервера (") + QString::number(status) + u')'
                                      : error;
            QCOMPARE(got.text, shown);
        }
    }

    // The stand-in checks the acting user's permission; each rule reads its
    // refusal its own way (a list read never as a refusal).
    void refusedWithoutPermission_data()
    {
        QTest::addColumn<QString>("call");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("value");
        const QByteArray none;
        QTest::newRow("write") << "createSupplier"
                               << "rejected" << none;
        QTest::newRow("delete") << "deleteExpense"
                                << "rejected" << none;
        // The expected query names u-cashier, which also shows that the acting user was sent
        // along.
        QTest::newRow("list read") << "suppliers"
                                   << "status"
                                   << QByteArray("/api/pos/loc-center/suppliers?userId=u-cashier 403");
        QTest::newRow("direct read") << "categories"
                                     << "status" << QByteArray("categories 403");
        QTest::newRow("transfer") << "transfers"
                                  << "rejected" << none;
        QTest::newRow("office") << "officeDashboard"
                                << "rejected" << none;
        QTest::newRow("bytes") << "reportsXlsx"
                               << "rejected" << none;
        QTest::newRow("upload") << "uploadProductImage"
                                << "rejected" << none;
        QTest::newRow("attendance") << "deleteAttendance"
                                    << "rejected" << none;
    }

    void refusedWithoutPermission()
    {
        QFETCH(QString, call);
        QFETCH(QString, kind);
        QFETCH(QByteArray, value);
        const QString u = kCashier;
        // Local to the test and built again for each row, unlike calls(). Results are thrown away
        // because none of these calls is meant to succeed.
        const QHash<QString, std::function<void(ServiceClient &)>> asCashier = {
            {"createSupplier",
             [u](ServiceClient &a) {
                 velktest::await(StockRequests(a).suppliers().create(Json{{"name", "X"}}, u));
             }},
            {"deleteExpense",
             [u](ServiceClient &a) {
                 velktest::await(StaffRequests(a).expenses().remove(QStringLiteral("exp-1"), u));
             }},
            {"suppliers", [u](ServiceClient &a) { velktest::await(StockRequests(a).suppliers().list(u)); }},
            {"categories", [u](ServiceClient &a) { velktest::await(MenuSetupRequests(a).categories(u)); }},
            {"transfers", [u](ServiceClient &a) { velktest::await(StockRequests(a).transfers(u)); }},
            {"officeDashboard",
             [u](ServiceClient &a) {
                 velktest::await(
                     ReportRequests(a).officeDashboard(QStringLiteral("ru"), QStringLiteral("today"), u));
             }},
            {"reportsXlsx",
             [u](ServiceClient &a) {
                 velktest::await(ReportRequests(a).reportsXlsx(std::nullopt, std::nullopt, u));
             }},
            {"uploadProductImage",
             [u](ServiceClient &a) {
                 velktest::await(MenuSetupRequests(a).uploadProductImage("img", QStringLiteral("a.png"), u));
             }},
            {"deleteAttendance",
             [u](ServiceClient &a) {
                 velktest::await(StaffRequests(a).deleteAttendance(u, QStringLiteral("att-1")));
             }},
        };
        ServiceClient api(kLocation);
        const RequestOutcome got = outcomeOf([&] {
            // A name missing from the map yields an empty function, and calling it throws
            // std::bad_function_call. New rows need an entry above.
            asCashier.value(call)(api);
            return QByteArray();
        });
        QCOMPARE(got.kind, kind);
        // Only "status" rows compare a value. The others are refusals and must all show the
        // service's own text for 403.
        if (kind == u"status") {
            QCOMPARE(got.value, value);
        } else {
            QCOMPARE(got.status, 403);
            QCOMPARE(got.text, QStringLiteral("Недостаточно прав"));
        }
        // Nothing changed on the service.
        QVERIFY(!m_service.state().contains("uploads"));
        // The location still has its one expense after the refused delete. The check runs for each
        // row, so it also catches other calls that touch expenses.
        QCOMPARE(m_service.state()["store"]["loc-center"]["expenses"].size(), size_t(1));
    }

    // A purchase order through its life, and what stock makes of it.
    void purchaseOrderLife()
    {
        ServiceClient api(kLocation);
        // The ids contain a space, '/', '&' and 'ü', which would break a path or query if they
        // went out unescaped. The supplier's id is used again below, when the test tries to delete
        // it.
        const QString id = velktest::await(StockRequests(api).createPurchaseOrder(
            json::parse(QByteArrayView(
                R"({"supplierId":"sup 2/ü","note":"","lines":[{"productId":"p 2&x","quantity":10}]})")),
            kOwner));
        QCOMPARE(QString::fromStdString(
                     velktest::await(StockRequests(api).purchaseOrderDetail(id, kOwner))["status"]),
                 QStringLiteral("draft"));
        velktest::await(StockRequests(api).markPurchaseOrderOrdered(id, kOwner));
        // 10 were ordered and 9.5 arrive. From here on the order can no longer be cancelled, and
        // the supplier is tied to it.
        velktest::await(StockRequests(api).receivePurchaseOrder(
            id, QDate(2026, 3, 7), QStringLiteral("INV-1"),
            json::parse(
                QByteArrayView(R"([{"productId":"p 2&x","receivedQuantity":9.5,"expiresAt":"2026-03-20"}])")),
            kOwner));

        const Json balances = velktest::await(StockRequests(api).stock().list(kOwner));
        // The received product's row, then the ingredient the fixture keeps
        // in stock: no row is added by a receipt.
        QCOMPARE(balances.size(), size_t(2));
        // Stock grows by what was received, not by what was ordered: 12.5 before the receipt plus
        // 9.5 makes 22.0. Adding the ordered 10 would give 22.5.
        QCOMPARE(balances[0]["balance"].get<double>(), 22.0);

        const RequestOutcome cancel = outcomeOf([&] {
            velktest::await(StockRequests(api).cancelPurchaseOrder(id, kOwner));
            return QByteArray();
        });
        QCOMPARE(cancel.kind, QStringLiteral("rejected"));
        QCOMPARE(cancel.status, 409);

        // The supplier is now in use and stays; the page gets "in_use".
        const RequestOutcome remove = outcomeOf([&] {
            velktest::await(StockRequests(api).suppliers().remove(QStringLiteral("sup 2/ü"), kOwner));
            return QByteArray();
        });
        QCOMPARE(remove.kind, QStringLiteral("rejected"));
        QCOMPARE(remove.status, 409);
        QCOMPARE(remove.text, QStringLiteral("in_use"));
    }

    // Every action from every status: the allowed ones move the order and
    // stamp the time, the others are refused with the order's status named
    // and leave it as it was.
    void purchaseOrderTransitions_data()
    {
        // The ids stand for one status each: po-1 draft, po-2 ordered, po-3 received, po-4
        // cancelled. Rows cannot disturb one another because init seeds the orders again before
        // each.
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("status"); // after; "" for a refusal
        QTest::addColumn<QString>("word");   // the refused status's word
        QTest::addColumn<QString>("stamp");

        const QString no;
        QTest::newRow("draft: order") << "po-1"
                                      << "order"
                                      << "ordered" << no << "orderedAt";
        // A draft may be received directly, without being marked as ordered first.
        QTest::newRow("draft: receive") << "po-1"
                                        << "receive"
                                        << "received" << no << "receivedAt";
        QTest::newRow("draft: cancel") << "po-1"
                                       << "cancel"
                                       << "cancelled" << no << "cancelledAt";
        // A draft takes no invoice. Among these rows only a received order does.
        QTest::newRow("draft: invoice") << "po-1"
                                        << "invoice" << no << "Черновик" << no;
        QTest::newRow("ordered: order") << "po-2"
                                        << "order" << no << "Заказан" << no;
        QTest::newRow("ordered: receive") << "po-2"
                                          << "receive"
                                          << "received" << no << "receivedAt";
        QTest::newRow("ordered: cancel") << "po-2"
                                         << "cancel"
                                         << "cancelled" << no << "cancelledAt";
        // Adding an invoice leaves the order in "received", so there is no new time to check and
        // the stamp column stays empty.
        QTest::newRow("received: invoice") << "po-3"
                                           << "invoice"
                                           << "received" << no << no;
        // A received order is closed to these three actions; the invoice row above is the one
        // change it still accepts.
        for (const char *action : {"order", "receive", "cancel"})
            QTest::addRow("received: %s", action) << "po-3" << action << no << "Получен" << no;
        // A cancelled order accepts none of the four actions.
        for (const char *action : {"order", "receive", "cancel", "invoice"})
            QTest::addRow("cancelled: %s", action) << "po-4" << action << no << "Отменён" << no;
    }

    void purchaseOrderTransitions()
    {
        QFETCH(QString, id);
        QFETCH(QString, action);
        QFETCH(QString, status);
        QFETCH(QString, word);
        QFETCH(QString, stamp);

        ServiceClient api(kLocation);
        StockRequests stock(api);
        // Taken before the action through the same request as the later copy, so the two can be
        // compared whole.
        const Json before = velktest::await(stock.purchaseOrderDetail(id, kOwner));
        const QDate day(2026, 3, 8);
        const QString number = QStringLiteral("INV-8");
        // The last branch takes whatever is not named before it, so a mistyped action in a row
        // would run as "invoice" without any warning.
        const RequestOutcome outcome = outcomeOf([&] {
            if (action == u"order")
                velktest::await(stock.markPurchaseOrderOrdered(id, kOwner));
            else if (action == u"receive")
                velktest::await(stock.receivePurchaseOrder(id, day, number, Json::array(), kOwner));
            else if (action == u"cancel")
                velktest::await(stock.cancelPurchaseOrder(id, kOwner));
            else
                velktest::await(stock.updatePurchaseOrderInvoice(id, day, number, kOwner));
            return done();
        });
        const Json after = velktest::await(stock.purchaseOrderDetail(id, kOwner));
        // An empty status marks a refusal. Ordering po-2 a second time must give 409 and the text
        // with «Заказан» put in for %1.
        if (status.isEmpty()) {
            QCOMPARE(outcome.kind, QStringLiteral("rejected"));
            QCOMPARE(outcome.status, 409);
            QCOMPARE(outcome.text, QStringLiteral("Заказ в статусе «%1»: это действие недоступно").arg(word));
            // Comparing the whole order catches any field the refused action may have changed, not
            // only the status.
            QVERIFY(after == before);
            return;
        }
        QCOMPARE(outcome.kind, QStringLiteral("ok"));
        QCOMPARE(QString::fromStdString(after["status"]), status);
        // A missing stamp falls back to an empty string, which does not parse, so the check fails
        // instead of throwing. The time itself is not compared, only that it is a readable date
        // and time.
        if (!stamp.isEmpty())
            QVERIFY(
                QDateTime::fromString(QString::fromStdString(after.value(stamp.toStdString(), std::string())),
                                      Qt::ISODateWithMs)
                    .isValid());
        // Receiving records the invoice in the same step, so both actions must leave the same
        // number and date on the order.
        if (action == u"invoice" || action == u"receive") {
            QCOMPARE(QString::fromStdString(after["invoiceNumber"]), number);
            QCOMPARE(QString::fromStdString(after["invoiceDate"]), QStringLiteral("2026-03-08"));
        }
    }

    // A receipt keeps what arrived on the order's lines and books one supply
    // per line that brought something, with its cost and best-before batch.
    void purchaseOrderReceipt()
    {
        ServiceClient api(kLocation);
        StockRequests stock(api);
        // The adjacent raw strings join into one JSON text. The second line names a product the
        // catalogue does not know and gives no cost.
        const QString id = velktest::await(stock.createPurchaseOrder(
            json::parse(QByteArrayView(R"({"supplierId":"sup-1","note":"","lines":[)"
                                       R"({"productId":"p 2&x","quantity":10,"unitCost":12.5},)"
                                       R"({"productId":"p-none","quantity":3}]})")),
            kOwner));
        const Json draft = velktest::await(stock.purchaseOrderDetail(id, kOwner));
        // The request sent ids only; the names and the unit are filled in by the service. An
        // unknown product gets an empty name and does not make the order fail.
        QCOMPARE(QString::fromStdString(draft["lines"][0]["name"]), QStringLiteral("Молоко 3,2%"));
        QCOMPARE(QString::fromStdString(draft["lines"][0]["unit"]), QStringLiteral("л"));
        QCOMPARE(QString::fromStdString(draft["lines"][1]["name"]), QString());
        QCOMPARE(QString::fromStdString(draft["supplier"]["name"]), QStringLiteral("Молочный двор"));

        // The first line arrives short and at a changed cost, the second not at all: its received
        // quantity is given as 0, not left out.
        velktest::await(stock.receivePurchaseOrder(
            id, QDate(2026, 3, 7), QStringLiteral("A-1"),
            json::parse(
                QByteArrayView(R"([{"productId":"p 2&x","receivedQuantity":8,"unitCost":12.75,)"
                               R"("expiresAt":"2027-03-05"},{"productId":"p-none","receivedQuantity":0}])")),
            kOwner));
        const Json order = velktest::await(stock.purchaseOrderDetail(id, kOwner));
        // The ordered quantity stays at 10 next to the 8 received, so the shortfall remains
        // visible, while the cost is replaced: 12.5 becomes 12.75.
        QCOMPARE(order["lines"][0]["quantity"].get<double>(), 10.0);
        QCOMPARE(order["lines"][0]["receivedQuantity"].get<double>(), 8.0);
        QCOMPARE(order["lines"][0]["unitCost"].get<double>(), 12.75);
        QCOMPARE(QString::fromStdString(order["lines"][0]["expiresAt"]), QStringLiteral("2027-03-05"));
        // A zero is stored as a received quantity, but no best-before date appears on the line
        // because none was sent.
        QCOMPARE(order["lines"][1]["receivedQuantity"].get<double>(), 0.0);
        QVERIFY(!order["lines"][1].contains("expiresAt"));

        const Json &movements = m_service.state()["store"]["loc-center"]["movements"];
        // Two lines were received and one movement is booked: the line with quantity 0 leaves no
        // trace in stock.
        QCOMPARE(movements.size(), size_t(1));
        const Json &supply = movements[0];
        QCOMPARE(QString::fromStdString(supply["type"]), QStringLiteral("supply"));
        QCOMPARE(supply["delta"].get<double>(), 8.0);
        // The balance after the movement: 12.5 in stock plus 8 makes 20.5.
        QCOMPARE(supply["balance"].get<double>(), 20.5);
        // The movement keeps the cost in hundredths of the order's unit: 12.75 becomes 1275. It is
        // the receipt's cost; the draft's 12.5 would give 1250.
        QCOMPARE(supply["costPerUnit"].get<double>(), 1275.0);
        QCOMPARE(QString::fromStdString(supply["expiresAt"]), QStringLiteral("2027-03-05"));
        // The movement points back to its order by kind, id and number, so a supply can be traced
        // to the purchase that caused it.
        QCOMPARE(QString::fromStdString(supply["doc"]["kind"]), QStringLiteral("purchase"));
        QCOMPARE(QString::fromStdString(supply["doc"]["id"]), id);
        QVERIFY(supply["doc"]["number"] == order["number"]);
    }

    // An item first stocked by a movement is listed with the stock list's
    // keys, named as the organisation knows it; it arrives elsewhere by a
    // transfer under the same name.
    void stockItemsCarryTheirKeys()
    {
        ServiceClient center(kLocation);
        const Json ingredient = velktest::await(MenuSetupRequests(center).ingredients().create(
            Json{{"name", "Мука ржаная"}, {"unit", "kg"}, {"costPerUnit", 9000}}, kOwner));
        const QString id = QString::fromStdString(ingredient["id"]);
        // 25 with one decimal place is 2.5, the balance expected below. The ingredient was only
        // created so far; this movement is what puts it in stock.
        velktest::await(
            StockRequests(center).postStockMovement(id, Decimal(25, 1), QStringLiteral("supply"), kOwner));
        // Returns a copy, as the list passed in is a temporary. If the id is not found the result
        // is a null Json, and value() on that throws, so a missing item cannot pass.
        const auto itemOf = [&id](const Json &items) {
            for (const Json &item : items) {
                if (item.value("id", std::string()) == id.toStdString())
                    return item;
            }
            return Json();
        };
        const Json stocked = itemOf(velktest::await(StockRequests(center).stock().list(kOwner)));
        QCOMPARE(QString::fromStdString(stocked.value("name", std::string())), QStringLiteral("Мука ржаная"));
        QCOMPARE(QString::fromStdString(stocked.value("unit", std::string())), QStringLiteral("kg"));
        // The fallback of -1 differs from each expected number, so a key missing from the list
        // fails the check. This matters most for minQuantity, where the expected 0 could be
        // mistaken for "not there".
        QCOMPARE(stocked.value("balance", -1.0), 2.5);
        QCOMPARE(stocked.value("minQuantity", -1), 0);
        QCOMPARE(stocked.value("costPerUnit", -1), 9000);

        // The nested braces make an array with one object in it: the inner pairs of key and value
        // are read as that object's members.
        const Json sent = velktest::await(StockRequests(center).sendTransfer(
            Json::array({{{"productId", id.toStdString()}, {"quantity", 1}}}), QString(),
            QStringLiteral("loc-park"), kOwner));
        // The token lives in the shared identity, not in the client, so it has to be switched
        // before the other location's client makes a request.
        velkHttp().identity().setToken(m_service.issueToken(QStringLiteral("loc-park")));
        ServiceClient park(QStringLiteral("loc-park"));
        const QString transferId = QString::fromStdString(sent["transfer"]["id"]);
        const Json detail = velktest::await(StockRequests(park).transferDetail(transferId, kOwner));
        // A receipt refers to a line by the line's own id, which the detail request supplies, and
        // not by the product id used when sending.
        velktest::await(StockRequests(park).receiveTransfer(
            transferId, Json::array({{{"id", detail["lines"][0]["id"]}, {"receivedQuantity", 1}}}), kOwner));
        const Json arrived = itemOf(velktest::await(StockRequests(park).stock().list(kOwner)));
        QCOMPARE(QString::fromStdString(arrived.value("name", std::string())), QStringLiteral("Мука ржаная"));
        QCOMPARE(QString::fromStdString(arrived.value("unit", std::string())), QStringLiteral("kg"));
        QCOMPARE(arrived.value("balance", -1.0), 1.0);
        velkHttp().identity().setToken(m_service.issueToken(kLocation));
    }

    // Goods leave one location and arrive at the other, each end with its own
    // device token; the shortage is what did not arrive.
    void transferBetweenLocations()
    {
        ServiceClient center(kLocation);
        // The note is sent with spaces around it and must come back trimmed. The number is
        // returned both beside the transfer and inside it, and the two must agree.
        const Json sent = velktest::await(StockRequests(center).sendTransfer(
            json::parse(QByteArrayView(R"([{"productId":"p 2&x","quantity":5}])")),
            QStringLiteral(" к обеду "), QStringLiteral("loc-park"), kOwner));
        const Json transfer = sent["transfer"];
        QVERIFY(sent["number"] == transfer["number"]);
        QVERIFY(transfer["note"] == Json("к обеду"));
        const QString id = QString::fromStdString(transfer["id"]);

        velkHttp().identity().setToken(m_service.issueToken(QStringLiteral("loc-park")));
        ServiceClient park(QStringLiteral("loc-park"));
        const Json detail = velktest::await(StockRequests(park).transferDetail(id, kOwner));
        const QString lineId = QString::fromStdString(detail["lines"][0]["id"]);
        const Json received = velktest::await(StockRequests(park).receiveTransfer(
            id, Json::array({{{"id", lineId}, {"receivedQuantity", 3.5}}}), kOwner));
        // 5 were sent and 3.5 received, so 1.5 is missing.
        QCOMPARE(received["shortage"].get<double>(), 1.5);

        // Received goods can no longer be called back at the source.
        velkHttp().identity().setToken(m_service.issueToken(kLocation));
        // The source acts again, so its token was put back first. The service's reason
        // "not_in_transit" reaches the caller as the text, since the transfer rule shows "error"
        // unchanged.
        const RequestOutcome cancel = outcomeOf(
            [&] { return json::dump(velktest::await(StockRequests(center).cancelTransfer(id, kOwner))); });
        QCOMPARE(cancel.kind, QStringLiteral("rejected"));
        QCOMPARE(cancel.text, QStringLiteral("not_in_transit"));
    }

    // Writes that answer the whole list after the change, and deletes that
    // answer what they did.
    void catalogueAnswers()
    {
        ServiceClient api(kLocation);
        const Json menus =
            velktest::await(MenuSetupRequests(api).createQuickMenu(QStringLiteral("Обед"), kOwner));
        // Two menus are seeded, and the new one is added at the end, which is why it is looked up
        // at index 2.
        QCOMPARE(menus.size(), size_t(3));
        QVERIFY(menus[2]["name"] == Json("Обед"));

        const CategoriesResult made = velktest::await(MenuSetupRequests(api).createCategory(
            QStringLiteral("#aabbcc"), QStringLiteral("Супы"), QStringLiteral("c-1"), kOwner));
        // The answer is the whole list: two seeded categories and the new one, last. The third
        // argument of the call is the parent and comes back as parentId.
        QCOMPARE(made.categories.size(), size_t(3));
        QVERIFY(made.categories[2]["parentId"] == Json("c-1"));

        const Json detached =
            velktest::await(MenuSetupRequests(api).modifierGroups().remove(QStringLiteral("mg-1"), kOwner));
        // The group itself is deleted, and the answer counts the places it was taken out of, here
        // one.
        QVERIFY(detached["detached"] == Json(1));

        // A product that has been sold is switched off, not deleted.
        const Json removed =
            velktest::await(MenuSetupRequests(api).products().remove(QStringLiteral("p 2&x"), kOwner));
        QVERIFY(removed["deactivated"] == Json(true));
        // The listing is narrowed to goods and still includes the product that was switched off,
        // so callers must look at isActive and not rely on its absence.
        const Json goods = velktest::await(MenuSetupRequests(api).products().list(
            kOwner, {{QStringLiteral("type"), QStringLiteral("goods")}}));
        QCOMPARE(goods.size(), size_t(1));
        QVERIFY(goods[0]["isActive"] == Json(false));

        const QStringList saved =
            velktest::await(MenuSetupRequests(api).saveAssortment({QStringLiteral("p 2&x")}, kOwner));
        QCOMPARE(saved, QStringList{QStringLiteral("p 2&x")});
        // Read back with a separate request, to show the assortment was stored and not merely
        // echoed by the save.
        QCOMPARE(velktest::await(MenuSetupRequests(api).assortment(kOwner)).assignedIds, saved);
    }

    // A code made at one location pairs a till with the chosen one.
    void pairingCodeForAnotherLocation()
    {
        ServiceClient api(kLocation);
        // The client and the token both belong to kLocation; only the argument names the other
        // location. Passing nullopt, as the pairingCode entry of calls() does, names none.
        const PairingCodeResult code =
            velktest::await(StaffRequests(api).pairingCode(QStringLiteral("loc-park"), kOwner));
        QCOMPARE(code.code.size(), 6);
        QVERIFY(code.expiresAt && code.expiresAt->isValid());
        // The service files the code under the chosen location, not the one that asked. The code
        // is the key here, so it must match what the client returned exactly.
        QVERIFY(m_service.state()["pairingCodes"][code.code.toStdString()]["locationId"] == Json("loc-park"));
    }
};

// The class is declared in a .cpp with Q_OBJECT, so its generated moc code has to be included
// after it, under this file's own base name.
VELK_TEST(OfficeAnswersTest)

#include "office_answers_test.moc"
