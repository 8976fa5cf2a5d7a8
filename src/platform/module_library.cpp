/*
 * Finds a module library on disk at its first use, checks that it fits this program and hands out
 * its entry points by name. Callers share one object per name through named(); its first resolve()
 * runs load() and keeps the outcome in m_loaded. load() walks folders() in order, so a folder
 * added after that point no longer helps a module that was not found.
 */
#include "platform/module_library.h"

#include "platform/module_entries.h"
#include "platform/platform_log.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <map>
#include <memory>

namespace velk::platform {

namespace {

// No lock guards this list, so additions must not overlap a lookup on another thread.
QStringList &addedFolders()
{
    static QStringList folders;
    return folders;
}

} // namespace

ModuleLibrary::ModuleLibrary(QString name)
    : m_name(std::move(name))
{}

ModuleLibrary &ModuleLibrary::named(const QString &name)
{
    // Never freed: what a module made may be in use until the very end.
    static std::mutex guard;
    static auto *modules = new std::map<QString, std::unique_ptr<ModuleLibrary>>;
    // The lock covers the map alone, not the loading, so a slow module does not hold up requests
    // for another.
    const std::lock_guard lock(guard);
    std::unique_ptr<ModuleLibrary> &module = (*modules)[name];
    if (!module)
        module = std::make_unique<ModuleLibrary>(name);
    return *module;
}

QString ModuleLibrary::fileName(const QString &name)
{
    return QStringLiteral("lib") + name + QStringLiteral(".so");
}

QStringList ModuleLibrary::folders()
{
    const QString program = QCoreApplication::applicationDirPath();
    // An installation keeps the program in bin/ and its own libraries in
    // lib/velk-pos/ beside it.
    QStringList found{program, QDir::cleanPath(program + QStringLiteral("/../lib/velk-pos"))};
    // With the program in /opt/x/bin, an added "../tools" becomes /opt/x/tools.
    for (const QString &folder : addedFolders())
        found.append(QDir::isRelativePath(folder) ? QDir::cleanPath(program + u'/' + folder) : folder);
    return found;
}

void ModuleLibrary::addFolder(const QString &folder)
{
    addedFolders().append(QDir::cleanPath(folder));
}

// Only a file found by its whole path is loaded: the loader's own search
// (the library path of the environment, the system's folders) is never asked.
bool ModuleLibrary::load()
{
    const QString file = fileName(m_name);
    QString path;
    for (const QString &folder : folders()) {
        const QFileInfo candidate(folder + u'/' + file);
        // The first match is final: if it then fails to load, later folders are not tried.
        if (candidate.isFile()) {
            path = candidate.absoluteFilePath();
            break;
        }
    }
    if (path.isEmpty()) {
        qCWarning(lcPlatform).noquote() << file << "is in none of" << folders().join(QStringLiteral(", "))
                                        << "- what it brings is off for this run";
        return false;
    }
    m_library.setFileName(path);
    // Unresolved symbols fail the load here instead of surfacing in the middle of a later call.
    m_library.setLoadHints(QLibrary::ResolveAllSymbolsHint);
    if (!m_library.load()) {
        qCWarning(lcPlatform).noquote() << path << "did not load:" << m_library.errorString();
        return false;
    }
    const auto stamp =
        reinterpret_cast<decltype(&::velkModuleInterface)>(m_library.resolve("velkModuleInterface"));
    // A library without the stamp counts as interface 0, which never equals kInterface (1), so it
    // is refused too.
    const int built = stamp ? stamp() : 0;
    if (built != kInterface) {
        qCWarning(lcPlatform).noquote()
            << path << "is of another build (interface" << built << "where" << kInterface << "is wanted)";
        m_library.unload();
        return false;
    }
    return true;
}

QFunctionPointer ModuleLibrary::resolve(const char *symbol)
{
    // A failed load also uses up the flag, so it is not retried; simultaneous first callers wait
    // for the outcome.
    std::call_once(m_once, [this] { m_loaded = load(); });
    if (!m_loaded)
        return nullptr;
    const QFunctionPointer entry = m_library.resolve(symbol);
    if (!entry)
        qCWarning(lcPlatform).noquote() << m_library.fileName() << "lacks" << symbol;
    return entry;
}

} // namespace velk::platform
