#pragma once

#include "kit/screen_namespaces.h"

#include <QString>
#include <QWidget>

#include <optional>

class QLabel;

namespace velk::kit {
class KitButton;
class OfficeIconButton;
} // namespace velk::kit

namespace velk::displays {

class DisplayPictureThumb;

// One payment method on the display settings: the thumbnail of its QR
// picture (or a QR mark without one), its name with "no QR" under it while it
// has none, the button that picks a picture and, with a picture, the one that
// removes it.
class DisplayQrMethodRow : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kThumb = 56;

    explicit DisplayQrMethodRow(QString key, QWidget *parent = nullptr);

    QString key() const { return m_key; }
    void setData(const QString &label, const std::optional<QString> &path);
    void retranslate();

    DisplayPictureThumb *thumb() const { return m_thumb; }
    QLabel *nameLabel() const { return m_name; }
    QLabel *noQrLabel() const { return m_noQr; }
    KitButton *chooseButton() const { return m_choose; }
    OfficeIconButton *removeButton() const { return m_remove; }

Q_SIGNALS:
    void chooseClicked(const QString &key);
    void removeClicked(const QString &key);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_key;
    DisplayPictureThumb *m_thumb = nullptr;
    QLabel *m_qrMark = nullptr;
    QLabel *m_name = nullptr;
    QLabel *m_noQr = nullptr;
    KitButton *m_choose = nullptr;
    OfficeIconButton *m_remove = nullptr;
};

} // namespace velk::displays
