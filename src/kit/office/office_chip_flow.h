#pragma once

#include "kit/office/office_option.h"
#include "platform/namespaces.h"

#include <QAbstractScrollArea>
#include <QList>
#include <QRect>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace velk::kit {

// Toggle chips over a long list (every product of a menu), painted in a
// flow instead of one widget each: a search keystroke lays out only
// rectangles, and a paint draws only the chips in view. The flow scrolls
// inside its own height once it is taller than that. A tap reports the
// chip's value; the owner sets the selection.
class OfficeChipFlow : public QAbstractScrollArea
{
    Q_OBJECT
public:
    static constexpr int kChipHeight = 36;
    static constexpr int kGap = 8;
    static constexpr int kMaxHeight = 320;

    OfficeChipFlow(std::function<void(const QString &)> onToggled, QWidget *parent = nullptr);

    // Every chip the flow may show, in order; values are texts.
    void setOptions(const QList<OfficeOption> &options);
    // Shown: every selected chip and every one whose label holds the query
    // (any case; an empty query holds every label).
    void setQuery(const QString &query);
    void setSelected(const QStringList &values);

    // The values shown, in order.
    QStringList shownValues() const;
    // Where the chip of `value` stands in the flow (content coordinates);
    // empty when not shown.
    QRect chipRect(const QString &value) const;
    // What a tap on the chip does.
    void toggle(const QString &value);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void refilter();
    void relayout();
    int chipAt(const QPoint &viewportPoint) const;
    QRect visualRect(int shownIndex) const;

    std::function<void(const QString &)> m_onToggled;
    QList<OfficeOption> m_options;
    QStringList m_values;
    QString m_folded;                    // every label folded, one after another
    std::vector<qsizetype> m_foldedEnds; // where each label ends in it
    std::vector<int> m_widths;           // a chip's width at the current font
    QSet<QString> m_selected;
    QString m_query;
    std::vector<int> m_shown;   // option indices in order
    std::vector<QRect> m_rects; // per shown chip, left to right
    int m_contentHeight = 0;
    int m_laidOutWidth = -1;
    int m_pressed = -1;
};

} // namespace velk::kit
