#pragma once

#include "core/menu/menu_product.h"
#include "core/roster_user.h"
#include "core/service/service_client.h"
#include "platform/namespaces.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace velk::core {
struct Menu;
}

namespace velk::sync {
class OfflineStore;
}

namespace velk::printing {

class LabelProductFilter;
class LabelProductList;

// The labels screen without its widgets: the menu's products and their
// search, the chosen product, the copies and sell-by fields, the barcodes
// made here until the menu brings them, and printing, making and replacing
// a barcode.
class LabelsPage : public QObject
{
    Q_OBJECT
public:
    static const QString kPermission;

    // What to tell the user after an action.
    struct Toast
    {
        QString text;
        bool error = false;
        bool operator==(const Toast &) const = default;
    };

    // The store gives the menu the printer's logo comes from and syncs a
    // barcode made here into the menu.
    LabelsPage(OfflineStore &store, ServiceClient api, RosterUser user, QObject *parent = nullptr);
    ~LabelsPage() override;

    // The store's current menu; the chosen product stays chosen while the
    // new menu still has it.
    void setMenu(std::shared_ptr<const Menu> menu);
    bool hasMenu() const { return bool(m_menu); }
    QString currency() const;

    LabelProductList *list() const { return m_list; }
    LabelProductFilter *filter() const { return m_filter; }
    void setQuery(const QString &query);

    const std::optional<MenuProduct> &selected() const { return m_selected; }
    void select(const QString &productId);
    void clearSelection();
    std::optional<QString> barcodeOfSelected() const;

    QString copiesField = QStringLiteral("1");
    QString sellByField;
    void setCopiesField(const QString &text);
    void setSellByField(const QString &text);
    bool sellByTooLarge() const;

    // The receipt printer's width, once its settings are read.
    int paperWidth() const { return m_paperWidth; }
    void readPrinterWidth();

    bool isBusy() const { return m_busy; }
    bool canManage() const;
    bool canPrint() const { return m_selected && !m_busy; }

    // The chosen product's labels: `copies`, else the copies field's count.
    QStringList lines(std::optional<int> copies = std::nullopt) const;

    QCoro::Task<std::optional<Toast>> print();
    QCoro::Task<std::optional<Toast>> generate();
    // Clears the code on the service, then makes a new one. Ask first.
    QCoro::Task<std::optional<Toast>> replace();

Q_SIGNALS:
    void changed();

private:
    QString nameIn(const QString &language) const;
    QString receiptLanguage() const;
    static Toast failureToast(const std::exception_ptr &failure);

    OfflineStore &m_store;
    ServiceClient m_api;
    RosterUser m_user;
    std::shared_ptr<const Menu> m_menu;
    LabelProductList *m_list = nullptr;
    LabelProductFilter *m_filter = nullptr;
    std::optional<MenuProduct> m_selected;
    int m_paperWidth = 48;
    bool m_busy = false;
};

} // namespace velk::printing
