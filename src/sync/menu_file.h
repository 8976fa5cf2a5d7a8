#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

#include "platform/namespaces.h"

namespace velk::core {
struct Menu;
} // namespace velk::core

namespace velk::sync {

// A location's menu snapshot on the device: the body the service sent, in a
// file of its own beside the preference database ("velk_menus/<location>.json").
// Kept out of the preference table, where a row of megabytes made every small
// read that passed it cost milliseconds.
//
// Safe to call from any thread; the offline store runs all of it on its one
// disk thread, so reads, writes and removals happen in the order asked.
class MenuFile
{
public:
    // The location's file beside `prefsPath`; empty when there is no folder
    // to keep it in (an empty path: the preferences live in memory).
    static QString pathFor(const QString &prefsPath, const QString &locationId);

    // The menu a body makes; null when it is not a JSON object that makes a
    // menu. Read product by product (MenuReader), and the body freed before
    // this returns, so only the menu stays.
    static std::shared_ptr<Menu> build(QByteArray body);
    // A body from the service: the menu it makes, stored at `path` (when not
    // empty) only when it makes one; the stored menu stays as it was when
    // the body makes none. The body is freed before this returns.
    static std::shared_ptr<Menu> take(const QString &path, QByteArray body);
    // The stored menu; null when absent or unreadable.
    static std::shared_ptr<Menu> read(const QString &path);
    // Replaces the file whole or not at all; false when it could not.
    static bool write(const QString &path, const QByteArray &body);
    static void remove(const QString &path);
};

} // namespace velk::sync
