/*
 * Lays out a board notice as one row, with a fixed icon column and a wrapping text that takes the
 * rest, and builds the section headings. The constructor sets what stays the same and ends in
 * setNotice, which fills in the icon, its colour and the text and can be called again to swap the
 * notice in place.
 */
#include "floor/ui/board/board_notice_view.h"

#include "floor/board/board_colours.h"
#include "kit/fonts.h"

#include <QHBoxLayout>
#include <QLabel>

namespace velk::floor {

namespace {

// Changes just the text role of the label's own palette, so the other roles stay as they were.
void colour(QLabel *label, QRgb rgba)
{
    QPalette colours = label->palette();
    colours.setColor(QPalette::WindowText, QColor::fromRgba(rgba));
    label->setPalette(colours);
}

} // namespace

BoardNoticeView::BoardNoticeView(BoardNotice notice, QWidget *parent)
    : QWidget(parent)
    , m_icon(new QLabel)
    , m_text(new QLabel)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(4, 8, 4, 8);
    row->setSpacing(10);
    m_icon->setFont(iconFont(22));
    m_icon->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    m_icon->setFixedWidth(26);
    m_text->setTextFormat(Qt::PlainText);
    m_text->setWordWrap(true);
    kit::setFont(m_text, 15);
    colour(m_text, 0xFFFFFFFF);
    // Aligned to the top, so the icon stays beside the first line when the text wraps.
    row->addWidget(m_icon, 0, Qt::AlignTop);
    row->addWidget(m_text, 1);
    setNotice(notice);
}

void BoardNoticeView::setNotice(const BoardNotice &notice)
{
    m_notice = notice;
    m_icon->setText(QString(notice.icon));
    colour(m_icon, notice.colour);
    m_text->setText(notice.text);
}

QString BoardNoticeView::text() const
{
    return m_text->text();
}

QLabel *boardSectionLabel(const QString &title)
{
    auto *label = new QLabel(title);
    label->setTextFormat(Qt::PlainText);
    label->setContentsMargins(2, 12, 2, 8);
    kit::setFont(label, 15, 700);
    colour(label, boardColour::grey);
    return label;
}

} // namespace velk::floor
