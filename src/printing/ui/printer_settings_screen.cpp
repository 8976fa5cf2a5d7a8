/*
 * Shows the editor for the device's printer settings and keeps its widgets in step with one
 * PrinterSettingsForm. User input goes into the form, the form's changed signal leads to
 * refresh(), and refresh() sets the widgets from the form's state. Stored settings are loaded at
 * the first show, followed by an asynchronous reading of the installed printers. Saving and the
 * test print both store the form's settings and then move the unsaved-changes baseline. Coroutines
 * that wait hold a QPointer to the screen, because it can be deleted before they resume.
 */
#include "printing/ui/printer_settings_screen.h"

#include "i18n/device_l.h"
#include "kit/choice_tile.h"
#include "kit/fonts.h"
#include "kit/icons.h"
#include "kit/kit_button.h"
#include "kit/navigator.h"
#include "kit/office/office_app_bar.h"
#include "kit/office/office_choice_chips.h"
#include "kit/office/office_footer_bar.h"
#include "kit/office/office_icon_button.h"
#include "kit/office/office_list_body.h"
#include "kit/office/office_lock_action.h"
#include "kit/office/office_spinner.h"
#include "kit/office/office_width_box.h"
#include "kit/office/settings_controls.h"
#include "kit/plain_label.h"
#include "kit/retranslate.h"
#include "kit/theme.h"
#include "kit/toast_handle.h"
#include "kit/unsaved_guard.h"
#include "platform/clock.h"
#include "platform/spooler.h"
#include "printing/printer_exception.h"
#include "printing/printer_settings_form.h"
#include "printing/receipt_printer.h"
#include "sync/offline_store.h"

#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

namespace velk::printing {

namespace {

constexpr int kPrinterPageWidth = 520;

// The spooler's wording: this build prints through the system's printers
// (CUPS); a Windows build names Windows and its settings.
struct SpoolerTexts
{
    // Both returns in spoolerTexts() fill these by position, so a new or moved field needs the
    // same change in the two lists there.
    QString connection, section, none, missing, hint;
};

// The platform is picked at compile time, the language at each call. The callers ask again instead
// of keeping the result, so a language switch reaches the labels.
SpoolerTexts spoolerTexts()
{
    const DeviceL &t = deviceL();
#ifdef Q_OS_WIN
    return {t.printerUsbWindows, t.printerWindows, t.printerNoneInstalled, t.printerMissing,
            t.printerWindowsHint};
#else
    return {t.printerUsbSystem, t.printerSystem, t.printerNoneInstalledSystem, t.printerMissingSystem,
            t.printerSystemHint};
#endif
}

} // namespace

// The form is created before buildBody() runs, because the chips take their first selection from
// it. Stored settings are not read here; showEvent() does that.
PrinterSettingsScreen::PrinterSettingsScreen(QWidget *parent)
    : OfficePage(parent)
    , m_form(new PrinterSettingsForm(this))
{
    setObjectName(QStringLiteral("printerSettingsScreen"));
    auto *inner = new QWidget;
    auto *column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *title = officeAppBar(deviceL().printerTitle, {.actions = {officeLockAction()}});
    column->addWidget(title);

    auto *content = new QWidget;
    auto *contentColumn = new QVBoxLayout(content);
    contentColumn->setContentsMargins(20, 20, 20, 20);
    contentColumn->addWidget(new OfficeWidthBox(buildBody(), kPrinterPageWidth, content));
    contentColumn->addStretch(1);
    column->addWidget(verticalScroll(content, inner), 1);
    column->addWidget(officeFooterBar([this] { leave(); }));

    // The guard starts without a save action. The refresh() at the end of the constructor supplies
    // one unless a test is running.
    m_guard = new UnsavedGuard([this] { return snapshot(); }, {}, inner, this);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_guard);

    // Connected after the widgets are built, since refresh() uses them without null checks.
    connect(m_form, &PrinterSettingsForm::changed, this, &PrinterSettingsScreen::refresh);
    bindTexts(this, [this, title] {
        title->setTitle(deviceL().printerTitle);
        retranslate();
    });
    refresh();
}

// The values that count as an edit. Host and port are trimmed, so " 9100" and "9100" compare as
// equal. Search results, the installed list and the testing state are left out because they are
// not settings.
Snapshot PrinterSettingsScreen::snapshot() const
{
    return Snapshot::map({{QStringLiteral("useWindows"), m_form->useWindows},
                          {QStringLiteral("windowsPrinter"), m_form->windowsPrinter},
                          {QStringLiteral("host"), m_form->host.trimmed()},
                          {QStringLiteral("port"), m_form->port.trimmed()},
                          {QStringLiteral("width"), m_form->width}});
}

// Widgets are created with empty texts, which retranslate() fills in. Both connection sections are
// built once and stay alive; refresh() shows the one that matches the form.
QWidget *PrinterSettingsScreen::buildBody()
{
    auto *body = new QWidget;
    auto *col = new QVBoxLayout(body);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(12);

    m_connectionLabel = settingsCaption(body);
    col->addWidget(m_connectionLabel);
    // The value true stands for a spooler printer and false for a network one. setLabels() in
    // retranslate() passes its labels in this same order.
    m_connection = new OfficeChoiceChips(
        {{true, QString()}, {false, QString()}}, m_form->useWindows,
        [this](const QVariant &v) { m_form->setUseWindows(v.toBool()); }, body);
    m_connection->setObjectName(QStringLiteral("connectionChips"));
    col->addWidget(m_connection);

    m_spoolerSection = buildSpoolerSection();
    col->addWidget(m_spoolerSection);
    m_networkSection = buildNetworkSection();
    col->addWidget(m_networkSection);

    m_widthLabel = settingsCaption(body);
    col->addWidget(m_widthLabel);
    // The form stores 32 or 48, while the chips read 58 and 80 millimetres. Changing the order
    // here means changing the labels in retranslate() too.
    m_width = new OfficeChoiceChips(
        {{32, QString()}, {48, QString()}}, m_form->width,
        [this](const QVariant &v) { m_form->setWidth(v.toInt()); }, body);
    m_width->setObjectName(QStringLiteral("widthChips"));
    col->addWidget(m_width);

    col->addSpacing(8);
    m_save = settingsFilledButton(body);
    m_save->setObjectName(QStringLiteral("printerSave"));
    // The returned task is dropped. A QCoro task starts at once and runs on without its handle, so
    // the click does not have to wait for it.
    connect(m_save, &QAbstractButton::clicked, this, [this] { save(); });
    col->addWidget(m_save);
    m_test = settingsOutlinedButton(body);
    m_test->setObjectName(QStringLiteral("printerTest"));
    connect(m_test, &QAbstractButton::clicked, this, [this] { testPrint(); });
    col->addWidget(m_test);
    return body;
}

// The tiles get a layout of their own between the spinner and the notes, so refresh() can add and
// remove them without disturbing their neighbours. It starts empty.
QWidget *PrinterSettingsScreen::buildSpoolerSection()
{
    auto *section = new QWidget;
    auto *col = new QVBoxLayout(section);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(8);
    auto *head = new QHBoxLayout;
    m_spoolerLabel = settingsCaption(section);
    head->addWidget(m_spoolerLabel, 1);
    m_refresh = new OfficeIconButton(kit::icon::refresh, 22, rgba(palette::officeText), 20, section);
    m_refresh->setObjectName(QStringLiteral("printerRefresh"));
    // refresh() disables this button while the installed list is unknown, so a click cannot start
    // a second reading during the first.
    connect(m_refresh, &QAbstractButton::clicked, this, [this] { readInstalled(); });
    head->addWidget(m_refresh);
    col->addLayout(head);
    m_spoolerSpinner = new OfficeSpinner(palette::accent, 28, 3, section);
    col->addWidget(m_spoolerSpinner, 0, Qt::AlignHCenter);
    m_choiceColumn = new QVBoxLayout;
    m_choiceColumn->setSpacing(8);
    col->addLayout(m_choiceColumn);
    m_noneInstalled = wrappedLabel(QString(), 14, 400, palette::error, section);
    m_noneInstalled->setObjectName(QStringLiteral("printerNoneInstalled"));
    col->addWidget(m_noneInstalled);
    m_spoolerHint = wrappedLabel(QString(), 13, 400, palette::officeSecondary, section);
    col->addWidget(m_spoolerHint);
    return section;
}

// A network printer can be picked from the search results or typed in. Both ways end in the form's
// host, so a picked result also appears in the text field.
QWidget *PrinterSettingsScreen::buildNetworkSection()
{
    auto *section = new QWidget;
    auto *col = new QVBoxLayout(section);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(8);
    m_networkHint = wrappedLabel(QString(), 13, 400, palette::officeSecondary, section);
    col->addWidget(m_networkHint);
    auto *scanRow = new QHBoxLayout;
    m_scanButton = settingsOutlinedButton(section);
    m_scanButton->setObjectName(QStringLiteral("printerScan"));
    connect(m_scanButton, &QAbstractButton::clicked, this, [this] { scan(); });
    scanRow->addWidget(m_scanButton, 1);
    m_scanSpinner = new OfficeSpinner(palette::accent, 20, 2.5, section);
    scanRow->addWidget(m_scanSpinner);
    col->addLayout(scanRow);
    m_scanNote = wrappedLabel(QString(), 14, 400, palette::error, section);
    m_scanNote->setObjectName(QStringLiteral("printerScanNote"));
    col->addWidget(m_scanNote);
    m_foundColumn = new QVBoxLayout;
    m_foundColumn->setSpacing(8);
    col->addLayout(m_foundColumn);

    m_hostLabel = settingsCaption(section);
    col->addWidget(m_hostLabel);
    m_host = settingsLineEdit(QStringLiteral("192.168.1.50"), section);
    m_host->setObjectName(QStringLiteral("printerHost"));
    connect(m_host, &QLineEdit::textChanged, m_form, &PrinterSettingsForm::setHost);
    col->addWidget(settingsFieldWithClear(m_host, section));
    m_portLabel = settingsCaption(section);
    col->addWidget(m_portLabel);
    m_port = settingsLineEdit(QStringLiteral("9100"), section);
    m_port->setObjectName(QStringLiteral("printerPort"));
    // This is a hint for on-screen keyboards and does not filter what is typed or pasted. The form
    // therefore receives the port as text.
    m_port->setInputMethodHints(Qt::ImhDigitsOnly);
    connect(m_port, &QLineEdit::textChanged, m_form, &PrinterSettingsForm::setPort);
    col->addWidget(settingsFieldWithClear(m_port, section));
    return section;
}

// Sets the texts that depend on the language alone. Those that also depend on state, such as the
// tile notes and the scan button, are set by the closing refresh().
void PrinterSettingsScreen::retranslate()
{
    const DeviceL &t = deviceL();
    const SpoolerTexts spooler = spoolerTexts();
    m_connectionLabel->setText(t.printerConnection);
    m_connection->setLabels({spooler.connection, t.printerNetwork});
    m_spoolerLabel->setText(spooler.section);
    m_refresh->setToolTip(t.printerRefresh);
    m_noneInstalled->setText(spooler.none);
    m_spoolerHint->setText(spooler.hint);
    m_networkHint->setText(t.printerNetworkHint);
    m_hostLabel->setText(t.printerIp);
    m_portLabel->setText(t.printerPort);
    m_widthLabel->setText(t.printerPaperWidth);
    m_width->setLabels({QStringLiteral("58 ") + t.printerMm, QStringLiteral("80 ") + t.printerMm});
    m_save->setText(t.printerSave);
    m_test->setText(t.printerTest);
    refresh();
}

// Derives the whole display from the form, so it can run after any change and as often as needed.
// It changes existing widgets where it can instead of building new ones.
void PrinterSettingsScreen::refresh()
{
    const DeviceL &t = deviceL();
    const SpoolerTexts spooler = spoolerTexts();
    const PrinterSettingsForm &f = *m_form;
    m_connection->setSelected(f.useWindows);
    m_spoolerSection->setVisible(f.useWindows);
    m_networkSection->setVisible(!f.useWindows);
    m_width->setSelected(f.width);
    m_save->setEnabled(!f.testing);
    m_test->setEnabled(!f.testing);

    // Spooler choices, updated in place where the names stay.
    const bool reading = !f.installed.has_value();
    // An installed list without a value means the reading is still under way; an empty list means
    // it finished and found nothing. The spinner belongs to the first case.
    m_refresh->setEnabled(!reading);
    m_spoolerSpinner->setVisible(reading);
    // While reading, the list of names is empty, so the loop below removes the old tiles until the
    // answer arrives.
    const QStringList names = reading ? QStringList() : f.choices();
    while (m_choices.size() > names.size())
        delete m_choices.takeLast();
    // Tiles are reused by position. With two tiles and three names, the first two get new texts
    // and the third is created when i reaches 2.
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (i == m_choices.size()) {
            auto *tile = new ChoiceTile(QChar(), names[i], m_spoolerSection);
            tile->setObjectName(QStringLiteral("printerChoice"));
            // The name is read from the tile at the click, not captured here, because a later
            // refresh may give this tile another name.
            connect(tile, &QAbstractButton::clicked, this, [this, tile] { m_form->choose(tile->text()); });
            m_choiceColumn->addWidget(tile);
            // A child added to a parent that is already on screen starts hidden, so it is shown
            // here.
            tile->show();
            m_choices.append(tile);
        }
        ChoiceTile *tile = m_choices[i];
        tile->setText(names[i]);
        // A listed name that the spooler does not report stays selectable but carries the missing
        // note. An empty note clears one left from the tile's earlier name.
        tile->setNote(f.isInstalled(names[i]) ? QString() : spooler.missing);
        tile->setChosen(names[i] == f.windowsPrinter);
    }
    m_noneInstalled->setVisible(!reading && names.isEmpty());

    // Network search.
    m_scanButton->setEnabled(!f.scanning);
    m_scanButton->setText(f.scanning ? t.printerScanning : t.printerScan);
    m_scanSpinner->setVisible(f.scanning);
    const QStringList found = f.found.value_or(QStringList());
    // Three states are told apart: no result hides the note, an empty result shows the "none" text
    // in the error colour, and a non-empty one shows the "found" text in the normal colour.
    m_scanNote->setVisible(f.found.has_value());
    if (f.found) {
        m_scanNote->setText(found.isEmpty() ? t.printerScanNone : t.printerScanFound);
        QPalette p = m_scanNote->palette();
        p.setColor(QPalette::WindowText, rgba(found.isEmpty() ? palette::error : palette::officeText));
        m_scanNote->setPalette(p);
    }
    while (m_found.size() > found.size())
        delete m_found.takeLast();
    for (qsizetype i = 0; i < found.size(); ++i) {
        if (i == m_found.size()) {
            auto *tile = new ChoiceTile(kit::icon::print, found[i], m_networkSection);
            tile->setObjectName(QStringLiteral("printerFound"));
            // Takes over the host alone; the port stays as entered.
            connect(tile, &QAbstractButton::clicked, this, [this, tile] { m_form->setHost(tile->text()); });
            m_foundColumn->addWidget(tile);
            tile->show();
            m_found.append(tile);
        }
        m_found[i]->setText(found[i]);
        // The trimmed host is compared, so an address typed by hand also marks its tile.
        m_found[i]->setChosen(found[i] == f.host.trimmed());
    }
    // The fields follow the form without losing the caret while typing.
    if (m_host->text() != f.host)
        m_host->setText(f.host);
    // setText() moves the caret to the end and emits textChanged, which goes back to the form.
    // Comparing first avoids both when the texts agree, and it ends the round trip after one pass.
    if (m_port->text() != f.port)
        m_port->setText(f.port);

    // During a test print the guard loses its save action, in line with the disabled save button.
    // Afterwards it is put back once; canSave() keeps later refreshes from setting it again.
    if (m_guard) {
        if (f.testing)
            m_guard->setSaveAction({});
        else if (!m_guard->canSave())
            m_guard->setSaveAction([this]() -> QCoro::Task<> { co_await save(); });
    }
}

// A widget can be shown many times. The flag limits loading to the first, so coming back to the
// screen does not overwrite edits with the stored values.
void PrinterSettingsScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_loaded)
        return;
    m_loaded = true;
    // The stored settings go in first, so the form already knows the saved printer when the
    // installed names arrive.
    load();
    readInstalled();
}

// Makes the present snapshot the baseline against which the guard measures edits. It has to follow
// the change to the form or the save it belongs to.
void PrinterSettingsScreen::rebase()
{
    UnsavedGuard::rebase(m_guard->child());
}

void PrinterSettingsScreen::load()
{
    m_form->fill(PrinterSettings::load());
    rebase();
}

// The screen may be gone when the spooler answers, so self is checked before any member is used.
// When takeInstalled() returns true the baseline is moved, and what the form holds then does not
// count as a user's edit.
QCoro::Task<> PrinterSettingsScreen::readInstalled()
{
    QPointer<PrinterSettingsScreen> self(this);
    m_form->startReadingInstalled();
    const QStringList names = co_await Spooler::instance().list();
    if (!self)
        co_return;
    if (m_form->takeInstalled(names))
        rebase();
}

QCoro::Task<> PrinterSettingsScreen::scan()
{
    QPointer<PrinterSettingsScreen> self(this);
    m_form->startScan();
    // The port is read when the search starts; typing another one later does not affect the search
    // already running.
    const QStringList found = co_await m_discovery.scan(m_form->portNumber());
    if (!self)
        co_return;
    m_form->takeFound(found);
}

// Nothing is awaited here, so the work is finished when the call returns. It is a coroutine so
// that the guard's save action can await it.
QCoro::Task<> PrinterSettingsScreen::save()
{
    m_form->settings().save();
    rebase();
    showVelkToast(this, deviceL().printerSaved, ToastKind::Success);
    co_return;
}

QCoro::Task<> PrinterSettingsScreen::testPrint()
{
    QPointer<PrinterSettingsScreen> self(this);
    // Set before the first wait, so that refresh() has disabled both buttons by the time the user
    // can click again.
    m_form->setTesting(true);
    // The test uses and keeps what is on the screen.
    const PrinterSettings settings = m_form->settings();
    settings.save();
    // The settings are stored before printing, so the baseline moves now and they stay saved even
    // if the print fails.
    rebase();
    try {
        co_await ReceiptPrinter::printLines(
            settings, PrinterSettingsForm::testSlip(settings.width, Clock::instance().now()),
            OfflineStore::instance().menu());
        if (self)
            showVelkToast(self, deviceL().printerTestSent, ToastKind::Success);
    } catch (const PrinterException &e) {
        // A printer failure is an expected outcome: it becomes a toast, and control goes on to the
        // reset at the end.
        if (self)
            showVelkToast(self, e.message(), ToastKind::Error);
    } catch (...) {
        // Other exceptions leave the function through the rethrow and never reach the final reset,
        // so the testing state is cleared here as well.
        if (self)
            m_form->setTesting(false);
        throw;
    }
    if (self)
        m_form->setTesting(false);
}

} // namespace velk::printing
