/*
 * Holds a list of options, the selected value and a callback that takes such a value. The
 * arrangement of the segments depends on the width, so the class can be asked for its layout at a
 * given width, and it overrides the paint and mouse events to draw and handle the segments itself.
 */
#pragma once

#include "kit/office/office_option.h"
#include "platform/namespaces.h"

#include <QEvent>
#include <QList>
#include <QMouseEvent>
#include <QVariant>
#include <QWidget>

#include <functional>

namespace velk::kit {

// A segmented choice: one row when every segment fits its share of the
// width (the widest label plus 32), else a stack of 52 px segments.
class OfficeSegments : public QWidget
{
    Q_OBJECT
public:
    OfficeSegments(QList<OfficeOption> options, QVariant selected,
                   std::function<void(const QVariant &)> onChanged, QWidget *parent = nullptr);

    void setSelected(const QVariant &selected);
    QVariant selected() const { return m_selected; }
    bool stackedAt(int width) const;
    QRect segmentRect(int index) const;

    // A layout that sees true here asks heightForWidth() for the width it plans to give, so a
    // narrow place can grant the stack its greater height.
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    int widestLabel() const;
    int indexAt(const QPoint &point) const;

    QList<OfficeOption> m_options;
    QVariant m_selected;
    std::function<void(const QVariant &)> m_onChanged;
    // Starts at -1, which is no valid index into m_options.
    int m_pressed = -1;
};
QWidget *officeSegments(QList<OfficeOption> options, QVariant selected,
                        std::function<void(const QVariant &)> onChanged, QWidget *parent = nullptr);

} // namespace velk::kit
