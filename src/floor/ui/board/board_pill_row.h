#pragma once

#include "floor/board/board_tag.h"
#include "kit/screen_namespaces.h"

#include <QList>
#include <QWidget>

namespace velk::floor {

// A dialog's pills from the reading start, wrapping onto further rows.
class BoardPillRow : public QWidget
{
    Q_OBJECT
public:
    explicit BoardPillRow(QList<BoardTag> tags, QWidget *parent = nullptr);

    const QList<BoardTag> &tags() const { return m_tags; }
    // Where each pill lies at the given width.
    QList<QRect> places(int width) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<BoardTag> m_tags;
};

} // namespace velk::floor
