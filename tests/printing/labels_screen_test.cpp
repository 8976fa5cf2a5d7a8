#include "await.h"
#include "installed_stores.h"
#include "office_screen_fixture.h"
#include "printer_sink.h"
#include "test_main.h"

#include "core/http/http.h"
#include "core/menu/menu.h"
#include "core/paper/ean13.h"
#include "i18n/barcode_l.h"
#include "i18n/string_table.h"
#include "kit/kit_button.h"
#include "kit/navigator.h"
#include "kit/office/bar_button.h"
#include "kit/paper/slip_view.h"
#include "kit/toast_host.h"
#include "kit/velk_toast.h"
#include "printing/label_product_filter.h"
#include "printing/label_product_list.h"
#include "printing/labels_page.h"
#include "printing/printer_settings.h"
#include "printing/ui/labels_screen.h"
#include "standin.h"
#include "sync/offline_store.h"
#include "sync/outbox_journal.h"

#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace velk;
using namespace velk::i18n;
using namespace velk::core;
using namespace velk::sync;
using namespace velk::printing;
using namespace velk::kit;
using namespace Qt::StringLiterals;
using standin::PrinterPaper;
using standin::PrinterSink;

namespace {

// The served location, the client the screen is given and the products path counted in
// generateAndReplace must all name the same location, so a change here has to reach that path too.
const QString kLabelsLocation = u"loc-center"_s;
// The menu.manage permission is what makes the generate and replace buttons usable;
// withoutMenuManage opens the same screen for a user created without it.
const RosterUser kLabelsManager{.id = u"u-owner"_s, .name = u"Азиза"_s, .permissions = {u"menu.manage"_s}};

// The labels screen as the office opens it, and a person's moves on it.
struct ShownLabels : ShownOfficeScreen<LabelsScreen>
{
    explicit ShownLabels(const RosterUser &user = kLabelsManager, QSize size = {1280, 800})
        : ShownOfficeScreen(new LabelsScreen(ServiceClient(kLabelsLocation), user), size)
    {}
    void type(const char *field, const QString &text) const
    {
        // setText emits textChanged but not textEdited, so what the tests see is the screen's
        // response to a changed value, not to key presses.
        find<QLineEdit>(QString::fromLatin1(field))->setText(text);
    }
    void pick(const QString &productId) const
    {
        // Rows are found by product id through the model, then clicked through the viewport,
        // because visualRect gives viewport coordinates. Scrolling comes first: a row outside the
        // visible part has no point on the viewport to click. A search that filters the product
        // out also makes it impossible to pick.
        QAbstractItemModel *model = screen->listView()->model();
        for (int row = 0; row < model->rowCount(); ++row) {
            const QModelIndex index = model->index(row, 0);
            if (index.data(LabelProductList::ProductRole).toString() == productId) {
                screen->listView()->scrollTo(index);
                QTest::mouseClick(screen->listView()->viewport(), Qt::LeftButton, {},
                                  screen->listView()->visualRect(index).center());
                return;
            }
        }
        QFAIL("no such product in the list");
    }
    QStringList previewBarcodes() const
    {
        // A barcode line is the U+0001 mark, then "BC:", then the digits. The prefix is four
        // characters long, hence sliced(4). A product without a barcode gives an empty list.
        QStringList out;
        for (const QString &line : screen->page()->lines(1)) {
            if (line.startsWith(QChar(0x01) + u"BC:"_s))
                out.append(line.sliced(4));
        }
        return out;
    }
};

// What a scanner reads from the preview drawn on white.
QString scannedPreview(SlipView *view)
{
    // The image is 80 pixels larger than the view each way and the view is drawn at (40, 40),
    // which leaves 40 white pixels on every side. A scanner needs such a quiet margin to find
    // where the bars begin and end.
    QImage image(view->size() + QSize(80, 80), QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The painter lives in its own block so that painting has ended before the image is saved.
        QPainter painter(&image);
        view->render(&painter, QPoint(40, 40));
    }
    const QString zbarimg = QStandardPaths::findExecutable(u"zbarimg"_s);
    // A missing or stuck reader gives a text that can't equal a barcode, so the comparison fails
    // and its message shows the cause.
    if (zbarimg.isEmpty())
        return u"<no zbarimg>"_s;
    QTemporaryDir dir;
    const QString file = dir.filePath(u"label.png"_s);
    image.save(file, "PNG");
    QProcess reader;
    // All symbologies are turned off and EAN-13 alone turned on again, so the bars can't pass by
    // being read as another kind of code.
    reader.start(zbarimg, {u"--quiet"_s, u"--raw"_s, u"-Sdisable"_s, u"-Sean13.enable"_s, file});
    if (!reader.waitForFinished(30000))
        return u"<zbarimg did not finish>"_s;
    return QString::fromUtf8(reader.readAllStandardOutput()).trimmed();
}

} // namespace

// The labels screen driven as a person would, against the stand-in and a
// printer sink on loopback.
class LabelsScreenTest : public QObject
{
    Q_OBJECT

private:
    InstalledStores m_stores;
    ServedLocation m_service;
    // One sink serves all the tests, which is why init clears it: printsTheFields expects exactly
    // one job for each row.
    PrinterSink m_sink;

    void useSink()
    {
        PrinterSettings settings;
        settings.useWindows = false;
        settings.host = u"127.0.0.1"_s;
        settings.port = m_sink.port();
        settings.width = 48;
        settings.save();
    }

private Q_SLOTS:
    void initTestCase() { OutboxJournal::setFolder(m_stores.path(u"journal"_s)); }

    void init()
    {
        // start() returns after the store has synced, so screens opened by the tests find a menu.
        // Saving default settings undoes what useSink saved for an earlier test.
        m_service.start(kLabelsLocation);
        PrinterSettings{}.save();
        m_sink.clear();
    }

    void cleanup() { m_service.stop(); }

    // Copies and sell-by days from the fields: 500 prints 200 labels, 3651
    // days shows the note and prints no sell-by line.
    void printsTheFields_data()
    {
        QTest::addColumn<QString>("copies");
        QTest::addColumn<QString>("sellBy");
        QTest::addColumn<int>("labels");
        QTest::addColumn<bool>("sellByLine");
        QTest::addColumn<bool>("tooMany");
        // Empty and zero copies both print one label, and 500 is held at 200. A sell-by of 3650
        // days is still printed and 3651 is refused with the note, while 0 prints no line and
        // shows no note.
        QTest::newRow("empty copies, 3650 days") << u""_s << u"3650"_s << 1 << true << false;
        QTest::newRow("zero copies, 3651 days") << u"0"_s << u"3651"_s << 1 << false << true;
        QTest::newRow("500 copies, zero days") << u"500"_s << u"0"_s << 200 << false << false;
    }

    void printsTheFields()
    {
        QFETCH(QString, copies);
        QFETCH(QString, sellBy);
        QFETCH(int, labels);
        QFETCH(bool, sellByLine);
        QFETCH(bool, tooMany);
        useSink();
        ShownLabels shown;
        shown.pick(u"p-water"_s);
        shown.type("labelsCopies", copies);
        shown.type("labelsSellBy", sellBy);
        QCOMPARE(shown.find<QLabel>(u"labelsTooMany"_s)->isVisible(), tooMany);
        BarButton *print = shown.find<BarButton>(u"labelsPrint"_s);
        QVERIFY(print->isActive());
        velktest::await(shown.screen->print());
        QCOMPARE(shown.toast(), fmt(barcodeL().sentToPrinter, {{u"n"_s, QString::number(labels)}}));
        // The job crosses a socket, so it is polled for and not expected at the moment print()
        // finishes.
        QTRY_COMPARE(m_sink.jobs().size(), 1);
        const PrinterPaper paper = m_sink.paper();
        // One cut between labels and the job's own at the end.
        QCOMPARE(paper.count(PrinterPaper::Item::Cut), labels);
        const auto codes = paper.all(PrinterPaper::Item::Barcode);
        QCOMPARE(codes.size(), labels);
        for (const auto &code : codes) {
            QCOMPARE(code.text, u"4601234567893"_s);
            QCOMPARE(code.width, 67); // EAN-13
        }
        bool sawSellBy = false;
        for (const QString &text : paper.texts())
            sawSellBy = sawSellBy || text.contains(u"Годен до"_s);
        QCOMPARE(sawSellBy, sellByLine);
    }

    void printerNotSet()
    {
        ShownLabels shown;
        // Nothing is picked yet, so the button is inactive. After the pick, print() is called
        // directly and must answer with the toast without opening a connection.
        QVERIFY(!shown.find<BarButton>(u"labelsPrint"_s)->isActive());
        shown.pick(u"p-water"_s);
        velktest::await(shown.screen->print());
        QCOMPARE(shown.toast(), barcodeL().printerNotSet);
        QCOMPARE(m_sink.connectionCount(), 0);
    }

    // The search over names in every language and barcodes, and its notes.
    void search()
    {
        ShownLabels shown;
        QListView *list = shown.screen->listView();
        shown.screen->page()->setQuery(u"water"_s);
        QCOMPARE(list->model()->rowCount(), 1);
        // The start of the barcode 4601234567893 is enough to find its product.
        shown.screen->page()->setQuery(u"4601234"_s);
        QCOMPARE(list->model()->rowCount(), 1);
        shown.screen->page()->setQuery(u"несуществующий"_s);
        QLabel *message = shown.find<QLabel>(u"labelsListMessage"_s);
        QVERIFY(message->isVisible());
        QCOMPARE(message->text(), barcodeL().nothingFound);
    }

    // Generating shows the toast, the list and the preview show the code at
    // once, zbarimg reads the preview's bars, and after the sync the menu has
    // it. Replacing asks first, then clears and makes a new one.
    void generateAndReplace()
    {
        // p-samsa starts without a barcode, so generate is offered and replace is hidden. Once a
        // code is saved, replace takes its turn.
        ShownLabels shown;
        shown.pick(u"p-samsa"_s);
        KitButton *generate = shown.find<KitButton>(u"labelsGenerate"_s);
        QVERIFY(generate->isVisible() && generate->isEnabled());
        QVERIFY(!shown.find<KitButton>(u"labelsReplace"_s)->isVisible());
        velktest::await(shown.screen->generate());
        const QStringList codes = shown.previewBarcodes();
        QCOMPARE(codes.size(), 1);
        const QString code = codes[0];
        QVERIFY(isValidEan13(code));
        QCOMPARE(shown.toast(), fmt(barcodeL().barcodeSaved, {{u"code"_s, code}}));
        shown.screen->page()->setQuery(code);
        QCOMPARE(shown.screen->listView()->model()->rowCount(), 1);
        QCOMPARE(scannedPreview(shown.screen->preview()), code);
        // The lambda is called inside the macro, so each poll walks the menu again until the sync
        // has brought the new code.
        QTRY_VERIFY([&] {
            for (const MenuProduct &p : OfflineStore::instance().menu()->products) {
                if (p.id == u"p-samsa" && p.barcode == code)
                    return true;
            }
            return false;
        }());

        KitButton *replace = shown.find<KitButton>(u"labelsReplace"_s);
        QVERIFY(replace->isVisible());
        QTest::mouseClick(replace, Qt::LeftButton);
        QAbstractButton *confirm = nullptr;
        // The dialog appears on the navigator some time after the click. The assignment inside the
        // macro keeps the button that the successful poll found.
        QTRY_VERIFY((confirm = shown.navigator->top()->findChild<QAbstractButton *>(u"confirmOk"_s)));
        QTest::mouseClick(confirm, Qt::LeftButton);
        // While the old code is cleared the list is empty, and value(0) then gives an empty string
        // that already differs from the old code. The second condition makes the wait last until
        // the new code is there.
        QTRY_VERIFY(shown.previewBarcodes().value(0) != code && !shown.previewBarcodes().isEmpty());
        QCOMPARE(m_service->count("PATCH", u"/api/pos/loc-center/products"_s), 1);
    }

    void offlineGenerate()
    {
        ShownLabels shown;
        shown.pick(u"p-samsa"_s);
        // Only the service goes away; the store keeps its synced menu, so the product can still be
        // picked. The later stop() in cleanup resets an already empty pointer, which does nothing.
        m_service.service.reset();
        velktest::await(shown.screen->generate());
        QCOMPARE(shown.toast(), barcodeL().offlineNoGenerate);
        QVERIFY(!shown.screen->page()->isBusy());
        QVERIFY(shown.previewBarcodes().isEmpty());
    }

    void withoutMenuManage()
    {
        ShownLabels shown(RosterUser{.id = u"u-cashier"_s, .name = u"Тимур"_s});
        shown.pick(u"p-samsa"_s);
        QVERIFY(!shown.find<KitButton>(u"labelsGenerate"_s)->isEnabled());
        shown.pick(u"p-water"_s);
        QVERIFY(!shown.find<KitButton>(u"labelsReplace"_s)->isVisible());
    }

    // Narrow: the list alone, then the card alone; back clears the choice.
    void narrow()
    {
        ShownLabels shown(kLabelsManager, {720, 900});
        QVERIFY(!shown.screen->isWide());
        QVERIFY(shown.screen->listView()->isVisible());
        shown.pick(u"p-water"_s);
        QVERIFY(!shown.screen->listView()->isVisible());
        QVERIFY(shown.screen->preview()->isVisible());
        shown.screen->back();
        QVERIFY(!shown.screen->page()->selected());
        QVERIFY(shown.screen->listView()->isVisible());
        shown.screen->back();
        // The first back() returned from the card to the list; this one closes the screen. The
        // QPointer turns null when the screen is destroyed, which may take a turn of the event
        // loop.
        QTRY_VERIFY(!shown.screen);
    }

    void noMenu()
    {
        // init has just synced a menu, so the store must be emptied before the screen is built.
        OfflineStore::instance().clear();
        ShownLabels shown;
        QLabel *message = shown.find<QLabel>(u"labelsListMessage"_s);
        QVERIFY(message->isVisible());
        QCOMPARE(message->text(), barcodeL().menuNotLoaded);
    }
};

VELK_TEST(LabelsScreenTest)
#include "labels_screen_test.moc"
