#pragma once

#include <QList>
#include <QMetaType>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

// Column types the test tables share.
Q_DECLARE_METATYPE(std::optional<int>)
Q_DECLARE_METATYPE(std::optional<qint64>)
Q_DECLARE_METATYPE(std::optional<double>)
Q_DECLARE_METATYPE(std::optional<QString>)

// One executable per area holds several test classes; each registers itself
// with VELK_TEST(Class) and the shared main runs them in turn.
namespace velktest {

using Factory = std::function<QObject *()>;
int registerTest(const char *name, Factory factory);

} // namespace velktest

#define VELK_TEST(Class)                                                                      \
    static const int velk_test_registered_##Class =                                           \
        velktest::registerTest(#Class, [] { return static_cast<QObject *>(new Class); });
