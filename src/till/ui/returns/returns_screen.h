#pragma once

#include "core/roster_user.h"
#include "core/service/service_client.h"
#include "kit/office/office_page.h"
#include "kit/screen_namespaces.h"
#include "till/returns/return_draft.h"

#include <QList>
#include <QWidget>

#include <qcoro/qcorotask.h>

class QLabel;
class QLineEdit;
class QListView;
class QModelIndex;
class QStackedWidget;
class QTabBar;
class QVBoxLayout;

namespace velk::kit {
class BarButton;
class KitButton;
class OfficeAppBar;
class OfficeSearchField;
class OfficeSpinner;
class ToggleSwitch;
class UnsavedGuard;
} // namespace velk::kit

namespace velk::till {
class ReturnProductList;
} // namespace velk::till

namespace velk::till {

class ReturnLineRow;

// Goods a guest brings back without a sales receipt: the cashier picks them
// from the menu, sets quantities and prices, how the money goes back, the
// reason and whether the goods go back to stock, and sends the return for
// the open shift. Online only. Closes with true once a return was made.
// Below 900 wide the returned lines and the menu are two tabs; from 900 they
// stand side by side, 3 : 2.
class ReturnsScreen : public OfficePage
{
    Q_OBJECT
public:
    static constexpr int kSideBySide = 900;

    ReturnsScreen(ServiceClient api, RosterUser user, QWidget *parent = nullptr);
    ~ReturnsScreen() override;

    ReturnDraft *draft() const { return m_draft; }
    ReturnProductList *products() const { return m_products; }

    // The footer's submit: the shift, the question, the send, the slip.
    QCoro::Task<> submit();
    QCoro::Task<> pickMethod();
    // What the products pane's row does.
    void addProductAt(int row);

    bool sideBySide() const;
    QTabBar *tabs() const { return m_tabs; }
    QWidget *linesPane() const { return m_linesPane; }
    QWidget *productsPane() const { return m_productsPane; }
    kit::KitButton *submitButton() const { return m_submit; }
    QList<ReturnLineRow *> rows() const { return m_rows; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildLinesPane();
    QWidget *buildProductsPane();
    void takeMenu();
    void retranslate();
    void refresh();
    void syncRows();
    // Each line row laid out for the lines pane's width.
    void fitRows();
    void placePanes();
    void placeSubmit();
    QString currency() const;

    ServiceClient m_api;
    RosterUser m_user;
    ReturnDraft *m_draft;
    ReturnProductList *m_products;
    const void *m_menuSeen = nullptr;

    kit::UnsavedGuard *m_guard = nullptr;
    kit::OfficeAppBar *m_title = nullptr;
    QTabBar *m_tabs = nullptr;
    QWidget *m_linesPane = nullptr;
    int m_rowsMargins = 0;
    QWidget *m_productsPane = nullptr;
    QWidget *m_divider = nullptr;

    QLabel *m_linesCaption = nullptr;
    QVBoxLayout *m_rowsColumn = nullptr;
    QList<ReturnLineRow *> m_rows;
    QLabel *m_emptyLines = nullptr;
    kit::KitButton *m_method = nullptr;
    QLabel *m_restockTitle = nullptr;
    QLabel *m_restockHint = nullptr;
    kit::ToggleSwitch *m_restock = nullptr;
    QLabel *m_reasonCaption = nullptr;
    QLineEdit *m_reason = nullptr;
    QLabel *m_toRefundCaption = nullptr;
    QLabel *m_toRefund = nullptr;

    QLabel *m_menuCaption = nullptr;
    kit::OfficeSearchField *m_search = nullptr;
    QStackedWidget *m_listStack = nullptr;
    QLabel *m_listMessage = nullptr;
    QListView *m_list = nullptr;

    kit::BarButton *m_back = nullptr;
    kit::KitButton *m_submit = nullptr;
    kit::OfficeSpinner *m_spinner = nullptr;
};

} // namespace velk::till
