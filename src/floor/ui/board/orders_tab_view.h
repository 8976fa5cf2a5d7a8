#pragma once

#include "core/json.h"
#include "kit/screen_namespaces.h"

#include <QWidget>

#include <functional>

class QLabel;

namespace velk::floor {

class ActiveOrdersTable;
class BoardCardList;
class BoardNoticeView;
class OrdersBoard;
class UnpaidChecksTable;

// The orders tab's own sections, top to bottom: the refused operations, the
// money operations waiting to be sent, the active orders table and the
// unpaid checks. Kept from one repaint to the next and shown afresh from the
// board at each.
class OrdersTabView : public QWidget
{
    Q_OBJECT
public:
    // A tap on an active order's row opens it, on an unpaid check's the
    // check.
    OrdersTabView(std::function<void(const Json &)> openOrder, std::function<void(const Json &)> openCheck,
                  QWidget *parent = nullptr);

    void showBoard(const OrdersBoard &board);

    BoardCardList *rejectedCards() const { return m_rejected; }
    BoardCardList *pendingCards() const { return m_pending; }
    QLabel *pendingHeading() const { return m_pendingHeading; }
    ActiveOrdersTable *activeTable() const { return m_active; }
    QLabel *unpaidHeading() const { return m_unpaidHeading; }
    UnpaidChecksTable *unpaidTable() const { return m_unpaidTable; }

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
    UnpaidChecksTable *m_unpaidTable;
};

} // namespace velk::floor
