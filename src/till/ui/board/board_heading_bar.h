#pragma once

#include "kit/screen_namespaces.h"
#include "till/board/board_view.h"
#include "till/ui/board/board_callbacks.h"

#include <QList>
#include <QWidget>

class QLineEdit;
class QStackedLayout;
class QToolButton;

namespace velk::till {

class HeadTabButton;
class HeadingTitle;

// Above the grid: the group's swatch, title and count, or its sub-category
// tabs, each with a search button; or the search field. Once opened the field
// stays open (rail taps only empty it) until its back arrow closes it.
class BoardHeadingBar : public QWidget
{
    Q_OBJECT
public:
    enum class Look { Plain, Tabs, Search };

    BoardHeadingBar(const BoardCallbacks *callbacks, QWidget *parent = nullptr);

    // The view and the till's query as typed. The first call opens the
    // field when the query is not empty; later ones leave it as it is.
    void setData(const BoardView &view, const QString &query);

    Look look() const;
    bool searching() const { return m_searching; }
    QLineEdit *field() const { return m_field; }
    QToolButton *searchButton() const;
    QToolButton *backButton() const { return m_back; }
    QToolButton *clearButton() const { return m_clear; }
    const QList<HeadTabButton *> &tabButtons() const { return m_tabs; }

    // Empties the field and tells the till.
    void clearSearch();
    void open();
    void close();

private:
    void showLook();

    const BoardCallbacks *m_callbacks;
    bool m_searching = false;
    bool m_built = false;
    QStackedLayout *m_stack = nullptr;
    // Plain look.
    QWidget *m_swatch = nullptr;
    HeadingTitle *m_title = nullptr;
    QToolButton *m_plainSearch = nullptr;
    // Tabs look.
    QWidget *m_tabRow = nullptr;
    QToolButton *m_tabsSearch = nullptr;
    QList<HeadTabButton *> m_tabs;
    // Search look.
    QLineEdit *m_field = nullptr;
    QToolButton *m_back = nullptr;
    QToolButton *m_clear = nullptr;
    bool m_hasTabs = false;
};

} // namespace velk::till
