#include "await.h"
#include "installed_stores.h"
#include "paper_fixture.h"
#include "printer_sink.h"
#include "test_main.h"

#include "core/http/http.h"
#include "core/menu/menu.h"
#include "i18n/receipt_settings_l.h"
#include "kit/paper/slip_view.h"
#include "platform/clock.h"
#include "printing/printer_settings.h"
#include "printing/receipt_printer.h"
#include "printing/receipt_settings_page.h"
#include "standin.h"
#include "sync/offline_store.h"
#include "sync/outbox_journal.h"

#include <QBuffer>
#include <QImage>
#include <QSignalSpy>
#include <QTest>

using namespace velk;
using namespace velk::platform;
using namespace velk::i18n;
using namespace velk::core;
using namespace velk::sync;
using namespace velk::printing;
using namespace velk::kit;
using namespace Qt::StringLiterals;
using standin::StandIn;

namespace {

const QString kReceiptLocation = u"loc-center"_s;
// Holds the settings.manage permission, and loaded() uses this user unless a test names another.
const RosterUser kReceiptOwner{.id = u"u-owner"_s, .name = u"Азиза"_s, .permissions = {u"settings.manage"_s}};

// The left half is black and the right half white, so a raster made from the picture can be
// checked at both ends of a row. The format is a parameter because the upload tests need JPEG as
// well as PNG.
QByteArray receiptPictureOf(int width, int height, const char *format)
{
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(Qt::white);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width / 2; ++x)
            picture.setPixel(x, y, qRgb(0, 0, 0));
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, format);
    return bytes;
}

QByteArray receiptPngOf(int width, int height)
{
    return receiptPictureOf(width, height, "PNG");
}

// Looks for the Russian abbreviation anywhere in a line, so it holds only for layouts printed in
// Russian.
bool receiptHasVatLines(const QStringList &lines)
{
    for (const QString &line : lines) {
        if (line.contains(u"НДС"_s))
            return true;
    }
    return false;
}

} // namespace

// The receipt layout page's state against the stand-in: the permission, the
// load and its failures, the switches' writes, save with every key and the
// store's sync, the logo from upload to the printed raster.
class ReceiptSettingsPageTest : public QObject
{
    Q_OBJECT

private:
    InstalledStores m_stores;
    StandIn m_service;
    TestClock m_clock;

    // Returns a reference into the service's state, so an edit shows in the next load. Tests that
    // change a key through it put the value back at their end, since init() does not.
    standin::Json &storedRow()
    {
        for (standin::Json &row : m_service.state()["receiptSettings"]) {
            if (row.value("locationId", std::string()) == kReceiptLocation.toStdString())
                return row;
        }
        // The function has no row to return a reference to, so the run stops here.
        qFatal("no receipt settings for the location");
    }

    // Waits for the load but does not check how it went, so tests of failed loads can use it too
    // and read error() from the page.
    std::unique_ptr<ReceiptSettingsPage> loaded(const RosterUser &user = kReceiptOwner)
    {
        auto page = std::make_unique<ReceiptSettingsPage>(OfflineStore::instance(),
                                                          ServiceClient(kReceiptLocation), user);
        velktest::await(page->load());
        return page;
    }

private Q_SLOTS:
    // The order counts: the journal gets its folder before the store starts, the service listens
    // before its address is read, and address and token are set before the store's first traffic.
    // The final sync fills the store with a menu, which the previews need.
    void initTestCase()
    {
        OutboxJournal::setFolder(m_stores.path(u"journal"_s));
        m_service.listen();
        velkHttp().identity().setBase(m_service.baseUrl());
        velkHttp().identity().setToken(m_service.issueToken(kReceiptLocation));
        velktest::await(OfflineStore::instance().start(kReceiptLocation));
        velktest::await(OfflineStore::instance().sync());
    }

    void cleanupTestCase() { OfflineStore::instance().clear(); }

    // Tests count requests and take the first logged one, so entries from an earlier test would
    // mislead them.
    void init()
    {
        m_service.clearLog();
        m_service.clearScripts();
    }

    // Runs even when a check in savedFlag fails and leaves the test early, so the test clock never
    // stays installed for the next test.
    void cleanup() { Clock::setInstance(nullptr); }

    // Without the permission nothing is asked and the panel has no retry.
    void noPermission()
    {
        const auto page = loaded(RosterUser{.id = u"u-cashier"_s, .permissions = {u"shift.manage"_s}});
        QCOMPARE(page->error(), receiptSettingsL().noAccess);
        QVERIFY(!page->canRetry());
        QVERIFY(!page->settings());
        // The count proves that the permission is checked before any request goes out; an error
        // text alone could also come from a refusal by the service.
        QCOMPARE(m_service.count("GET", u"/api/pos/loc-center/receipt"_s), 0);
    }

    void loadFails_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("error");
        // A text sent by the service is shown as it is; the row below has none and falls back to
        // the page's own message.
        QTest::newRow("refused") << 403 << QByteArray(R"({"error":"Нет доступа к точке"})")
                                 << u"Нет доступа к точке"_s;
        QTest::newRow("server down") << 503 << QByteArray("{}") << receiptSettingsL().noConnection;
    }

    // A failed load offers a retry, which loads.
    void loadFails()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, error);
        // Answers only once, so the second load() further down gets the ordinary answer.
        m_service.script("GET", u"/api/pos/loc-center/receipt"_s,
                         {.status = status, .body = body, .times = 1});
        const auto page = loaded();
        QCOMPARE(page->error(), error);
        QVERIFY(page->canRetry());
        QVERIFY(!page->isBusy());
        velktest::await(page->load());
        QVERIFY(!page->error());
        QVERIFY(page->settings());
    }

    // No VAT stored reads as 12 % with VAT lines in the preview; "no VAT"
    // drops them and is a change at once.
    void vatDropDown()
    {
        // The key is removed, not set to 0: a missing value means 12 %, while 0 is the choice of
        // no VAT.
        storedRow().erase("vatPercent");
        const auto page = loaded();
        QCOMPARE(page->vatPercent(), 12);
        QVERIFY(receiptHasVatLines(
            ReceiptPrinter::previewLines(page->layout(), OfflineStore::instance().menu().get())));
        const Snapshot baseline = page->snapshot();
        QSignalSpy changed(page.get(), &ReceiptSettingsPage::changed);
        page->set("vatPercent", 0);
        // One edit gives one signal.
        QCOMPARE(changed.size(), 1);
        QCOMPARE(page->vatPercent(), 0);
        QVERIFY(!receiptHasVatLines(
            ReceiptPrinter::previewLines(page->layout(), OfflineStore::instance().menu().get())));
        QVERIFY(!sameSnapshot(baseline, page->snapshot()));
        storedRow()["vatPercent"] = 12;
    }

    // Typed text is a change for the guard but reaches the object (and the
    // preview) only on save.
    void textsWaitForSave()
    {
        const auto page = loaded();
        const Snapshot baseline = page->snapshot();
        // Texts are public fields written directly, so the guard can notice them only by comparing
        // snapshots.
        page->texts.legalName = u"  ООО Новое  "_s;
        QVERIFY(!sameSnapshot(baseline, page->snapshot()));
        QCOMPARE(page->layout().legalName, u"ООО Велк Общепит"_s);
        // Spaces at the end do not count as a change: the snapshot equals the baseline again once
        // the trimmed text is the stored one.
        page->texts.legalName = u"ООО Велк Общепит  "_s;
        QVERIFY(sameSnapshot(baseline, page->snapshot()));
    }

    // Random mode without phrases saves an empty list, and the tills then
    // print the single text. The POST carries the user and every key, one
    // the page does not know included; the store's layout has the change.
    void saveAndSync()
    {
        // A key unknown to the page must come back unchanged, or saving from this page would wipe
        // settings that something else wrote.
        storedRow()["futureKey"] = {{"kept", true}};
        const auto page = loaded();
        QCOMPARE(page->footerMode(), u"single"_s);
        page->set("footerMode", "random");
        QVERIFY(page->phrases.isEmpty());
        page->texts.legalName = u"  ООО Велк Плюс "_s;
        page->texts.footerText = u"Ждём снова!"_s;
        // Made after the load, so it counts only what save() emits.
        QSignalSpy baseline(page.get(), &ReceiptSettingsPage::baselineTaken);
        // An empty optional means success; a failure would return the text to show.
        QCOMPARE(velktest::await(page->save()), std::nullopt);
        QCOMPARE(baseline.size(), 1);
        QVERIFY(page->isSaved());
        QVERIFY(!page->isBusy());

        const auto posts = m_service.logFor("POST", u"/api/pos/loc-center/receipt"_s);
        QCOMPARE(posts.size(), 1);
        const standin::Json sent = posts[0].json();
        QVERIFY(sent.value("userId", std::string()) == "u-owner");
        QVERIFY(sent["futureKey"] == (standin::Json{{"kept", true}}));
        // The list is sent even when it is empty; random mode does not leave the key out.
        QVERIFY(sent["footerPhrases"] == standin::Json::array());
        QVERIFY(sent.value("legalName", std::string()) == "ООО Велк Плюс");
        for (const char *key : {"headerText", "legalName", "inn", "promoQrUrl", "promoQrText", "footerText",
                                "footerPhrases", "footerMode", "vatPercent", "showLogo", "showOrderNumber"})
            QVERIFY2(sent.contains(key), key);

        // The test calls no sync of its own, so the new values can only be here because save()
        // brought the store up to date.
        const auto menu = OfflineStore::instance().menu();
        QVERIFY(menu);
        QCOMPARE(menu->receiptSettings.legalName, u"ООО Велк Плюс"_s);
        QCOMPARE(menu->receiptSettings.footerMode, u"random"_s);
        // Random mode has no phrase to choose from, so the single footer text is used instead.
        QCOMPARE(ReceiptPrinter::footerFor(menu->receiptSettings), u"Ждём снова!"_s);
        storedRow().erase("futureKey");
    }

    // The saved flag goes off after a second and a half on the clock.
    void savedFlag()
    {
        // Installed before the save, so that the flag's time is measured on this clock.
        Clock::setInstance(&m_clock);
        const auto page = loaded();
        QCOMPARE(velktest::await(page->save()), std::nullopt);
        QVERIFY(page->isSaved());
        // Stops one millisecond short of the limit; the next single step must switch the flag off,
        // which pins the exact moment.
        m_clock.advance(ReceiptSettingsPage::kSavedShownMs - 1);
        QVERIFY(page->isSaved());
        m_clock.advance(1);
        QVERIFY(!page->isSaved());
    }

    // A refused save keeps the edits and gives the service's text.
    void refusedSave()
    {
        const auto page = loaded();
        page->texts.inn = u" 309 "_s;
        page->set("showCashier", false);
        // Scripted after the load and only for POST, so loading is not affected.
        m_service.script("POST", u"/api/pos/loc-center/receipt"_s,
                         {.status = 400, .body = R"({"error":"ИНН из 9 цифр"})"});
        QCOMPARE(velktest::await(page->save()), u"ИНН из 9 цифр"_s);
        QVERIFY(!page->isSaved());
        QVERIFY(!page->isBusy());
        // The trimmed text already stands in the settings object although the service refused it,
        // while the input field keeps the spaces as typed.
        QVERIFY(page->settings()->value("inn", std::string()) == "309");
        QCOMPARE(page->texts.inn, u" 309 "_s);
        QVERIFY(!page->flag("showCashier"));
    }

    // Null phrases load as empty fields; phrases are saved as typed.
    void phrases()
    {
        storedRow()["footerPhrases"] = standin::Json::array({"Спасибо!", nullptr});
        const auto page = loaded();
        // A null keeps its place as an empty field, so the positions on the page match the stored
        // list.
        QCOMPARE(page->phrases, (QStringList{u"Спасибо!"_s, u""_s}));
        page->removePhrase(1);
        page->addPhrase();
        // Index 1 is the new field: the empty one was removed, and addPhrase() put another at the
        // end.
        page->phrases[1] = u"  До встречи  "_s;
        QCOMPARE(velktest::await(page->save()), std::nullopt);
        const standin::Json sent = m_service.logFor("POST", u"/api/pos/loc-center/receipt"_s)[0].json();
        // Phrases keep their outer spaces, unlike the legal name and the tax number, which are
        // trimmed.
        QVERIFY(sent["footerPhrases"] == standin::Json::array({"Спасибо!", "  До встречи  "}));
        storedRow()["footerPhrases"] = standin::Json::array();
    }

    void logoAddress_data()
    {
        QTest::addColumn<QString>("logoUrl"); // "null" for JSON null
        QTest::addColumn<QString>("orgLogo");
        QTest::addColumn<std::optional<QString>>("shown");
        const QString base = u"https://api.example.test"_s;
        QTest::newRow("relative") << u"/uploads/logo/a.png"_s << u""_s
                                  << std::optional(base + u"/uploads/logo/a.png"_s);
        QTest::newRow("absolute") << u"https://cdn.example.test/a.png"_s << u""_s
                                  << std::optional(u"https://cdn.example.test/a.png"_s);
        // The address has a scheme of its own but is not a web address, so no logo is shown.
        QTest::newRow("file scheme") << u"file:///etc/passwd"_s << u""_s << std::optional<QString>();
        QTest::newRow("null, organisation's")
            << u"null"_s << u"/org/logo.png"_s << std::optional(base + u"/org/logo.png"_s);
        QTest::newRow("null, none") << u"null"_s << u""_s << std::optional<QString>();
        // An empty text differs from null: only null falls back to the organisation's logo.
        QTest::newRow("empty text") << u""_s << u"/org/logo.png"_s << std::optional<QString>();
    }

    void logoAddress()
    {
        QFETCH(QString, logoUrl);
        QFETCH(QString, orgLogo);
        QFETCH(std::optional<QString>, shown);
        // The data rows carry plain strings, so the text "null" and an empty organisation logo are
        // turned into JSON null here.
        m_service.script(
            "GET", u"/api/pos/loc-center/receipt"_s,
            {.body = json::dump(Json{{"settings", {{"logoUrl", logoUrl == u"null" ? Json() : Json(logoUrl)}}},
                                     {"orgLogo", orgLogo.isEmpty() ? Json() : Json(orgLogo)}})});
        const auto page = loaded();
        QCOMPARE(page->logoAddress(u"https://api.example.test"_s), shown);
    }

    // Upload, save, sync: the store's layout carries the raster the service
    // made, at most 576 dots and a multiple of 8 across; remove takes it off.
    void logoRoad()
    {
        const auto page = loaded();
        QCOMPARE(velktest::await(page->uploadLogo(receiptPngOf(800, 200), u"logo.png"_s)), std::nullopt);
        QVERIFY(page->hasOwnLogo());
        // Set explicitly, so the test does not depend on the value stored before.
        page->set("showLogo", true);
        QCOMPARE(velktest::await(page->save()), std::nullopt);
        // Fetched after the save, since a menu taken earlier need not show it.
        auto menu = OfflineStore::instance().menu();
        QVERIFY(menu->receiptSettings.hasLogo());
        QCOMPARE(menu->receiptSettings.width, 576);
        // The height follows the width: 200 × 576 / 800 is 144.
        QCOMPARE(menu->receiptSettings.height, 144);
        // The left half is black: the first byte of a row is all dots.
        QCOMPARE(quint8(menu->receiptSettings.logoBytes[0]), quint8(0xFF));
        // A row is 576 / 8 = 72 bytes, so index 71 is the last one; it lies in the white half and
        // holds no dots.
        QCOMPARE(quint8(menu->receiptSettings.logoBytes[576 / 8 - 1]), quint8(0));

        // A sale receipt prints the raster the service made, and the slip
        // view draws it.
        standin::PrinterSink sink;
        PrinterSettings printer;
        printer.useWindows = false;
        printer.host = u"127.0.0.1"_s;
        printer.port = sink.port();
        // The lines and the raster take separate ways: the lines are made first, and printLines
        // gets the menu again, whose layout holds the raster.
        const QStringList lines =
            ReceiptPrinter::paidCheck(paper::fullOrder(), u"Дилноза"_s, 48, {.payments = {{u"cash"_s, 100}}},
                                      OfflineStore::instance().menu().get());
        velktest::await(ReceiptPrinter::printLines(printer, lines, OfflineStore::instance().menu()));
        QTRY_COMPARE(sink.jobs().size(), 1);
        const auto logos = sink.paper().all(standin::PrinterPaper::Item::Logo);
        QCOMPARE(logos.size(), 1);
        QCOMPARE(logos[0].width, 576);
        QCOMPARE(logos[0].height, 144);
        SlipView view({.lines = lines, .width = 48});
        QCOMPARE(view.blocks().size() > 1, true);
        QVERIFY(view.findChild<QWidget *>(u"slipLogo"_s));

        // The page forgets the logo at once; the store's layout loses it only with the save below.
        page->removeLogo();
        QVERIFY(!page->hasOwnLogo());
        QCOMPARE(velktest::await(page->save()), std::nullopt);
        menu = OfflineStore::instance().menu();
        QVERIFY(!menu->receiptSettings.hasLogo());
    }

    // An uploaded logo is served back at the address the page shows, under a
    // name of plain characters whatever the file was called; a name the
    // service did not make is not found.
    void uploadedLogoIsServed_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("format");
        QTest::addColumn<QByteArray>("type");
        QTest::newRow("png") << u"logo.png"_s << QByteArray("PNG") << QByteArray("image/png");
        QTest::newRow("jpeg") << u"logo.jpg"_s << QByteArray("JPG") << QByteArray("image/jpeg");
        // The served type follows the picture's real format, not the ending of its name.
        QTest::newRow("jpeg named png") << u"logo.png"_s << QByteArray("JPG") << QByteArray("image/jpeg");
        QTest::newRow("spaces, letters, # and ?")
            << u"наш логотип #1?.png"_s << QByteArray("PNG") << QByteArray("image/png");
        // The name holds folder steps and another ending; the upload must still land directly
        // under the logo folder with its own type.
        QTest::newRow("a climb") << u"../../seed/demo.json"_s << QByteArray("PNG") << QByteArray("image/png");
        QTest::newRow("encoded slash")
            << u"..%2F..%2Flogo.png"_s << QByteArray("PNG") << QByteArray("image/png");
    }

    void uploadedLogoIsServed()
    {
        QFETCH(QString, fileName);
        QFETCH(QByteArray, format);
        QFETCH(QByteArray, type);
        const auto page = loaded();
        const QByteArray picture = receiptPictureOf(64, 32, format.constData());
        QCOMPARE(velktest::await(page->uploadLogo(picture, fileName)), std::nullopt);
        const std::optional<QString> address = page->logoAddress(m_service.baseUrl());
        QVERIFY(address);
        const QString path = QUrl(*address).path();
        // Three slashes mean exactly one name after /uploads/logo/, with no further folder in it.
        QVERIFY2(path.startsWith(u"/uploads/logo/"_s) && path.count(u'/') == 3, qPrintable(path));

        HttpRequest request;
        request.url = QUrl(*address);
        HttpAnswer answer = velktest::await(velkHttp().send(request));
        QCOMPARE(answer.status, 200);
        QCOMPARE(answer.header("Content-Type"), type);
        // The upload comes back byte for byte, whereas the raster in the store is a converted
        // copy.
        QCOMPARE(answer.body, picture);

        // One extra letter makes a name the service never gave out.
        request.url = QUrl(*address + u"x"_s);
        answer = velktest::await(velkHttp().send(request));
        QCOMPARE(answer.status, 404);
        QVERIFY(answer.body != picture);
    }

    void uploadFails_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("toast");
        QTest::newRow("refused with text")
            << 413 << QByteArray(R"({"error":"Файл слишком большой"})") << u"Файл слишком большой"_s;
        // Without an error text in the answer the page shows its own message, for a refusal and
        // for a server failure alike.
        QTest::newRow("refused without") << 400 << QByteArray("{}") << receiptSettingsL().logoUploadFailed;
        QTest::newRow("server down") << 502 << QByteArray("{}") << receiptSettingsL().logoUploadFailed;
    }

    void uploadFails()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, toast);
        const auto page = loaded();
        // A copy, not a pointer, so a change made by the failed upload would show in the
        // comparison below.
        const Json before = *page->settings();
        m_service.script("POST", u"/api/pos/loc-center/receipt/logo"_s, {.status = status, .body = body});
        QCOMPARE(velktest::await(page->uploadLogo(receiptPngOf(16, 16), u"logo.png"_s)), toast);
        QVERIFY(*page->settings() == before);
        QVERIFY(!page->isBusy());
    }
};

VELK_TEST(ReceiptSettingsPageTest)
#include "receipt_settings_page_test.moc"
