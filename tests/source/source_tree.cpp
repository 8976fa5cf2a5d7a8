/*
 * Reads the .cpp and .h files under six fixed folders of the checkout into memory, each with its
 * path relative to the root.
 */
#include "source_tree.h"

#include "test_paths.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

namespace velktest {

QList<SourceFile> projectSources()
{
    QList<SourceFile> out;
    const QString root = QDir::cleanPath(besideProgram(VELK_SOURCE_DIR));
    for (const char *folder : {"src", "app", "tools", "tests", "standin", "bench"}) {
        QDirIterator it(root + u'/' + QLatin1String(folder), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile file(path);
            // A file that does not open is left out without a report, so callers check the number
            // of files.
            if (file.open(QIODevice::ReadOnly))
                out.append({path.mid(root.size() + 1), QString::fromUtf8(file.readAll())});
        }
    }
    return out;
}

} // namespace velktest
