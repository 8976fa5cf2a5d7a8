/*
 * Lists the products of one type and runs the form that changes them. ProductsList holds the
 * loaded rows and does the service work; its changed signal leads to refresh(), which passes the
 * state to the page, while fillRows() puts the rows on screen. Rows are built once per answer of
 * the service, and a category or search text then only hides some of them. edit() goes from the
 * form to the write, stopping after each wait if the screen is gone.
 */
#include "office/ui/menu_products_screen.h"

#include "core/menu/menu.h"
#include "core/numbers/format.h"
#include "i18n/products_l.h"
#include "i18n/string_table.h"
#include "kit/office/bar_button.h"
#include "kit/office/office_list_body.h"
#include "kit/office/office_search_picker.h"
#include "kit/office/office_table_rows.h"
#include "kit/theme.h"
#include "kit/toast_handle.h"
#include "office/editor_list.h"
#include "office/products_list.h"
#include "office/ui/product_form.h"
#include "sync/offline_store.h"

#include <QAbstractButton>
#include <QPointer>

namespace velk::office {

namespace {

QList<MenuCategory> snapshotCategories()
{
    const auto menu = OfflineStore::instance().menu();
    return menu ? menu->categories : QList<MenuCategory>();
}

} // namespace

// The load and filter callbacks use m_products, which is set only in the body, so neither may run
// during the base's construction. The id, label and type are read in the initializers, before the
// body moves their sources into ProductsList.
MenuProductsScreen::MenuProductsScreen(ServiceClient api, RosterUser user, QString type, QString label,
                                       QWidget *parent)
    : OfficeRecordsPage(
          {.title = label,
           .name = QStringLiteral("products"),
           .emptyText = fmt(productsL().empty, {{QStringLiteral("label"), label}}),
           .addText = productsL().add,
           .userId = user.id,
           .load = [this] { m_products->load(); },
           .filter = new kit::OfficeSearchPicker(
               QVariant(QString()), {}, [this](const QVariant &picked) { setFilter(picked.toString()); },
               productsL().allCategories)},
          parent)
    , m_type(type)
    , m_opener(&ProductForm::open)
{
    setObjectName(QStringLiteral("productsScreen"));
    // The lock is the page's one action: every change reloads by itself.
    refreshButton()->hide();
    // The picker is created inside the base's arguments, so its typed pointer is fetched back from
    // the list body here.
    m_filterField = qobject_cast<kit::OfficeSearchPicker *>(listBody()->filter());
    m_filterField->setObjectName(QStringLiteral("productsCategoryFilter"));
    m_products = new ProductsList({.api = std::move(api),
                                   .user = std::move(user),
                                   .type = std::move(type),
                                   .label = std::move(label),
                                   .snapshotCategories = snapshotCategories,
                                   // The till's board follows; the page does not wait for it.
                                   .sync = [] { OfflineStore::instance().syncNow(); }},
                                  this);
    connect(m_products, &ProductsList::changed, this, &MenuProductsScreen::refresh);
    refresh();
}

void MenuProductsScreen::setFormOpener(FormOpener opener)
{
    // Rows take their tap handler from the opener when they are made. Clearing m_built makes the
    // next fillRows() build them again although the answer's revision is the same.
    m_opener = std::move(opener);
    m_built = false;
    refresh();
}

void MenuProductsScreen::setFilter(const QString &categoryId)
{
    // The picked id is kept as it came, while the field shows what shownFilter() makes of it.
    m_filter = categoryId;
    m_filterField->setSelected(QVariant(m_products->shownFilter(m_filter)));
    fillRows();
}

void MenuProductsScreen::refresh()
{
    EditorList *list = m_products->list();
    QPointer<MenuProductsScreen> self(this);
    const auto &rows = m_products->rows();
    // empty has three states: no value until rows have been read, then true or false for a list
    // without or with products.
    showRecords({.error = list->error(),
                 .retry = list->canRetry(),
                 .empty = rows ? std::optional<bool>(rows->isEmpty()) : std::nullopt,
                 .busy = list->isBusy(),
                 .onAdd = [self] {
                     if (self)
                         self->edit(std::nullopt);
                 }});
    // Runs after showRecords() so that hiding the button has the last word for a read-only list.
    if (!m_opener)
        addButton()->setVisible(false);
}

void MenuProductsScreen::buildRows()
{
    m_built = true;
    m_builtRevision = m_products->list()->answerRevision();
    const auto menu = OfflineStore::instance().menu();
    m_currency = menu ? menu->currency : QString();
    // Made as they are painted, tapped or measured: a menu of twenty
    // thousand products opens as fast as a screenful of them. The rows read
    // the list's products, which stay until the next answer builds anew.
    QPointer<MenuProductsScreen> self(this);
    const qsizetype count = m_products->rows()->size();
    this->rows()->setRows(int(count), [self, currency = m_currency](int i) {
        // A row holds only its index, and the products may have changed since setRows(). With 5
        // rows built and 3 products left, index 4 gives a blank row instead of reading past the
        // end; the tap handler checks again for the same reason.
        if (!self || !self->m_products->rows() || i >= self->m_products->rows()->size())
            return kit::officeTableRow({});
        const Json &row = *self->m_products->rows()->at(i);
        kit::OfficeTableRowOptions options{
            .strong = true, .sub = self->m_products->categoryName(ProductsList::categoryId(row))};
        if (self->m_opener) {
            options.onTap = [self, i] {
                if (self && self->m_products->rows() && i < self->m_products->rows()->size())
                    self->edit(*self->m_products->rows()->at(i));
            };
        }
        // Switched off: kept in the menu, hidden from the till.
        if (!ProductsList::isActive(row))
            options.colors = {{0, kit::palette::officeSecondary}};
        // Without a cached menu the currency is empty, and trimmed() drops the space left behind
        // the price.
        const QString price =
            (formatMoney(ProductsList::basePrice(row)) + QLatin1Char(' ') + currency).trimmed();
        return kit::officeTableRow({{ProductsList::name(row), 3, Qt::AlignLeading},
                                    {price, 1, Qt::AlignTrailing | Qt::AlignVCenter}},
                                   options);
    });

    // The filter field: only with two categories or more to choose from.
    const QList<ProductsList::FilterEntry> entries = m_products->filterEntries();
    QList<kit::OfficeOption> options;
    options.reserve(entries.size());
    for (const auto &entry : entries)
        options.append({QVariant(entry.value), entry.label});
    m_filterField->setOptions(std::move(options));
    m_filterField->setSelected(QVariant(m_products->shownFilter(m_filter)));
    m_filterField->setVisible(entries.size() > 2);
}

void MenuProductsScreen::fillRows()
{
    if (!m_products->rows())
        return;
    // A new revision means new products, so the rows are built again. Typing in the search or
    // picking a category leaves the revision alone and goes straight to the filter below.
    if (!m_built || m_builtRevision != m_products->list()->answerRevision())
        buildRows();
    // One flag per product, in row order. Flags true, false, true give any = true and all = false,
    // so rows 0 and 2 stay; when all are true the filter is removed altogether.
    const std::vector<bool> keep = m_products->passing(m_filter, query());
    bool any = false;
    bool all = true;
    for (bool kept : keep) {
        any = any || kept;
        all = all && kept;
    }
    if (all)
        this->rows()->setFilter({});
    else
        this->rows()->setFilter(
            [keep](int row) { return row >= 0 && size_t(row) < keep.size() && keep[row]; });
    // An empty product list leaves any false as well, so keep.empty() is checked: having no
    // products is not the same as finding no match.
    listBody()->setNoMatches(!any && !keep.empty());
}

// The row is taken by value, so the product being edited stays as it was when tapped, even if the
// list loads again while the form is open.
QCoro::Task<> MenuProductsScreen::edit(std::optional<Json> row)
{
    if (!m_opener || m_products->list()->isBusy())
        co_return;
    QPointer<MenuProductsScreen> self(this);
    QList<Json> components;
    // Goods have no recipe: nothing to ask for.
    if (m_type == QStringLiteral("dish")) {
        components = co_await m_products->components();
        if (!self)
            co_return;
    }
    const ProductFormRequest request = m_products->formRequest(row, m_filter, components);
    // A copy keeps the opener alive while its form is open, even if setFormOpener() replaces the
    // member meanwhile.
    const FormOpener opener = m_opener;
    const std::optional<kit::OfficeEditResult> result = co_await opener(this, request);
    if (!self || !result)
        co_return;
    // The original row goes along with the new fields; without a row the write is for a new
    // product.
    const ProductsList::Outcome outcome = co_await m_products->apply(row, result->fields, result->remove);
    if (!self)
        co_return;
    // A failure takes precedence over a note, and an outcome with neither shows no toast.
    if (outcome.failure)
        showVelkToast(self, *outcome.failure, kit::ToastKind::Error);
    else if (outcome.note)
        showVelkToast(self, *outcome.note, kit::ToastKind::Success);
}

} // namespace velk::office
