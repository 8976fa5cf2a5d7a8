#pragma once

#include "core/snapshot.h"
#include "kit/office/office_page.h"
#include "kit/screen_namespaces.h"
#include "printing/printer_discovery.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

class QLabel;
class QLineEdit;
class QVBoxLayout;

namespace velk::printing {
class PrinterSettingsForm;
}

namespace velk::kit {
class KitButton;
class OfficeChoiceChips;
class ChoiceTile;
class OfficeIconButton;
class OfficeSpinner;
class UnsavedGuard;
} // namespace velk::kit

namespace velk::printing {

// Where the device's receipt printer is chosen: a printer of the system's
// spooler or a network printer found by a search or typed in, the paper
// width, saving and a test print. It reads and writes PrinterSettings
// itself, so the next print uses what was saved here.
class PrinterSettingsScreen : public OfficePage
{
    Q_OBJECT
public:
    explicit PrinterSettingsScreen(QWidget *parent = nullptr);

    // The search behind the network section (tests give their own seams).
    void setDiscovery(PrinterDiscovery discovery) { m_discovery = std::move(discovery); }

    PrinterSettingsForm *form() const { return m_form; }
    UnsavedGuard *guard() const { return m_guard; }
    Snapshot snapshot() const;

    QCoro::Task<> save();
    QCoro::Task<> testPrint();
    QCoro::Task<> scan();
    QCoro::Task<> readInstalled();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *buildBody();
    QWidget *buildSpoolerSection();
    QWidget *buildNetworkSection();
    void load();
    void rebase();
    void refresh();
    void retranslate();

    PrinterSettingsForm *m_form = nullptr;
    PrinterDiscovery m_discovery;
    UnsavedGuard *m_guard = nullptr;
    bool m_loaded = false;

    QLabel *m_connectionLabel = nullptr;
    OfficeChoiceChips *m_connection = nullptr;
    QWidget *m_spoolerSection = nullptr;
    QLabel *m_spoolerLabel = nullptr;
    OfficeIconButton *m_refresh = nullptr;
    OfficeSpinner *m_spoolerSpinner = nullptr;
    QVBoxLayout *m_choiceColumn = nullptr;
    QList<ChoiceTile *> m_choices;
    QLabel *m_noneInstalled = nullptr;
    QLabel *m_spoolerHint = nullptr;

    QWidget *m_networkSection = nullptr;
    QLabel *m_networkHint = nullptr;
    KitButton *m_scanButton = nullptr;
    OfficeSpinner *m_scanSpinner = nullptr;
    QLabel *m_scanNote = nullptr;
    QVBoxLayout *m_foundColumn = nullptr;
    QList<ChoiceTile *> m_found;
    QLabel *m_hostLabel = nullptr;
    QLineEdit *m_host = nullptr;
    QLabel *m_portLabel = nullptr;
    QLineEdit *m_port = nullptr;

    QLabel *m_widthLabel = nullptr;
    OfficeChoiceChips *m_width = nullptr;
    KitButton *m_save = nullptr;
    KitButton *m_test = nullptr;
};

} // namespace velk::printing
