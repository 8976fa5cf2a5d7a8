/*
 * Draws one page in one state to a PNG without a display. registerEntry collects the render
 * functions of the entry files in a table keyed by screen and state, and main looks one up from
 * the command line, sets up clock, language and theme, and builds a window with a navigator over a
 * sample page. The render function then gets a Stage and pushes its own page, using waitUntil to
 * let loads and dialogs finish before it returns. After it returns, main runs a few more event
 * rounds and grabs the window. The language has to be set before the first widget is built,
 * because the pages take their texts while they are being constructed.
 */
#include "gallery.h"

#include "app/composition.h"

#include "core/locale_controller.h"
#include "i18n/current_language.h"
#include "i18n/l.h"
#include "i18n/string_table.h"
#include "kit/fonts.h"
#include "kit/navigator.h"
#include "kit/office/page_lock.h"
#include "kit/theme.h"
#include "platform/clock.h"
#include "platform/ending_pool.h"
#include "sync/offline_store.h"
#include "sync/offline_store_status.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QThread>
#include <QVBoxLayout>

#include <cstdio>
#include <map>

using namespace velk;
using namespace velk::platform;
using namespace velk::i18n;
using namespace velk::core;
using namespace velk::sync;
using namespace velk::kit;

// velk-gallery --screen <name> --state <state> [--lang xx] [--size WxH] --out file.png
// Renders one screen in one state offscreen, for review. --list names every entry.

namespace gallery {

namespace {

// A static inside the function is built on the first call, so an entry can be registered while
// another file's globals are still being initialised. The map is ordered, which makes --list print
// screens and their states sorted.
std::map<std::pair<QString, QString>, Render> &entries()
{
    static std::map<std::pair<QString, QString>, Render> all;
    return all;
}

// The page under each entry: nine tiles with translated captions in a grid of three by three. The
// captions are read once, in the constructor.
class SamplePage : public QWidget
{
public:
    SamplePage()
    {
        auto *grid = new QGridLayout(this);
        grid->setContentsMargins(24, 24, 24, 24);
        grid->setSpacing(12);
        const QStringList captions{l().orders, l().check, l().table,     l().delivery, l().banquet,
                                   l().tools,  l().held,  l().payButton, l().popular};
        for (int i = 0; i < captions.size(); ++i) {
            auto *tile = new QLabel(captions[i], this);
            tile->setAlignment(Qt::AlignCenter);
            kit::setFont(tile, 18, 600);
            // Without this a label does not paint its palette's Window colour, and the tile
            // colours set below would not show.
            tile->setAutoFillBackground(true);
            QPalette p = tile->palette();
            // The colour goes by column: tiles 0, 3 and 6 share the first, 1, 4 and 7 the second.
            p.setColor(QPalette::Window, tileFill(QColor::fromRgba(i % 3 == 0   ? 0xFF0F766E
                                                                   : i % 3 == 1 ? 0xFF0A84FF
                                                                                : 0xFF5E5CE6)));
            p.setColor(QPalette::WindowText, Qt::white);
            tile->setPalette(p);
            // Row and column come from the index: tile 5 lands in row 1, column 2, both counted
            // from 0.
            grid->addWidget(tile, i / 3, i % 3);
        }
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter(this).fillRect(rect(), QColor::fromRgba(palette::tillPage));
    }
};

} // namespace

// Registering the same screen and state twice keeps the later function and leaves the count as it
// was. The returned count gives a caller something to initialise a variable with, so the call can
// be made outside any function.
int registerEntry(const char *screen, const char *state, Render render)
{
    entries()[{QString::fromUtf8(screen), QString::fromUtf8(state)}] = std::move(render);
    return int(entries().size());
}

// Runs the event loop until the condition holds or ms have passed, and returns normally in both
// cases, so callers that need the result must check it themselves. With a condition that is never
// true it is a plain pause: 200 ms when ms is 200.
void waitUntil(const std::function<bool()> &ready, int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (!ready() && timer.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // processEvents returns at once when nothing is pending; the short sleep keeps the loop
        // from using a whole core while it waits.
        QThread::msleep(5);
    }
    // Runs even when the condition held from the start, so that work queued by the last change,
    // such as layout and repaint, gets its turn.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

QWidget *samplePage()
{
    return new SamplePage;
}

} // namespace gallery

// Returns 0 for a written picture or a listing, 1 when the file cannot be saved, and 2 for
// arguments it cannot use.
int main(int argc, char **argv)
{
    // Qt reads this when the application object is created, so it must be set before that. It
    // replaces any value from the environment.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // A screen's workers still busy after the picture is written finish
    // before the application object takes fonts, style and the shared pool
    // down.
    EndingPool::endWithApplication();
    QCommandLineParser parser;
    parser.addHelpOption();
    QCommandLineOption screen(QStringLiteral("screen"), QStringLiteral("Screen name."),
                              QStringLiteral("name"));
    QCommandLineOption state(QStringLiteral("state"), QStringLiteral("State name."), QStringLiteral("state"));
    QCommandLineOption lang(QStringLiteral("lang"), QStringLiteral("Language code."), QStringLiteral("code"),
                            QStringLiteral("ru"));
    QCommandLineOption size(QStringLiteral("size"), QStringLiteral("Window size."), QStringLiteral("WxH"),
                            QStringLiteral("1280x800"));
    QCommandLineOption out(QStringLiteral("out"), QStringLiteral("PNG file."), QStringLiteral("file"));
    QCommandLineOption list(QStringLiteral("list"), QStringLiteral("Lists every screen and state."));
    parser.addOptions({screen, state, lang, size, out, list});
    parser.process(app);

    // Comes before the other checks, so --list works with no further options.
    if (parser.isSet(list)) {
        for (const auto &[key, render] : gallery::entries())
            std::printf("%s %s\n", qPrintable(key.first), qPrintable(key.second));
        return 0;
    }
    // A missing --screen or --state gives an empty string, which ends in the same message as an
    // unknown name.
    const auto entry = gallery::entries().find({parser.value(screen), parser.value(state)});
    if (entry == gallery::entries().end()) {
        std::fprintf(stderr, "velk-gallery: no screen \"%s\" in state \"%s\" (--list names them)\n",
                     qPrintable(parser.value(screen)), qPrintable(parser.value(state)));
        return 2;
    }
    const QString code = parser.value(lang);
    if (!isInterfaceLanguage(code)) {
        std::fprintf(stderr, "velk-gallery: unknown language \"%s\"\n", qPrintable(code));
        return 2;
    }
    const QStringList wh = parser.value(size).split(u'x');
    // value() gives an empty string for a missing part and toInt() turns that into 0, so "1280"
    // fails the check on the height. "1280x800x2" gives three parts and fails on the count.
    const QSize windowSize(wh.value(0).toInt(), wh.value(1).toInt());
    if (wh.size() != 2 || windowSize.width() <= 0 || windowSize.height() <= 0) {
        std::fprintf(stderr, "velk-gallery: --size takes WxH, e.g. 1280x800\n");
        return 2;
    }
    if (!parser.isSet(out)) {
        std::fprintf(stderr, "velk-gallery: --out is required\n");
        return 2;
    }

    // The screens behind each seam, as the shipped client has them.
    installComposition();
    TestClock clock;
    // Set before anything that might read the time is built. The clock is declared ahead of the
    // window and so outlives it, and the instance is cleared again before main returns.
    Clock::setInstance(&clock);
    // Language, Qt's own texts, layout direction and theme all come before the window, as the
    // sample page takes its captions in its constructor.
    CurrentLanguage::instance().setCode(code);
    followWithQtTexts(code);
    QGuiApplication::setLayoutDirection(isRightToLeft(code) ? Qt::RightToLeft : Qt::LeftToRight);
    installVelkTheme(app);
    // The office bars' lock shows while the store has a location, as in the
    // program.
    setPageLockStatus(&OfflineStoreStatus::of(OfflineStore::instance()));

    QWidget window;
    window.setWindowTitle(QStringLiteral("Velk POS"));
    window.resize(windowSize);
    auto *column = new QVBoxLayout(&window);
    column->setContentsMargins(0, 0, 0, 0);
    auto *navigator = new Navigator(&window);
    navigator->makeRoot();
    column->addWidget(navigator);
    // The bottom page of the navigator. An entry's own page therefore sits at depth 2, which the
    // entries' waits on the depth build on.
    navigator->push(gallery::samplePage());
    window.show();
    QCoreApplication::processEvents();

    // The size here is the one asked for and does not follow later changes, so an entry can resize
    // the window and still read the original height.
    gallery::Stage stage{&window, navigator, &clock, code, windowSize};
    entry->second(stage);
    // Several rounds, because handling one posted event, a layout request for instance, can post
    // the next.
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
    // The result is kept and not acted on at once, so that the clock is cleared whether or not the
    // file was written.
    const bool saved = window.grab().save(parser.value(out), "PNG");
    Clock::setInstance(nullptr);
    if (!saved) {
        std::fprintf(stderr, "velk-gallery: cannot write %s\n", qPrintable(parser.value(out)));
        return 1;
    }
    return 0;
}
