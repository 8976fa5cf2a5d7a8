/*
 * Takes a report out of the program in both directions, as bytes saved to a file and as a printed
 * document, with choosers that answer at once in place of dialogs. A test installs its chooser,
 * and for the queue test a spooler, as the shared instance, awaits the call, and sets the instance
 * back to null when done, since the object lives on the test's own stack. The outcome is judged
 * from outside: the bytes and the number of files in a temporary folder, the PDF's page size and
 * pixels, or the job that reaches a socket printer.
 */
#include "await.h"
#include "file_size_limit.h"
#include "pdf_words.h"
#include "printer_sink.h"
#include "private_cups.h"
#include "report_page_service.h"
#include "test_main.h"

#include "kit/paper/print_destination_chooser.h"
#include "kit/save_file_chooser.h"
#include "kit/save_or_share_file.h"
#include "office/ui/reports/report_printing.h"
#include "platform/cups_spooler.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPdfDocument>
#include <QTemporaryDir>
#include <QTest>

using namespace velk;
using namespace velk::platform;
using namespace velk::kit;
using namespace velk::office;
using namespace velktest;
using namespace Qt::StringLiterals;
using standin::PrinterSink;

namespace {

// Returns `answer` as it stands when asked; left unset, it plays a dismissed dialog. The proposed
// name is stored before answering, so a test can check it after a dismissal too.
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

// A file that can't be opened reads as empty bytes, so a match with non-empty content also proves
// that the file exists.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Margins are zero and the unit is the point, so Letter gives the 612 × 792 page that the PDF test
// expects.
QPageLayout pageOf(QPageSize::PageSizeId size)
{
    return QPageLayout(QPageSize(size), QPageLayout::Portrait, QMarginsF(), QPageLayout::Point);
}

// The colour is opaque ARGB, and printToAFileOnTheChosenPage counts pixels of exactly this value:
// change both together.
ReportLine redLine()
{
    ReportLine line;
    line.label = u"Shortage"_s;
    line.value = u"−1 200"_s;
    line.colour = 0xFFD70015;
    return line;
}

} // namespace

class ReportOutputTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void save_data()
    {
        QTest::addColumn<QByteArray>("before"); // empty: no file there
        QTest::addColumn<bool>("chosen");
        QTest::newRow("a new file") << QByteArray() << true;
        // Six bytes, like NEWNEW, so a look at the size alone could not tell old content from new.
        QTest::newRow("over a different file of the same length") << QByteArray("OLDOLD") << true;
        // Written over in place without truncation, this would end up as "NEWNEWer spreadsheet".
        QTest::newRow("over a longer file") << QByteArray("an older spreadsheet") << true;
        QTest::newRow("dismissed: nothing written") << QByteArray("OLDOLD") << false;
    }
    void save()
    {
        QFETCH(QByteArray, before);
        QFETCH(bool, chosen);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"velk-reports-2026-12-07.xlsx"_s);
        if (!before.isEmpty()) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(before);
        }
        AnsweredSaveChooser chooser;
        if (chosen)
            chooser.answer = path;
        SaveFileChooser::setInstance(&chooser);
        const bool saved =
            velktest::await(saveOrShareFile(nullptr, "NEWNEW", u"velk-reports-2026-12-07.xlsx"_s));
        SaveFileChooser::setInstance(nullptr);
        QCOMPARE(saved, chosen);
        QCOMPARE(chooser.suggested, u"velk-reports-2026-12-07.xlsx"_s);
        QCOMPARE(readAll(path), chosen ? QByteArray("NEWNEW") : before);
        // No temporary file is left beside it.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(),
                 chosen || !before.isEmpty() ? 1 : 0);
    }

    // The folder refuses the write (root passes any mode, so the mode is
    // backed by a full disk): an error, and the old file stays whole.
    void aFailedSaveKeepsTheOldFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"report.xlsx"_s);
        {
            // The block closes the file, which flushes OLD to disk before the folder is locked.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("OLD");
        }
        // Without write permission the folder can still be listed and its files read, but no entry
        // can be created, renamed or removed in it.
        QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        AnsweredSaveChooser chooser;
        chooser.answer = path;
        SaveFileChooser::setInstance(&chooser);
        bool raised = false;
        {
            // The content is 4096 bytes against the 16 given here. The block ends the limit's life
            // right after the save, before the checks.
            FileSizeLimit full(16);
            QVERIFY(full.isSet());
            try {
                velktest::await(saveOrShareFile(nullptr, QByteArray(4096, 'x'), u"report.xlsx"_s));
            } catch (const std::runtime_error &) {
                raised = true;
            }
        }
        SaveFileChooser::setInstance(nullptr);
        // Write permission comes back before the checks, because a failed check returns at once
        // and QTemporaryDir needs it to delete the folder's contents.
        QFile::setPermissions(dir.path(),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QVERIFY(raised);
        QCOMPARE(readAll(path), QByteArray("OLD"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
    }

    void printToAFileOnTheChosenPage()
    {
        QTemporaryDir dir;
        AnsweredPrintChooser chooser;
        PrintDestinationChooser::setInstance(&chooser);
        // Cancelled: nothing is made.
        velktest::await(printReport(nullptr, {redLine()}, u"-"_s, u"Sub"_s, u"Reports: Stock"_s));
        // The name has arrived although the answer was unset, so the chooser was really asked.
        QCOMPARE(chooser.documentName, u"Reports: Stock"_s);
        const QString path = dir.filePath(u"report.pdf"_s);
        // An empty queue name with a path means a file; printThroughTheSpooler fills the two the
        // other way round.
        chooser.answer = PrintDestination{{}, path, pageOf(QPageSize::Letter)};
        velktest::await(printReport(nullptr, {redLine()}, u"-"_s, u"Sub"_s, u"Reports: Stock"_s));
        PrintDestinationChooser::setInstance(nullptr);
        const QByteArray pdf = readAll(path);
        QVERIFY(pdf.startsWith("%PDF"));

        QPdfDocument document;
        QBuffer buffer;
        buffer.setData(pdf);
        buffer.open(QIODevice::ReadOnly);
        document.load(&buffer);
        QCOMPARE(document.pageCount(), 1);
        QCOMPARE(document.pagePointSize(0).toSize(), QSize(612, 792));
        // The value is drawn in the loss red.
        const QImage page = document.render(0, QSize(612 * 2, 792 * 2));
        // At two pixels per point the image is 1224 × 1584. The scan takes the right half, x from
        // 612, where the value stands, and counts exact matches, so edge pixels blended with the
        // paper don't count.
        int red = 0;
        for (int y = 0; y < page.height(); ++y) {
            for (int x = page.width() / 2; x < page.width(); ++x)
                red += page.pixel(x, y) == 0xFFD70015 ? 1 : 0;
        }
        QVERIFY2(red > 10, qPrintable(QString::number(red)));
    }

    void printThroughTheSpooler()
    {
        PrinterSink sink;
        PrivateCups cups;
        QString why;
        if (!cups.start(&why))
            QSKIP(qPrintable(u"no private CUPS scheduler: "_s + why));
        // Both queues lead to the same sink and differ in the reject() call alone, so a failure on
        // the second comes from the refusal, not from an unreachable printer.
        QVERIFY(cups.addRawQueue(u"velk-reports"_s, u"socket://127.0.0.1:%1"_s.arg(sink.port())));
        QVERIFY(cups.addRawQueue(u"velk-closed"_s, u"socket://127.0.0.1:%1"_s.arg(sink.port())));
        QVERIFY(cups.reject(u"velk-closed"_s));
        CupsSpooler spooler(cups.server());
        Spooler::setInstance(&spooler);
        AnsweredPrintChooser chooser;
        PrintDestinationChooser::setInstance(&chooser);

        chooser.answer = PrintDestination{u"velk-reports"_s, {}, pageOf(QPageSize::A4)};
        velktest::await(printReport(nullptr, {redLine()}, u"-"_s, u"Period"_s, u"Reports: Sales"_s));
        // The job travels on through the scheduler by itself, so its arrival is polled for up to
        // 30 seconds.
        QTRY_COMPARE_WITH_TIMEOUT(sink.jobs().size(), 1, 30000);
        PdfReadBack back;
        if (back.read(sink.lastJob()))
            QVERIFY2(back.text(1).startsWith(u"Reports: Sales Period"_s), qPrintable(back.text(1)));

        // A queue that takes no jobs: the caller hears of it.
        chooser.answer = PrintDestination{u"velk-closed"_s, {}, pageOf(QPageSize::A4)};
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, velktest::await(printReport(nullptr, {redLine()}, u"-"_s,
                                                                                 u"Period"_s, u"Reports"_s)));
        PrintDestinationChooser::setInstance(nullptr);
        Spooler::setInstance(nullptr);
    }
};

VELK_TEST(ReportOutputTest)
#include "report_output_test.moc"
