#pragma once

#include "core/json.h"
#include "core/roster_user.h"
#include "core/service/service_client.h"
#include "kit/office/office_edit_result.h"
#include "kit/office/office_records_page.h"
#include "kit/screen_namespaces.h"
#include "office/product_form_request.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace velk::kit {
class OfficeSearchPicker;
}

namespace velk::office {

class ProductsList;

// The products of one kind (dishes or goods): a list narrowed by category
// and searched by name or category, leading to the product form for a new
// or a tapped product; each change is written at once, the list loaded
// again and the till's snapshot refreshed.
class MenuProductsScreen : public kit::OfficeRecordsPage
{
    Q_OBJECT
public:
    // Opens the product form over `context`: its result, none when it was
    // left without saving.
    using FormOpener = std::function<QCoro::Task<std::optional<kit::OfficeEditResult>>(
        QWidget *context, ProductFormRequest request)>;

    MenuProductsScreen(ServiceClient api, RosterUser user, QString type, QString label,
                       QWidget *parent = nullptr);

    ProductsList *products() const { return m_products; }
    kit::OfficeSearchPicker *categoryFilter() const { return m_filterField; }
    const QString &filter() const { return m_filter; }
    // A category picked in the filter field (empty: all of them).
    void setFilter(const QString &categoryId);

    // The product form opens by default; without one (an empty opener) the
    // list is read only: no add command, rows that do not react.
    void setFormOpener(FormOpener opener);
    // The form for `row` (none: a new product), then the write it asks for.
    QCoro::Task<> edit(std::optional<Json> row);

protected:
    void fillRows() override;

private:
    void refresh();
    void buildRows();

    QString m_type;
    ProductsList *m_products = nullptr;
    kit::OfficeSearchPicker *m_filterField = nullptr;
    FormOpener m_opener;
    QString m_filter;
    quint64 m_builtRevision = 0;
    bool m_built = false;
    QString m_currency;
};

} // namespace velk::office
