#pragma once

#include <QLabel>
#include <QList>
#include <QScrollArea>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

#include "platform/namespaces.h"

class QLabel;
class QScrollArea;

namespace velk::kit {

class OfficeSearchField;

// The body of an office list page: an optional search field and filter
// above a scrolling list of rows (or the no-matches text), centred at the
// office page width.
struct OfficeListOptions
{
    QWidget *filter = nullptr;
    bool noMatches = false;
    std::function<void(const QString &)> onSearch; // none: no search field
    std::optional<QString> searchHint;
    bool wide = false;
};

class OfficeListBody : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kOneRowWidth = 600;
    static constexpr int kFilterWidth = 240;

    OfficeListBody(const QList<QWidget *> &children, OfficeListOptions options, QWidget *parent = nullptr);

    // Other children in place of the old ones; the search field keeps its
    // text and focus.
    void setChildren(const QList<QWidget *> &children, bool noMatches);
    // A page whose panel filters its rows in place says here whether any are left.
    void setNoMatches(bool noMatches);

    OfficeSearchField *searchField() const { return m_search; }
    QWidget *topBar() const { return m_topBar; }
    QWidget *filter() const { return m_filter; }
    QScrollArea *list() const { return m_scroll; }
    QLabel *noMatchesLabel() const { return m_noMatches; }
    // Search and filter side by side (from 600 px of window width).
    bool topBarInOneRow() const { return m_oneRow; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeTopBar();

    OfficeSearchField *m_search = nullptr;
    QWidget *m_filter = nullptr;
    QWidget *m_topBar = nullptr;
    QWidget *m_rows = nullptr;
    QScrollArea *m_scroll = nullptr;
    QLabel *m_noMatches = nullptr;
    bool m_oneRow = true;
};

QWidget *officeListBody(const QList<QWidget *> &children, OfficeListOptions options = {},
                        QWidget *parent = nullptr);

// The vertical scroll of office pages (the list, the failure panel): no
// frame, never sideways, the page's background showing through.
QScrollArea *verticalScroll(QWidget *content, QWidget *parent);

} // namespace velk::kit
