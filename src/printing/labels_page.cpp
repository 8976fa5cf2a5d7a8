/*
 * Keeps the state behind the labels screen and runs its actions. Setters update the state and emit
 * changed(), after which a view reads everything back through the getters. Printing, generating
 * and replacing are coroutines that end in a toast, or in nothing when there was nothing to do.
 * Generating and replacing share m_busy, so only one of them runs at a time, and both check that
 * the page still exists after waiting for the service.
 */
#include "printing/labels_page.h"

#include "core/menu/menu.h"
#include "core/service/api_rejected.h"
#include "core/service/menu_setup_requests.h"
#include "i18n/barcode_l.h"
#include "i18n/string_table.h"
#include "printing/barcode_labels.h"
#include "printing/label_product_filter.h"
#include "printing/label_product_list.h"
#include "printing/printer_exception.h"
#include "printing/printer_settings.h"
#include "printing/receipt_printer.h"
#include "sync/offline_store.h"

#include <QPointer>

namespace velk::printing {

const QString LabelsPage::kPermission = QStringLiteral("menu.manage");

// The filter is built from m_list, so m_list must stay declared before m_filter. Both are children
// of the page, which deletes them.
LabelsPage::LabelsPage(OfflineStore &store, ServiceClient api, RosterUser user, QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_api(std::move(api))
    , m_user(std::move(user))
    , m_list(new LabelProductList(this))
    , m_filter(new LabelProductFilter(m_list, this))
{}

LabelsPage::~LabelsPage() = default;

// m_selected is a copy, so it is taken again from the new list to pick up a changed name or price.
// The list must be refilled first, since rowOf searches it. A null menu empties the list and so
// drops the selection.
void LabelsPage::setMenu(std::shared_ptr<const Menu> menu)
{
    m_menu = std::move(menu);
    m_list->setProducts(m_menu ? m_menu->products : QList<MenuProduct>());
    if (m_selected) {
        const int row = m_list->rowOf(m_selected->id);
        if (row < 0)
            m_selected.reset();
        else
            m_selected = m_list->product(row);
    }
    emit changed();
}

QString LabelsPage::currency() const
{
    return m_menu ? m_menu->currency : QString();
}

void LabelsPage::setQuery(const QString &query)
{
    m_filter->setQuery(query);
    emit changed();
}

void LabelsPage::select(const QString &productId)
{
    const int row = m_list->rowOf(productId);
    if (row < 0)
        return;
    m_selected = m_list->product(row);
    emit changed();
}

void LabelsPage::clearSelection()
{
    m_selected.reset();
    emit changed();
}

std::optional<QString> LabelsPage::barcodeOfSelected() const
{
    if (!m_selected)
        return std::nullopt;
    const std::optional<QString> code = m_list->barcodeOf(*m_selected);
    // An empty code counts as none, so callers have one case to test.
    return code && !code->isEmpty() ? code : std::nullopt;
}

void LabelsPage::setCopiesField(const QString &text)
{
    copiesField = text;
    emit changed();
}

void LabelsPage::setSellByField(const QString &text)
{
    sellByField = text;
    emit changed();
}

bool LabelsPage::sellByTooLarge() const
{
    return BarcodeLabels::sellByTooLarge(sellByField);
}

void LabelsPage::readPrinterWidth()
{
    m_paperWidth = PrinterSettings::load().width;
    emit changed();
}

bool LabelsPage::canManage() const
{
    return m_user.has(kPermission);
}

QString LabelsPage::receiptLanguage() const
{
    return m_menu ? m_menu->receiptSettings.language : QStringLiteral("ru");
}

QString LabelsPage::nameIn(const QString &language) const
{
    return m_selected ? m_selected->label(language) : QString();
}

// Copies and sell-by days are parsed from the text fields on each call, so the result follows what
// is typed. Without a selection there are no lines.
QStringList LabelsPage::lines(std::optional<int> copies) const
{
    if (!m_selected)
        return {};
    return ReceiptPrinter::buildLabels(barcodeOfSelected(),
                                       copies.value_or(BarcodeLabels::copiesOf(copiesField)), currency(),
                                       nameIn(receiptLanguage()), m_selected->basePrice,
                                       BarcodeLabels::sellByDaysOf(sellByField), m_paperWidth, m_menu.get());
}

QCoro::Task<std::optional<LabelsPage::Toast>> LabelsPage::print()
{
    if (!m_selected)
        co_return std::nullopt;
    const PrinterSettings settings = PrinterSettings::load();
    if (!settings.configured())
        co_return Toast{barcodeL().printerNotSet, true};
    // Read once before waiting: the field may be edited while the printer works, and the toast
    // must name the number actually sent.
    const int copies = BarcodeLabels::copiesOf(copiesField);
    try {
        co_await ReceiptPrinter::printLines(settings, lines(copies), m_store.menu());
    } catch (const PrinterException &failure) {
        co_return Toast{failure.message(), true};
    }
    co_return Toast{fmt(barcodeL().sentToPrinter, {{QStringLiteral("n"), QString::number(copies)}}), false};
}

// Rethrows the stored exception to choose by its type. A refusal shows the service's own text; any
// other failure reads as being offline. Handlers are tried in order, so the specific one stays
// first.
LabelsPage::Toast LabelsPage::failureToast(const std::exception_ptr &failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const ApiRejected &refused) {
        return {refused.text(), true};
    } catch (const std::exception &) {
        return {barcodeL().offlineNoGenerate, true};
    }
}

QCoro::Task<std::optional<LabelsPage::Toast>> LabelsPage::generate()
{
    if (!m_selected || m_busy)
        co_return std::nullopt;
    // The page may be destroyed while the request is under way. After the wait, no member may be
    // touched until this pointer has been checked.
    QPointer self(this);
    // Copied because the user may select another product during the request; the code must go to
    // the one it was made for.
    const QString productId = m_selected->id;
    m_busy = true;
    emit changed();
    std::exception_ptr failure;
    QString code;
    try {
        code = co_await MenuSetupRequests(m_api).generateBarcode(productId, m_user.id);
    } catch (const std::exception &) {
        // The exception is kept rather than handled here, so success and failure share the same
        // check of the page and the same reset of m_busy.
        failure = std::current_exception();
    }
    if (!self)
        co_return std::nullopt;
    m_busy = false;
    if (failure) {
        emit changed();
        co_return failureToast(failure);
    }
    // The list takes the code before changed() goes out, so a view reading barcodeOfSelected() in
    // response already gets the new one.
    m_list->setGenerated(productId, code);
    emit changed();
    // The menu brings the product with its code; the screen does not wait.
    m_store.syncNow(); // after any sync under way, which may predate the code
    co_return Toast{fmt(barcodeL().barcodeSaved, {{QStringLiteral("code"), code}}), false};
}

// Runs as two requests: an update that sets the barcode to null, then generate(). If the update
// fails, its toast is returned and no new code is requested.
QCoro::Task<std::optional<LabelsPage::Toast>> LabelsPage::replace()
{
    if (!m_selected || m_busy)
        co_return std::nullopt;
    QPointer self(this);
    m_busy = true;
    emit changed();
    std::exception_ptr failure;
    Json fields = Json::object();
    fields["id"] = m_selected->id;
    fields["barcode"] = nullptr;
    try {
        co_await MenuSetupRequests(m_api).products().update(std::move(fields), m_user.id);
    } catch (const std::exception &) {
        failure = std::current_exception();
    }
    if (!self)
        co_return std::nullopt;
    // Must be cleared before generate() is called, which returns at once without a toast while
    // m_busy is set.
    m_busy = false;
    emit changed();
    if (failure)
        co_return failureToast(failure);
    co_return co_await generate();
}

} // namespace velk::printing
