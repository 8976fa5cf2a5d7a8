#pragma once

#include <QCoreApplication>
#include <QString>

namespace velktest {

// A place the build names relative to the test program's folder (test data,
// the source tree, a helper program): no object file holds where the checkout
// lies, so the compiler cache serves one clone's objects to another.
inline QString besideProgram(const char *relative)
{
    return QCoreApplication::applicationDirPath() + u'/' + QString::fromUtf8(relative);
}

} // namespace velktest
