#pragma once

#include "core/json.h"
#include "test_paths.h"

#include <QFile>
#include <QString>
#include <QStringList>

#include <initializer_list>
#include <utility>

using namespace velk::platform;
using namespace velk::core;

// What the slip tests share: a service answer with a few keys changed, and
// the golden lines a slip is compared with.
namespace slipfixture {

using velk::core::Json;

// A value that, given as a change, leaves its key out.
inline Json dropped()
{
    return Json(Json::value_t::discarded);
}

// `data` with each change put in (or its key left out, for dropped()).
inline Json changed(Json data, std::initializer_list<std::pair<const char *, Json>> changes)
{
    for (const auto &[key, value] : changes) {
        if (value.is_discarded())
            data.erase(key);
        else
            data[key] = value;
    }
    return data;
}

// The lines of data/<folder>/<name>.txt, "\1" standing for the control
// character that starts a styled line; one line naming the file when it is
// missing, so the comparison fails and says which.
inline QStringList golden(const QString &folder, const QString &name)
{
    QFile file(velktest::besideProgram(VELK_TEST_DATA "/") + folder + u'/' + name + QStringLiteral(".txt"));
    if (!file.open(QIODevice::ReadOnly))
        return {QStringLiteral("missing ") + name};
    QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (QString &line : lines)
        line.replace(QStringLiteral("\\1"), QString(QChar(1)));
    return lines;
}

} // namespace slipfixture
