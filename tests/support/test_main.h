#pragma once

#include "core/json.h"

#include <QCoreApplication>
#include <QList>
#include <QMetaType>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

// Column types the test tables share.
Q_DECLARE_METATYPE(std::optional<int>)
Q_DECLARE_METATYPE(std::optional<qint64>)
Q_DECLARE_METATYPE(std::optional<double>)
Q_DECLARE_METATYPE(std::optional<QString>)
// The JSON document's id is made in the test support alone: made inline, as
// Q_DECLARE_METATYPE makes it, every unit that saw this header worked out
// the type's comparison and stream operators (seconds of compile each).
template <> struct QMetaTypeId<velk::core::Json>
{
    enum { Defined = 1 };
    static int qt_metatype_id();
};

// One executable per area holds several test classes; each registers itself
// with VELK_TEST(Class) and the shared main runs them in turn.
namespace velktest {

using Factory = std::function<QObject *()>;
int registerTest(const char *name, Factory factory);

// Makes the application object the run needs; by default a GUI application
// without widgets. The widget part of the support puts a QApplication in
// its place.
using ApplicationFactory = std::function<std::unique_ptr<QCoreApplication>(int &argc, char **argv)>;
int setApplicationFactory(ApplicationFactory factory);

} // namespace velktest

#define VELK_TEST(Class)                                                                                     \
    static const int velk_test_registered_##Class =                                                          \
        velktest::registerTest(#Class, [] { return static_cast<QObject *>(new Class); });
