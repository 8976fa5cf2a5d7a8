/*
 * Edits one station's name and printers in a draft and returns the outcome to whoever opened the
 * form. Each control writes its value into m_draft and then calls follow(), which shows the
 * section for the chosen kind of printer and offers or withholds saving. The list of installed
 * printers arrives separately through takePrinters(), so the form opens without waiting for it.
 * open() puts the form on a page and waits; save() and askDelete() end that wait by closing the
 * page with a StationResult.
 */
#include "kitchen/ui/station_form.h"

#include "i18n/kitchen_stations_l.h"
#include "i18n/string_table.h"
#include "kit/confirm_action.h"
#include "kit/navigator.h"
#include "kit/office/office_choice_chips.h"
#include "kit/office/office_field.h"
#include "kit/office/office_form_columns.h"
#include "kit/office/office_form_page.h"
#include "kit/office/office_spinner.h"
#include "kit/office/settings_controls.h"
#include "kit/plain_label.h"
#include "kit/screen_log.h"
#include "kit/screen_places.h"
#include "kit/theme.h"
#include "kit/toggle_switch.h"
#include "platform/spooler.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QVBoxLayout>

namespace velk::kitchen {

namespace {

// QLineEdit counts this in UTF-16 units and applies it to text set from code as well as to typing.
constexpr int kNameLimit = 40;
constexpr int kPortWidth = 110;

QWidget *column(const QList<QWidget *> &children, int spacing, QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    // Adding a child to the layout makes it a child of the box, so hiding the box hides the whole
    // group while each child keeps its own visible or hidden state. The printer section depends on
    // that.
    for (QWidget *child : children)
        layout->addWidget(child);
    return box;
}

QLabel *note(const QString &text, QWidget *parent)
{
    return wrappedLabel(text, 13, 400, palette::officeSecondary, parent);
}

// An address (a host name as well as an IPv4 address) beside its port.
// The address asks the on-screen keyboard for digits with a point.
QWidget *printerRow(QLineEdit *&ip, QLineEdit *&port, const QString &ipHint, const QString &name,
                    QWidget *parent)
{
    const KitchenStationsL &t = kitchenStationsL();
    auto *row = new QWidget(parent);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(12);
    // ip and port are references to the caller's pointers, so this fills the form's members; they
    // must not be used before the row has been made.
    ip = settingsLineEdit(ipHint, row);
    ip->setObjectName(name + QStringLiteral("Ip"));
    ip->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9A-Za-z.\\-]*")), ip));
    ip->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    line->addWidget(new OfficeField(t.ipLabel, settingsFieldWithClear(ip, row), row), 1);
    port = settingsLineEdit(QString(), row);
    port->setObjectName(name + QStringLiteral("Port"));
    port->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), port));
    port->setInputMethodHints(Qt::ImhDigitsOnly);
    auto *portField = new OfficeField(t.portLabel, port, row);
    portField->setFixedWidth(kPortWidth);
    line->addWidget(portField);
    return row;
}

// The spooler's queues for the form, if it is still open when they arrive.
QCoro::Task<> listPrinters(QPointer<StationForm> form)
{
    QStringList names;
    try {
        names = co_await Spooler::instance().list();
    } catch (const std::exception &) {
        // Offered as none installed: the form says so in red.
    }
    // Called even when the listing failed. The empty list then counts as an answer and ends the
    // spinner, which a missing call would leave turning.
    if (form)
        form->takePrinters(names);
}

} // namespace

StationForm::StationForm(std::optional<KitchenStationConfig> station, QWidget *parent)
    : QWidget(parent)
    , m_draft(std::move(station))
{
    setObjectName(QStringLiteral("stationForm"));
    const KitchenStationsL &t = kitchenStationsL();

    // The fields are filled from the draft before they are bound to it further down. Bound
    // earlier, the first setText() would call follow() while the sections it shows and hides do
    // not exist yet.
    m_name = settingsLineEdit(QString(), this);
    m_name->setObjectName(QStringLiteral("stationNameEdit"));
    m_name->setMaxLength(kNameLimit);
    m_name->setText(m_draft.name);
    auto *nameField = new OfficeField(t.nameLabel, settingsFieldWithClear(m_name, this), this);

    m_mode = new OfficeChoiceChips(
        {{true, t.usbMode}, {false, t.networkMode}}, m_draft.usb,
        [this](const QVariant &usb) {
            m_draft.usb = usb.toBool();
            follow();
        },
        this);
    m_mode->setObjectName(QStringLiteral("stationMode"));

    // The spooler's queues: a spinner until listed, then the list or the
    // note that there is none.
    m_spinner = new OfficeSpinner(palette::accent, 28, 3, this);
    m_printerBox = settingsDropDown(this);
    m_printerBox->setObjectName(QStringLiteral("stationPrinterBox"));
    // activated comes only from a choice by the user. Refilling the box in placePrinters()
    // therefore cannot overwrite the chosen printer in the draft, as a signal for every index
    // change would.
    connect(m_printerBox, &QComboBox::activated, this, [this](int index) {
        m_draft.windowsPrinter = m_printerBox->itemText(index);
        follow();
    });
    m_printerField = new OfficeField(t.windowsPrinterLabel, m_printerBox, this);
    m_noPrinters = wrappedLabel(t.noWindowsPrinters, 14, 400, palette::error, this);
    m_noPrinters->setObjectName(QStringLiteral("stationNoPrinters"));
    m_spoolerSection = column({m_spinner, m_printerField, m_noPrinters}, 8, this);
    // The cast holds because column() always gives its box a QVBoxLayout. Only the spinner is
    // centred; the field and the note keep the full width.
    static_cast<QVBoxLayout *>(m_spoolerSection->layout())->setAlignment(m_spinner, Qt::AlignHCenter);

    QWidget *mainRow = printerRow(m_ip, m_port, QString(), QStringLiteral("station"), this);
    m_ip->setText(m_draft.ip);
    m_port->setText(m_draft.port);
    m_networkSection = column({mainRow, note(t.ipEmptyHint, this)}, 6, this);

    m_combined = new ToggleSwitch(m_draft.combined, this);
    m_combined->setObjectName(QStringLiteral("stationCombined"));
    connect(m_combined, &QAbstractButton::toggled, this, [this](bool on) {
        m_draft.combined = on;
        follow();
    });
    QWidget *combined =
        column({settingsSwitchRow(t.combinedLabel, m_combined, this), note(t.combinedHint, this)}, 2, this);

    QWidget *dupRow =
        printerRow(m_dupIp, m_dupPort, QStringLiteral("192.168.1.51"), QStringLiteral("duplicate"), this);
    m_dupIp->setText(m_draft.dupIp);
    m_dupPort->setText(m_draft.dupPort);
    QLabel *backupHeading = plainLabel(t.backupSection, 15, 700, palette::officeText, this);
    backupHeading->setWordWrap(true);
    QWidget *backupRow =
        printerRow(m_backupIp, m_backupPort, QStringLiteral("192.168.1.52"), QStringLiteral("backup"), this);
    m_backupIp->setText(m_draft.backupIp);
    m_backupPort->setText(m_draft.backupPort);

    auto *columns = new OfficeFormColumns(
        {nameField, m_mode, m_spoolerSection, m_networkSection, combined},
        {note(t.duplicateHint, this), dupRow, backupHeading, note(t.backupHint, this), backupRow},
        t.printerSection, t.duplicateSection, this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(columns);

    // Ties a line edit to one text member of the draft, named by a pointer to member. textChanged
    // also fires when code changes the text, so a field emptied by other means than typing still
    // reaches the draft.
    const auto bind = [this](QLineEdit *edit, QString StationDraft::*field) {
        connect(edit, &QLineEdit::textChanged, this, [this, field](const QString &text) {
            m_draft.*field = text;
            follow();
        });
    };
    bind(m_name, &StationDraft::name);
    bind(m_ip, &StationDraft::ip);
    bind(m_port, &StationDraft::port);
    bind(m_dupIp, &StationDraft::dupIp);
    bind(m_dupPort, &StationDraft::dupPort);
    bind(m_backupIp, &StationDraft::backupIp);
    bind(m_backupPort, &StationDraft::backupPort);

    if (m_draft.isNew()) {
        // The form is not on a page yet while it is being constructed. The zero timer puts the
        // focus off until control is back in the event loop, and its context object drops the call
        // if the edit is gone by then.
        QTimer::singleShot(0, m_name, [edit = QPointer<QLineEdit>(m_name)] {
            if (edit)
                edit->setFocus();
        });
    }
    // No printers are known at this point, so this shows the spinner, and follow() then hides the
    // section that does not fit the draft.
    placePrinters();
    follow();
}

void StationForm::takePrinters(const QStringList &installed)
{
    // From here on the optional holds a value, even an empty list, and that is how the form tells
    // "none found" from "not listed yet".
    m_draft.printers = installed;
    placePrinters();
    follow();
}

void StationForm::placePrinters()
{
    // One of three things shows: the spinner before the list arrives, the drop-down when there is
    // something to offer, or the note when there is not. The test is on what the draft offers, not
    // on the installed list itself.
    const bool listed = m_draft.printers.has_value();
    const QStringList offered = m_draft.offeredPrinters();
    m_spinner->setVisible(!listed);
    m_printerField->setVisible(listed && !offered.isEmpty());
    m_noPrinters->setVisible(listed && offered.isEmpty());
    if (!listed)
        return;
    QStringList shown;
    for (int i = 0; i < m_printerBox->count(); ++i)
        shown.append(m_printerBox->itemText(i));
    // The box is rebuilt only if its entries differ, so a repeated call with the same printers
    // leaves it alone.
    if (shown != offered) {
        m_printerBox->clear();
        m_printerBox->addItems(offered);
    }
    // Nothing shown while no queue is chosen.
    m_printerBox->setCurrentIndex(offered.indexOf(m_draft.windowsPrinter));
}

void StationForm::follow()
{
    // What a save would send, for support logs and the end-to-end roads.
    const KitchenStationConfig c = m_draft.config();
    qCInfo(lcScreen).noquote() << "station fields:"
                               << QStringList{c.name, c.printerIp, QString::number(c.printerPort),
                                              c.windowsPrinter.value_or(QString())}
                                      .join(QStringLiteral(" | "));
    // The chips are set from the draft, which stays the one source for the mode, and the two
    // sections are always opposites of each other.
    m_mode->setSelected(m_draft.usb);
    m_spoolerSection->setVisible(m_draft.usb);
    m_networkSection->setVisible(!m_draft.usb);
    // During construction the form has no page around it and this step is skipped, which is why
    // open() calls follow() once more.
    if (OfficeFormPage *form = OfficeFormPage::of(this))
        form->offerSave(m_draft.canSave(), this, [this] { save(); });
}

void StationForm::save()
{
    // Tested again at the tap, since the callback was handed out by an earlier follow().
    if (!m_draft.canSave())
        return;
    // Closing with a value is what resumes the wait in open().
    if (Navigator *navigator = Navigator::of(this))
        navigator->popFromWith(this, StationResult{.config = m_draft.config(), .deleted = false});
}

QCoro::Task<> StationForm::askDelete()
{
    // A new station has nothing stored to delete.
    if (!m_draft.station())
        co_return;
    QPointer<StationForm> self(this);
    const KitchenStationsL &t = kitchenStationsL();
    ConfirmRequest question;
    // The stored name, not the one being typed.
    question.title = fmt(t.deleteConfirm, {{QStringLiteral("name"), m_draft.station()->name}});
    question.confirmLabel = t.deleteAction;
    question.cancelLabel = t.cancel;
    question.danger = true;
    question.light = true;
    const bool confirmed = co_await confirmAction(this, std::move(question));
    // The form may have been closed while the question was open, so self is tested before anything
    // else is touched.
    if (!self || !confirmed)
        co_return;
    // The result carries no configuration; the caller knows which station it opened and deletes
    // that one.
    if (Navigator *navigator = Navigator::of(self))
        navigator->popFromWith(self.data(), StationResult{.config = std::nullopt, .deleted = true});
}

QCoro::Task<std::optional<StationResult>> StationForm::open(QWidget *context,
                                                            std::optional<KitchenStationConfig> station)
{
    // Without a navigator there is nowhere to show the form, and the caller gets the same empty
    // result as for a form that changed nothing.
    Navigator *navigator = Navigator::of(context);
    if (!navigator)
        co_return std::nullopt;
    const KitchenStationsL &t = kitchenStationsL();
    // Noted before the station is moved into the form; it decides the title and whether deleting
    // is offered.
    const bool existing = station.has_value();
    auto *form = new StationForm(std::move(station));
    // The page's callbacks hold this guarded pointer and not the bare one, so a call after the
    // form is gone does nothing or yields an empty snapshot.
    QPointer<StationForm> live(form);
    OfficeFormSettings settings{.snapshot = [live] { return live ? live->draft().snapshot() : Snapshot(); },
                                .title = existing ? t.station : t.newStation,
                                .saveLabel = t.save,
                                .backLabel = t.cancel,
                                .maxWidth = 1000};
    if (existing) {
        settings.deleteLabel = t.deleteAction;
        settings.onDelete = [live] {
            if (live)
                live->askDelete();
        };
    }
    auto *page = new OfficeFormPage(std::move(settings), form);
    page->setObjectName(QStringLiteral("stationFormPage"));
    new ScreenPlaces(page, QStringLiteral("station form"), [](const QString &name) {
        return name == u"stationNameEdit" || name == u"stationIp" || name == u"stationPort" ||
               name == u"formSave";
    });
    form->follow();
    // Started but not awaited: the page opens at once and the printers are filled in when they
    // come.
    listPrinters(live);
    co_return co_await navigator->push<StationResult>(page);
}

} // namespace velk::kitchen
