#pragma once

#include "core/roster_user.h"
#include "core/service/service_client.h"
#include "kit/office/office_page.h"
#include "kit/screen_namespaces.h"

#include <QWidget>

#include <qcoro/qcorotask.h>

class QLabel;
class QLineEdit;
class QListView;
class QStackedWidget;

namespace velk::printing {
class LabelsPage;
}

namespace velk::kit {
class BarButton;
class KitButton;
class OfficeAppBar;
class OfficeSearchField;
class SlipView;
} // namespace velk::kit

namespace velk::printing {

class LabelProductDelegate;

// Shelf labels printed on the receipt printer: a product of the menu picked
// from a searchable list, a barcode made for it when it has none, the
// number of labels and the sell-by period, and the label as it will print.
class LabelsScreen : public OfficePage
{
    Q_OBJECT
public:
    // From this width the list and the card stand side by side.
    static constexpr int kWideFrom = 900;
    static constexpr int kMaxPreviewWidth = 360;

    LabelsScreen(ServiceClient api, RosterUser user, QWidget *parent = nullptr);
    ~LabelsScreen() override;

    LabelsPage *page() const { return m_page; }
    QListView *listView() const { return m_list; }
    SlipView *preview() const { return m_preview; }
    bool isWide() const { return width() >= kWideFrom; }

    void back();
    QCoro::Task<> print();
    QCoro::Task<> generate();
    QCoro::Task<> replace();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *buildList();
    QWidget *buildCard();
    void refresh();
    void retranslate();
    void showToast(const QString &text, bool error);

    LabelsPage *m_page = nullptr;
    OfficeAppBar *m_title = nullptr;
    BarButton *m_print = nullptr;
    BarButton *m_back = nullptr;

    QWidget *m_listPanel = nullptr;
    OfficeSearchField *m_search = nullptr;
    QStackedWidget *m_listStack = nullptr;
    QLabel *m_listMessage = nullptr;
    QListView *m_list = nullptr;
    LabelProductDelegate *m_delegate = nullptr;

    QWidget *m_cardPanel = nullptr;
    QStackedWidget *m_cardStack = nullptr;
    QLabel *m_pick = nullptr;
    QWidget *m_card = nullptr;
    QLabel *m_name = nullptr;
    QWidget *m_noBarcodeRow = nullptr;
    QLabel *m_noBarcode = nullptr;
    KitButton *m_generate = nullptr;
    KitButton *m_replace = nullptr;
    QLabel *m_copiesCaption = nullptr;
    QLineEdit *m_copies = nullptr;
    QLabel *m_sellByCaption = nullptr;
    QLineEdit *m_sellBy = nullptr;
    QLabel *m_tooMany = nullptr;
    QLabel *m_previewCaption = nullptr;
    QWidget *m_paper = nullptr;
    SlipView *m_preview = nullptr;
};

} // namespace velk::printing
