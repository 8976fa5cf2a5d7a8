#pragma once

#include "core/json.h"
#include "core/roster_user.h"
#include "core/service/stock_requests.h"
#include "kit/office/office_load_page.h"
#include "kit/screen_namespaces.h"
#include "office/stock_count_sheet.h"

#include <QPointer>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

class QLabel;

namespace velk::kit {
class BarButton;
class OfficeListBody;
class OfficeLoadError;
class OfficeStatusChip;
} // namespace velk::kit

namespace velk::office {

class StockCountSheetView;

// The sheet of one stock count: the quantities found on the shelves are
// typed here, saved, and the count completed, discarded or (for those
// allowed) reopened. Every action is one request and a fresh load of the
// count; what is typed meanwhile is kept (StockCountSheet).
class StockCountDetailScreen : public OfficeLoadPage
{
    Q_OBJECT
public:
    static constexpr const char *kReopenPermission = "stock.count.reopen";

    StockCountDetailScreen(ServiceClient api, RosterUser user, QString id, QWidget *parent = nullptr);

    // Pushes the sheet over `context` and finishes when it is closed.
    static QCoro::Task<> open(QPointer<QWidget> context, ServiceClient api, RosterUser user, QString id);

    const QString &id() const { return m_id; }
    const StockCountSheet &sheet() const { return m_sheet; }
    const std::optional<QString> &errorText() const { return m_errorText; }
    bool isBusy() const { return m_busy; }
    OfficeLoadError *loadError() const { return m_error; }
    OfficeListBody *document() const { return m_list; }
    StockCountSheetView *lines() const { return m_view; }
    QLabel *startedLabel() const { return m_started; }
    QLabel *hintLabel() const { return m_hint; }
    QLabel *summaryLabel() const { return m_summary; }
    OfficeStatusChip *statusChip() const { return m_chip; }
    BarButton *discardButton() const { return m_discard; }
    BarButton *saveButton() const { return m_save; }
    BarButton *completeButton() const { return m_complete; }
    BarButton *reopenButton() const { return m_reopen; }

    QCoro::Task<> load();
    QCoro::Task<> save() { return saveLines(false); }
    QCoro::Task<> complete();
    QCoro::Task<> reopen();
    QCoro::Task<> discard();
    // Back: saves first what was typed into an open count and stays when
    // that did not take; never asks.
    QCoro::Task<> leave();

private:
    struct FooterButtons
    {
        BarButton *discard;
        BarButton *save;
        BarButton *complete;
        BarButton *reopen;
    };
    static FooterButtons footerButtons();
    StockCountDetailScreen(ServiceClient api, RosterUser user, QString id, FooterButtons footer,
                           QWidget *parent);

    QCoro::Task<> saveLines(bool completing);
    // Runs an action's request inside the busy span; false after its toast.
    QCoro::Task<bool> send(QCoro::Task<Json> request);
    void setBusy(bool busy);
    void refresh();
    void fillHead();
    void fillFooter();
    void typed(int line, const QString &text);
    void logCount() const;

    StockRequests m_api;
    RosterUser m_user;
    QString m_id;
    StockCountSheet m_sheet;
    std::optional<QString> m_errorText;
    bool m_busy = false;
    quint64 m_generation = 0;

    OfficeLoadError *m_error = nullptr;
    OfficeListBody *m_list = nullptr;
    QWidget *m_head = nullptr;
    QLabel *m_started = nullptr;
    OfficeStatusChip *m_chip = nullptr;
    QLabel *m_hint = nullptr;
    QLabel *m_summary = nullptr;
    StockCountSheetView *m_view = nullptr;
    BarButton *m_discard = nullptr;
    BarButton *m_save = nullptr;
    BarButton *m_complete = nullptr;
    BarButton *m_reopen = nullptr;
};

} // namespace velk::office
