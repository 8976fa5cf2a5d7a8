#pragma once

#include <QList>
#include <QString>

namespace velktest {

struct SourceFile
{
    QString path; // from the checkout's root
    QString text;
};

// Every C++ source and header the project builds from: the program, its
// tools, tests, stand-in and benchmarks. Empty when the tree is not found.
QList<SourceFile> projectSources();

} // namespace velktest
