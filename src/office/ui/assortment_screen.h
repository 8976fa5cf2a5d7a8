#pragma once

#include "core/roster_user.h"
#include "core/service/service_client.h"
#include "kit/office/office_load_page.h"
#include "kit/screen_namespaces.h"

#include <QSet>
#include <QString>

#include <qcoro/qcorotask.h>

class QLabel;

namespace velk::kit {
class BarButton;
class OfficeLoadError;
class OfficeSearchField;
} // namespace velk::kit

namespace velk::office {

class AssortmentCardList;
class AssortmentEditor;

// Which products of the menu this location sells: a card per category with
// a box per product, ticked one by one or a category at a time, the unsaved
// differences counted in the footer and saved with one request, after which
// the till's snapshot is refreshed. Leaving with unsaved ticks asks first.
class AssortmentScreen : public kit::OfficeLoadPage
{
    Q_OBJECT
public:
    AssortmentScreen(ServiceClient api, RosterUser user, QWidget *parent = nullptr);

    AssortmentEditor *editor() const { return m_editor; }
    kit::OfficeLoadError *errorPanel() const { return m_error; }
    kit::OfficeSearchField *searchField() const { return m_search; }
    QLabel *nothingFound() const { return m_nothingFound; }
    QLabel *selectedLabel() const { return m_selected; }
    QLabel *unsavedLabel() const { return m_unsaved; }
    kit::BarButton *saveButton() const { return m_save; }
    // The shown categories' cards.
    AssortmentCardList *cardList() const { return m_cardList; }

    // The footer's back: asks first when ticks are unsaved.
    QCoro::Task<> back();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    AssortmentScreen(ServiceClient api, RosterUser user, QWidget *summaryBox, kit::BarButton *save,
                     QWidget *parent);
    void refresh();
    void showCards();

    AssortmentEditor *m_editor = nullptr;
    kit::OfficeLoadError *m_error = nullptr;
    QWidget *m_list = nullptr;
    AssortmentCardList *m_cardList = nullptr;
    kit::OfficeSearchField *m_search = nullptr;
    QLabel *m_nothingFound = nullptr;
    QWidget *m_summary = nullptr;
    QLabel *m_selected = nullptr;
    QLabel *m_unsaved = nullptr;
    kit::BarButton *m_save = nullptr;
    QSet<QString> m_opened;
    QString m_query;
    QString m_logged;
    bool m_leaving = false;
    bool m_asking = false;
};

} // namespace velk::office
