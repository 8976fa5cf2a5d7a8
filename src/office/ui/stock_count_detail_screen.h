#pragma once

#include "core/json.h"
#include "core/roster_user.h"
#include "kit/screen_namespaces.h"
#include "office/stock_count_sheet.h"
#include "office/ui/stock_document_page.h"

#include <QPointer>
#include <QString>

#include <qcoro/qcorotask.h>

class QLabel;

namespace velk::kit {
class BarButton;
class OfficeStatusChip;
} // namespace velk::kit

namespace velk::office {

class StockCountSheetView;

// The sheet of one stock count: the quantities found on the shelves are
// typed here, saved, and the count completed, discarded or (for those
// allowed) reopened. Every action is one request and a fresh load of the
// count; what is typed meanwhile is kept (StockCountSheet). Back saves
// first what was typed into an open count and stays when that did not take.
class StockCountDetailScreen : public StockDocumentPage
{
    Q_OBJECT
public:
    static constexpr const char *kReopenPermission = "stock.count.reopen";

    StockCountDetailScreen(ServiceClient api, RosterUser user, QString id, QWidget *parent = nullptr);
    ~StockCountDetailScreen() override;

    // Pushes the sheet over `context` and finishes when it is closed.
    static QCoro::Task<> open(QPointer<QWidget> context, ServiceClient api, RosterUser user, QString id);

    using StockDocumentPage::id;
    const StockCountSheet &sheet() const { return m_sheet; }
    StockCountSheetView *lines() const { return m_view; }
    QLabel *startedLabel() const { return m_started; }
    QLabel *hintLabel() const { return m_hint; }
    QLabel *summaryLabel() const { return m_summary; }
    OfficeStatusChip *statusChip() const { return m_chip; }
    BarButton *discardButton() const { return m_discard; }
    BarButton *saveButton() const { return m_save; }
    BarButton *completeButton() const { return m_complete; }
    BarButton *reopenButton() const { return m_reopen; }

    QCoro::Task<> save() { return saveLines(false); }
    QCoro::Task<> complete();
    QCoro::Task<> reopen();
    QCoro::Task<> discard();
    // Never asks: saves first, and stays while anything typed is unsaved.
    QCoro::Task<> leave();

protected:
    QCoro::Task<Json> fetch() override;
    void took(const Json &document) override;
    void fillFooter() override;
    void fillDocument() override;
    QString logLine() const override;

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
    void typed(int line, const QString &text);

    StockCountSheet m_sheet;
    QWidget *m_head = nullptr;
    QLabel *m_started = nullptr;
    OfficeStatusChip *m_chip = nullptr;
    QLabel *m_hint = nullptr;
    QLabel *m_summary = nullptr;
    StockCountSheetView *m_view = nullptr;
    bool m_placed = false; // the head and the lines stand in the document
    BarButton *m_discard = nullptr;
    BarButton *m_save = nullptr;
    BarButton *m_complete = nullptr;
    BarButton *m_reopen = nullptr;
};

} // namespace velk::office
