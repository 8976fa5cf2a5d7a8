#pragma once

#include "kit/screen_namespaces.h"

#include <QImage>
#include <QRgb>
#include <QWidget>

#include <optional>

namespace velk::office {

// The category form's 56 px photo box: the picture covering it, a grey box
// while it does not load, the category's colour with a picture icon when
// there is none; a dark veil and a spinner over it while a photo request
// runs.
class CategoryPhotoPreview : public QWidget
{
    Q_OBJECT
public:
    explicit CategoryPhotoPreview(QWidget *parent = nullptr);

    // The picture's address (none: no photo) and the colour behind the icon.
    void setPicture(std::optional<QString> address, QRgb colour);
    void setBusy(bool busy);
    bool hasPicture() const { return !m_picture.isNull(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void timerEvent(QTimerEvent *event) override;

private:
    QCoro::Task<> load(QString address);

    std::optional<QString> m_address;
    QImage m_picture;
    QRgb m_colour = 0;
    bool m_busy = false;
    int m_timer = 0;
    int m_angle = 0;
};

} // namespace velk::office
