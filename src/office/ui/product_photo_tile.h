#pragma once

#include "kit/screen_namespaces.h"

#include <QImage>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

namespace velk::kit {
class OfficeIconButton;
class OfficeSpinner;
} // namespace velk::kit

namespace velk::office {

// The product form's photo: an add-photo sign over "Фото" without a picture;
// the picture covering the tile with a "Заменить" strip and a remove button
// with one; a dark veil and a spinner while an upload runs, when taps do
// nothing. A picture that does not load leaves the tile empty.
class ProductPhotoTile : public QWidget
{
    Q_OBJECT
public:
    explicit ProductPhotoTile(QWidget *parent = nullptr);

    // The stored address (a service path or an http(s) address), none
    // without a picture.
    void setPicture(const std::optional<QString> &address);
    void setUploading(bool uploading);
    // 148 wide in a window of 600 and more, 96 below.
    void setWide(bool wide);

    bool uploading() const { return m_uploading; }
    bool pictureShown() const { return !m_picture.isNull(); }
    const QImage &picture() const { return m_picture; }
    kit::OfficeIconButton *removeButton() const { return m_remove; }

Q_SIGNALS:
    void tapped();
    void removeTapped();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QCoro::Task<> load(QString address);
    void follow();

    std::optional<QString> m_address;
    QImage m_picture;
    bool m_uploading = false;
    QWidget *m_removeBox = nullptr;
    kit::OfficeIconButton *m_remove = nullptr;
    kit::OfficeSpinner *m_spinner = nullptr;
};

} // namespace velk::office
