#pragma once

#include "core/json.h"
#include "kit/screen_namespaces.h"

#include <QWidget>

#include <functional>

class QLabel;
class QVBoxLayout;

namespace velk::floor {

class ActiveOrdersTable;
class BoardCardList;
class BoardNoticeView;
class OrdersBoard;

// The orders tab's own sections, top to bottom: the refused operations, the
// money operations waiting to be sent, the active orders table and the
// unpaid checks. Kept from one repaint to the next and shown afresh from the
// board at each.
class OrdersTabView : public QWidget
{
    Q_OBJECT
public:
    explicit OrdersTabView(std::function<void(const Json &)> openOrder, QWidget *parent = nullptr);

    void showBoard(const OrdersBoard &board);

    BoardCardList *rejectedCards() const { return m_rejected; }
    BoardCardList *pendingCards() const { return m_pending; }
    QLabel *pendingHeading() const { return m_pendingHeading; }
    ActiveOrdersTable *activeTable() const { return m_active; }
    QLabel *unpaidHeading() const { return m_unpaidHeading; }
    // Where the unpaid checks' table goes, under their notice.
    QVBoxLayout *unpaidSection() const { return m_unpaidColumn; }

private:
    QLabel *m_rejectedHeading;
    BoardCardList *m_rejected;
    QLabel *m_pendingHeading;
    BoardNoticeView *m_pendingNotice;
    BoardCardList *m_pending;
    QLabel *m_activeHeading;
    ActiveOrdersTable *m_active;
    QLabel *m_unpaidHeading;
    BoardNoticeView *m_unpaidNotice;
    QVBoxLayout *m_unpaidColumn;
};

} // namespace velk::floor
