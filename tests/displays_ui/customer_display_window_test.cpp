/*
 * Checks the customer display from two sides: the real client started as a separate process, and a
 * CustomerDisplayWindow object driven directly. In the process tests ShippedDisplay plays the
 * till: the child calls hello until it gets a look, a snapshot and a placement, then reports
 * shown, and the test sends look and place the other way on the screen channel. The child is
 * judged by what the till's handler counted and by its stderr, gathered in a file. The answer and
 * the failures have to be set before open(), which starts the child.
 */
#include "test_main.h"

#include "await.h"
#include "test_paths.h"

#include "displays/customer_display.h"
#include "displays/ui/customer_display_view.h"
#include "displays/ui/customer_display_window.h"
#include "platform/window_facility.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

using namespace velk;
using namespace velk::core;
using namespace velk::displays;
using namespace velk::platform;
using namespace Qt::StringLiterals;

namespace {

const QString kTill = QString::fromLatin1(CustomerDisplay::kTillChannel);
const QString kScreen = QString::fromLatin1(CustomerDisplay::kScreenChannel);

// The rectangle is the area to place the window in, not the window's own: 0, 0, 1920, 1040 puts a
// 1280 × 720 window at 320,160.
Json placementOf(int x, int y, int width, int height, bool fullScreen = false)
{
    return {{"x", x}, {"y", y}, {"width", width}, {"height", height}, {"fullScreen", fullScreen}};
}

// A look and a snapshot travel as JSON text inside the message, while a placement goes as a JSON
// object, so only the first two pass through here.
QString textOf(const Json &value)
{
    return QString::fromStdString(value.dump());
}

// The total is fixed at 2 × 1'800'000 = 3'600'000 whatever the number of lines; the tests look at
// the line count, not at the sum.
QString buildingText(int lines)
{
    Json all = Json::array();
    for (int i = 0; i < lines; ++i)
        all.push_back({{"title", "Латте"}, {"qty", 1}, {"amount", 1'800'000}});
    return textOf(
        {{"phase", "building"}, {"locale", "ru"}, {"currency", "сум"}, {"lines", all}, {"total", 3'600'000}});
}

// The shipped client started as the display window by a window facility of
// the test's own, which serves the till's channel as the test says; the
// window's diagnostic lines go to a file the test reads.
struct ShippedDisplay
{
    // Declared before the facility and so destroyed after it: the script and the log stay on disk
    // until the facility is gone.
    QTemporaryDir folder;
    WindowFacility windows;
    int hellos = 0;
    // Hellos 1 to failFirst are refused; with 3 the fourth is the first to get the answer.
    int failFirst = 0;
    bool neverAnswer = false;
    Json answer;
    bool shown = false;
    QString window;

    // The facility is given a script as its program because that is where the child's stderr can
    // be sent to the log. The script needs the owner's execute right to be started.
    ShippedDisplay()
    {
        const QString script = folder.filePath(u"display.sh"_s);
        QFile file(script);
        if (file.open(QIODevice::WriteOnly)) {
            // exec replaces the shell, so the started process is the client itself; "$@" hands on
            // the facility's arguments unchanged, and 2>> appends to the log.
            file.write("#!/bin/sh\nexec \"" + velktest::besideProgram(VELK_POS_PROGRAM).toUtf8() +
                       "\" \"$@\" 2>>\"" + logPath().toUtf8() + "\"\n");
            file.close();
        }
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        windows.setProgram(script);
        windows.registerChannel(kTill, [this](QString method, Json) -> QCoro::Task<Json> {
            if (method == u"hello") {
                // Counted before the check, so refused hellos are in the number the tests compare.
                ++hellos;
                if (neverAnswer || hellos <= failFirst)
                    throw ChannelError("not yet");
                co_return answer;
            }
            // Taken even when neverAnswer is set, which is how a test learns that the window
            // showed itself without an answer.
            if (method == u"shown")
                shown = true;
            co_return Json();
        });
    }

    QString logPath() const { return folder.filePath(u"display.log"_s); }
    // A log that cannot be opened, for example because the child has not started yet, reads as
    // empty text.
    QString log() const
    {
        QFile file(logPath());
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    // The child inherits the environment as it is when it starts, so both variables are set before
    // createWindow and put back once it has returned. The window's id is kept for send(), which
    // needs open() to have run.
    void open()
    {
        const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
        const QByteArray rules = qgetenv("QT_LOGGING_RULES");
        // The offscreen platform takes its list of screens from this file, so the child's monitors
        // do not depend on the machine.
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(QDir::cleanPath(
                                                                 velktest::besideProgram(VELK_TWO_SCREENS))));
        // The tests search the log for the "display:" lines, so info output of this category has
        // to be switched on in the child.
        qputenv("QT_LOGGING_RULES", "velk.displays.info=true");
        const QString argument = QString::fromLatin1(CustomerDisplay::kWindowArgument);
        window = velktest::await(windows.createWindow(argument));
        // qgetenv gives a null array for a variable that was not set; that one is removed again,
        // not left behind as an empty value.
        const auto restore = [](const char *name, const QByteArray &value) {
            if (value.isNull())
                qunsetenv(name);
            else
                qputenv(name, value);
        };
        restore("QT_QPA_PLATFORM", platform);
        restore("QT_LOGGING_RULES", rules);
    }

    // A refusal by the window comes out of here as a ChannelError. The lambda is a coroutine whose
    // captures live in the closure, so the closure has to last until the call has ended.
    void send(const QString &method, const Json &argument)
    {
        velktest::runToEnd(
            [&]() -> QCoro::Task<> { co_await windows.invoke(window, kScreen, method, argument); });
    }
};

} // namespace

// The guests' display window: the shipped client started as it, asking the
// till for everything, and the window's own reading of what it is sent and
// its placement on the monitors.
class CustomerDisplayWindowTest : public QObject
{
    Q_OBJECT

private slots:
    // Three failed hellos, then the answer: read, placed, shown, and the
    // till told so.
    void helloAnsweredAfterFailures()
    {
        ShippedDisplay rig;
        rig.failFirst = 3;
        rig.answer = {{"look", textOf({{"venueName", "Кафе"}})},
                      {"snapshot", buildingText(2)},
                      {"placement", placementOf(0, 0, 1920, 1040)}};
        rig.open();
        QTRY_VERIFY_WITH_TIMEOUT(rig.shown, 30000);
        QCOMPARE(rig.hellos, 4);
        const QString log = rig.log();
        QVERIFY2(log.contains(u"display: snapshot building lines=2"_s), qPrintable(log));
        const qsizetype placed = log.indexOf(u"display: placed 320,160 1280x720"_s);
        QVERIFY2(placed >= 0, qPrintable(log));
        // placed is at least 0 here, so a missing "shown" line, index -1, fails this check too.
        QVERIFY(placed < log.indexOf(u"display: shown"_s));
        // A look that is not an object fails its message.
        bool refused = false;
        try {
            // This is a JSON string holding the two characters, not an array: the message is well
            // formed and it is the text inside that is refused.
            rig.send(u"look"_s, Json("[]"));
        } catch (const ChannelError &) {
            refused = true;
        }
        QVERIFY(refused);
    }

    // No answer at all: shown after 20 tries where the platform puts it,
    // then placed by a later message.
    void helloNeverAnswered()
    {
        ShippedDisplay rig;
        rig.neverAnswer = true;
        rig.open();
        QTRY_VERIFY_WITH_TIMEOUT(rig.shown, 60000);
        QCOMPARE(rig.hellos, CustomerDisplayWindow::kHelloTries);
        QVERIFY(!rig.log().contains(u"display: placed"_s));
        rig.send(u"place"_s, placementOf(0, 0, 1280, 1024));
        QTRY_VERIFY2(rig.log().contains(u"display: placed 128,152 1024x720"_s), qPrintable(rig.log()));
    }

    // A null placement is a full answer: one hello is enough, the snapshot is read and the window
    // is shown, but it is not placed.
    void helloWithoutPlacement()
    {
        ShippedDisplay rig;
        rig.answer = {
            {"look", textOf(Json::object())}, {"snapshot", buildingText(1)}, {"placement", nullptr}};
        rig.open();
        QTRY_VERIFY_WITH_TIMEOUT(rig.shown, 30000);
        QCOMPARE(rig.hellos, 1);
        QVERIFY(rig.log().contains(u"display: snapshot building lines=1"_s));
        QVERIFY(!rig.log().contains(u"display: placed"_s));
    }

    // A text that does not read leaves the window as it was; a raster that
    // does not read loses only the logo.
    void applyKeepsWhatItShows()
    {
        CustomerDisplayWindow window(nullptr);
        window.apply(textOf({{"venueName", "Кафе"}, {"promoPaths", Json::array({"/tmp/a.png"})}}),
                     buildingText(2));
        // Any std::exception counts as a refusal, so the test fixes that a bad text is refused,
        // not with which error type.
        const auto refused = [&](const std::optional<QString> &look, const std::optional<QString> &snapshot) {
            try {
                window.apply(look, snapshot);
            } catch (const std::exception &) {
                return true;
            }
            return false;
        };
        QVERIFY(refused(u"[]"_s, std::nullopt));
        QVERIFY(refused(u"not json"_s, std::nullopt));
        // The look reads, the snapshot does not: neither is taken.
        QVERIFY(refused(textOf({{"venueName", "Другое"}}), textOf({{"lines", "many"}})));
        QCOMPARE(window.view()->look().venueName, u"Кафе"_s);
        QCOMPARE(window.view()->snapshot().lines.size(), 2);

        // Called outside refused(), so an exception here would fail the test: a bad raster must
        // not stop the rest of the look from being taken.
        window.apply(textOf({{"venueName", "Кафе"},
                             {"logoRaster", {{"width", 8}, {"height", 1}, {"data", "%%%"}}},
                             {"promoPaths", Json::array({"/tmp/a.png"})}}),
                     std::nullopt);
        QVERIFY(!window.view()->look().logoPicture);
        QCOMPARE(window.view()->look().venueName, u"Кафе"_s);
        QCOMPARE(window.view()->look().promoPaths, QStringList{u"/tmp/a.png"_s});
    }

    // A centred window has half the spare room on each side: in 1280 × 1024 a 1024 × 720 window
    // stands at (1280 - 1024) / 2 = 128 and (1024 - 720) / 2 = 152. The rows that must not move
    // expect 10, 20, 300, 200, the geometry place() sets beforehand.
    void place_data()
    {
        QTest::addColumn<QString>("placement");
        QTest::addColumn<QRect>("rect");
        QTest::newRow("1920 × 1040: 1280 × 720 centred")
            << textOf(placementOf(0, 0, 1920, 1040)) << QRect(320, 160, 1280, 720);
        QTest::newRow("1280 × 1024: 1024 × 720")
            << textOf(placementOf(0, 0, 1280, 1024)) << QRect(128, 152, 1024, 720);
        QTest::newRow("null: not moved") << u"null"_s << QRect(10, 20, 300, 200);
        QTest::newRow("a width of 0: refused, not moved")
            << textOf(placementOf(0, 0, 0, 1024)) << QRect(10, 20, 300, 200);
        QTest::newRow("a number as text: refused, not moved")
            << textOf({{"x", "0"}, {"y", 0}, {"width", 800}, {"height", 600}}) << QRect(10, 20, 300, 200);
    }

    void place()
    {
        QFETCH(QString, placement);
        QFETCH(QRect, rect);
        CustomerDisplayWindow window(nullptr);
        window.setGeometry(10, 20, 300, 200);
        // A refused placement may throw; that is swallowed, and the geometry alone decides each
        // row.
        try {
            window.place(json::parse(placement.toUtf8()));
        } catch (const std::exception &) {
        }
        QCOMPARE(window.geometry(), rect);
    }

    // Full screen on the guests' monitor, then on the till's: it leaves full
    // screen, moves, and fills the other one.
    void fullScreenMoves()
    {
        if (QGuiApplication::screens().size() < 2)
            QSKIP("needs the offscreen platform with two screens");
        const QRect first = QGuiApplication::screens().at(0)->geometry();
        const QRect second = QGuiApplication::screens().at(1)->geometry();
        CustomerDisplayWindow window(nullptr);
        window.show();
        window.place(placementOf(second.x(), second.y(), second.width(), second.height(), true));
        // The window state and geometry can change only after events have run, so these checks
        // wait instead of comparing at once.
        QTRY_VERIFY(window.isFullScreen());
        QTRY_COMPARE(window.geometry(), second);
        QCOMPARE(window.windowTitle(), u"Дисплей покупателя"_s);
        window.place(placementOf(first.x(), first.y(), first.width(), first.height(), true));
        QTRY_COMPARE(window.geometry(), first);
        QVERIFY(window.isFullScreen());
    }
};

VELK_TEST(CustomerDisplayWindowTest)

#include "customer_display_window_test.moc"
