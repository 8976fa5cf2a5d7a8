#pragma once

#include "kit/screen_namespaces.h"
#include "kit/screen_places.h"
#include "office/category_tree.h"

#include <QList>
#include <QRect>
#include <QString>
#include <QWidget>

#include <utility>

namespace velk::office {

// The category tree as one painted card: a row per group (drag handle,
// colour stripe, name, badge, caption), its subgroups indented under it
// with their arrows, and the button for a new subgroup closing each block.
// Painting only what is on screen keeps a menu of hundreds of groups as
// quick as a short one. It reports taps, arrows and drops; the screen
// decides what they do.
class CategoryTreeView : public QWidget
{
    Q_OBJECT
public:
    struct Shown
    {
        QList<CategoryTree::Group> groups;
        bool scoped = false;
        // Taps, arrows, the subgroup buttons and drops do nothing.
        bool busy = false;
        // Groups may be dragged (not during a search).
        bool draggable = true;
    };

    explicit CategoryTreeView(QWidget *parent = nullptr);

    void setShown(Shown shown);
    const Shown &shown() const { return m_shown; }

    // What each line says, in order, for tests and the support log:
    // "Name · caption", a subgroup "  ↳ Name · caption", "[badge]" after a
    // group's name when it shows.
    QStringList lineTexts() const;
    // Where things are, in this widget's coordinates (empty when absent).
    QRect groupRect(int group) const;
    QRect handleRect(int group) const;
    QRect childRect(int group, int child) const;
    QRect arrowRect(int group, int child, int step) const;
    QRect addSubRect(int group) const;
    bool arrowEnabled(int group, int child, int step) const;
    // Each shown group's row and drag handle, named "categoryRow_<id>" and
    // "categoryHandle_<id>", for the screen log's places.
    QList<kit::ScreenPlaces::Entry> places() const;
    // The stripe colour painted for a group.
    QRgb stripeOf(int group) const;

    QSize sizeHint() const override;

Q_SIGNALS:
    void tapped(int group, int child); // child -1: the group itself
    void arrowTapped(int group, int child, int step);
    void addSubTapped(int group);
    void dropped(int from, int to);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    enum class Kind { Group, Child, AddSub };
    struct Line
    {
        Kind kind;
        int group;
        int child;
        int y;
        int height;
        QString name;
        QString caption;
        bool badge = false;
        QRgb stripe = CategoryTree::kNoColour;
    };

    void layoutLines();
    const Line *lineAt(int y) const;
    const Line *find(Kind kind, int group, int child) const;
    // A rectangle laid out left to right, turned for a right-to-left interface.
    QRect visual(const QRect &rect) const;
    int dropTarget() const;
    void paintLine(QPainter &painter, const Line &line, int y, bool lifted) const;

    Shown m_shown;
    QList<Line> m_lines;
    QList<int> m_groupLine; // the line of each group
    int m_height = 0;
    // A press that may become a tap or a drag.
    QPoint m_pressAt;
    int m_dragGroup = -1;
    int m_dragY = 0;
    int m_dragOffset = 0;
    bool m_pressed = false;
};

} // namespace velk::office
