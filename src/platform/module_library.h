#pragma once

#include <QLibrary>
#include <QString>
#include <QStringList>

#include <mutex>

#include "platform/namespaces.h"

namespace velk::platform {

// A library of the program's own that only some screens use (sounds, PDF
// pages), loaded at its first use instead of at start: what it links (an
// audio stack, a PDF engine) then costs nothing to a run that never needs
// it, and the first screen shows sooner. It is looked for in the program's
// folder, then where an installation keeps the program's libraries. Once
// loaded it stays for the rest of the run: what it made may outlive any
// caller.
class ModuleLibrary
{
public:
    // Raised whenever an entry point (module_entries.h) or an interface
    // handed through one changes shape: a module left from another build
    // then refuses to load instead of being called wrongly.
    static constexpr int kInterface = 1;

    // `name` as the build names the library: "velk_sound" for
    // libvelk_sound.so.
    explicit ModuleLibrary(QString name);
    ModuleLibrary(const ModuleLibrary &) = delete;
    ModuleLibrary &operator=(const ModuleLibrary &) = delete;

    // The entry point `symbol`, the library loaded on the first call. Null
    // when the library is in none of the folders, does not load, is of
    // another build or lacks the entry: the first call logs why, later ones
    // answer null quietly (the caller goes on without what the library
    // brings).
    QFunctionPointer resolve(const char *symbol);
    // The same, as the entry's own type (module_entries.h):
    // `entry<decltype(&::velkNewSoundPlayer)>("velkNewSoundPlayer")`.
    template <typename Entry> Entry entry(const char *symbol)
    {
        return reinterpret_cast<Entry>(resolve(symbol));
    }

    // The module `name` of this run, one whoever asks for it: loaded once,
    // and a module that does not load is told once.
    static ModuleLibrary &named(const QString &name);
    // The entry point `symbol` of the module `name`, as its own type:
    // `entryOf<decltype(&::velkQrEncode)>(u"velk_qr"_s, "velkQrEncode")`.
    template <typename Entry> static Entry entryOf(const QString &name, const char *symbol)
    {
        return named(name).entry<Entry>(symbol);
    }

    // The folders looked in, in order.
    static QStringList folders();
    // One more folder to look in, after the others: for programs that sit
    // apart from the client in the build (tests, tools). A relative folder
    // is taken from the program's folder. Set before the first load.
    static void addFolder(const QString &folder);
    // The library's file name: "libvelk_sound.so".
    static QString fileName(const QString &name);

private:
    bool load();

    QString m_name;
    std::once_flag m_once;
    QLibrary m_library;
    bool m_loaded = false;
};

} // namespace velk::platform
