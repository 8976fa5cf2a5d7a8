#include "code_only.h"
#include "test_main.h"
#include "test_paths.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Whole-process facilities of the platform and the toolkit: one clock, one
// preference file and one credential store per profile (and the workplace's
// preferences kept in it), one system spooler and its printer choice, one
// interface language (and the controller that switches it) and text scale
// for the application, one speaker for the tap sounds, one on-screen
// keyboard for the one focus, the desktop's file dialogs, and one network
// transport (the toolkit wants one network manager per application, and the
// device's identity rides on it). Tests install their
// own through each one's setter. Every service of our own is handed to who
// uses it instead.
const QStringList platformFacilities{
    u"Clock"_s,
    u"Prefs"_s,
    u"WorkplacePrefs"_s,
    u"SecretStore"_s,
    u"Spooler"_s,
    u"PrintDestinationChooser"_s,
    u"CurrentLanguage"_s,
    u"LocaleController"_s,
    u"TapSound"_s,
    u"TextScale"_s,
    u"VirtualKeyboard"_s,
    u"SaveFileChooser"_s,
    u"PictureFilePicker"_s,
    u"VelkHttp"_s,
    u"QCoreApplication"_s,
    u"QGuiApplication"_s,
    u"QApplication"_s,
};

// The folder of the area a source file belongs to ("till" for
// src/till/ui/payment/payment_dialog.cpp), and whether it is screen code.
struct Place
{
    QString area;
    bool screens = false;
};

Place placeOf(const QString &path)
{
    const QStringList parts = path.split(u'/');
    if (parts.size() < 3 || parts[0] != u"src")
        return {};
    return {parts[1], parts.size() > 3 && parts[2] == u"ui"};
}

// Each include of another area's screen folder, as "<line> <header>".
QStringList foreignScreenIncludes(const QString &path, const QString &source)
{
    static const QRegularExpression include(u"^\\s*#\\s*include\\s*\"(([a-z_]+)/ui/[^\"]+)\""_s);
    const Place place = placeOf(path);
    QStringList found;
    const QStringList code = velktest::codeOnly(source).split(u'\n');
    const QStringList lines = source.split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (!code.value(i).contains(u"#"))
            continue; // a commented-out line
        const QRegularExpressionMatch m = include.match(lines[i]);
        if (m.hasMatch() && m.captured(2) != place.area)
            found.append(QString::number(i + 1) + u' ' + m.captured(1));
    }
    return found;
}

// Each service fetched through a static instance() accessor, as
// "<line> <Type>"; the accessor's own definition is not a fetch.
QStringList fetchedServices(const QString &source)
{
    static const QRegularExpression call(u"(\\b[A-Z]\\w*)\\s*::\\s*instance\\s*\\(\\s*\\)"_s);
    static const QRegularExpression definition(u"\\w[\\w:<>]*\\s*&\\s*$"_s);
    QStringList found;
    const QString code = velktest::codeOnly(source);
    for (auto it = call.globalMatch(code); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const qsizetype lineStart = code.lastIndexOf(u'\n', m.capturedStart()) + 1;
        if (definition.match(code.mid(lineStart, m.capturedStart() - lineStart)).hasMatch())
            continue;
        if (platformFacilities.contains(m.captured(1)))
            continue;
        const int line = int(code.left(m.capturedStart()).count(u'\n')) + 1;
        found.append(QString::number(line) + u' ' + m.captured(1));
    }
    return found;
}

// Every source file under src/, by its path from the checkout's root.
template <typename Check> QStringList scanSources(Check check, int &files)
{
    QStringList found;
    const QString root = QDir::cleanPath(velktest::besideProgram(VELK_SOURCE_DIR));
    QDirIterator it(root + u"/src"_s, {u"*.cpp"_s, u"*.h"_s}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = path.mid(root.size() + 1);
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return {relative + u": unreadable"_s};
        ++files;
        for (const QString &hit : check(relative, QString::fromUtf8(file.readAll())))
            found.append(relative + u':' + hit);
    }
    return found;
}

// What is still to be mended, as "<file> <header or type>".
QSet<QString> leftToMend()
{
    QFile file(velktest::besideProgram(VELK_TEST_DATA) + u"/left_to_mend.txt"_s);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QSet<QString> left;
    for (const QString &line : QString::fromUtf8(file.readAll()).split(u'\n')) {
        if (!line.trimmed().isEmpty() && !line.startsWith(u'#'))
            left.insert(line.trimmed());
    }
    return left;
}

// The hits ("<file>:<line> <what>") measured against the list of what is
// left: a new hit fails, and so does a listed one that is gone, so that the
// list follows the tree down. The test's message is cut short: every line
// goes to the log before it.
QString unexpected(const QStringList &found, const QString &kind)
{
    static const QRegularExpression lineNumber(u":\\d+ "_s);
    QSet<QString> left = leftToMend();
    QSet<QString> kept;
    QStringList report;
    for (const QString &hit : found) {
        const QString key = QString(hit).replace(lineNumber, u" "_s);
        if (left.contains(key))
            kept.insert(key);
        else
            report.append(u"new: "_s + hit);
    }
    for (const QString &key : std::as_const(left)) {
        if (!kept.contains(key) && key.endsWith(u".h"_s) == (kind == u"include"))
            report.append(u"mended, take it off left_to_mend.txt: "_s + key);
    }
    for (const QString &line : std::as_const(report))
        qWarning().noquote() << line;
    return report.isEmpty() ? QString() : QString::number(report.size()) + u" lines in the log above"_s;
}

} // namespace

// The screens of one area open another area's screens through the seams the
// composition root fills, and share controls through the kit: an include
// across screen folders ties two areas' screens together both ways. Logic
// and the kit are handed the services they use, so a test or a second
// location can give them others.
class StructureRulesTest : public QObject
{
    Q_OBJECT
private slots:
    void screenIncludes_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("own screen folder")
            << u"src/till/ui/payment/payment_dialog.cpp"_s << u"#include \"till/ui/dialogs/till_dialogs.h\""_s
            << QStringList();
        QTest::newRow("another area's screen")
            << u"src/floor/ui/tables/tables_screen.cpp"_s
            << u"#include <QWidget>\n#include \"till/ui/screen/till_screen.h\""_s
            << QStringList{u"2 till/ui/screen/till_screen.h"_s};
        QTest::newRow("another area's logic")
            << u"src/floor/ui/tables/tables_screen.cpp"_s << u"#include \"till/session/till_session.h\""_s
            << QStringList();
        QTest::newRow("the kit") << u"src/sync/ui/pairing_screen.cpp"_s << u"# include \"kit/chip.h\""_s
                                 << QStringList();
        QTest::newRow("commented out") << u"src/shell/ui/login_screen.cpp"_s
                                       << u"// #include \"sync/ui/pairing_screen.h\""_s << QStringList();
        QTest::newRow("the kit is no area")
            << u"src/kit/office/office_lock_action.cpp"_s << u"#include \"shell/ui/pin_screen.h\""_s
            << QStringList{u"1 shell/ui/pin_screen.h"_s};
    }

    void screenIncludes()
    {
        QFETCH(QString, path);
        QFETCH(QString, source);
        QFETCH(QStringList, found);
        QCOMPARE(foreignScreenIncludes(path, source), found);
    }

    void screenFoldersStayApart()
    {
        int files = 0;
        const QStringList found = scanSources(
            [](const QString &path, const QString &source) {
                const Place place = placeOf(path);
                return place.screens || place.area == u"kit" ? foreignScreenIncludes(path, source)
                                                             : QStringList();
            },
            files);
        QVERIFY(files > 100); // the tree was found
        const QString report = unexpected(found, u"include"_s);
        QVERIFY2(report.isEmpty(), qPrintable(report));
    }

    void fetches_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("a service fetched")
            << u"void f()\n{\n    OfflineStore::instance().flush();\n}"_s << QStringList{u"3 OfflineStore"_s};
        QTest::newRow("spaced") << u"auto &hub = LanHub :: instance ( );"_s << QStringList{u"1 LanHub"_s};
        QTest::newRow("the accessor's definition")
            << u"OfflineStore &OfflineStore::instance()\n{\n    static OfflineStore s;\n    return s;\n}"_s
            << QStringList();
        QTest::newRow("a platform facility")
            << u"const auto now = Clock::instance().now();"_s << QStringList();
        QTest::newRow("in a comment or text")
            << u"// OfflineStore::instance() is gone\nlog(\"LanHub::instance()\");"_s << QStringList();
    }

    void fetches()
    {
        QFETCH(QString, source);
        QFETCH(QStringList, found);
        QCOMPARE(fetchedServices(source), found);
    }

    void logicAndKitFetchNoService()
    {
        int files = 0;
        const QStringList found = scanSources(
            [](const QString &path, const QString &source) {
                return placeOf(path).screens ? QStringList() : fetchedServices(source);
            },
            files);
        QVERIFY(files > 100);
        const QString report = unexpected(found, u"fetch"_s);
        QVERIFY2(report.isEmpty(), qPrintable(report));
    }
};

VELK_TEST(StructureRulesTest)
#include "structure_rules_test.moc"
