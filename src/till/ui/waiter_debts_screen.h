#pragma once

#include "core/roster_user.h"
#include "core/service_client.h"
#include "kit/office/office_page.h"

#include <QList>
#include <QWidget>

#include <qcoro/qcorotask.h>

class QAbstractButton;
class QLabel;
class QStackedWidget;
class QVBoxLayout;

namespace velk::inline kit {
class BarButton;
class OfficeAppBar;
class OfficeLoadError;
} // namespace velk::inline kit

namespace velk::inline till {
class WaiterDebts;
} // namespace velk::inline till

namespace velk::inline ui {

class WaiterDebtCard;

// The cash that waiters took at their tables and still owe the till, one
// card per order, and the button that says it was handed over. The last list
// shows at once from the store; settling needs the service.
class WaiterDebtsScreen : public OfficePage
{
    Q_OBJECT
public:
    WaiterDebtsScreen(ServiceClient api, RosterUser user, QWidget *parent = nullptr);
    ~WaiterDebtsScreen() override;

    WaiterDebts *debts() const { return m_debts; }
    QList<WaiterDebtCard *> cards() const { return m_cards; }
    QAbstractButton *refreshButton() const { return m_refresh; }
    // What the page shows: "error", "loading", "empty" or "list".
    QString showing() const;
    kit::OfficeLoadError *loadError() const { return m_error; }
    QLabel *emptyLabel() const { return m_empty; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void refresh();
    void retranslate();
    void load();

    WaiterDebts *m_debts;
    bool m_loadedOnce = false;
    kit::OfficeAppBar *m_title = nullptr;
    QAbstractButton *m_refresh = nullptr;
    QStackedWidget *m_stack = nullptr;
    QWidget *m_loading = nullptr;
    kit::OfficeLoadError *m_error = nullptr;
    QWidget *m_errorPlace = nullptr;
    QLabel *m_empty = nullptr;
    QWidget *m_listPage = nullptr;
    QVBoxLayout *m_cardsColumn = nullptr;
    QList<WaiterDebtCard *> m_cards;
    kit::BarButton *m_back = nullptr;
};

} // namespace velk::inline ui
