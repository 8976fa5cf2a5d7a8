#pragma once

#include "kit/screen_namespaces.h"

#include <QAbstractScrollArea>
#include <QList>
#include <QString>

#include <functional>

namespace velk::office {

// The floating list of stock items that match what is typed into the
// purchase order's item search: one row per item with its name and, at the
// end, its unit in small grey type; the highlighted row tinted. It never
// takes the focus, so typing goes on in the search while it shows.
class ItemSuggestions : public QAbstractScrollArea
{
    Q_OBJECT
public:
    static constexpr int kMaxWidth = 520;
    static constexpr int kMaxHeight = 300;

    struct Entry
    {
        QString name;
        QString unit;
    };

    explicit ItemSuggestions(std::function<void(int)> onChosen, QWidget *parent = nullptr);

    void setEntries(QList<Entry> entries);
    const QList<Entry> &entries() const { return m_entries; }
    int highlighted() const { return m_highlighted; }
    // Moves the highlight by `step` rows, kept within the list and in view.
    void moveHighlight(int step);
    // Runs the chosen action with the highlighted row, when there is one.
    void chooseHighlighted();
    // Where the row at `index` lies in the viewport.
    QRect rowRect(int index) const;
    int rowHeight() const;
    // The height the rows need, at most kMaxHeight.
    int wantedHeight() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void updateRange();

    std::function<void(int)> m_onChosen;
    QList<Entry> m_entries;
    int m_highlighted = -1;
};

} // namespace velk::office
