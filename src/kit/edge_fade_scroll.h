#pragma once

#include <QColor>
#include <QList>
#include <QWidget>

#include "platform/namespaces.h"

class QHBoxLayout;
class QScrollArea;

namespace velk::kit {

// A row of widgets at their natural widths that scrolls sideways when it
// does not fit, with an 18 px fade into the background colour on each edge
// that hides more of the row. The fades let taps through. With `reverse` the
// row starts (and stays anchored) at its far end.
class EdgeFadeScroll : public QWidget
{
    Q_OBJECT
public:
    EdgeFadeScroll(const QList<QWidget *> &children, const QColor &fade, bool reverse = false,
                   QWidget *parent = nullptr);

    // Replaces the row's widgets in place; the scroll position is kept.
    void setChildren(const QList<QWidget *> &children);
    void setFadeColour(const QColor &fade);
    // The gap between neighbouring widgets of the row (none at first).
    void setSpacing(int px);

    bool leftFade() const { return m_leftFade; }
    bool rightFade() const { return m_rightFade; }
    QScrollArea *scrollArea() const { return m_scroll; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    static constexpr int kFadeWidth = 18;

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void updateFades();
    void keepOffset(int maximum);

    QScrollArea *m_scroll;
    QWidget *m_row;
    QHBoxLayout *m_rowLayout;
    QWidget *m_left;
    QWidget *m_right;
    QColor m_fade;
    bool m_reverse;
    bool m_leftFade = false;
    bool m_rightFade = false;
    // Distance scrolled from where the row starts (its far end when reversed).
    int m_offset = 0;
    bool m_adjusting = false;
};

} // namespace velk::kit
