/*
 * Runs a page around one stock document that is fetched from the service and laid out by a
 * subclass. load() fetches, and refresh() picks what is in view from two fields: an error text
 * wins, then a missing document means loading, else the document is filled in. A step goes through
 * begin(), which sends the request, and settle(), which loads again; m_busy spans both.
 */
#include "office/ui/stock_document_page.h"

#include "core/service/api_rejected.h"
#include "kit/navigator.h"
#include "kit/office/office_list_body.h"
#include "kit/office/office_list_panel.h"
#include "kit/office/office_load_error.h"
#include "kit/screen_log.h"
#include "kit/screen_places.h"
#include "kit/toast_handle.h"

#include <QStackedWidget>

namespace velk::office {

StockDocumentPage::StockDocumentPage(ServiceClient api, RosterUser user, QString id, Setup setup,
                                     QWidget *parent)
    : OfficeLoadPage({.title = setup.title,
                      .load = [this] { load(); },
                      .refreshName = setup.prefix + QStringLiteral("Refresh"),
                      .userId = user.id,
                      .onBack = setup.onBack ? std::move(setup.onBack) : [this] { leaveWithResult(); },
                      .footerActions = setup.footer},
                     parent)
    , m_api(std::move(api))
    , m_user(std::move(user))
    , m_id(std::move(id))
    , m_noConnection(std::move(setup.noConnection))
{
    setObjectName(setup.prefix + QStringLiteral("DetailScreen"));
    m_error = new OfficeLoadError(QString(), {}, body());
    m_error->setObjectName(setup.prefix + QStringLiteral("Error"));
    addState(QStringLiteral("error"), m_error);
    OfficeListOptions listOptions;
    listOptions.wide = true;
    listOptions.onSearch = std::move(setup.onSearch);
    m_list = new OfficeListBody(QList<QWidget *>(), listOptions, body());
    m_list->setObjectName(setup.prefix + QStringLiteral("Document"));
    addState(QStringLiteral("document"), m_list);
    new ScreenPlaces(this);
    // The footer and the spinner come with the subclass's refresh: its
    // buttons are not set up before its constructor runs.
}

QCoro::Task<bool> StockDocumentPage::push(QPointer<QWidget> context, StockDocumentPage *page)
{
    Navigator *navigator = context ? Navigator::of(context) : nullptr;
    if (!navigator) {
        delete page;
        co_return false;
    }
    // Taken before the wait, since the page may be deleted by the time push() returns; the
    // navigator's own result is not used.
    const std::shared_ptr<bool> changed = page->m_changed;
    co_await navigator->push<bool>(page);
    co_return *changed;
}

QCoro::Task<> StockDocumentPage::load()
{
    // Only the latest load's answer is applied.
    const quint64 generation = ++m_generation;
    // The old document is kept, so a reload leaves it in view and the loading state shows only
    // while there is none.
    m_errorText.reset();
    refresh();
    QPointer<StockDocumentPage> self(this);
    std::optional<QString> failure;
    Json document;
    try {
        document = co_await fetch();
    } catch (const ApiRejected &refused) {
        failure = refused.text();
    } catch (const std::exception &) {
        failure = m_noConnection;
    }
    // Loads may overlap: if the second starts while the first waits, m_generation is 2 and the
    // answer to 1 is dropped, even when it comes last.
    if (!self || generation != self->m_generation)
        co_return;
    // An answer without the document tells nothing to show.
    if (!failure && !document.is_object())
        failure = m_noConnection;
    if (failure) {
        m_errorText = failure;
    } else {
        m_document = std::move(document);
        took(*m_document);
    }
    refresh();
    if (!failure && lcScreen().isInfoEnabled())
        qCInfo(lcScreen).noquote() << logLine();
}

void StockDocumentPage::refresh()
{
    fillFooter();
    // A failed reload covers the earlier document, which stays in m_document; trying again clears
    // the error and shows it during the wait.
    if (m_errorText) {
        showPanel(m_error, *m_errorText, [this] { load(); });
        return;
    }
    if (!m_document) {
        showLoading();
        return;
    }
    fillDocument();
    showState(m_list);
}

void StockDocumentPage::setParts(QWidget *head, OfficeListPanel *lines)
{
    m_panel = lines;
    m_list->setChildren({head, lines}, false);
}

void StockDocumentPage::leaveWithResult()
{
    if (Navigator *navigator = Navigator::of(this); navigator && navigator->isInTopRoute(this))
        navigator->popFromWith(this, *m_changed);
}

QCoro::Task<std::optional<Json>> StockDocumentPage::begin(QCoro::Task<Json> request)
{
    QPointer<StockDocumentPage> self(this);
    m_busy = true;
    fillFooter();
    std::optional<QString> failure;
    Json answer;
    try {
        answer = co_await request;
    } catch (const ApiRejected &refused) {
        failure = refused.text();
    } catch (const std::exception &) {
        failure = m_noConnection;
    }
    if (!self)
        co_return std::nullopt;
    if (failure) {
        self->m_busy = false;
        self->fillFooter();
        showVelkToast(self, *failure, ToastKind::Error);
        co_return std::nullopt;
    }
    *self->m_changed = true;
    // m_busy stays set on this path: the caller has to run settle(), or the footer stays as it was
    // filled for a busy page.
    co_return answer;
}

QCoro::Task<> StockDocumentPage::settle()
{
    QPointer<StockDocumentPage> self(this);
    co_await load();
    if (!self)
        co_return;
    // Cleared only after the reload, so step() refuses to start on the old document. load() filled
    // the footer while still busy, hence once more here.
    m_busy = false;
    fillFooter();
}

QCoro::Task<> StockDocumentPage::step(std::function<QCoro::Task<Json>()> request,
                                      std::optional<ConfirmRequest> question)
{
    if (m_busy || !m_document)
        co_return;
    QPointer<StockDocumentPage> self(this);
    if (question) {
        const bool confirmed = co_await confirmAction(this, std::move(*question));
        // m_busy is asked again because another step may have begun while the question was open.
        if (!self || !confirmed || self->m_busy)
            co_return;
    }
    // Called after the answer, so a declined question sends nothing. request stays in this
    // coroutine's frame until the end, which keeps the captures of a coroutine lambda alive while
    // it runs.
    QCoro::Task<Json> sent = request();
    const std::optional<Json> answer = co_await begin(std::move(sent));
    if (self && answer)
        co_await self->settle();
}

} // namespace velk::office
