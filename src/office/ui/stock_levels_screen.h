#pragma once

#include "core/roster_user.h"
#include "core/service/stock_requests.h"
#include "kit/office/office_table_page.h"
#include "kit/screen_namespaces.h"
#include "office/stock_level.h"
#include "office/stock_movement_form.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QLabel;

namespace velk::kit {
class BarButton;
} // namespace velk::kit

namespace velk::office {

// Every stock item of the location with its balance, its cost per unit and
// the value in stock, the low and best-before marks and the total of the
// rows shown (the cost per unit in a column of its own from a window 600
// wide, under the balance below); a tap on an item opens what can be done
// with it.
class StockLevelsScreen : public OfficeTablePage
{
    Q_OBJECT
public:
    static constexpr const char *kPermission = "stock.manage";
    static constexpr int kSheetWidth = 460;

    StockLevelsScreen(ServiceClient api, RosterUser user, QString title, QWidget *parent = nullptr);

    bool busy() const { return m_busy; }
    QCoro::Task<> load();
    // The action sheet of the row at `row`, and what its choice starts.
    QCoro::Task<> openActions(int row);
    // The movement of the sheet's key (supply, write-off, correction) or the
    // production of the item: the dialog, then its request and the reload.
    QCoro::Task<> runMovement(StockLevel level, QString type);
    QCoro::Task<> runProduction(StockLevel level);
    // The multi-line document over every row loaded.
    QCoro::Task<> openDocument();
    // The sheet alone: the key it closes with, none when left without one.
    static QCoro::Task<std::optional<QString>> showActions(QWidget *context, StockLevel level,
                                                           RosterUser user);

    const QList<StockLevel> &levels() const { return m_levels; }
    BarButton *documentButton() const { return m_document; }

private:
    StockLevelsScreen(ServiceClient api, RosterUser user, QString title, BarButton *document,
                      QWidget *parent);
    OfficeTableRow tableRow(int i, bool wide) const;
    void refresh();
    void setBusy(bool busy);
    // Sends a saved dialog's movement; reloads after it, else says why not.
    QCoro::Task<bool> post(StockMovementForm form, QString productId);

    StockRequests m_api;
    RosterUser m_user;
    // False until the first load succeeds; a reload keeps the rows on screen.
    bool m_loaded = false;
    QList<StockLevel> m_levels;
    std::optional<QString> m_errorText;
    bool m_busy = false;
    quint64 m_generation = 0;
    BarButton *m_document = nullptr;
};

} // namespace velk::office
