#pragma once

#include <QString>
#include <QWidget>

#include <optional>

#include "platform/namespaces.h"

class QLabel;
class QToolButton;

namespace velk::kit {

// One link on a dark tile: an icon, an optional title and subtitle, the
// address as selectable text, and a button that copies the address.
class LinkRow : public QWidget
{
    Q_OBJECT
public:
    LinkRow(QChar icon, std::optional<QString> title, std::optional<QString> subtitle, QString url,
            QWidget *parent = nullptr);

    // In place.
    void setData(std::optional<QString> title, std::optional<QString> subtitle, QString url);

    const QString &url() const { return m_url; }
    QToolButton *copyButton() const { return m_copy; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void copy();

    QString m_url;
    QLabel *m_title = nullptr;
    QLabel *m_subtitle = nullptr;
    QWidget *m_gap = nullptr;
    QLabel *m_link = nullptr;
    QToolButton *m_copy = nullptr;
};

} // namespace velk::kit
