#pragma once

#include "platform/prefs.h"
#include "standin.h"
#include "test_paths.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <QPoint>

#include <functional>
#include <memory>
#include <optional>

// A caption and its amount on a line of the 48-column paper the roads'
// printer sink receives.
inline QString paperRow(const QString &caption, const QString &amount)
{
    return caption + QString(48 - caption.size() - amount.size(), u' ') + amount;
}

// Where the 1280×800 till draws the first tile of the popular products (the
// demo's "Латте"), which roads tap without a name.
inline constexpr QPoint kLatteTile{792, 175};

// The client as it is shipped, run against a stand-in under a virtual X
// server of its own with a clean profile, and driven with real key presses
// and clicks. What it shows is read from its screen log.
class PosClient : public QObject
{
public:
    ~PosClient() override
    {
        stop();
        m_xserver.terminate();
        m_xserver.waitForFinished(5000);
    }

    // False (the test skips) without Xvfb and xdotool.
    static bool available()
    {
        return !QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty() &&
               !QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty();
    }

    // A road's ground: the stand-in listening and the display up; the test
    // skips without Xvfb and xdotool.
    void setUp(standin::StandIn &service)
    {
        if (!available())
            QSKIP("needs Xvfb and xdotool (scripts/setup installs them)");
        QVERIFY(service.listen());
        startDisplay();
    }

    void startDisplay()
    {
        int number = 90 + int(QCoreApplication::applicationPid() % 400);
        while (QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number)) ||
               QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(number)))
            ++number;
        m_display = QStringLiteral(":%1").arg(number);
        m_xserver.start(QStringLiteral("Xvfb"),
                        {m_display, QStringLiteral("-screen"), QStringLiteral("0"),
                         QStringLiteral("1280x800x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                         // No key repeats by itself: on a busy machine
                         // xdotool can be held up between a key's press and
                         // its release for longer than the repeat delay,
                         // and "482913" arrived with a digit twice.
                         QStringLiteral("-r"),
                         // The keyboard map loaded below outlives the moments
                         // no client is connected (between two runs of the
                         // client), which would otherwise reset it.
                         QStringLiteral("-noreset")});
        QVERIFY(m_xserver.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number)), 10000);
        loadKeyboardMap();
    }

    // The characters the roads type beyond ASCII, each on a key of its own
    // in the display's one keyboard group (capitals on the shifted level).
    // xdotool types a character the keyboard map lacks by binding it to a
    // spare key for that one press and unbinding it after; the client reads
    // the map again when it handles the press, so on a busy machine it reads
    // the key as nothing or as a later letter, and "справ" arrives as
    // "спав". With every letter in the map nothing is bound while typing.
    void loadKeyboardMap()
    {
        QList<std::pair<char32_t, char32_t>> letters; // lower and upper case
        for (char32_t lower = U'\u0430'; lower <= U'\u044F'; ++lower)
            letters.append({lower, lower - 0x20});
        letters.append({U'\u0451', U'\u0401'});                                             // ё
        letters.append({U'\u045E', U'\u040E'});                                             // ў
        for (const char32_t sign : {U'\u00BD', U'\u00AB', U'\u00BB', U'\u2116', U'\u2014'}) // ½ « » № —
            letters.append({sign, sign});
        const auto keysym = [](char32_t c) {
            return u'U' + QString::number(uint(c), 16).rightJustified(4, u'0').toUpper();
        };
        // Keycodes 147 to 190 of the evdev set are media keys, which the
        // map below leaves out.
        QString keys;
        int code = 147;
        for (const auto &[lower, upper] : letters) {
            keys += QStringLiteral("        key <I%1> { [ %2, %3 ] };\n")
                        .arg(code++)
                        .arg(keysym(lower), keysym(upper));
        }
        QVERIFY(code <= 191);
        const QString map = QStringLiteral("xkb_keymap {\n"
                                           "    xkb_keycodes { include \"evdev+aliases(qwerty)\" };\n"
                                           "    xkb_types { include \"complete\" };\n"
                                           "    xkb_compat { include \"complete\" };\n"
                                           "    xkb_symbols {\n"
                                           "        include \"pc+us\"\n") +
                            keys +
                            QStringLiteral("    };\n"
                                           "    xkb_geometry { include \"pc(pc105)\" };\n"
                                           "};\n");
        QFile file(m_profile.filePath(QStringLiteral("keymap.xkb")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(map.toUtf8());
        file.close();
        QProcess compiler;
        compiler.setProcessChannelMode(QProcess::MergedChannels);
        compiler.start(QStringLiteral("xkbcomp"),
                       {QStringLiteral("-w"), QStringLiteral("0"), file.fileName(), m_display});
        const bool done = compiler.waitForFinished(kToolMs);
        if (!done)
            compiler.kill();
        QVERIFY2(done && compiler.exitStatus() == QProcess::NormalExit && compiler.exitCode() == 0,
                 qPrintable(QStringLiteral("xkbcomp could not load the keyboard map: ") +
                            QString::fromUtf8(compiler.readAll()).trimmed()));
    }

    // A variable of the client's environment beside the road's own, for
    // every later start (CUPS_SERVER: the scheduler its print dialog asks).
    void setEnvironment(const QString &name, const QString &value) { m_extraEnvironment.insert(name, value); }

    // Another window of the client on the screen beside its main one (a
    // dialog of the system's kind, such as the print dialog); none while
    // there is none.
    QString otherWindow()
    {
        const QString pid = QString::number(m_client ? m_client->processId() : 0);
        const QStringList windows = xdotoolOutput({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                                   QStringLiteral("--pid"), pid})
                                        .split(u'\n', Qt::SkipEmptyParts);
        for (const QString &window : windows) {
            if (window != m_mainWindow)
                return window;
        }
        return {};
    }

    void start(const standin::StandIn &service, const QStringList &arguments = {})
    {
        m_log.clear();
        m_client = std::make_unique<QProcess>();
        m_client->setProcessChannelMode(QProcess::MergedChannels);
        m_client->setProcessEnvironment(environment(service));
        connect(m_client.get(), &QProcess::readyRead, this,
                [this] { m_log += QString::fromUtf8(m_client->readAll()); });
        m_client->start(program(), arguments);
        QVERIFY(m_client->waitForStarted());
    }

    // Ends the client at once, as a power cut would: nothing it holds in
    // memory gets written.
    void kill()
    {
        if (!m_client)
            return;
        m_client->kill();
        m_client->waitForFinished();
        m_client.reset();
    }

    void stop()
    {
        if (!m_client)
            return;
        // A failure's message holds only the start of the log; the end,
        // where the client said what it did last, is written whole here.
        if (QTest::currentTestFailed())
            qWarning().noquote() << "the client's log, to its end:\n" << m_log.right(kLogShownOnFailure);
        m_client->terminate();
        if (!m_client->waitForFinished(10000))
            m_client->kill();
        m_client->waitForFinished();
        m_client.reset();
    }

    // Whether the client ended by itself within `ms`; its status and code
    // then.
    bool waitForExit(int ms) { return m_client && m_client->waitForFinished(ms); }
    QProcess::ExitStatus exitStatus() const { return m_client->exitStatus(); }
    int exitCode() const { return m_client->exitCode(); }
    qint64 processId() const { return m_client ? m_client->processId() : 0; }

    // The client's data folder (XDG_DATA_HOME), where its preferences live.
    QString dataHome() const { return m_profile.filePath(QStringLiteral("data")); }

    QString log() const { return m_log; }
    // Forgets what the client said, but for where the office home, the
    // till's order panel and bar, the office pages' footer and the pages
    // captioned in `alsoKept` last said they draw their controls, which they
    // repeat only when those move.
    void clearLog(const QStringList &alsoKept = {})
    {
        QString kept;
        for (const QString &what :
             QStringList{QStringLiteral("office home"), QStringLiteral("order panel"),
                         QStringLiteral("places tillBottomBar"), QStringLiteral("footer")} +
                 alsoKept) {
            if (const std::optional<QString> said = lastSaid(what))
                kept += QStringLiteral("velk.screen: ") + what + QStringLiteral(": ") + *said + u'\n';
        }
        m_log = kept;
    }
    bool shows(const QString &screen) const { return m_log.contains(QStringLiteral("screen: ") + screen); }
    // The screen the client named last ("ReturnsScreen returnsScreen"). The
    // screen category also says when a screen is first painted; only its
    // "screen: " lines name the screen shown.
    QString lastScreen() const
    {
        const QString mark = QStringLiteral("velk.screen: screen: ");
        const qsizetype at = m_log.lastIndexOf(mark);
        return at < 0 ? QString() : m_log.mid(at + mark.size()).section(u'\n', 0, 0).trimmed();
    }
    // Whether the screen last shown as `screen` has drawn itself since: a tap
    // sent before lands on whatever was there. Only a screen's first paint is
    // logged, so this is for routes made afresh (a modal), not screens kept.
    bool drawn(const QString &screen) const
    {
        const qsizetype shown = m_log.lastIndexOf(QStringLiteral("screen: ") + screen);
        return shown >= 0 &&
               m_log.indexOf(QStringLiteral("painted: ") + screen.section(u' ', 0, 0), shown) >= 0;
    }
    // Whether a toast starting with `text` came up.
    bool toasted(const QString &text) const { return m_log.contains(QStringLiteral("toast: ") + text); }
    // The client's preference file in its profile, which it reads at start.
    QString preferencesPath() const { return dataHome() + QStringLiteral("/Velk/Velk POS/prefs.sqlite"); }

    // The day under way at the demo location before the client starts: its
    // cash shift open on the service and the user clocked in.
    static void openDayOnService(standin::StandIn &service, const std::string &userId)
    {
        const std::string now = QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs).toStdString();
        service.state()["shifts"].push_back({{"id", "shift-road"},
                                             {"locationId", "loc-center"},
                                             {"status", "open"},
                                             {"openedById", "u-owner"},
                                             {"openedByName", "Азиза Каримова"},
                                             {"openedAt", now},
                                             {"openingCash", 0},
                                             {"cashOps", standin::Json::array()}});
        service.state()["store"]["org"]["attendance"].push_back({{"id", "att-road-" + userId},
                                                                 {"userId", userId},
                                                                 {"locationId", "loc-center"},
                                                                 {"clockedInAt", now},
                                                                 {"clockedOutAt", nullptr}});
    }

    // The client's receipt printer on the network at `port` of loopback, as
    // its printer settings would save it, before the client starts.
    void presetPrinter(int port)
    {
        QVERIFY(QDir().mkpath(QFileInfo(preferencesPath()).path()));
        velk::platform::Prefs prefs(preferencesPath());
        prefs.setBoolean(QStringLiteral("velk.printer.useWindows"), false);
        prefs.setString(QStringLiteral("velk.printer.host"), QStringLiteral("127.0.0.1"));
        prefs.setInteger(QStringLiteral("velk.printer.port"), port);
        prefs.setInteger(QStringLiteral("velk.printer.width"), 48);
    }

    // How much of the log's end a failed road writes out.
    static constexpr qsizetype kLogShownOnFailure = 30000;

    // How long one xdotool run may take, and how long the client's window
    // may take to show and take the keyboard: past them the road fails and
    // says what it waited for, never hangs.
    static constexpr int kToolMs = 15000;
    static constexpr int kWindowMs = 30000;

    // Nothing more is sent once the road has failed: every step after would
    // only wait out its own limit.
    void xdotool(const QStringList &arguments)
    {
        if (QTest::currentTestFailed())
            return;
        QProcess tool;
        runXdotool(tool, arguments);
        QVERIFY2(tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0,
                 qPrintable(QStringLiteral("xdotool ") + arguments.join(u' ') + QStringLiteral(" failed: ") +
                            QString::fromUtf8(tool.readAllStandardError()).trimmed()));
    }

    // Types `text` into whatever holds the keyboard, `delayMs` between keys.
    void type(const QString &text, int delayMs = 80)
    {
        xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QString::number(delayMs), text});
    }

    // Presses a key or a chord, as xdotool names them ("Return", "ctrl+a").
    void key(const QString &name) { xdotool({QStringLiteral("key"), name}); }

    // What a query printed; empty when it found nothing.
    QString xdotoolOutput(const QStringList &arguments)
    {
        if (QTest::currentTestFailed())
            return {};
        QProcess tool;
        runXdotool(tool, arguments);
        return QString::fromUtf8(tool.readAllStandardOutput()).trimmed();
    }

    // The client names its first screen before its window is shown: input
    // waits until the window is on the screen and holds the keyboard. The X
    // server then hands the client every later press in order, however busy
    // the machine is. The focus is asked for and then looked at, each query
    // a run of its own, so no single wait lasts beyond its limit.
    void waitForWindow()
    {
        if (QTest::currentTestFailed())
            return;
        QVERIFY2(m_client && m_client->state() == QProcess::Running,
                 qPrintable(QStringLiteral("the client is not running; its log:\n") + m_log.right(4000)));
        const QString pid = QString::number(m_client->processId());
        QString window;
        const bool shown = QTest::qWaitFor(
            [&] {
                window = xdotoolOutput({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                        QStringLiteral("--pid"), pid})
                             .section(u'\n', 0, 0);
                return !window.isEmpty() || QTest::currentTestFailed();
            },
            kWindowMs);
        m_mainWindow = window;
        QVERIFY2(shown && !window.isEmpty(),
                 qPrintable(QStringLiteral("the client's window did not show within %1 s; its log:\n")
                                .arg(kWindowMs / 1000) +
                            m_log.right(4000)));
        const bool focused = QTest::qWaitFor(
            [&] {
                xdotool({QStringLiteral("windowfocus"), window});
                return xdotoolOutput({QStringLiteral("getwindowfocus")}) == window ||
                       QTest::currentTestFailed();
            },
            kWindowMs);
        QVERIFY2(focused && !QTest::currentTestFailed(),
                 qPrintable(QStringLiteral("the client's window did not take the keyboard within %1 s")
                                .arg(kWindowMs / 1000)));
    }

    // The client's main window as waitForWindow found it.
    QString mainWindow() const { return m_mainWindow; }

    // A click where the 1280×800 window draws something.
    void click(int x, int y)
    {
        xdotool({QStringLiteral("mousemove"), QString::number(x), QString::number(y), QStringLiteral("click"),
                 QStringLiteral("1")});
    }

    // Presses (x, y) until `screen` shows, again every 2 s for up to 30 s: a
    // button that comes only once the client has what it needs (the menu
    // saying the location serves tables, say). Whether it showed.
    bool pressUntilShown(int x, int y, const QString &screen)
    {
        for (int tries = 0; tries < 15 && !shows(screen); ++tries) {
            click(x, y);
            (void)QTest::qWaitFor([&] { return shows(screen); }, 2000);
        }
        return shows(screen);
    }

    // What the client's last screen-log line that begins with `what` says
    // after it ("office home", "records staff"); none while it said nothing.
    std::optional<QString> lastSaid(const QString &what) const
    {
        const QString mark = QStringLiteral("velk.screen: ") + what + QStringLiteral(": ");
        const qsizetype line = m_log.lastIndexOf(mark);
        if (line < 0)
            return std::nullopt;
        return m_log.mid(line + mark.size()).section(u'\n', 0, 0).trimmed();
    }

    // Where the office home last said it draws the named tile or control
    // (its screen log's "name@x,y"); none while it has not.
    std::optional<QPoint> placed(const QString &name) const
    {
        return placed(name, QStringLiteral("office home"));
    }

    // The same for the screen whose places are logged under `caption`
    // ("order panel", "discount chooser").
    std::optional<QPoint> placed(const QString &name, const QString &caption) const
    {
        return placeIn(lastSaid(caption), QStringLiteral(" "), name);
    }

    // Where the screen of that object name last said it draws the named
    // control: a button by its caption, a field by its object name (its
    // "places" line); none while it has not, or while the control is out of
    // sight.
    std::optional<QPoint> placedOn(const QString &screen, const QString &name) const
    {
        return placeIn(lastSaid(QStringLiteral("places ") + screen), QStringLiteral(" | "), name);
    }

    // Clicks the named control of a screen once the screen says where it is.
    void tapOn(const QString &screen, const QString &name)
    {
        if (QTest::currentTestFailed())
            return;
        QTRY_VERIFY2_WITH_TIMEOUT(placedOn(screen, name).has_value(),
                                  qPrintable(screen + u' ' + name + QStringLiteral(": ") + log()), 30000);
        const QPoint at = *placedOn(screen, name);
        click(at.x(), at.y());
    }

    // Types `text` into the named field of the screen of that object name,
    // in place of what it held, again until `taken` (what the client says
    // once the field holds the text) comes true: a press on a page still
    // settling can land beside the field and its letters elsewhere.
    // A field below the fold is wheeled into sight (at x, y) before each try:
    // a page that lays itself out anew as its data arrives can scroll it away
    // between the wheel and the tap.
    void typeIntoPlaced(const QString &screen, const QString &field, const QString &text,
                        const std::function<bool()> &taken, std::optional<QPoint> wheelAt = std::nullopt)
    {
        for (int tries = 0; tries < 4 && !taken() && !QTest::currentTestFailed(); ++tries) {
            if (wheelAt) {
                scrollUntilPlaced(screen, field, wheelAt->x(), wheelAt->y());
                if (QTest::currentTestFailed())
                    return;
            }
            tapOn(screen, field);
            xdotool({QStringLiteral("key"), QStringLiteral("ctrl+a"), QStringLiteral("BackSpace")});
            type(text);
            (void)QTest::qWaitFor(taken, 8000);
        }
        QVERIFY2(taken(), qPrintable(screen + u' ' + field + QStringLiteral(" never took \"") + text +
                                     QStringLiteral("\": ") + log()));
    }

    // The control that holds the client's keyboard, as it last said, with
    // what a text field or drop-down holds: "staffName | Lola" (a secret by
    // its length: "staffPin | 4 hidden"); empty while it has said nothing.
    QString focus() const { return lastSaid(QStringLiteral("focus")).value_or(QString()); }

    // Whether the client last said `field` holds the keyboard (by the name
    // its focus line gives it: the field's object name).
    bool focusOn(const QString &field) const
    {
        const QString said = focus();
        return said == field || said == field + QStringLiteral(" |") ||
               said.startsWith(field + QStringLiteral(" | "));
    }

    // Types `text` into the field a tap at `where()` gives the keyboard, in
    // place of what it held, again until the client says the field holds
    // `shown` (the text unless told: a secret is said by its length, see
    // hiddenText). The keys go only once the client says the field holds the
    // keyboard: a tap on a page still settling lands beside the field, and
    // its keys would go elsewhere (into the field that had the keyboard).
    void typeIntoField(const std::function<std::optional<QPoint>()> &where, const QString &field,
                       const QString &text, std::optional<QString> shown = std::nullopt, int delayMs = 80)
    {
        enterUntilHeld(where, field, shown.value_or(text), [&] {
            xdotool({QStringLiteral("key"), QStringLiteral("ctrl+a"), QStringLiteral("BackSpace")});
            type(text, delayMs);
        });
    }

    // The same for the named field of the screen of that object name (its
    // "places" line).
    void typeIntoField(const QString &screen, const QString &field, const QString &text,
                       std::optional<QString> shown = std::nullopt, int delayMs = 80)
    {
        typeIntoField([=, this] { return placedOn(screen, field); }, field, text, shown, delayMs);
    }

    // What the client says a secret field holds once `text` is typed.
    static QString hiddenText(const QString &text) { return QStringLiteral("%1 hidden").arg(text.size()); }

    // Picks `shown` from the named drop-down of the screen of that object
    // name by typing its first letters and Return, again until the client
    // says the drop-down holds it; the letters go only once the drop-down
    // (or its open list) holds the keyboard.
    void chooseInDropDown(const QString &screen, const QString &dropDown, const QString &letters,
                          const QString &shown, int delayMs = 80)
    {
        enterUntilHeld([=, this] { return placedOn(screen, dropDown); }, dropDown, shown,
                       [&] {
                           type(letters, delayMs);
                           key(QStringLiteral("Return"));
                       });
    }

    // Turns the mouse wheel down over (x, y) until the screen of that object
    // name places the named control in sight.
    void scrollUntilPlaced(const QString &screen, const QString &name, int x, int y)
    {
        for (int turns = 0; turns < 30 && !placedOn(screen, name) && !QTest::currentTestFailed(); ++turns) {
            const std::optional<QString> before = lastSaid(QStringLiteral("places ") + screen);
            xdotool({QStringLiteral("mousemove"), QString::number(x), QString::number(y),
                     QStringLiteral("click"), QStringLiteral("5")});
            (void)QTest::qWaitFor([&] { return lastSaid(QStringLiteral("places ") + screen) != before; },
                                  5000);
        }
        QVERIFY2(placedOn(screen, name).has_value(),
                 qPrintable(screen + u' ' + name + QStringLiteral(": ") + log()));
    }

    // Wheels the screen (at x, y) until the named control is in sight and
    // taps it, again while `done` is false: the page can lay itself out anew
    // between the wheel and the tap, and the tap then lands elsewhere.
    void tapInSightUntil(const QString &screen, const QString &name, int x, int y,
                         const std::function<bool()> &done)
    {
        for (int tries = 0; tries < 4 && !done() && !QTest::currentTestFailed(); ++tries) {
            scrollUntilPlaced(screen, name, x, y);
            if (QTest::currentTestFailed())
                return;
            tapOn(screen, name);
            (void)QTest::qWaitFor(done, 15000);
        }
        QVERIFY2(done(), qPrintable(screen + u' ' + name + QStringLiteral(": ") + log()));
    }

    // The rows the office list of that name last said it shows, each its
    // texts joined by " · ".
    QStringList records(const QString &list) const
    {
        return lastSaid(QStringLiteral("records ") + list).value_or(QString()).split(QStringLiteral(" | "));
    }

    // What the open editor form would save, as it last said; empty while
    // none has.
    QString formFields() const { return lastSaid(QStringLiteral("form fields")).value_or(QString()); }

    // Types `text` into the field of the form whose places are logged under
    // `caption`, in place of what it held, again while the form's fields lack
    // `expected`: a letter typed on a busy machine can go astray.
    void typeIntoForm(const QString &caption, const QString &field, const QString &text,
                      const QString &expected)
    {
        for (int tries = 0; tries < 4 && !QTest::currentTestFailed(); ++tries) {
            tapPlaced(field, caption);
            xdotool({QStringLiteral("key"), QStringLiteral("ctrl+a"), QStringLiteral("BackSpace")});
            type(text);
            if (QTest::qWaitFor([&] { return formFields().contains(expected); }, 8000))
                return;
        }
        QVERIFY2(formFields().contains(expected), qPrintable(field + QStringLiteral(": ") + log()));
    }

    // Clicks the named tile or control of the office home once it is drawn.
    void tapPlaced(const QString &name) { tapPlaced(name, QStringLiteral("office home")); }

    void tapPlaced(const QString &name, const QString &caption)
    {
        QTRY_VERIFY2_WITH_TIMEOUT(placed(name, caption).has_value(),
                                  qPrintable(name + QStringLiteral(": ") + log()), 30000);
        const QPoint at = *placed(name, caption);
        click(at.x(), at.y());
    }

    // Types `text` into the office home's search in place of what it held
    // (nothing: clears it), until the home places `tile` (typed again when
    // a key went astray).
    void searchTiles(const QString &text, const QString &tile)
    {
        const auto places = [this] { return lastSaid(QStringLiteral("office home")); };
        // The tiles move once the query is in: a place read before is stale.
        const std::optional<QString> before = places();
        for (int tries = 0; tries < 4; ++tries) {
            tapPlaced(QStringLiteral("cabinetSearch"));
            xdotool({QStringLiteral("key"), QStringLiteral("ctrl+a"), QStringLiteral("BackSpace")});
            if (!text.isEmpty())
                xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("60"), text});
            if (QTest::qWaitFor([&] { return places() != before && placed(tile).has_value(); }, 8000))
                return;
        }
        QVERIFY2(places() != before && placed(tile).has_value(),
                 qPrintable(text + QStringLiteral(": ") + log()));
    }

    // As pressUntilShown, for a named tile or control of the office home.
    bool pressPlacedUntilShown(const QString &name, const QString &screen)
    {
        return pressPlacedUntilShown(name, screen, QStringLiteral("office home"));
    }

    bool pressPlacedUntilShown(const QString &name, const QString &screen, const QString &caption)
    {
        return pressWhereUntilShown([&] { return placed(name, caption); }, screen);
    }

    // As pressPlacedUntilShown, for a named control of the screen of that
    // object name (its "places" line).
    bool pressOnUntilShown(const QString &on, const QString &name, const QString &screen)
    {
        return pressWhereUntilShown([&] { return placedOn(on, name); }, screen);
    }

    // The till bar's "Заказы" until the orders board shows. The bar's row
    // changes as the till learns where it stands (a narrow till leads with
    // "Чек"), and a press read from an earlier row lands on its neighbour: so
    // the press waits until the row leads with "Заказы" and the bar has said
    // its places since (a row said before the log was last cleared is
    // settled), then goes where the bar says.
    bool openOrdersBoard()
    {
        const QString row = QStringLiteral("velk.screen: till bar: ");
        const QString places = QStringLiteral("velk.screen: places tillBottomBar: ");
        (void)QTest::qWaitFor(
            [&] {
                const qsizetype rowAt = m_log.lastIndexOf(row);
                if (rowAt < 0)
                    return m_log.contains(places);
                return m_log.mid(rowAt + row.size()).startsWith(QStringLiteral("Заказы")) &&
                       m_log.lastIndexOf(places) > rowAt;
            },
            30000);
        clearLog({QStringLiteral("places tillBottomBar")});
        return pressOnUntilShown(QStringLiteral("tillBottomBar"), QStringLiteral("tillBar-1"),
                                 QStringLiteral("OrdersScreen ordersBoard"));
    }

    // Presses where `where` says the control stands (read again before each
    // press: it may move) until the screen shows.
    template <typename Where> bool pressWhereUntilShown(Where where, const QString &screen)
    {
        for (int tries = 0; tries < 15 && !shows(screen); ++tries) {
            if (const std::optional<QPoint> at = where())
                click(at->x(), at->y());
            (void)QTest::qWaitFor([&] { return shows(screen); }, 2000);
        }
        return shows(screen);
    }

    // The office home as `pin`, then "Отчёты" found by its search, until the
    // page has laid out today's sales (a tap before that lands on the home).
    void openReports(const standin::StandIn &service, const QString &pin)
    {
        openOfficeHome(service, pin);
        if (QTest::currentTestFailed())
            return;
        searchTiles(QStringLiteral("отчёт"), QStringLiteral("tileReports"));
        clearLog();
        QVERIFY2(pressPlacedUntilShown(QStringLiteral("tileReports"),
                                       QStringLiteral("ReportsScreen reportsScreen")),
                 qPrintable(log()));
        QTRY_VERIFY2_WITH_TIMEOUT(log().contains(QStringLiteral("reports: Продажи, Сегодня: Выручка=")),
                                  qPrintable(log()), 30000);
    }

    // Opens the office home's tile found by `search` and waits for `screen`
    // to draw itself.
    void openTile(const QString &search, const QString &tile, const QString &screen)
    {
        searchTiles(search, tile);
        clearLog();
        QVERIFY2(pressPlacedUntilShown(tile, screen), qPrintable(log()));
        QTRY_VERIFY2_WITH_TIMEOUT(drawn(screen), qPrintable(log()), 30000);
    }

    // An office page's footer "Назад", where the footer last said it
    // stands, until `screen` shows.
    bool pressBackUntilShown(const QString &screen)
    {
        return pressPlacedUntilShown(QStringLiteral("footerBack"), screen, QStringLiteral("footer"));
    }

    // An office page's footer "Назад", once, where the footer last said it
    // stands: a second press, sent while the first is still on its way,
    // would leave the page below too.
    void tapBack() { tapPlaced(QStringLiteral("footerBack"), QStringLiteral("footer")); }

    // The till's "Назад", where its bar last said it stands, until `screen`
    // shows; and once.
    bool pressTillBackUntilShown(const QString &screen)
    {
        return pressOnUntilShown(QStringLiteral("tillBottomBar"), QStringLiteral("tillBack"), screen);
    }
    void tapTillBack() { tapOn(QStringLiteral("tillBottomBar"), QStringLiteral("tillBack")); }

    // An office page's footer "Назад", back to the office home.
    void backToOfficeHome()
    {
        const QString home = QStringLiteral("CabinetScreen officeHome");
        clearLog();
        QVERIFY2(pressBackUntilShown(home), qPrintable(log()));
        QTRY_VERIFY2_WITH_TIMEOUT(lastScreen() == home, qPrintable(log()), 30000);
    }

    // "Заказы" of the office home, the day already open: the till.
    void enterTill()
    {
        const QString till = QStringLiteral("TillScreen till");
        clearLog();
        QVERIFY2(pressPlacedUntilShown(QStringLiteral("cabinetOrders"), till), qPrintable(log()));
        QTRY_VERIFY2_WITH_TIMEOUT(drawn(till), qPrintable(log()), 30000);
    }

    // "Инструменты", the last of the till bar's row: the row is wheeled to
    // its end first (it scrolls sideways, without animation), and the tap is
    // repeated only after a pause in which the tools did not come.
    void openTools()
    {
        const QString hub = QStringLiteral("HubScreen hubScreen");
        for (int attempt = 0; attempt < 8 && lastScreen() != hub && !QTest::currentTestFailed(); ++attempt) {
            xdotool({QStringLiteral("mousemove"), QStringLiteral("640"), QStringLiteral("762"),
                     QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("12"),
                     QStringLiteral("5")});
            click(1110, 762);
            (void)QTest::qWaitFor([&] { return lastScreen() == hub; }, 5000);
        }
        QTRY_VERIFY2_WITH_TIMEOUT(lastScreen() == hub && drawn(hub), qPrintable(log()), 30000);
    }

    // Esc, the till's "Назад", back to the office home.
    void leaveTill()
    {
        clearLog();
        xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
        QTRY_VERIFY2_WITH_TIMEOUT(lastScreen() == QStringLiteral("CabinetScreen officeHome"),
                                  qPrintable(log()), 30000);
    }

    // The first "Заказы" of the day on the office home, as a person takes
    // it: no cash shift is open, so the keypad asks the opening cash (1 000
    // typed); the shift open, the question to clock in follows and is
    // confirmed; clocked in, "Заказы" again opens `screen`.
    void openDayAndEnter(const QString &screen)
    {
        const auto dialogs = [this] { return m_log.count(QStringLiteral("screen: ModalRoute")); };
        const qsizetype before = dialogs();
        tapPlaced(QStringLiteral("cabinetOrders"));
        QTRY_VERIFY2_WITH_TIMEOUT(dialogs() > before && drawn(QStringLiteral("ModalRoute")),
                                  qPrintable(log()), 30000);
        typeOnKeypad(QStringLiteral("1000"));
        QTRY_VERIFY2_WITH_TIMEOUT(dialogs() > before + 1 && drawn(QStringLiteral("ModalRoute")),
                                  qPrintable(log()), 30000);
        click(752, 452); // the question's "Открыть"
        QTRY_VERIFY2_WITH_TIMEOUT(toasted(QStringLiteral("Смена открыта в ")), qPrintable(log()), 30000);
        QVERIFY2(pressPlacedUntilShown(QStringLiteral("cabinetOrders"), screen), qPrintable(log()));
    }

    // Digits on the number keypad of a till dialog, then its confirm button,
    // where the 1280×800 window draws them: "1" at the start of the third
    // row, "0" under "2", the button below.
    void typeOnKeypad(const QString &digits)
    {
        for (const QChar digit : digits) {
            if (digit == u'0') {
                click(640, 544);
                continue;
            }
            const int key = digit.digitValue() - 1;
            click(530 + key % 3 * 110, 472 - key / 3 * 72);
        }
        click(640, 618);
    }

    // A pairing code into the pairing screen's field, which has the focus
    // when the screen opens, and Return once the client says the field holds
    // as many characters (the code is a secret: the client says no more).
    void pairWith(const QString &code)
    {
        waitForWindow();
        enterUntilHeld(nullptr, QStringLiteral("pairingCode"), hiddenText(code), [&] {
            xdotool({QStringLiteral("key"), QStringLiteral("ctrl+a"), QStringLiteral("BackSpace")});
            xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("40"), code});
        });
        xdotool({QStringLiteral("key"), QStringLiteral("Return")});
    }

    // The demo owner's PIN, 1111, on the keypad. The PIN screen has no
    // keyboard shortcuts, so its "1" is clicked where the 1280×800 window
    // draws it.
    void typeOwnerPin() { typePin(QStringLiteral("1111")); }

    // On the tables screen at 1280 x 800: free table 2, its guests' keypad
    // (cleared, 4, "Готово"); the till it opens is the caller's to wait for.
    void seatFourAtTable2()
    {
        clearLog();
        click(518, 227);
        QTRY_VERIFY2_WITH_TIMEOUT(shows(QStringLiteral("ModalRoute")), qPrintable(log()), 30000);
        click(530, 544);
        click(530, 400);
        click(640, 618);
    }

    // `userId` came to work at the demo location: clocked in at the service
    // now, under the attendance entry `entryId`.
    static void clockIn(standin::StandIn &service, const std::string &userId, const std::string &entryId)
    {
        service.state()["store"]["org"]["attendance"].push_back(
            {{"id", entryId},
             {"userId", userId},
             {"locationId", "loc-center"},
             {"clockedInAt", QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs).toStdString()},
             {"clockedOutAt", nullptr}});
    }

    // A first run up to the office page: the client paired with a demo
    // location's code (Велк Центр's unless told) and signed in with `pin`.
    void openOfficeHome(const standin::StandIn &service, const QString &pin,
                        const QString &pairingCode = QStringLiteral("482913"))
    {
        start(service);
        QTRY_VERIFY_WITH_TIMEOUT(shows(QStringLiteral("PairingScreen")), 30000);
        pairWith(pairingCode);
        QTRY_VERIFY_WITH_TIMEOUT(drawn(QStringLiteral("LoginScreen")), 30000);
        typePin(pin);
        QTRY_VERIFY2_WITH_TIMEOUT(shows(QStringLiteral("CabinetScreen officeHome")), qPrintable(log()),
                                  30000);
    }

    // The demo cashier (PIN 2222), clocked in at the service, on the office
    // home; its "Заказы" asks the cash in the drawer, as no cash shift is
    // open, and then shows the till with its bar.
    void openTillAsCashier(standin::StandIn &service)
    {
        clockIn(service, "u-cashier", "att-road-cashier");
        openOfficeHome(service, QStringLiteral("2222"));
        if (QTest::currentTestFailed())
            return;
        clearLog();
        tapPlaced(QStringLiteral("cabinetOrders"));
        QTRY_VERIFY2_WITH_TIMEOUT(drawn(QStringLiteral("ModalRoute")), qPrintable(log()), 30000);
        typeOnKeypad(QStringLiteral("100"));
        QTRY_VERIFY2_WITH_TIMEOUT(shows(QStringLiteral("TillScreen till")), qPrintable(log()), 30000);
        QTRY_VERIFY2_WITH_TIMEOUT(log().contains(QStringLiteral("till bar: Заказы")), qPrintable(log()),
                                  30000);
    }

    // The till's discount chooser, opened from the order's discount row
    // until it offers the preset `chip`: the sync the page started may
    // still be on its way when the till first opens it.
    void openChooserOffering(const QString &chip)
    {
        const QString chooser = QStringLiteral("discount chooser");
        for (int tries = 0; tries < 15 && !QTest::currentTestFailed(); ++tries) {
            clearLog();
            QVERIFY2(pressPlacedUntilShown(QStringLiteral("totalDiscount"), QStringLiteral("ModalRoute"),
                                           QStringLiteral("order panel")),
                     qPrintable(log()));
            QTRY_VERIFY2_WITH_TIMEOUT(drawn(QStringLiteral("ModalRoute")) &&
                                          log().contains(QStringLiteral("velk.screen: discount chooser:")),
                                      qPrintable(log()), 30000);
            if (QTest::qWaitFor([&] { return placed(chip, chooser).has_value(); }, 2000))
                return;
            clearLog();
            xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
            QTRY_VERIFY2_WITH_TIMEOUT(lastScreen() == QStringLiteral("TillScreen till"), qPrintable(log()),
                                      30000);
        }
        QVERIFY2(placed(chip, chooser).has_value(), qPrintable(log()));
    }

    // The till's "КАССА", where the bar last said it stands (it widens with
    // the amount due), until `screen` shows.
    bool pressPayUntilShown(const QString &screen = QStringLiteral("ModalRoute"))
    {
        return pressOnUntilShown(QStringLiteral("tillBottomBar"), QStringLiteral("tillPay"), screen);
    }

    // The till's "КАССА", then "Оплатить" with cash and the exact amount,
    // where the 1280×800 window draws it.
    void payInCash()
    {
        clearLog();
        QVERIFY2(pressPayUntilShown(), qPrintable(log()));
        QTRY_VERIFY2_WITH_TIMEOUT(drawn(QStringLiteral("ModalRoute")), qPrintable(log()), 30000);
        clearLog();
        click(639, 709);
        QTRY_VERIFY2_WITH_TIMEOUT(toasted(QStringLiteral("Оплачено")), qPrintable(log()), 30000);
    }

    // A PIN of the digits 1 to 9 on the keypad: three keys a row, 96 wide
    // with gaps of 14, "1" at the top left. The keypad's first row is 45
    // higher when no note on the cash shift stands above it.
    void typePin(const QString &pin, int firstRow = 327)
    {
        waitForWindow();
        for (const QChar digit : pin) {
            const int key = digit.digitValue() - 1;
            click(698 + key % 3 * 110, firstRow + key / 3 * 110);
        }
    }

private:
    // Taps where `where()` says (no tap without it: the field has the
    // keyboard already) until the client says `field` holds the keyboard,
    // sends `keys`, and again until the client says the field holds `shown`.
    // Every wait is bounded; a road that gives up fails with the client's
    // log.
    void enterUntilHeld(const std::function<std::optional<QPoint>()> &where, const QString &field,
                        const QString &shown, const std::function<void()> &keys)
    {
        const QString held = (field + QStringLiteral(" | ") + shown).trimmed();
        bool done = false;
        for (int tries = 0; tries < 4 && !done && !QTest::currentTestFailed(); ++tries) {
            if (where) {
                QTRY_VERIFY2_WITH_TIMEOUT(where().has_value(),
                                          qPrintable(field + QStringLiteral(": ") + log()), 30000);
                const QPoint at = *where();
                click(at.x(), at.y());
            }
            if (!QTest::qWaitFor([&] { return focusOn(field); }, 8000))
                continue;
            keys();
            done = QTest::qWaitFor([&] { return focus() == held; }, 8000);
        }
        QVERIFY2(done, qPrintable(field + QStringLiteral(" never held \"") + shown +
                                  QStringLiteral("\" (the client says \"") + focus() +
                                  QStringLiteral("\"): ") + log()));
    }

    static std::optional<QPoint> placeIn(const std::optional<QString> &places, const QString &separator,
                                         const QString &name)
    {
        if (!places)
            return std::nullopt;
        for (const QString &place : places->split(separator, Qt::SkipEmptyParts)) {
            const qsizetype at = place.lastIndexOf(u'@');
            if (at < 0 || place.left(at) != name)
                continue;
            const QStringList xy = place.mid(at + 1).split(u',');
            return QPoint(xy.value(0).toInt(), xy.value(1).toInt());
        }
        return std::nullopt;
    }

    void runXdotool(QProcess &tool, const QStringList &arguments)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), m_display);
        tool.setProcessEnvironment(env);
        tool.start(QStringLiteral("xdotool"), arguments);
        if (tool.waitForFinished(kToolMs))
            return;
        tool.kill();
        tool.waitForFinished();
        QFAIL(qPrintable(QStringLiteral("xdotool ") + arguments.join(u' ') +
                         QStringLiteral(" did not finish within %1 s").arg(kToolMs / 1000)));
    }

    // The client built beside the tests, or the build of it that
    // VELK_POS_UNDER_TEST names (one built with the sanitizers, say).
    static QString program()
    {
        const QString other = qEnvironmentVariable("VELK_POS_UNDER_TEST");
        return other.isEmpty() ? velktest::besideProgram(VELK_POS_BINARY) : other;
    }

    QProcessEnvironment environment(const standin::StandIn &service) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), m_display);
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), m_profile.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_profile.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), m_profile.filePath(QStringLiteral("cache")));
        env.insert(QStringLiteral("VELK_BASE_UZ"), service.baseUrl());
        env.insert(QStringLiteral("VELK_BASE_INTL"), service.baseUrl());
        env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("velk.screen.info=true"));
        for (auto it = m_extraEnvironment.cbegin(); it != m_extraEnvironment.cend(); ++it)
            env.insert(it.key(), it.value());
        return env;
    }

    QProcess m_xserver;
    QString m_display;
    QTemporaryDir m_profile;
    std::unique_ptr<QProcess> m_client;
    QString m_log;
    QHash<QString, QString> m_extraEnvironment;
    QString m_mainWindow; // as waitForWindow found it
};
