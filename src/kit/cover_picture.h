#pragma once

#include <QImage>
#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

#include "platform/namespaces.h"

namespace velk::kit {

// The picture behind the PIN screen and on the cover page's preview, loaded
// over the network. Null while it loads and when it cannot be loaded: the
// screens then draw their own stand-in.
class CoverPicture : public QObject
{
    Q_OBJECT
public:
    explicit CoverPicture(QObject *parent = nullptr);

    // Loads the address unless it is the one already shown or loading.
    void setUrl(const QString &url);
    QString url() const { return m_url; }
    const QImage &image() const { return m_image; }
    bool loading() const { return m_loading; }

    // Pictures larger than this are not decoded.
    static constexpr qsizetype kMaxBytes = 16 * 1024 * 1024;

Q_SIGNALS:
    // A picture arrived, or the address changed and the old one went.
    void changed();

private:
    QCoro::Task<> load(QString url);

    QString m_url;
    QImage m_image;
    bool m_loading = false;
};

// One picture; a null image when the address is not http(s), the request
// fails or the bytes are not a picture. Never raises.
QCoro::Task<QImage> fetchCoverPicture(QString url);
// A picture the service names by a path under its base or an http(s)
// address; a null image for any other address, as above.
QCoro::Task<QImage> fetchServicePicture(QString address);

// Scales the picture to cover the area (aspect kept, overflow cropped) and
// returns the part that falls inside it.
QImage coverCrop(const QImage &picture, const QSize &area);

} // namespace velk::kit
