#pragma once

#include "platform/namespaces.h"

#include <QList>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <utility>

namespace velk::kit {

// Says in the screen log where a page draws the controls a person taps:
// their centres in the window once the layouts have placed them, written
// again whenever that changes and never while the log is off. A control
// hidden or scrolled out of sight is left out. Support logs and the
// end-to-end roads, which tap the controls by name, read it.
class ScreenPlaces : public QObject
{
public:
    // The controls whose object names `named` accepts, by those names:
    // "<caption>: name@x,y name@x,y".
    ScreenPlaces(QWidget *page, QString caption, std::function<bool(const QString &name)> named);
    // Every tappable control, a button by its caption, else by its object
    // name: "places <the page's object name>: Caption@x,y | name@x,y".
    explicit ScreenPlaces(QWidget *page);

    // A named place drawn inside a widget that is no control of its own (a
    // link in a run of text, a row of a scrolled list): its centre in that
    // widget's coordinates.
    using Spot = std::pair<QString, QPoint>;
    // Also names the places `spots` gives in `owner`, each left out while
    // out of the owner's sight, and looks again when `owner` paints.
    void addSpots(QWidget *owner, std::function<QList<Spot>()> spots);

    // Also looks again when `widget` paints: a viewport whose content moves
    // without the page being painted.
    void watch(QWidget *widget);
    // Looks again once the event loop is free.
    void schedule();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    using NameOf = std::function<QString(const QWidget *)>;
    ScreenPlaces(QWidget *page, QString caption, NameOf nameOf, QString separator);
    void log();

    QPointer<QWidget> m_page;
    QString m_caption; // empty: "places " and the page's object name
    NameOf m_nameOf;
    QString m_separator;
    QList<std::pair<QPointer<QWidget>, std::function<QList<Spot>()>>> m_spots;
    QString m_logged;
    bool m_pending = false;
};

} // namespace velk::kit
