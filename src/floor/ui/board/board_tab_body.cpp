/*
 * Stacks a tab's content in one scrolled column: the caller's widgets, then a spinner row and two
 * notices, with a stretch that keeps it all at the top. The spinner and the notices are built once
 * and hidden; setStatus then shows or hides each by its own condition, so the offline notice can
 * stand together with cards or with the empty notice.
 */
#include "floor/ui/board/board_tab_body.h"

#include "floor/board/board_colours.h"
#include "floor/ui/board/board_notice_view.h"
#include "i18n/orders_l.h"
#include "kit/sign_in_spinner.h"

#include <QHBoxLayout>
#include <QScrollBar>
#include <QVBoxLayout>

namespace velk::floor {

BoardTabBody::BoardTabBody(QWidget *parent)
    : QScrollArea(parent)
    , m_children(new QVBoxLayout)
    , m_spinner(new SignInSpinner(32, QColor::fromRgba(boardColour::blue)))
    , m_spinnerRow(new QWidget)
    , m_offline(new BoardNoticeView({QChar(boardIcon::cloudOff), boardColour::yellow, {}}))
    , m_empty(new BoardNoticeView({QChar(boardIcon::info), boardColour::grey, {}}))
{
    setFrameShape(QFrame::NoFrame);
    // The content follows the viewport's width, so long texts wrap instead of running out
    // sideways, where no bar would reach them.
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(false);
    auto *content = new QWidget;
    content->setAutoFillBackground(false);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(0);
    m_children->setContentsMargins(0, 0, 0, 0);
    m_children->setSpacing(10);
    column->addLayout(m_children);
    auto *spinnerRow = new QHBoxLayout(m_spinnerRow);
    spinnerRow->setContentsMargins(0, 24, 0, 24);
    spinnerRow->addWidget(m_spinner, 0, Qt::AlignCenter);
    column->addWidget(m_spinnerRow);
    m_offline->setObjectName(QStringLiteral("offlineNotice"));
    m_empty->setObjectName(QStringLiteral("emptyNotice"));
    column->addWidget(m_offline);
    column->addWidget(m_empty);
    column->addStretch(1);
    setWidget(content);
    m_spinnerRow->hide();
    m_offline->hide();
    m_empty->hide();
}

void BoardTabBody::setStatus(bool loading, bool offline, std::optional<qsizetype> rows,
                             const QString &emptyText)
{
    // A reload over a list that has already arrived, even an empty one, shows no spinner.
    m_spinnerRow->setVisible(loading && !rows);
    m_offline->setNotice({QChar(boardIcon::cloudOff), boardColour::yellow, ordersL().offlineLists});
    m_offline->setVisible(offline);
    m_empty->setNotice({QChar(boardIcon::info), boardColour::grey, emptyText});
    // Needs a list known to have no rows; while rows has no value the notice stays hidden.
    m_empty->setVisible(rows && *rows == 0);
}

bool BoardTabBody::spinnerShown() const
{
    // Asks for the row's own flag rather than isVisible(), so the answer holds while the tab's
    // page is not on screen.
    return !m_spinnerRow->isHidden();
}

} // namespace velk::floor
