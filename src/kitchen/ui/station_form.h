#pragma once

#include "kit/screen_namespaces.h"
#include "kitchen/station_draft.h"
#include "kitchen/station_result.h"

#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;

namespace velk::kit {
class OfficeChoiceChips;
class OfficeSpinner;
class ToggleSwitch;
} // namespace velk::kit

namespace velk::kitchen {

// The body of the station form: the station's name and printer (a spooler
// queue, a network address, or the till's own), the combined ticket, and the
// optional duplicate and backup printers. It sends nothing: the station list
// carries out its result.
class StationForm : public QWidget
{
    Q_OBJECT
public:
    explicit StationForm(std::optional<core::KitchenStationConfig> station, QWidget *parent = nullptr);

    // Pushes the form as an office form page and lists the spooler's queues;
    // none when it was left without saving or deleting.
    static QCoro::Task<std::optional<StationResult>> open(QWidget *context,
                                                          std::optional<core::KitchenStationConfig> station);

    const StationDraft &draft() const { return m_draft; }
    QLineEdit *nameEdit() const { return m_name; }
    OfficeChoiceChips *modeChips() const { return m_mode; }
    QLineEdit *ipEdit() const { return m_ip; }
    QLineEdit *portEdit() const { return m_port; }
    QLineEdit *dupIpEdit() const { return m_dupIp; }
    QLineEdit *dupPortEdit() const { return m_dupPort; }
    QLineEdit *backupIpEdit() const { return m_backupIp; }
    QLineEdit *backupPortEdit() const { return m_backupPort; }
    ToggleSwitch *combinedSwitch() const { return m_combined; }
    QComboBox *printerBox() const { return m_printerBox; }
    QLabel *noPrintersLabel() const { return m_noPrinters; }
    OfficeSpinner *printerSpinner() const { return m_spinner; }

    // The spooler's queues arrived (empty when it could not be asked).
    void takePrinters(const QStringList &installed);
    void save();
    QCoro::Task<> askDelete();

private:
    void follow();
    void placePrinters();

    StationDraft m_draft;
    QLineEdit *m_name = nullptr;
    OfficeChoiceChips *m_mode = nullptr;
    QWidget *m_spoolerSection = nullptr;
    OfficeSpinner *m_spinner = nullptr;
    QWidget *m_printerField = nullptr;
    QComboBox *m_printerBox = nullptr;
    QLabel *m_noPrinters = nullptr;
    QWidget *m_networkSection = nullptr;
    QLineEdit *m_ip = nullptr;
    QLineEdit *m_port = nullptr;
    ToggleSwitch *m_combined = nullptr;
    QLineEdit *m_dupIp = nullptr;
    QLineEdit *m_dupPort = nullptr;
    QLineEdit *m_backupIp = nullptr;
    QLineEdit *m_backupPort = nullptr;
};

} // namespace velk::kitchen
