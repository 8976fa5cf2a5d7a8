#pragma once

#include <QAbstractButton>

#include "kit/screen_namespaces.h"

class QLabel;

namespace velk::sync {

// A row of the device settings that leads somewhere: an icon, a title, a
// subtitle and a chevron on a rounded tile; the whole row is the button.
class SettingsNavRow : public QAbstractButton
{
    Q_OBJECT
public:
    SettingsNavRow(QChar icon, QWidget *parent = nullptr);

    void setTexts(const QString &title, const QString &subtitle);
    QString title() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QLabel *m_title = nullptr;
    QLabel *m_subtitle = nullptr;
    QLabel *m_chevron = nullptr;
};

} // namespace velk::sync
