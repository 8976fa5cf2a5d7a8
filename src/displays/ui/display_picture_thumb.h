#pragma once

#include "kit/screen_namespaces.h"

#include <QImage>
#include <QString>
#include <QWidget>

namespace velk::displays {

// A picture file as a square thumbnail with rounded corners, cropped to fill
// it; a broken-picture mark when the file cannot be read.
class DisplayPictureThumb : public QWidget
{
    Q_OBJECT
public:
    DisplayPictureThumb(int side, QWidget *parent = nullptr);

    // Reads the file again only when the path changes.
    void setPath(const QString &path);
    QString path() const { return m_path; }
    bool isBroken() const { return m_image.isNull(); }

    QSize sizeHint() const override { return {m_side, m_side}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_side;
    QString m_path;
    QImage m_image;
};

} // namespace velk::displays
