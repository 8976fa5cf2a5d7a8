#pragma once

#include "platform/namespaces.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>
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

    // Something the page paints itself (a chip of a painted flow), by name,
    // where it stands in the page.
    struct Entry
    {
        QString name;
        QRect rect;
    };
    // The entries of a page that draws them itself: `entries` names those
    // that lie in `sight` (the page's visible part, in its coordinates):
    // "<caption>: name@x,y<separator>name@x,y".
    ScreenPlaces(QWidget *page, QString caption, std::function<QList<Entry>(const QRect &sight)> entries,
                 QString separator = QStringLiteral(" "));

    // Also looks again when `widget` paints: a viewport whose content moves
    // without the page being painted.
    void watch(QWidget *widget);
    // Also says where a painted view draws its named spots (its boxes, its
    // rows, a link in a run of text), which `spots` gives in the view's
    // coordinates; a spot whose centre is out of sight is left out. Looks
    // again when the view paints.
    using Spots = std::function<QList<Entry>()>;
    void watchPainted(QWidget *view, Spots spots);
    // Looks again once the event loop is free.
    void schedule();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    using NameOf = std::function<QString(const QWidget *)>;
    ScreenPlaces(QWidget *page, QString caption, NameOf nameOf, QString separator);
    void log();
    QStringList placedChildren();
    QStringList placedEntries() const;

    QPointer<QWidget> m_page;
    QString m_caption; // empty: "places " and the page's object name
    NameOf m_nameOf;
    std::function<QList<Entry>(const QRect &)> m_entries;
    QString m_separator;
    QList<std::pair<QPointer<QWidget>, Spots>> m_painted;
    QString m_logged;
    bool m_pending = false;
};

} // namespace velk::kit
