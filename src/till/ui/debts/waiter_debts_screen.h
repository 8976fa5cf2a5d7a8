#pragma once

#include "core/roster_user.h"
#include "core/service/service_client.h"
#include "kit/office/office_load_page.h"
#include "kit/screen_namespaces.h"

#include <QList>
#include <QWidget>

#include <qcoro/qcorotask.h>

class QLabel;
class QVBoxLayout;

namespace velk::kit {
class OfficeLoadError;
} // namespace velk::kit

namespace velk::till {
class WaiterDebts;
} // namespace velk::till

namespace velk::till {

class WaiterDebtCard;

// The cash that waiters took at their tables and still owe the till, one
// card per order, and the button that says it was handed over. The last list
// shows at once from the store; settling needs the service.
class WaiterDebtsScreen : public OfficeLoadPage
{
    Q_OBJECT
public:
    WaiterDebtsScreen(ServiceClient api, RosterUser user, QWidget *parent = nullptr);
    ~WaiterDebtsScreen() override;

    WaiterDebts *debts() const { return m_debts; }
    QList<WaiterDebtCard *> cards() const { return m_cards; }
    // What the page shows (showing()): "error", "loading", "empty" or "list".
    kit::OfficeLoadError *loadError() const { return m_error; }
    QLabel *emptyLabel() const { return m_empty; }

private:
    void refresh();
    void retranslate();

    WaiterDebts *m_debts;
    kit::OfficeLoadError *m_error = nullptr;
    QLabel *m_empty = nullptr;
    QWidget *m_listPage = nullptr;
    QVBoxLayout *m_cardsColumn = nullptr;
    QList<WaiterDebtCard *> m_cards;
};

} // namespace velk::till
