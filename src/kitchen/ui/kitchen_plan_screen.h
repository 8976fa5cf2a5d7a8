#pragma once

#include "core/roster_user.h"
#include "core/service/service_client.h"
#include "kit/office/office_report_scaffold.h"
#include "kit/screen_namespaces.h"

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

class QLabel;
class QStackedWidget;
class QVBoxLayout;

namespace velk::kit {
class BarButton;
class ScreenPlaces;
class OfficeChip;
class OfficeLoadError;
} // namespace velk::kit

namespace velk::kitchen {

class KitchenPlanDishRow;
class KitchenPlanLoad;

// How many portions of each dish the kitchen should make on a business
// day, and the semi-finished items those dishes need against the stock: the
// service's forecast, which a manager may replace dish by dish, and print on
// the receipt printer. Seven day chips from the business day and an eighth
// for any other date. Online only: nothing is kept on the device.
class KitchenPlanScreen : public OfficeReportScaffold
{
    Q_OBJECT
public:
    static constexpr const char *kPermission = "reports.view";

    KitchenPlanScreen(ServiceClient api, RosterUser user, QWidget *parent = nullptr);

    KitchenPlanLoad *load() const { return m_load; }
    // What stands under the chips: "error", "loading" or "plan".
    QString showing() const;
    // "phone", "tablet" or "desktop": the class of the width the plan has.
    QString widthClass() const;
    OfficeLoadError *loadError() const { return m_error; }
    QList<OfficeChip *> chips() const { return m_chips; }
    QList<KitchenPlanDishRow *> dishRows() const { return m_dishRows; }
    BarButton *printButton() const { return m_print; }
    // The plan's parts as shown; null while the plan has none of them.
    QWidget *planBody() const { return m_planBody; }

    // The row's portions on the keypad, then to the service.
    QCoro::Task<> editPortions(QString productId);
    QCoro::Task<> resetPortions(QString productId);
    QCoro::Task<> print();
    QCoro::Task<> pickOtherDate();
    QCoro::Task<> selectDate(QString dayKey);

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void refresh();
    void placeChips();
    void buildPlan();
    void updateRows();

    KitchenPlanLoad *m_load = nullptr;
    bool m_loadedOnce = false;
    QList<OfficeChip *> m_chips;
    QStackedWidget *m_stack = nullptr;
    OfficeLoadError *m_error = nullptr;
    QWidget *m_spinner = nullptr;
    QWidget *m_scroll = nullptr;
    QVBoxLayout *m_planColumn = nullptr;
    QWidget *m_planBody = nullptr;
    QList<KitchenPlanDishRow *> m_dishRows;
    BarButton *m_print = nullptr;
    ScreenPlaces *m_places = nullptr;
    // What the plan body was built from: the answer and the width class.
    quint64 m_builtRevision = 0;
    QString m_builtClass;
};

} // namespace velk::kitchen
