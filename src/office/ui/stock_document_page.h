#pragma once

#include "core/json.h"
#include "core/roster_user.h"
#include "core/service/stock_requests.h"
#include "kit/confirm_action.h"
#include "kit/office/office_load_page.h"
#include "kit/screen_namespaces.h"

#include <QPointer>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace velk::kit {
class BarButton;
class OfficeListBody;
class OfficeListPanel;
class OfficeLoadError;
} // namespace velk::kit

namespace velk::office {

// One stock document (a purchase order, a transfer) as a page: its head and
// lines, and the steps its state allows in the footer. The page never
// changes the document itself: each step is one request and a reload of what
// the service made of it. It closes with whether any step was taken, so the
// list behind it reloads only then.
class StockDocumentPage : public OfficeLoadPage
{
    Q_OBJECT
public:
    // What the page shows, named with `prefix` for tests and the gallery:
    // "<prefix>Error", "<prefix>Document", "<prefix>Refresh".
    struct Setup
    {
        QString prefix;
        QString title;
        QString noConnection;
        QList<QWidget *> footer;
        // A search field over the document, given each query; none: no field.
        std::function<void(const QString &)> onSearch;
        // The footer's back; none: the page closes with whether a step was taken.
        std::function<void()> onBack;
    };

    StockDocumentPage(ServiceClient api, RosterUser user, QString id, Setup setup, QWidget *parent = nullptr);

    const std::optional<QString> &errorText() const { return m_errorText; }
    bool isBusy() const { return m_busy; }
    bool hasChanged() const { return *m_changed; }
    OfficeLoadError *loadError() const { return m_error; }
    OfficeListBody *document() const { return m_list; }
    // The document's lines, once loaded.
    OfficeListPanel *linesPanel() const { return m_panel; }

    QCoro::Task<> load();

protected:
    // Pushes `page` over `context`; true when a step was taken there, however
    // the page was left.
    static QCoro::Task<bool> push(QPointer<QWidget> context, StockDocumentPage *page);

    virtual QCoro::Task<Json> fetch() = 0;
    // A load's answer has just become the document (before it is shown).
    virtual void took(const Json &document) { Q_UNUSED(document); }
    // The footer's buttons for the document's state and isBusy().
    virtual void fillFooter() = 0;
    virtual void fillDocument() = 0;
    // One line of what the page shows, for support logs and the end-to-end
    // roads.
    virtual QString logLine() const = 0;

    const std::optional<Json> &loaded() const { return m_document; }
    StockRequests &api() { return m_api; }
    const StockRequests &api() const { return m_api; }
    const RosterUser &user() const { return m_user; }
    const QString &id() const { return m_id; }
    // The document's parts below each other.
    void setParts(QWidget *head, OfficeListPanel *lines);

    // Starts a step: busy meanwhile; the answer once the service took it
    // (the page then counts as changed), else none, the failure's toast, and
    // the footer back.
    QCoro::Task<std::optional<Json>> begin(QCoro::Task<Json> request);
    // The reload after a step the service took; the footer comes back after.
    QCoro::Task<> settle();
    // A step without a form: begun, then settled once taken. With a
    // question, only once it is confirmed.
    QCoro::Task<> step(std::function<QCoro::Task<Json>()> request, std::optional<ConfirmRequest> question);

private:
    void refresh();
    void leaveWithResult();

    StockRequests m_api;
    RosterUser m_user;
    QString m_id;
    QString m_noConnection;
    std::optional<Json> m_document;
    std::optional<QString> m_errorText;
    bool m_busy = false;
    // Shared with push(), which answers with it however the page is left.
    std::shared_ptr<bool> m_changed = std::make_shared<bool>(false);
    quint64 m_generation = 0;

    OfficeLoadError *m_error = nullptr;
    OfficeListBody *m_list = nullptr;
    OfficeListPanel *m_panel = nullptr;
};

} // namespace velk::office
