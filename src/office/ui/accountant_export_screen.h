#pragma once

#include "core/json.h"
#include "core/roster_user.h"
#include "core/service/report_requests.h"
#include "kit/office/office_report_scaffold.h"
#include "kit/screen_namespaces.h"
#include "office/accountant_export_form.h"

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

class QLabel;
class QProgressBar;
class QVBoxLayout;

namespace velk::kit {
class BarButton;
class KitButton;
class OfficeChoiceChips;
class OfficeSpinner;
} // namespace velk::kit

namespace velk::office {

// Downloads the period's primary documents for the accountant: the
// service's workbook, or one of its sheets as CSV, saved where the user
// chooses. The page picks the period (the previous month of the business
// day by default), the location when the organisation has several, and
// offers the payroll sheets only when the file will hold payroll. One
// download at a time.
class AccountantExportScreen : public OfficeReportScaffold
{
    Q_OBJECT
public:
    AccountantExportScreen(ServiceClient api, RosterUser user, QWidget *parent = nullptr);

    const AccountantExportForm &form() const { return m_form; }
    bool isBusy() const { return m_busy; }
    const std::optional<QString> &busySheet() const { return m_busySheet; }
    // The workbook without a sheet, else that sheet as CSV.
    QCoro::Task<> download(std::optional<QString> sheet);
    QCoro::Task<> choosePreset(AccountantExportForm::Preset preset);

    BarButton *downloadButton() const { return m_download; }
    OfficeChoiceChips *periodChips() const { return m_periodChips; }
    // None with fewer than two locations.
    OfficeChoiceChips *locationChips() const { return m_locationChips; }
    QLabel *periodText() const { return m_periodText; }
    QLabel *payrollNote() const { return m_payrollNote; }
    const QList<KitButton *> &sheetButtons() const { return m_sheetButtons; }
    // The spinner of the sheet being fetched; none when none is.
    QWidget *sheetSpinner() const;
    QProgressBar *progress() const { return m_progress; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    struct Parts
    {
        QWidget *body = nullptr;
        BarButton *download = nullptr;
    };
    static Parts makeParts(bool allowed);
    AccountantExportScreen(ServiceClient api, RosterUser user, Parts parts, QWidget *parent);

    QCoro::Task<> loadMeta();
    // Makes the form's cards anew (the meta answered, the language changed).
    void buildForm();
    // Shows the state: the chosen period and location, busy or not.
    void refresh();

    ReportRequests m_api;
    AccountantExportForm m_form;
    QString m_userId;
    bool m_started = false;
    bool m_busy = false;
    std::optional<QString> m_busySheet;

    BarButton *m_download = nullptr;
    QProgressBar *m_progress = nullptr;
    QVBoxLayout *m_column = nullptr;
    OfficeChoiceChips *m_periodChips = nullptr;
    QLabel *m_periodText = nullptr;
    OfficeChoiceChips *m_locationChips = nullptr;
    QLabel *m_payrollNote = nullptr;
    QList<KitButton *> m_sheetButtons;
    QStringList m_sheetKeys;
    QList<OfficeSpinner *> m_sheetSpinners;
};

} // namespace velk::office
