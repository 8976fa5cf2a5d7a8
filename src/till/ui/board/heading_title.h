#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

#include "kit/screen_namespaces.h"

namespace velk::till {

// The plain heading: a swatch of the group's colour, its title on one line
// and the number of products listed.
class HeadingTitle : public QWidget
{
    Q_OBJECT
public:
    explicit HeadingTitle(QWidget *parent = nullptr);

    void setData(const QString &title, const QColor &colour, int count);
    QString title() const { return m_title; }
    int count() const { return m_count; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_title;
    QColor m_colour;
    int m_count = 0;
};

} // namespace velk::till
