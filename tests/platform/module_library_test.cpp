#include "test_main.h"

#include "platform/module_library.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace velk;
using namespace velk::platform;

namespace {

// The warnings a piece of code logs.
class WarningLog
{
public:
    WarningLog()
    {
        s_lines.clear();
        m_previous =
            qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &text) {
                if (type == QtWarningMsg)
                    s_lines.append(text);
            });
    }
    ~WarningLog() { qInstallMessageHandler(m_previous); }
    QStringList lines() const { return s_lines; }

private:
    static inline QStringList s_lines;
    QtMessageHandler m_previous = nullptr;
};

} // namespace

class ModuleLibraryTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Where a module of another build lies, and a damaged file of the name libvelk_damaged.so.
        ModuleLibrary::addFolder(QCoreApplication::applicationDirPath());
        QVERIFY(m_damaged.isValid());
        QFile damaged(m_damaged.filePath(ModuleLibrary::fileName(u"velk_damaged"_qs)));
        QVERIFY(damaged.open(QIODevice::WriteOnly));
        damaged.write(QByteArray("\x7f"
                                 "ELF",
                                 4) +
                      QByteArray(64, '\0'));
        damaged.close();
        ModuleLibrary::addFolder(m_damaged.path());
    }

    // The modules the client ships are found and serve their entries.
    void shippedModulesServe_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("entry");
        QTest::newRow("sound") << u"velk_sound"_qs << QByteArray("velkNewSoundPlayer");
        QTest::newRow("pdf") << u"velk_pdf"_qs << QByteArray("velkPdfFirstPagePng");
        QTest::newRow("crypto") << u"velk_crypto"_qs << QByteArray("velkVerifyDetachedSignature");
        QTest::newRow("qr") << u"velk_qr"_qs << QByteArray("velkQrEncode");
        QTest::newRow("print") << u"velk_print"_qs << QByteArray("velkOpenPrintDialog");
        QTest::newRow("lan") << u"velk_lan"_qs << QByteArray("velkNewLanHttpServer");
    }
    void shippedModulesServe()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, entry);
        ModuleLibrary module(name);
        WarningLog log;
        QVERIFY(module.resolve(entry.constData()));
        QVERIFY2(log.lines().isEmpty(), qPrintable(log.lines().join(u'\n')));
        // An entry the module lacks is none, said in the log.
        QVERIFY(!module.resolve("velkNoSuchEntry"));
        QCOMPARE(log.lines().size(), 1);
        QVERIFY(log.lines().first().contains(u"velkNoSuchEntry"_qs));
    }

    // A module that is not there, does not load or is of another build
    // serves nothing: the first call says why, once; later calls answer
    // none quietly, and nothing of it is called.
    void unusableModuleServesNothing_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("said");
        QTest::newRow("missing") << u"velk_no_such_module"_qs << u"is in none of"_qs;
        QTest::newRow("damaged") << u"velk_damaged"_qs << u"did not load"_qs;
        QTest::newRow("other build") << u"velk_other_build"_qs << u"is of another build"_qs;
    }
    void unusableModuleServesNothing()
    {
        QFETCH(QString, name);
        QFETCH(QString, said);
        ModuleLibrary module(name);
        WarningLog log;
        QVERIFY(!module.resolve("velkPdfFirstPagePng"));
        QVERIFY(!module.resolve("velkPdfFirstPagePng"));
        QVERIFY(!module.resolve("velkModuleInterface"));
        QCOMPARE(log.lines().size(), 1);
        QVERIFY2(log.lines().first().contains(said), qPrintable(log.lines().first()));
        QVERIFY(log.lines().first().contains(ModuleLibrary::fileName(name)));
    }

    // Places that ask one module for their entries share it: a module that
    // does not load is told once in the run, not once by every place.
    void placesShareAModule()
    {
        WarningLog log;
        QVERIFY(!ModuleLibrary::entryOf<QFunctionPointer>(u"velk_shared_missing"_qs, "velkQrEncode"));
        QVERIFY(!ModuleLibrary::entryOf<QFunctionPointer>(u"velk_shared_missing"_qs, "velkSha256"));
        QCOMPARE(log.lines().size(), 1);
        QVERIFY(ModuleLibrary::entryOf<QFunctionPointer>(u"velk_crypto"_qs, "velkVerifyDetachedSignature"));
        QVERIFY(ModuleLibrary::entryOf<QFunctionPointer>(u"velk_crypto"_qs, "velkSha256"));
        QCOMPARE(log.lines().size(), 1);
    }

private:
    QTemporaryDir m_damaged;
};

VELK_TEST(ModuleLibraryTest)

#include "module_library_test.moc"
