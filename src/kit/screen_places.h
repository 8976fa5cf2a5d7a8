#pragma once

#include "platform/namespaces.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

namespace velk::kit {

// Says in the screen log where a page's named controls stand in its window
// ("<caption>: name@x,y ..."), their centres once the layouts have placed
// them, and again whenever that changes: support logs and the end-to-end
// roads, which tap the controls by name. Names are object names the page
// picks; a control hidden or scrolled out of sight is left out.
class ScreenPlaces : public QObject
{
public:
    ScreenPlaces(QWidget *page, QString caption, std::function<bool(const QString &name)> named);

    // Also looks again when `widget` paints: a viewport whose content moves
    // without the page being painted.
    void watch(QWidget *widget);
    // Looks again once the event loop is free.
    void schedule();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void log();

    QPointer<QWidget> m_page;
    QString m_caption;
    std::function<bool(const QString &)> m_named;
    QString m_logged;
    bool m_pending = false;
};

} // namespace velk::kit
