#include "open_editor.h"
#include "pixels.h"
#include "test_main.h"

#include "core/http/picture_url.h"
#include "floor/ui/editor/floor_editor_canvas.h"
#include "floor/ui/editor/floor_editor_toolbar.h"
#include "floor/ui/editor/floor_tool_button.h"
#include "floor/ui/editor/pdf_first_page.h"
#include "floor/ui/editor/underlay_picture.h"
#include "kit/board_pictures.h"
#include "kit/picture_file_picker.h"
#include "platform/clock.h"
#include "pos_state.h"

#include <QBuffer>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QScopeGuard>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>

#include <qcoro/qcorosignal.h>

#include <atomic>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace velk;
using namespace velk::platform;
using namespace velk::core;
using namespace velk::floor;
using namespace velk::kit;
using namespace Qt::StringLiterals;

namespace {

const QString kImagePath = u"/api/pos/loc-center/floor-image"_s;

// The file dialog answered by the test: always the same path, or none.
class AnsweringPicker final : public PictureFilePicker
{
public:
    std::optional<QString> path;
    QList<QStringList> asked;

    QCoro::Task<std::optional<QString>> pick(QWidget *, QStringList extensions) override
    {
        asked.append(extensions);
        co_return path;
    }
};

// The file dialog answered when the test says, each pick with a path of its
// own.
class HeldPicker final : public QObject, public PictureFilePicker
{
    Q_OBJECT
public:
    int asked = 0;

    QCoro::Task<std::optional<QString>> pick(QWidget *, QStringList) override
    {
        const int mine = asked++;
        while (!m_answers.contains(mine))
            co_await qCoro(this, &HeldPicker::answered);
        co_return m_answers.take(mine);
    }

    // Answers the pick asked `which`-th, counted from 0.
    void answer(int which, const QString &path)
    {
        m_answers.insert(which, path);
        emit answered();
    }

signals:
    void answered();

private:
    QHash<int, QString> m_answers;
};

// A file whose bytes come only when the test lets them go: a named pipe a
// thread of the test writes into. Whoever reads it waits for them, so an
// editor that read it on the UI thread would stand still in the tap; the
// thread then stops waiting after half a minute and writes anyway, for the
// test to fail instead of hanging.
class SlowFile
{
public:
    SlowFile(QString path, QByteArray bytes)
        : m_path(QFile::encodeName(path))
    {
        if (mkfifo(m_path.constData(), 0600) != 0)
            return;
        m_writer = std::thread([this, bytes = std::move(bytes)] {
            const int fd = ::open(m_path.constData(), O_WRONLY); // waits for a reader
            m_waitedOut = !m_go.tryAcquire(1, 30'000);
            for (qsizetype at = 0; fd >= 0 && at < bytes.size();) {
                const ssize_t wrote = ::write(fd, bytes.constData() + at, size_t(bytes.size() - at));
                if (wrote <= 0)
                    break;
                at += wrote;
            }
            if (fd >= 0)
                ::close(fd);
            m_done = true;
        });
    }

    ~SlowFile()
    {
        if (!m_writer.joinable())
            return;
        m_go.release();
        // A writer whose reader never came is let through by one of ours.
        const int reader = m_done ? -1 : ::open(m_path.constData(), O_RDONLY | O_NONBLOCK);
        m_writer.join();
        ::unlink(m_path.constData());
        if (reader >= 0)
            ::close(reader);
    }

    bool made() const { return m_writer.joinable(); }
    QString path() const { return QFile::decodeName(m_path); }
    void letGo() { m_go.release(); }
    // All written and closed: the reader has it all.
    bool done() const { return m_done; }
    // The test was not let go on with its bytes held back: the reader held
    // the UI thread.
    bool waitedOut() const { return m_waitedOut; }

private:
    QByteArray m_path;
    QSemaphore m_go;
    std::atomic<bool> m_done = false;
    std::atomic<bool> m_waitedOut = false;
    std::thread m_writer;
};

// Until the global pool's workers are done and their results delivered.
void drainWorkers()
{
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

QByteArray png(QSize size, QColor colour = Qt::red)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A one-page PDF of `points` (1/72 inch) with a black bar on it.
QByteArray pdf(QSizeF points)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setPageSize(QPageSize(points, QPageSize::Point));
    writer.setPageMargins(QMarginsF());
    QPainter painter(&writer);
    painter.fillRect(QRect(0, 0, writer.width() / 2, writer.height() / 10), Qt::black);
    painter.end();
    return bytes;
}

// A one-page PDF of `points` covered by a picture of coloured noise, which
// no PNG compresses much.
QByteArray noisyPdf(QSizeF points)
{
    QImage noise(QSize(300, 150), QImage::Format_RGB32);
    quint32 seed = 12345;
    for (int y = 0; y < noise.height(); ++y) {
        for (int x = 0; x < noise.width(); ++x) {
            seed = seed * 1664525u + 1013904223u;
            noise.setPixel(x, y, seed >> 8);
        }
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setPageSize(QPageSize(points, QPageSize::Point));
    writer.setPageMargins(QMarginsF());
    QPainter painter(&writer);
    painter.drawImage(QRect(0, 0, writer.width(), writer.height()), noise);
    painter.end();
    return bytes;
}

QSize pictureSize(const QByteArray &bytes)
{
    return QImage::fromData(bytes).size();
}

// The test clock for one test, put back however the test ends.
struct ClockScope
{
    TestClock clock;
    ClockScope() { Clock::setInstance(&clock); }
    ~ClockScope() { Clock::setInstance(nullptr); }
};

// A whole open editor with the picker in place, the files in a folder of
// their own and the service's uploads kept.
struct UnderlayStage
{
    TestDevice device;
    EditorStore store{device};
    AnsweringPicker picker;
    QTemporaryDir folder;
    std::unique_ptr<OpenEditor> opened;

    explicit UnderlayStage(const QString &userId = u"u-owner"_s)
    {
        PictureFilePicker::setInstance(&picker);
        opened = std::make_unique<OpenEditor>(userId);
    }
    ~UnderlayStage()
    {
        opened.reset();
        PictureFilePicker::setInstance(nullptr);
    }

    FloorEditor &editor() const { return opened->editor(); }

    void answer(const QString &name, const QByteArray &bytes)
    {
        const QString path = folder.filePath(name);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        picker.path = path;
    }

    // The toolbar's underlay tool, as a person taps it.
    void tapTool() const { opened->screen->toolbar()->tool(u"underlay"_s)->click(); }

    QList<const EObj *> pictures() const
    {
        QList<const EObj *> out;
        for (const auto &object : editor().document().objects) {
            if (object->isPicture())
                out.append(object.get());
        }
        return out;
    }

    // The current hall's picture's address ("" without one).
    QString underlayImage() const
    {
        const EObj *picture = editor().underlay();
        return picture && picture->image ? *picture->image : QString();
    }

    // Picks the file through the tool and waits for the upload to be over:
    // a large plan's page is drawn meanwhile, for seconds on a busy machine.
    void upload(const QString &name, const QByteArray &bytes)
    {
        answer(name, bytes);
        tapTool();
        QTRY_VERIFY_WITH_TIMEOUT(!editor().uploading(), 60000);
    }

    std::optional<standin::pos::Upload> sent() const
    {
        const auto log = device.service.logFor("POST", kImagePath);
        if (log.isEmpty())
            return std::nullopt;
        return standin::pos::parseUpload(log.last());
    }
};

} // namespace

// A picture or the first page of a PDF laid under a hall: what goes to the
// service, how it is fitted, what replaces what, and every way it fails.
class FloorUnderlayTest : public QObject
{
    Q_OBJECT

private slots:
    void pdfFirstPage_data()
    {
        QTest::addColumn<QSizeF>("points");
        QTest::addColumn<int>("maxSide");
        QTest::addColumn<qint64>("maxPixels");
        QTest::addColumn<QSize>("pixels");
        const qint64 any = BoardPictures::kMaxPixels;
        QTest::newRow("150 dpi") << QSizeF(720, 360) << 8192 << any << QSize(1500, 750);
        QTest::newRow("upright page") << QSizeF(288, 576) << 8192 << any << QSize(600, 1200);
        QTest::newRow("longer side bounded, proportions kept")
            << QSizeF(720, 360) << 1000 << any << QSize(1000, 500);
        QTest::newRow("bound on the height") << QSizeF(288, 576) << 300 << any << QSize(150, 300);
        QTest::newRow("pixel count bounded, proportions kept")
            << QSizeF(720, 360) << 8192 << qint64(500000) << QSize(1000, 500);
        QTest::newRow("pixel count bound below the side bound")
            << QSizeF(288, 576) << 1000 << qint64(20000) << QSize(100, 200);
        QTest::newRow("rounding kept within the pixel count")
            << QSizeF(720, 360) << 8192 << qint64(400518) << QSize(895, 447);
    }

    void pdfFirstPage()
    {
        QFETCH(QSizeF, points);
        QFETCH(int, maxSide);
        QFETCH(qint64, maxPixels);
        QFETCH(QSize, pixels);
        const std::optional<QByteArray> page = pdfFirstPagePng(pdf(points), 150, maxSide, maxPixels);
        QVERIFY(page);
        QVERIFY(page->startsWith("\x89PNG"));
        const QImage image = QImage::fromData(*page);
        QCOMPARE(image.size(), pixels);
        // Drawn, on white: the bar at the top left, paper below it.
        QVERIFY(near(image.pixelColor(2, 2), Qt::black, 40));
        QVERIFY(near(image.pixelColor(pixels.width() - 3, pixels.height() - 3), Qt::white, 8));
    }

    // A page that is too many bytes as PNG at its size is made smaller until
    // it fits, its proportions kept; one that fits no size is none.
    void pdfFirstPageWithinBytes()
    {
        const QByteArray noisy = noisyPdf(QSizeF(720, 360));
        const qint64 anyPixels = std::numeric_limits<qint64>::max();
        const std::optional<QByteArray> whole =
            pdfFirstPagePng(noisy, 150, 8192, anyPixels, std::numeric_limits<qsizetype>::max());
        QVERIFY(whole);
        QCOMPARE(pictureSize(*whole), QSize(1500, 750));

        const qsizetype budget = whole->size() / 3;
        const std::optional<QByteArray> fitted = pdfFirstPagePng(noisy, 150, 8192, anyPixels, budget);
        QVERIFY(fitted);
        QVERIFY2(fitted->size() <= budget, qPrintable(QString::number(fitted->size())));
        const QSize size = pictureSize(*fitted);
        QVERIFY(size.width() < 1500);
        QVERIFY(qAbs(size.width() - 2 * size.height()) <= 2);

        QVERIFY(!pdfFirstPagePng(noisy, 150, 8192, anyPixels, 64));
    }

    void pdfThatDoesNotOpen_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("not a PDF") << QByteArray("just some text");
        QTest::newRow("cut short") << pdf(QSizeF(720, 360)).left(120);
    }

    void pdfThatDoesNotOpen()
    {
        QFETCH(QByteArray, bytes);
        QVERIFY(!pdfFirstPagePng(bytes));
    }

    // What goes up and where it lands: fitted at (0, 0), at the head of the
    // objects, the move switch off, nothing selected.
    void uploads_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("sentName");
        QTest::addColumn<QSize>("sentSize"); // the picture that went up; invalid for none
        QTest::addColumn<QSizeF>("onPlan");
        QTest::newRow("wide picture")
            << u"hall.png"_s << png({2000, 1000}) << u"hall.png"_s << QSize(2000, 1000) << QSizeF(1000, 500);
        QTest::newRow("tall picture")
            << u"hall.jpg"_s << png({700, 1400}) << u"hall.jpg"_s << QSize(700, 1400) << QSizeF(350, 700);
        QTest::newRow("no size from the service, sent as it is")
            << u"hall.heic"_s << QByteArray("not a picture the service knows") << u"hall.heic"_s << QSize()
            << QSizeF(1000, 700);
        QTest::newRow("PDF in capitals: its first page at 150 dpi")
            << u"PLAN.PDF"_s << pdf(QSizeF(720, 360)) << u"PLAN.png"_s << QSize(1500, 750)
            << QSizeF(1000, 500);
    }

    void uploads()
    {
        QFETCH(QString, fileName);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, sentName);
        QFETCH(QSize, sentSize);
        QFETCH(QSizeF, onPlan);
        UnderlayStage stage;
        FloorEditor &editor = stage.editor();
        // The demo's main hall has a picture already: the new one replaces it.
        QCOMPARE(stage.pictures().size(), 1);
        const QString seeded = stage.underlayImage();
        editor.press(editor.document().tables.first().get(), false);
        stage.upload(fileName, bytes);
        QCOMPARE(stage.pictures().size(), 1);
        QVERIFY(stage.underlayImage() != seeded);

        const QStringList offered = {u"jpg"_s, u"jpeg"_s, u"png"_s, u"webp"_s, u"heic"_s, u"pdf"_s};
        QCOMPARE(stage.picker.asked, QList<QStringList>{offered});
        const auto sent = stage.sent();
        QVERIFY(sent && sent->ok);
        QCOMPARE(sent->fileName, sentName);
        QCOMPARE(sent->userId, u"u-owner"_s);
        if (sentSize.isValid())
            QCOMPARE(pictureSize(sent->bytes), sentSize);
        else
            QCOMPARE(sent->bytes, bytes);

        const EObj *picture = stage.pictures().first();
        QCOMPARE(editor.document().objects.first().get(), picture);
        QCOMPARE(picture->zone, editor.document().currentHall);
        QCOMPARE(QPointF(*picture->x, *picture->y), QPointF(0, 0));
        QCOMPARE(QSizeF(picture->width, picture->height), onPlan);
        QVERIFY(picture->image && picture->image->startsWith(u"/uploads/floor/"_s));
        QVERIFY(editor.selection().isEmpty());
        QVERIFY(editor.unsaved());
        QVERIFY(stage.opened->toasts().isEmpty());
    }

    // A second picture takes the first one's place; one undo brings the
    // first back. The move switch is off again after the upload.
    void secondPictureReplacesTheFirst()
    {
        UnderlayStage stage;
        FloorEditor &editor = stage.editor();
        stage.upload(u"first.png"_s, png({1000, 700}));
        const QString first = stage.underlayImage();
        QVERIFY(first.startsWith(u"/uploads/floor/"_s));
        editor.setMoveUnderlay(true);
        stage.upload(u"second.png"_s, png({2000, 1000}));
        QCOMPARE(stage.pictures().size(), 1);
        QVERIFY(stage.underlayImage() != first);
        QVERIFY(!editor.moveUnderlay());
        editor.undoStep();
        QCOMPARE(stage.pictures().size(), 1);
        QCOMPARE(*stage.pictures().first()->image, first);
    }

    // Every failure ends in its toast with the plan and the flag as before.
    void failures_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<qint64>("fileSize"); // a file of zeros; 0 for a PDF that will not open
        QTest::addColumn<int>("status");      // scripted answer; 0 for the stand-in's own
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("sent");
        QTest::addColumn<QString>("toast");
        const QString failed = u"Не удалось загрузить план"_s;
        QTest::newRow("refused with a text")
            << u"hall.png"_s << qint64(100) << 413 << QByteArray(R"({"error":"Файл больше 5 МБ"})") << true
            << u"Файл больше 5 МБ"_s;
        QTest::newRow("refused without a text")
            << u"hall.png"_s << qint64(100) << 400 << QByteArray("{}") << true << u"Ошибка сервера (400)"_s;
        QTest::newRow("server error")
            << u"hall.png"_s << qint64(100) << 500 << QByteArray(R"({"error":"x"})") << true << failed;
        QTest::newRow("200 without an object")
            << u"hall.png"_s << qint64(100) << 200 << QByteArray("[]") << true << u"Ошибка сервера (200)"_s;
        QTest::newRow("over 20 MB: never read, never sent")
            << u"hall.png"_s << qint64(20 * 1024 * 1024 + 1) << 0 << QByteArray() << false << failed;
        QTest::newRow("20 MB exactly goes") << u"hall.png"_s << qint64(20 * 1024 * 1024) << 413
                                            << QByteArray(R"({"error":"велик"})") << true << u"велик"_s;
        QTest::newRow("a PDF that will not open")
            << u"plan.pdf"_s << qint64(0) << 0 << QByteArray() << false << failed;
    }

    void failures()
    {
        QFETCH(QString, fileName);
        QFETCH(qint64, fileSize);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, sent);
        QFETCH(QString, toast);
        UnderlayStage stage;
        FloorEditor &editor = stage.editor();
        const QString before = stage.underlayImage();
        QVERIFY(!before.isEmpty());

        if (fileSize == 0) {
            stage.answer(fileName, QByteArray("%PDF-1.4\nbroken"));
        } else {
            stage.answer(fileName, QByteArray());
            QFile file(*stage.picker.path);
            QVERIFY(file.resize(fileSize)); // sparse: nothing to write
        }
        if (status)
            stage.device.service.script("POST", kImagePath, {.status = status, .body = body});
        stage.tapTool();
        // 20 MB goes over loopback before the answer: slow on a busy machine.
        QTRY_COMPARE_WITH_TIMEOUT(stage.opened->toasts(), QStringList{toast}, 60000);
        QVERIFY(!editor.uploading());
        QCOMPARE(stage.sent().has_value(), sent);
        QCOMPARE(stage.pictures().size(), 1);
        QCOMPARE(stage.underlayImage(), before);
        QVERIFY(!editor.unsaved());
    }

    // A picture that is still on its way: the tool shows an hourglass and
    // takes no tap; no answer in 30 seconds is a failure.
    void noAnswer()
    {
        ClockScope scope;
        TestClock &clock = scope.clock;
        {
            UnderlayStage stage;
            FloorEditor &editor = stage.editor();
            stage.device.service.script("POST", kImagePath, {.hang = true});
            stage.answer(u"hall.png"_s, png({100, 70}));
            stage.tapTool();
            QTRY_VERIFY(stage.sent().has_value());
            QVERIFY(editor.uploading());
            FloorToolButton *tool = stage.opened->screen->toolbar()->tool(u"underlay"_s);
            QCOMPARE(tool->icon(), QChar(0xe88b));
            stage.tapTool();
            QCOMPARE(stage.picker.asked.size(), 1);
            clock.advance(29'999);
            QCoreApplication::processEvents();
            QVERIFY(editor.uploading());
            clock.advance(1);
            QTRY_COMPARE(stage.opened->toasts(), QStringList{u"Не удалось загрузить план"_s});
            QVERIFY(!editor.uploading());
            QCOMPARE(stage.underlayImage(), u"/media/floor/main.png"_s);
            QVERIFY(tool->icon() != QChar(0xe88b));
        }
    }

    // The file is read and a PDF's page drawn and encoded by a worker: the
    // editor goes on answering meanwhile, with the hourglass on the tool,
    // and the plan goes up once the page is made.
    void underlayMadeOffTheUiThread()
    {
        UnderlayStage stage;
        FloorEditor &editor = stage.editor();
        SlowFile file(stage.folder.filePath(u"plan.pdf"_s), pdf(QSizeF(720, 360)));
        QVERIFY(file.made());
        stage.picker.path = file.path();
        stage.tapTool();
        QVERIFY(editor.uploading());
        FloorToolButton *tool = stage.opened->screen->toolbar()->tool(u"underlay"_s);
        QCOMPARE(tool->icon(), QChar(0xe88b));
        stage.tapTool();
        QCOMPARE(stage.picker.asked.size(), 1);
        QCOMPARE(stage.device.service.count("POST", kImagePath), 0);

        file.letGo();
        QTRY_VERIFY(file.done());
        QVERIFY2(!file.waitedOut(), "the editor stood still while the file was read");
        QTRY_VERIFY(!editor.uploading());
        QVERIFY(tool->icon() != QChar(0xe88b));
        const auto sent = stage.sent();
        QVERIFY(sent && sent->ok);
        QCOMPARE(sent->fileName, u"plan.png"_s);
        QCOMPARE(pictureSize(sent->bytes), QSize(1500, 750));
        QVERIFY(stage.underlayImage().startsWith(u"/uploads/floor/"_s));
        QVERIFY(stage.opened->toasts().isEmpty());
    }

    // The editor closed while the page is still being made: what comes
    // after goes nowhere.
    void editorClosedWhileTheUnderlayIsMade()
    {
        UnderlayStage stage;
        SlowFile file(stage.folder.filePath(u"plan.pdf"_s), pdf(QSizeF(720, 360)));
        QVERIFY(file.made());
        stage.picker.path = file.path();
        stage.tapTool();
        QVERIFY(stage.editor().uploading());
        QVERIFY(stage.opened->navigator->maybePop());
        QTRY_VERIFY(!stage.opened->screen);

        file.letGo();
        QTRY_VERIFY(file.done());
        QVERIFY2(!file.waitedOut(), "the editor stood still while the file was read");
        drainWorkers();
        QCOMPARE(stage.device.service.count("POST", kImagePath), 0);
        QVERIFY(stage.device.service.state()["floorImageFiles"].empty());
        QVERIFY(stage.opened->toasts().isEmpty());
    }

    // A second pick made while the first one's file is still being read
    // takes over: the first one's outcome, a PDF that will not open here,
    // shows nowhere when it comes.
    void laterPickTakesOver()
    {
        // The later pick's worker runs beside the held one.
        QThreadPool &pool = *QThreadPool::globalInstance();
        const int threads = pool.maxThreadCount();
        pool.setMaxThreadCount(std::max(threads, 2));
        const auto restore = qScopeGuard([&] { pool.setMaxThreadCount(threads); });

        UnderlayStage stage;
        FloorEditor &editor = stage.editor();
        HeldPicker picker;
        PictureFilePicker::setInstance(&picker);
        SlowFile first(stage.folder.filePath(u"first.pdf"_s), QByteArray("%PDF-1.4\nbroken"));
        QVERIFY(first.made());
        stage.answer(u"second.png"_s, png({1000, 700}));
        stage.tapTool();
        stage.tapTool();
        QCOMPARE(picker.asked, 2);

        picker.answer(0, first.path());
        QTRY_VERIFY(editor.uploading());
        picker.answer(1, *stage.picker.path);
        QTRY_VERIFY(!editor.uploading());
        const auto sent = stage.sent();
        QVERIFY(sent && sent->ok);
        QCOMPARE(sent->fileName, u"second.png"_s);
        const QString second = stage.underlayImage();
        QVERIFY(second.startsWith(u"/uploads/floor/"_s));

        first.letGo();
        QTRY_VERIFY(first.done());
        QVERIFY2(!first.waitedOut(), "the editor stood still while the file was read");
        drainWorkers();
        QVERIFY(stage.opened->toasts().isEmpty());
        QVERIFY(!editor.uploading());
        QCOMPARE(stage.device.service.count("POST", kImagePath), 1);
        QCOMPARE(stage.underlayImage(), second);
    }

    // The dialog closed without a file: nothing happens at all.
    void noFileChosen()
    {
        UnderlayStage stage;
        stage.tapTool();
        QCOMPARE(stage.picker.asked.size(), 1);
        QVERIFY(!stage.editor().uploading());
        QVERIFY(!stage.editor().unsaved());
        QCOMPARE(stage.device.service.count("POST", kImagePath), 0);
    }

    // Only someone who may change the floor plan may put a picture under it.
    void uploadNeedsTheFloorPermission()
    {
        UnderlayStage stage(u"u-cashier"_s);
        stage.upload(u"hall.png"_s, png({100, 70}));
        QCOMPARE(stage.opened->toasts().size(), 1);
        QCOMPARE(stage.underlayImage(), u"/media/floor/main.png"_s);
        QVERIFY(stage.device.service.state()["floorImageFiles"].empty());
    }

    // The picture comes back from the service and is drawn under the plan.
    void drawnInTheEditor()
    {
        UnderlayStage stage;
        BoardPictures::instance().clear();
        FloorEditorCanvas *canvas = stage.opened->screen->canvas();
        const QColor drawn(131, 16, 18); // red at 45 % over the canvas's fill
        const QRect plan = canvas->canvasBox().toRect();
        QVERIFY(countNear(canvas->grab().toImage(), plan, drawn, 20) < 100);
        stage.upload(u"hall.png"_s, png({1000, 700}));
        const QString url = *absolutePictureUrl(stage.underlayImage());
        QTRY_COMPARE(BoardPictures::instance().state(url), BoardPictures::State::Ready);
        QCOMPARE(BoardPictures::instance().image(url).size(), QSize(1000, 700));
        QTRY_VERIFY(countNear(canvas->grab().toImage(), plan, drawn, 20) > plan.width() * plan.height() / 4);
    }

    // A large-format plan (A0) would be 35 megapixels at 150 dpi, more than
    // the canvas loads: it goes up as large as can still be drawn.
    void largePlanPdfDrawnInTheEditor()
    {
        UnderlayStage stage;
        BoardPictures::instance().clear();
        const QSizeF a0(2384, 3370);
        stage.upload(u"plan.pdf"_s, pdf(a0));
        const auto sent = stage.sent();
        QVERIFY(sent && sent->ok);
        QCOMPARE(sent->fileName, u"plan.png"_s);
        const QString url = *absolutePictureUrl(stage.underlayImage());
        QTRY_VERIFY_WITH_TIMEOUT(BoardPictures::instance().state(url) != BoardPictures::State::Loading,
                                 30000);
        QCOMPARE(BoardPictures::instance().state(url), BoardPictures::State::Ready);
        const QSize size = BoardPictures::instance().image(url).size();
        const qint64 pixels = qint64(size.width()) * size.height();
        QVERIFY2(pixels <= BoardPictures::kMaxPixels && pixels > BoardPictures::kMaxPixels * 99 / 100,
                 qPrintable(QString::number(pixels)));
        QVERIFY(qAbs(size.width() / double(size.height()) - a0.width() / a0.height()) < 0.001);
    }
};

VELK_TEST(FloorUnderlayTest)
#include "floor_underlay_test.moc"
