#pragma once

#include "kit/screen_namespaces.h"

#include <QScrollArea>

#include <optional>

class QVBoxLayout;

namespace velk::kit {
class SignInSpinner;
} // namespace velk::kit

namespace velk::floor {

class BoardNoticeView;

// The scrolling body of a board tab: the tab's own sections and cards first
// (added to children()), then the blue spinner while loading with no rows,
// the offline notice and the empty notice, as setStatus says.
class BoardTabBody : public QScrollArea
{
    Q_OBJECT
public:
    explicit BoardTabBody(QWidget *parent = nullptr);

    QVBoxLayout *children() const { return m_children; }
    // `rows`: how many the tab lists, none while the list is not there yet.
    void setStatus(bool loading, bool offline, std::optional<qsizetype> rows, const QString &emptyText);

    bool spinnerShown() const;
    BoardNoticeView *offlineNotice() const { return m_offline; }
    BoardNoticeView *emptyNotice() const { return m_empty; }

private:
    QVBoxLayout *m_children;
    kit::SignInSpinner *m_spinner;
    QWidget *m_spinnerRow;
    BoardNoticeView *m_offline;
    BoardNoticeView *m_empty;
};

} // namespace velk::floor
