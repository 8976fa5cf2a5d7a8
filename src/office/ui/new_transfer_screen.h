#pragma once

#include "core/json.h"
#include "core/roster_user.h"
#include "core/service/stock_requests.h"
#include "kit/office/office_form_page.h"
#include "kit/screen_namespaces.h"
#include "office/transfer_draft.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

class QLabel;
class QLineEdit;

namespace velk::kit {
class OfficeDividedPanel;
class OfficeSearchPicker;
} // namespace velk::kit

namespace velk::office {

class TransferLineRow;

// A transfer from this location to another: the destination, a note and
// the lines, none above what this location has on hand. The page closes
// with true once the service has taken the transfer.
class NewTransferScreen : public OfficeFormPage
{
    Q_OBJECT
public:
    NewTransferScreen(ServiceClient api, RosterUser user, QString hereName, Json locations,
                      QWidget *parent = nullptr);

    // Pushes the page over `context` and yields whether a transfer was sent.
    static QCoro::Task<bool> open(QPointer<QWidget> context, ServiceClient api, RosterUser user,
                                  QString hereName, Json locations);

    const TransferDraft &draft() const { return m_draft; }
    // None while the stock items load (and after they failed to).
    const std::optional<QList<Json>> &items() const { return m_items; }
    const std::optional<QString> &loadError() const { return m_loadError; }
    bool isSaving() const { return m_saving; }
    bool wasTried() const { return m_tried; }

    OfficeSearchPicker *destinationPicker() const { return m_destination; }
    OfficeSearchPicker *itemPicker() const { return m_itemPicker; }
    QLineEdit *noteEditor() const { return m_note; }
    QLabel *addRowLabel() const { return m_addLabel; }
    QLabel *problemLabel() const { return m_problem; }
    const QList<TransferLineRow *> &lineRows() const { return m_rows; }

    // Adds the item's line (once) and gives its quantity the cursor.
    void addItem(const QString &itemId);
    void removeLine(TransferLineRow *row);
    QCoro::Task<> save();

private:
    QWidget *buildLines(QWidget *body);
    QCoro::Task<> loadItems();
    void follow();
    void fillItemPicker();

    StockRequests m_api;
    RosterUser m_user;
    QString m_hereName;
    Json m_locations;
    TransferDraft m_draft;
    std::optional<QList<Json>> m_items;
    std::optional<QString> m_loadError;
    bool m_saving = false;
    bool m_tried = false;

    OfficeSearchPicker *m_destination = nullptr;
    QLineEdit *m_note = nullptr;
    OfficeDividedPanel *m_lines = nullptr;
    QWidget *m_addRow = nullptr;
    QLabel *m_addLabel = nullptr;
    OfficeSearchPicker *m_itemPicker = nullptr;
    QLabel *m_problem = nullptr;
    QList<TransferLineRow *> m_rows;
};

} // namespace velk::office
