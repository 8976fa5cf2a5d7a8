/*
 * Makes menus from JSON bodies and keeps a location's body on disk as the bytes that came, so a
 * stored menu is parsed again at each read. A new body goes through take, which parses and stores
 * it in one call; read loads the file and hands it to build. Both ways end in menuFrom, where a
 * body that fails to parse becomes null. No state is held between calls.
 */
#include "sync/menu_file.h"

#include "core/json.h"
#include "core/menu/menu.h"
#include "core/menu/menu_reader.h"
#include "sync/location_file_stem.h"
#include "sync/shared_menu.h"
#include "sync/sync_log.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <memory>

namespace velk::sync {

QString MenuFile::pathFor(const QString &prefsPath, const QString &locationId)
{
    if (prefsPath.isEmpty())
        return {};
    const QDir folder(QFileInfo(prefsPath).absoluteDir().filePath(QStringLiteral("velk_menus")));
    return folder.filePath(locationFileStem(locationId) + QStringLiteral(".json"));
}

namespace {

std::shared_ptr<Menu> menuFrom(QByteArrayView body)
{
    // The reader reports a bad body by throwing; the callers here test for null instead.
    try {
        return sharedMenu(MenuReader::read(body));
    } catch (const std::exception &) {
        return nullptr;
    }
}

QString folderOf(const QString &path)
{
    return QFileInfo(path).absolutePath();
}

} // namespace

std::shared_ptr<Menu> MenuFile::build(QByteArray body)
{
    return menuFrom(body);
}

std::shared_ptr<Menu> MenuFile::take(const QString &path, QByteArray body)
{
    // Written beside first and renamed over the stored menu only once the
    // body has made a menu; the body goes as soon as the menu is made.
    std::unique_ptr<QSaveFile> file;
    if (!path.isEmpty() && QDir().mkpath(folderOf(path))) {
        file = std::make_unique<QSaveFile>(path);
        if (!file->open(QIODevice::WriteOnly) || file->write(body) != body.size()) {
            qCWarning(lcSync).noquote() << "MenuFile: the menu could not be stored:" << file->errorString();
            // Dropping the uncommitted file discards what was written beside, and the stored menu
            // stays. The body is still parsed below, so a full disk costs the caller only the
            // stored copy.
            file.reset();
        }
    }
    std::shared_ptr<Menu> menu = menuFrom(body);
    body = QByteArray();
    // With no menu the file goes out of scope uncommitted, which leaves the old one in place. A
    // failed commit is only logged: the menu is returned all the same.
    if (menu && file && !file->commit())
        qCWarning(lcSync).noquote() << "MenuFile: the menu could not be stored:" << file->errorString();
    return menu;
}

std::shared_ptr<Menu> MenuFile::read(const QString &path)
{
    if (path.isEmpty())
        return nullptr;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    QByteArray body = file.readAll();
    file.close();
    auto menu = build(std::move(body));
    if (!menu)
        qCWarning(lcSync).noquote() << "MenuFile: the stored menu does not read:" << path;
    return menu;
}

bool MenuFile::write(const QString &path, const QByteArray &body)
{
    if (path.isEmpty() || !QDir().mkpath(folderOf(path)))
        return false;
    // Written beside and renamed over: a crash leaves the old menu or the
    // new one, never half of one.
    QSaveFile file(path);
    // The order matters: commit is reached only after the whole body was accepted, so a short
    // write never replaces the old file.
    if (!file.open(QIODevice::WriteOnly) || file.write(body) != body.size() || !file.commit()) {
        qCWarning(lcSync).noquote() << "MenuFile: the menu could not be stored:" << file.errorString();
        return false;
    }
    return true;
}

void MenuFile::remove(const QString &path)
{
    if (!path.isEmpty())
        QFile::remove(path);
}

} // namespace velk::sync
