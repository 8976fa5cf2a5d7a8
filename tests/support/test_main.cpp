/*
 * Runs in one process, one after another, the test classes that static initialisers put in the
 * registry before main began. The application object comes first, from a factory that another
 * static initialiser may have replaced. main then takes its own class filters out of the arguments
 * and hands the rest to Qt Test for each class that passes them.
 */
#include "test_main.h"
#include "test_paths.h"

#include "platform/module_library.h"

#include <QGuiApplication>
#include <QTest>

#include <algorithm>
#include <cstring>
#include <memory>

int QMetaTypeId<velk::core::Json>::qt_metatype_id()
{
    // As Q_DECLARE_METATYPE's own: registering calls back in here.
    Q_CONSTINIT static QBasicAtomicInt id = Q_BASIC_ATOMIC_INITIALIZER(0);
    if (const int known = id.loadAcquire())
        return known;
    const int made = qRegisterMetaType<velk::core::Json>("velk::core::Json");
    id.storeRelease(made);
    return made;
}

namespace velktest {

namespace {
struct Entry
{
    const char *name;
    Factory factory;
};

// A local static, made on first use: registerTest is called from static initialisers of other
// units, whose order against this one is not fixed, so a plain global might not be constructed
// yet.
std::vector<Entry> &registry()
{
    static std::vector<Entry> tests;
    return tests;
}

ApplicationFactory &applicationFactory()
{
    static ApplicationFactory factory = [](int &argc, char **argv) -> std::unique_ptr<QCoreApplication> {
        return std::make_unique<QGuiApplication>(argc, argv);
    };
    return factory;
}
} // namespace

int setApplicationFactory(ApplicationFactory factory)
{
    applicationFactory() = std::move(factory);
    return 0;
}

int registerTest(const char *name, Factory factory)
{
    registry().push_back({name, std::move(factory)});
    return int(registry().size());
}

} // namespace velktest

// Usage: test_<area> [-class Name | -except-class Name...] [Qt Test options...]
int main(int argc, char **argv)
{
    const std::unique_ptr<QCoreApplication> app = velktest::applicationFactory()(argc, argv);
    app->setOrganizationName(QStringLiteral("VelkTest"));
    app->setApplicationName(QStringLiteral("velk-test"));
    // The client's module libraries sit beside the client, not the tests.
    velk::platform::ModuleLibrary::addFolder(velktest::besideProgram(VELK_MODULE_FOLDER));

    const char *only = nullptr;
    // Classes that run as ctest entries of their own.
    std::vector<const char *> except;
    std::vector<char *> args{argv[0]};
    for (int i = 1; i < argc; ++i) {
        // As the last argument, with no name after it, -class is not taken here and goes on to Qt
        // Test.
        if (std::strcmp(argv[i], "-class") == 0 && i + 1 < argc) {
            only = argv[++i];
            continue;
        }
        if (std::strcmp(argv[i], "-except-class") == 0 && i + 1 < argc) {
            except.push_back(argv[++i]);
            continue;
        }
        args.push_back(argv[i]);
    }

    int failures = 0;
    for (const auto &entry : velktest::registry()) {
        if (only && std::strcmp(only, entry.name) != 0)
            continue;
        if (std::any_of(except.begin(), except.end(),
                        [&](const char *name) { return std::strcmp(name, entry.name) == 0; }))
            continue;
        std::unique_ptr<QObject> test(entry.factory());
        failures += QTest::qExec(test.get(), int(args.size()), args.data());
    }
    // The sum is folded to 0 or 1 because many systems keep only the low eight bits of an exit
    // status: 256 failures would read as success.
    return failures == 0 ? 0 : 1;
}
