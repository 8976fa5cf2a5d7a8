#pragma once

#include "floor/board/board_notice.h"
#include "kit/screen_namespaces.h"

#include <QWidget>

class QLabel;

namespace velk::floor {

// A notice of the board: its icon in its colour beside the white text, which
// takes the rest of the width and wraps.
class BoardNoticeView : public QWidget
{
    Q_OBJECT
public:
    explicit BoardNoticeView(BoardNotice notice = {}, QWidget *parent = nullptr);

    void setNotice(const BoardNotice &notice);
    const BoardNotice &notice() const { return m_notice; }
    QString text() const;

private:
    BoardNotice m_notice;
    QLabel *m_icon;
    QLabel *m_text;
};

// A section heading of the board: secondary grey, bold, more room above
// than below.
QLabel *boardSectionLabel(const QString &title = {});

} // namespace velk::floor
