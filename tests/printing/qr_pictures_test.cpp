/*
 * Checks the QR code from its module matrix through the on-screen view and the PNG picture to the
 * A4 sheet, its saving and its printing. Most checks work by round trip: the result is written to
 * a temporary folder and read by the external tool zbarimg, whose text must equal the encoded
 * link. Choosers with a preset answer replace the dialogs through setInstance for the length of a
 * call, and the printing case adds a private CUPS scheduler with a sink behind it.
 */
#include "await.h"
#include "printer_sink.h"
#include "private_cups.h"
#include "test_main.h"

#include "core/paper/qr_matrix.h"
#include "kit/paper/print_destination_chooser.h"
#include "kit/paper/qr_pictures.h"
#include "kit/paper/qr_view.h"
#include "kit/save_file_chooser.h"
#include "platform/cups_spooler.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cups/cups.h>

using namespace velk;
using namespace velk::platform;
using namespace velk::core;
using namespace velk::kit;
using namespace Qt::StringLiterals;
using standin::PrinterSink;

namespace {

const QString kLink = u"https://pos.example.test/order/loc-center"_s;

// The output of a tool on this machine; none when it is missing or fails.
std::optional<QString> run(const QString &tool, const QStringList &arguments)
{
    const QString program = QStandardPaths::findExecutable(tool);
    if (program.isEmpty())
        return std::nullopt;
    QProcess process;
    process.start(program, arguments);
    // The wait also returns false when the program could not be started or takes longer than 60
    // seconds, and both count as no output.
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return std::nullopt;
    return QString::fromUtf8(process.readAllStandardOutput());
}

// What a QR reader makes of a picture file.
QString scanned(const QString &file)
{
    // The options work in order: all code types are switched off first, then QR alone is switched
    // on, so no other kind of barcode can supply the text.
    const auto text =
        run(u"zbarimg"_s, {u"--quiet"_s, u"--raw"_s, u"-Sdisable"_s, u"-Sqrcode.enable"_s, file});
    // The tool ends its text with a line break, hence the trimming. A missing tool and an
    // unreadable picture give the same mark, so the comparison that follows fails and does not
    // skip.
    return text ? text->trimmed() : u"<unread>"_s;
}

QString scannedImage(const QImage &image, const QString &file)
{
    if (!image.save(file, "PNG"))
        return u"<not saved>"_s;
    return scanned(file);
}

// The smallest rectangle holding every pixel darker than mid grey.
QRect darkBounds(const QImage &image, QRect within)
{
    // Starts as a null rectangle, and uniting with that gives the other operand. The result
    // therefore stays empty when nothing dark is found.
    QRect bounds;
    // The right and bottom of a QRect are its last pixels, not one past them, so both loops
    // include their end.
    for (int y = within.top(); y <= within.bottom(); ++y) {
        for (int x = within.left(); x <= within.right(); ++x) {
            if (qGray(image.pixel(x, y)) < 128)
                bounds |= QRect(x, y, 1, 1);
        }
    }
    return bounds;
}

// If the bytes are not a readable PNG the image stays null, and the callers' size checks then
// fail.
QImage pictureOf(const std::optional<QString> &title, const std::optional<QString> &subtitle)
{
    const QByteArray png = velktest::await(qrPng(kLink, title, subtitle));
    QImage image;
    image.loadFromData(png, "PNG");
    return image;
}

// Replaces the save dialog. It answers at once with the preset path, where no value means the user
// cancelled, and remembers the suggested name for checking.
class AnsweredSaveChooser final : public SaveFileChooser
{
public:
    std::optional<QString> answer;
    QString suggested;
    QCoro::Task<std::optional<QString>> choose(QWidget *, QString suggestedName) override
    {
        suggested = suggestedName;
        co_return answer;
    }
};

// Replaces the print dialog in the same way. The answer is a queue name, and the two other fields
// of the destination are left at their empty values.
class AnsweredPrintChooser final : public PrintDestinationChooser
{
public:
    std::optional<QString> answer;
    QString documentName;
    QCoro::Task<std::optional<PrintDestination>> choose(QWidget *, QString name) override
    {
        documentName = name;
        if (!answer)
            co_return std::nullopt;
        co_return PrintDestination{*answer, {}, {}};
    }
};

// The titles of every job the scheduler holds or held.
QStringList jobTitles(const QString &server)
{
    const QByteArray host = server.toUtf8();
    http_t *http = httpConnect2(host.constData(), ippPort(), nullptr, AF_UNSPEC, HTTP_ENCRYPTION_IF_REQUESTED,
                                1, 5000, nullptr);
    // An unreachable scheduler gives an empty list, which cannot match the one title the caller
    // expects.
    if (!http)
        return {};
    cups_job_t *jobs = nullptr;
    // The null name covers all queues and the last argument includes finished jobs. On an error
    // the count is -1, so the loop adds nothing.
    const int count = cupsGetJobs2(http, &jobs, nullptr, 0, CUPS_WHICHJOBS_ALL);
    QStringList titles;
    for (int i = 0; i < count; ++i)
        titles.append(QString::fromUtf8(jobs[i].title));
    cupsFreeJobs(count, jobs);
    httpClose(http);
    return titles;
}

} // namespace

class QrPicturesTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void matrixIsStable()
    {
        const auto first = QrMatrix::encode(kLink);
        const auto second = QrMatrix::encode(kLink);
        QVERIFY(first && second);
        // Encoding the same link twice must give identical modules, so a printed code and a later
        // one for the same link match.
        QCOMPARE(first->dark, second->dark);
        // 42 bytes at level M need version 3: 29 modules a side.
        QCOMPARE(first->size, 29);
        // 4000 lower-case letters exceed what the largest QR version can hold at any level, and
        // the encoder must then return nothing.
        QVERIFY(!QrMatrix::encode(QString(4000, u'x')));
    }

    void viewReadsBack_data()
    {
        QTest::addColumn<QString>("data");
        QTest::addColumn<qreal>("size");
        QTest::newRow("order link at 168") << kLink << qreal(168);
        QTest::newRow("order link at 180") << kLink << qreal(180);
        // Longer data needs more modules, and the side is smaller too, so this row has the
        // smallest modules of the three.
        QTest::newRow("long link, small")
            << kLink + u"?table=12&lang=ru&from=qr-sticker-on-table"_s << qreal(120);
    }
    void viewReadsBack()
    {
        QFETCH(QString, data);
        QFETCH(qreal, size);
        QrView view(data, size);
        QCOMPARE(view.size(), QSize(int(size), int(size)));
        const QImage grabbed = view.grab().toImage();
        // A reader wants light around the code, as the card's surface gives it.
        QImage padded(grabbed.size() + QSize(40, 40), QImage::Format_RGB32);
        // The padding is 20 pixels a side: a view of 168 becomes a picture of 208, with the code
        // drawn at 20,20.
        padded.fill(Qt::white);
        // The painter is a temporary, so painting has ended by the end of this statement and the
        // image can be saved.
        QPainter(&padded).drawImage(20, 20, grabbed);
        QTemporaryDir dir;
        QCOMPARE(scannedImage(padded, dir.filePath(u"view.png"_s)), data);
        // The margin is white: no module within 4 % of the edge.
        const int margin = int(0.04 * size) - 1;
        // For a side of 168, 4 % is 6.72, cut to 6, and less one for rounding that makes 5 pixels.
        // For 180 it is 6, and for 120 it is 3.
        const QRect dark = darkBounds(grabbed, grabbed.rect());
        QVERIFY2(dark.left() >= margin && dark.top() >= margin,
                 qPrintable(u"%1,%2"_s.arg(dark.left()).arg(dark.top())));
    }

    void pictureSizes_data()
    {
        QTest::addColumn<std::optional<QString>>("title");
        QTest::addColumn<std::optional<QString>>("subtitle");
        QTest::addColumn<int>("height");
        // The three rows expect the same height, so a missing, blank or empty text must take up no
        // room at all.
        QTest::newRow("no texts") << std::optional<QString>() << std::optional<QString>() << 1219;
        QTest::newRow("a title of spaces is left out")
            << std::optional(u"   "_s) << std::optional<QString>() << 1219;
        QTest::newRow("an empty subtitle is left out")
            << std::optional<QString>() << std::optional(u""_s) << 1219;
    }
    void pictureSizes()
    {
        QFETCH(std::optional<QString>, title);
        QFETCH(std::optional<QString>, subtitle);
        QFETCH(int, height);
        const QImage image = pictureOf(title, subtitle);
        QCOMPARE(image.size(), QSize(1200, height));
        // The code fills 96..1104 both ways: the finder patterns reach its corners.
        const QRect code = darkBounds(image, image.rect());
        QCOMPARE(code.left(), 96);
        QCOMPARE(code.top(), 96);
        // 1008 pixels shared by 29 modules is about 34.76 each, not a whole number, so the far
        // edge may end on either of two pixels while the near edge is exact.
        QVERIFY2(code.right() >= 1103 && code.right() <= 1104, qPrintable(QString::number(code.right())));
        QVERIFY2(code.bottom() >= 1103 && code.bottom() <= 1104, qPrintable(QString::number(code.bottom())));
        QTemporaryDir dir;
        QCOMPARE(scannedImage(image, dir.filePath(u"picture.png"_s)), kLink);
    }

    void textsGrowThePicture()
    {
        const QImage plain = pictureOf(std::nullopt, std::nullopt);
        const QImage shortTitle = pictureOf(u"Сканируйте и заказывайте"_s, u"Кафе у парка"_s);
        const QString longText =
            u"Сканируйте и заказывайте, не дожидаясь официанта, прямо со своего телефона"_s;
        const QImage longTitle = pictureOf(longText, u"Кафе у парка"_s);
        QVERIFY(shortTitle.height() > plain.height());
        // The long title takes more lines; the subtitle moves down by as much.
        QVERIFY(longTitle.height() > shortTitle.height() + 50);
        // Begins one row below the last pixel the code may touch, so only text is measured. The
        // height less 1105 makes the rectangle end on the picture's bottom row.
        const QRect below(0, 1105, 1200, shortTitle.height() - 1105);
        const QRect shortText = darkBounds(shortTitle, below);
        const QRect longBelow(0, 1105, 1200, longTitle.height() - 1105);
        const QRect longTextBounds = darkBounds(longTitle, longBelow);
        // An empty rectangle would mean no text was drawn, and the position checks after it would
        // compare nothing real.
        QVERIFY(!shortText.isEmpty());
        // The subtitle is the lowest text in both pictures. If its bottom moves by exactly the
        // growth in height, the space left under it is unchanged.
        QCOMPARE(longTextBounds.bottom() - shortText.bottom(), longTitle.height() - shortTitle.height());
        // Texts wrap within the code's width.
        QVERIFY(longTextBounds.left() >= 96 && longTextBounds.right() <= 1104);
        // They start below the code, 57.6 pixels down.
        QVERIFY(shortText.top() >= 1161);
        QTemporaryDir dir;
        QCOMPARE(scannedImage(longTitle, dir.filePath(u"long.png"_s)), kLink);
    }

    void sheetHoldsThePicture()
    {
        const QByteArray png = velktest::await(qrPng(kLink, u"Сканируйте и заказывайте"_s, std::nullopt));
        QTemporaryDir dir;
        const QString pdf = dir.filePath(u"sheet.pdf"_s);
        QFile file(pdf);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(qrSheetPdf(png));
        // Closing writes out what is still buffered. The external tools open the file by its path
        // and would otherwise see it incomplete.
        file.close();
        checkSheet(pdf, dir);
    }

    void saveWritesOrNothing_data()
    {
        QTest::addColumn<bool>("chosen");
        QTest::newRow("a place chosen") << true;
        QTest::newRow("cancelled") << false;
    }
    void saveWritesOrNothing()
    {
        QFETCH(bool, chosen);
        QTemporaryDir dir;
        AnsweredSaveChooser chooser;
        const QString path = dir.filePath(u"table.png"_s);
        if (chosen)
            chooser.answer = path;
        SaveFileChooser::setInstance(&chooser);
        const QByteArray png = velktest::await(qrPng(kLink, std::nullopt, std::nullopt));
        const bool saved = velktest::await(saveQrPng(nullptr, png, u"velk-qr-loc-center.png"_s));
        // Taken out before any check, because a failed check returns from the function and would
        // leave the global pointing at a destroyed chooser.
        SaveFileChooser::setInstance(nullptr);
        QCOMPARE(saved, chosen);
        // Holds for both rows: the chooser is asked with the suggested name even when the answer
        // is to cancel.
        QCOMPARE(chooser.suggested, u"velk-qr-loc-center.png"_s);
        // Hidden files are counted too, so a temporary file left beside the picture, or after
        // cancelling, would be noticed.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), chosen ? 1 : 0);
        if (chosen) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), png);
        }
    }

    void saveFailureRaises()
    {
        AnsweredSaveChooser chooser;
        // The parent folder does not exist, so the file cannot be created there whatever the bytes
        // are.
        chooser.answer = u"/nonexistent-folder-of-the-test/table.png"_s;
        SaveFileChooser::setInstance(&chooser);
        bool raised = false;
        try {
            velktest::await(saveQrPng(nullptr, QByteArray("png"), u"velk-qr-x.png"_s));
        } catch (const std::exception &) {
            // A failed write raises, while cancelling merely returns false, so a caller can tell
            // the two apart.
            raised = true;
        }
        SaveFileChooser::setInstance(nullptr);
        QVERIFY(raised);
    }

    void printRoad()
    {
        PrinterSink sink;
        PrivateCups cups;
        QString why;
        if (!cups.start(&why))
            QSKIP(qPrintable(u"no private CUPS scheduler: "_s + why));
        QVERIFY(cups.addRawQueue(u"velk-sheet"_s, u"socket://127.0.0.1:%1"_s.arg(sink.port())));
        CupsSpooler spooler(cups.server());
        Spooler::setInstance(&spooler);
        AnsweredPrintChooser chooser;
        PrintDestinationChooser::setInstance(&chooser);
        const QString name = u"velk-qr-loc-center.png"_s;

        const QByteArray png = velktest::await(qrPng(kLink, u"Сканируйте и заказывайте"_s, u"Кафе"_s));
        // Cancelled: no job.
        velktest::await(printQrPng(nullptr, png, name));
        // The chooser was asked although it gave no destination. That no job came of it is shown
        // further down, where the scheduler lists a single title.
        QCOMPARE(chooser.documentName, name);
        chooser.answer = u"velk-sheet"_s;
        velktest::await(printQrPng(nullptr, png, name));
        QTRY_COMPARE_WITH_TIMEOUT(sink.jobs().size(), 1, 30000);
        // Covers all queues and finished jobs, so exactly one entry means the cancelled call sent
        // nothing. The title must be the document name passed in.
        QCOMPARE(jobTitles(cups.server()), QStringList{name});

        QTemporaryDir dir;
        const QString pdf = dir.filePath(u"printed.pdf"_s);
        QFile file(pdf);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The queue is raw, so what the sink received is the PDF as it was sent and can be checked
        // like a sheet written straight to disk.
        file.write(sink.lastJob());
        file.close();
        checkSheet(pdf, dir);

        // A printer the spooler does not know is a failure to report.
        chooser.answer = u"no-such-queue"_s;
        bool raised = false;
        try {
            velktest::await(printQrPng(nullptr, png, name));
        } catch (const std::exception &) {
            raised = true;
        }
        QVERIFY(raised);
        PrintDestinationChooser::setInstance(nullptr);
        Spooler::setInstance(nullptr);
    }

private:
    // Expects the PDF to be complete on disk. The extracted picture goes into the same folder, so
    // that folder must not already hold files matching image*.png.
    static void checkSheet(const QString &pdf, const QTemporaryDir &dir)
    {
        const auto info = run(u"pdfinfo"_s, {pdf});
        if (!info)
            QSKIP("no pdfinfo on this machine");
        // The line break right after the 1 matters: without it, a sheet of 10 or more pages would
        // match as well.
        QVERIFY2(info->contains(QRegularExpression(u"Pages:\\s+1\\n"_s)), qPrintable(*info));
        // The writer gives the page box in whole points.
        QVERIFY2(info->contains(u"Page size:       595 x 842 pts (A4)"_s), qPrintable(*info));
        const QString prefix = dir.filePath(u"image"_s);
        // Takes the embedded picture out of the PDF as it is stored, so the reading does not
        // depend on how a viewer would draw the page.
        QVERIFY(run(u"pdfimages"_s, {u"-png"_s, pdf, prefix}));
        const QStringList images = QDir(dir.path()).entryList({u"image*.png"_s});
        // The name filter leaves out the PDF itself. A second file would mean the sheet holds more
        // than the one picture.
        QCOMPARE(images.size(), 1);
        QCOMPARE(scanned(dir.filePath(images.first())), kLink);
    }
};

VELK_TEST(QrPicturesTest)
#include "qr_pictures_test.moc"
