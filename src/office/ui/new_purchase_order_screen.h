#pragma once

#include "core/json.h"
#include "core/roster_user.h"
#include "core/service/stock_requests.h"
#include "kit/office/office_form_page.h"
#include "kit/screen_namespaces.h"
#include "office/purchase_order_draft.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <optional>

class QLabel;
class QLineEdit;

namespace velk::kit {
class ClampedText;
class OfficeDividedPanel;
class OfficeSearchField;
class OfficeSearchPicker;
} // namespace velk::kit

namespace velk::office {

class DraftHeaderCard;
class DraftLineRow;
class ItemSuggestions;

// A new order to a supplier, composed for fast keyboard entry: the item
// search at the foot of the lines, a chosen item's quantity taking the
// cursor, Enter on to the price and back to the search. The page closes with
// true once the service has stored the order.
class NewPurchaseOrderScreen : public OfficeFormPage
{
    Q_OBJECT
public:
    static constexpr int kWideWidth = 600;
    static constexpr int kMaxSuggestions = 30;

    NewPurchaseOrderScreen(ServiceClient api, RosterUser user, Json suppliers, QWidget *parent = nullptr);

    // Pushes the page over `context` and yields whether an order was created.
    static QCoro::Task<bool> open(QPointer<QWidget> context, ServiceClient api, RosterUser user,
                                  Json suppliers);

    const PurchaseOrderDraft &draft() const { return m_draft; }
    // None while the stock items load.
    const std::optional<QList<Json>> &items() const { return m_items; }
    bool isWide() const { return m_wide; }
    bool showsProblems() const { return m_showProblems; }
    bool isSaving() const { return m_saving; }

    OfficeSearchPicker *supplierPicker() const { return m_supplier; }
    QLineEdit *noteEditor() const { return m_note; }
    OfficeSearchField *itemSearch() const { return m_search; }
    ItemSuggestions *suggestions() const { return m_suggestions; }
    const QList<DraftLineRow *> &lineRows() const { return m_rows; }
    QString totalText() const;
    // The problem the footer shows, "" for none.
    QString problemText() const;
    DraftHeaderCard *headerCard() const { return m_headerCard; }
    QWidget *tableHeader() const { return m_tableHeader; }
    QLabel *noSuppliersLabel() const { return m_noSuppliers; }

    // Picks a stock item as the search does: a line for it, or its line, and
    // the cursor into that line's quantity once the page has been drawn.
    void addItem(const Json &item);
    void removeLine(DraftLineRow *row);
    // Checks the order and sends it; shows what is missing instead.
    QCoro::Task<> save();

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildLines(QWidget *body);
    QCoro::Task<> loadItems();
    void setItems(const Json &items);
    void searchChanged(const QString &text);
    void choose(int suggestion);
    void placeSuggestions();
    void follow();
    void applyWidth();
    void searchHint();

    StockRequests m_api;
    RosterUser m_user;
    Json m_suppliers;
    PurchaseOrderDraft m_draft;
    std::optional<QList<Json>> m_items;
    QStringList m_names;
    QList<qsizetype> m_shown; // the items the suggestions show, by index
    QList<DraftLineRow *> m_rows;
    bool m_wide = true;
    bool m_showProblems = false;
    bool m_saving = false;

    OfficeSearchPicker *m_supplier = nullptr;
    QLineEdit *m_note = nullptr;
    DraftHeaderCard *m_headerCard = nullptr;
    OfficeDividedPanel *m_lines = nullptr;
    QWidget *m_tableHeader = nullptr;
    OfficeSearchField *m_search = nullptr;
    QWidget *m_searchRow = nullptr;
    QLabel *m_total = nullptr;
    QLabel *m_totalCaption = nullptr;
    QWidget *m_totalRow = nullptr;
    QWidget *m_totalEnd = nullptr;
    ItemSuggestions *m_suggestions = nullptr;
    ClampedText *m_problem = nullptr;
    QLabel *m_noSuppliers = nullptr;
};

} // namespace velk::office
