#pragma once

#include "core/roster_user.h"
#include "core/service/stock_requests.h"
#include "kit/office/office_form_page.h"
#include "kit/screen_namespaces.h"
#include "office/stock_document.h"
#include "office/stock_level.h"
#include "office/stock_movement_form.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>

class QAbstractButton;
class QBoxLayout;
class QLabel;

namespace velk::kit {
class KitButton;
class OfficeDividedPanel;
} // namespace velk::kit

namespace velk::office {

class StockTypeButton;

// A supply, write-off or balance correction of several items at once, kept
// on the device until it is posted: one movement per line, each awaited,
// the panel shrinking as the service takes them; the first refusal stops
// the posting with the rest in place to post again. The page closes with
// true once any line was taken, however it is left, so the levels behind it
// reload.
class StockDocumentScreen : public OfficeFormPage
{
    Q_OBJECT
public:
    static constexpr int kOneRowWidth = 600;

    StockDocumentScreen(ServiceClient api, RosterUser user, QList<StockLevel> items,
                        QWidget *parent = nullptr);
    ~StockDocumentScreen() override;

    // Pushes the page over `context`; true when a line was taken.
    static QCoro::Task<bool> open(QPointer<QWidget> context, ServiceClient api, RosterUser user,
                                  QList<StockLevel> items);

    const StockDocument &document() const { return *m_document; }
    const QList<StockTypeButton *> &typeButtons() const { return m_types; }
    OfficeDividedPanel *linesPanel() const { return m_panel; }
    QLabel *noLinesLabel() const { return m_noLines; }
    KitButton *addButton() const { return m_add; }
    // The line rows' remove buttons, in line order.
    QList<QAbstractButton *> removeButtons() const;

    QCoro::Task<> addLine();
    // The line dialog of the item for a document of `type`.
    static QCoro::Task<std::optional<StockMovementForm>> askLine(QWidget *context, StockLevel item,
                                                                 QString type);
    // Adds a line for the item without the dialogs (the gallery's setup).
    void addLine(const StockLevel &item, StockMovementForm form);
    void removeLine(qsizetype index);
    QCoro::Task<> submit();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *buildTypes(QWidget *page);
    void fillLines();
    void follow();
    void placeTypes();

    StockRequests m_api;
    RosterUser m_user;
    QList<StockLevel> m_items;
    std::shared_ptr<StockDocument> m_document = std::make_shared<StockDocument>();

    QBoxLayout *m_typeRow = nullptr;
    QList<StockTypeButton *> m_types;
    OfficeDividedPanel *m_panel = nullptr;
    QList<QWidget *> m_lineRows;
    QLabel *m_noLines = nullptr;
    KitButton *m_add = nullptr;
};

} // namespace velk::office
