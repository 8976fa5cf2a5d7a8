#pragma once

#include <QHash>
#include <QImage>
#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include "platform/namespaces.h"

namespace velk::kit {

// The product board's pictures, loaded through the shared HTTP client and
// kept by address for the whole run. A picture that cannot be had (no answer,
// a status other than 200, more than kMaxBytes, not a picture, or larger than
// kMaxPixels once decoded) is failed and not asked for again.
class BoardPictures : public QObject
{
    Q_OBJECT
public:
    enum class State { Loading, Ready, Failed };

    static constexpr qsizetype kMaxBytes = 8 * 1024 * 1024;
    static constexpr qint64 kMaxPixels = 16 * 1024 * 1024;

    static BoardPictures &instance();

    // The picture's state; the first question starts its load.
    State state(const QString &url);
    // Null unless ready.
    QImage image(const QString &url) const { return m_images.value(url); }

    // Forgets every picture (tests).
    void clear();

Q_SIGNALS:
    // A picture became ready or failed.
    void settled(const QString &url);

private:
    QCoro::Task<> load(QString url);

    QHash<QString, State> m_states;
    QHash<QString, QImage> m_images;
};

// The bytes as a picture, or a null image when they are not one or would
// decode beyond the pixel budget.
QImage decodeBoardPicture(const QByteArray &bytes);

} // namespace velk::kit
