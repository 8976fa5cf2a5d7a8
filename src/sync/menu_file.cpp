#include "sync/menu_file.h"

#include "core/json.h"
#include "core/menu.h"
#include "sync/location_file_stem.h"
#include "sync/sync_log.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace velk::inline sync {

QString MenuFile::pathFor(const QString &prefsPath, const QString &locationId)
{
    if (prefsPath.isEmpty())
        return {};
    const QDir folder(QFileInfo(prefsPath).absoluteDir().filePath(QStringLiteral("velk_menus")));
    return folder.filePath(locationFileStem(locationId) + QStringLiteral(".json"));
}

std::shared_ptr<Menu> MenuFile::build(QByteArray body)
{
    std::optional<Json> tree = json::tryParse(body);
    body = QByteArray();
    if (!tree || !tree->is_object())
        return nullptr;
    try {
        auto menu = std::make_shared<Menu>(Menu::fromJson(*tree));
        tree.reset();
        return menu;
    } catch (const std::exception &) {
        return nullptr;
    }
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
    if (path.isEmpty() || !QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    // Written beside and renamed over: a crash leaves the old menu or the
    // new one, never half of one.
    QSaveFile file(path);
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

} // namespace velk::inline sync
