#pragma once

#include <QString>
#include <QWidget>

namespace bench {

// The first child of `root` of type T (and name, when given) that is shown:
// screens keep hidden copies of some controls for their other layouts.
template <typename T> T *shownChild(QWidget &root, const QString &name = {})
{
    for (T *child : root.findChildren<T *>(name)) {
        if (child->isVisible())
            return child;
    }
    return nullptr;
}

} // namespace bench
