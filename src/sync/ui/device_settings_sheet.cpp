/*
 * Builds the device settings as one scrolling column and shows it in a modal inside a guard for
 * unsaved changes. The constructor creates most labels without text; retranslate() fills them and
 * then runs showNetwork() and showAbout() for the parts that also depend on live state. Changes of
 * the hub and of the form's search state lead back to showNetwork(), changes of the store to
 * showAbout(). The switch writes to the hub at once, while a typed address stays in the form until
 * a search or the Enter key hands it on. The find button and the guard's save both end in
 * findHub().
 */
#include "sync/ui/device_settings_sheet.h"

#include "core/http/http.h"
#include "core/locale_controller.h"
#include "core/menu/menu.h"
#include "i18n/current_language.h"
#include "i18n/device_l.h"
#include "kit/content_scroll.h"
#include "kit/flow_layout.h"
#include "kit/fonts.h"
#include "kit/icons.h"
#include "kit/keyboard/virtual_keyboard.h"
#include "kit/kit_button.h"
#include "kit/modal.h"
#include "kit/navigator.h"
#include "kit/plain_label.h"
#include "kit/retranslate.h"
#include "kit/theme.h"
#include "kit/till/chip.h"
#include "kit/till/screen_settings.h"
#include "kit/till/till_controls.h"
#include "kit/toggle_switch.h"
#include "kit/unsaved_guard.h"
#include "shell/startup.h"
#include "sync/device_settings_form.h"
#include "sync/lan_hub.h"
#include "sync/offline_store.h"
#include "sync/ui/settings_nav_row.h"
#include "sync/ui/sync_screen_seams.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

namespace velk::sync {

namespace {

// Also the colour showNetwork() puts back once the status is no longer an error.
constexpr QRgb kStatusGrey = palette::officeSecondary;
constexpr QRgb kFindBlue = 0xFF0071E3;
constexpr int kAboutLabelWidth = 140;

// The languages offer themselves in their own names.
const QList<QPair<QString, QString>> &languages()
{
    // Built once, at the first call, so the returned reference stays valid for the rest of the
    // run. The codes are compared with currentLanguage() and handed to setLocale(), so their
    // spelling matters; the order here is the order of the chips.
    static const QList<QPair<QString, QString>> list = {{QStringLiteral("ru"), QStringLiteral("Русский")},
                                                        {QStringLiteral("uz"), QStringLiteral("Oʻzbekcha")},
                                                        {QStringLiteral("en"), QStringLiteral("English")}};
    return list;
}

// Finds the text label inside a box made by caption(), by its object name. The callers use the
// result unchecked, so the box must have a child label named "caption".
QLabel *captionLabel(QWidget *captionBox)
{
    return captionBox->findChild<QLabel *>(QStringLiteral("caption"));
}

} // namespace

// The form is a child of the sheet and is destroyed with it. The hub is not kept here: later code
// reaches it through m_form->hub(). The store is held by reference and has to outlive the sheet.
DeviceSettingsSheet::DeviceSettingsSheet(QString locationId, LanHub &hub, OfflineStore &store,
                                         QWidget *parent)
    : QWidget(parent)
    , m_locationId(std::move(locationId))
    , m_store(store)
    , m_form(new DeviceSettingsForm(hub, this))
{
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(20, 4, 20, 20);
    column->setSpacing(8);

    // 1. The interface language.
    m_languageCaption = caption(QString(), content);
    column->addWidget(m_languageCaption);
    auto *chips = new QWidget(content);
    chips->setObjectName(QStringLiteral("languages"));
    auto *flow = new FlowLayout(chips, 8);
    for (const auto &[code, name] : languages()) {
        auto *chip = new Chip(name, std::nullopt, code == currentLanguage(), chips);
        chip->setObjectName(QStringLiteral("language_") + code);
        // The handler holds its own copy of the code, as it runs long after this loop. It does not
        // move the selection mark itself; retranslate() does that from currentLanguage().
        connect(chip, &QAbstractButton::clicked, this,
                [code = code] { LocaleController::instance().setLocale(code); });
        flow->addWidget(chip);
        m_languages.append({code, chip});
    }
    column->addWidget(chips);

    // 2 and 3. The screen settings over the sheet; the printer as a page.
    column->addSpacing(8);
    m_screenRow = new SettingsNavRow(QChar(0xe262), content); // text fields
    m_screenRow->setObjectName(QStringLiteral("screenRow"));
    connect(m_screenRow, &QAbstractButton::clicked, this, [this] { showScreenSettings(this); });
    column->addWidget(m_screenRow);
    m_printerRow = new SettingsNavRow(kit::icon::print, content);
    m_printerRow->setObjectName(QStringLiteral("printerRow"));
    connect(m_printerRow, &QAbstractButton::clicked, this, [this] {
        // Asked again at the click, so a click does nothing if the seams are gone by then; the
        // enabled state of the row is decided just once, here in the constructor.
        if (SyncScreenSeams *seams = syncScreenSeams())
            seams->openPrinterSettings(this);
    });
    // The printer's page belongs to a later area, reached through the seams.
    m_printerRow->setEnabled(syncScreenSeams() != nullptr);
    column->addWidget(m_printerRow);

    // 4. The local network.
    m_networkCaption = caption(QString(), content);
    column->addWidget(m_networkCaption);
    auto *switchRow = new QHBoxLayout;
    switchRow->setSpacing(12);
    auto *switchTexts = new QVBoxLayout;
    switchTexts->setSpacing(2);
    m_mainTillTitle = plainLabel(QString(), 16, 600, palette::officeText, content);
    m_mainTillHint = wrappedLabel(QString(), 13, 400, palette::officeSecondary, content);
    switchTexts->addWidget(m_mainTillTitle);
    switchTexts->addWidget(m_mainTillHint);
    switchRow->addLayout(switchTexts, 1);
    m_mainTill = new ToggleSwitch(hub.isMainTill(), content);
    m_mainTill->setObjectName(QStringLiteral("mainTill"));
    // clicked comes from the user and not from setChecked(), so when showNetwork() moves the
    // switch to follow the hub, nothing is written back to the hub.
    connect(m_mainTill, &QAbstractButton::clicked, this, [this](bool on) { m_form->hub().setMainTill(on); });
    switchRow->addWidget(m_mainTill, 0, Qt::AlignVCenter);
    column->addLayout(switchRow);
    m_status = wrappedLabel(QString(), 14, 400, kStatusGrey, content);
    m_status->setObjectName(QStringLiteral("networkStatus"));
    m_status->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(m_status);

    // A widget of its own rather than a bare layout, so that showNetwork() can hide the hint, the
    // field and the button with one call.
    m_addressRow = new QWidget(content);
    m_addressRow->setObjectName(QStringLiteral("addressRow"));
    auto *addressColumn = new QVBoxLayout(m_addressRow);
    addressColumn->setContentsMargins(0, 4, 0, 0);
    addressColumn->setSpacing(6);
    m_addressLabel = wrappedLabel(QString(), 13, 400, palette::officeSecondary, m_addressRow);
    addressColumn->addWidget(m_addressLabel);
    auto *fieldRow = new QHBoxLayout;
    fieldRow->setSpacing(8);
    m_address = new QLineEdit(m_form->address(), m_addressRow);
    m_address->setObjectName(QStringLiteral("hubAddress"));
    m_address->setPlaceholderText(QStringLiteral("192.168.1.10"));
    m_address->setMinimumHeight(48);
    kit::setFont(m_address, 16);
    VirtualKeyboard::setFieldInputType(m_address, KeyboardInputType::Url);
    // textEdited reports the user's edits but not a text set with setText(); findHub() therefore
    // copies the field into the form once more before it searches.
    connect(m_address, &QLineEdit::textEdited, this,
            [this](const QString &text) { m_form->setAddress(text); });
    // Enter submits the typed address through the form and does not go through findHub().
    connect(m_address, &QLineEdit::returnPressed, this, [this] { m_form->submitAddress(); });
    fieldRow->addWidget(m_address, 1);
    m_find = new KitButton(
        QString(), {.kind = KitButton::Kind::Filled, .fill = QColor::fromRgba(kFindBlue), .minHeight = 48});
    m_find->setObjectName(QStringLiteral("findHub"));
    connect(m_find, &QAbstractButton::clicked, this, [this] { findHub(); });
    fieldRow->addWidget(m_find);
    addressColumn->addLayout(fieldRow);
    column->addWidget(m_addressRow);

    // 5. About the device.
    m_aboutCaption = caption(QString(), content);
    column->addWidget(m_aboutCaption);
    // The row number ties three places together: these widgets, the labels in retranslate() and
    // the values in showAbout(). Row 0 is the location's name, 1 its id, 2 the server, 3 the app
    // version; a new row needs the count and both arrays changed alike.
    for (int i = 0; i < 4; ++i) {
        auto *row = new QHBoxLayout;
        row->setSpacing(8);
        QLabel *label = plainLabel(QString(), 14, 400, palette::officeSecondary, content);
        label->setFixedWidth(kAboutLabelWidth);
        QLabel *value = wrappedLabel(QString(), 14, 400, palette::officeText, content);
        value->setObjectName(QStringLiteral("about%1").arg(i));
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        row->addWidget(label, 0, Qt::AlignTop);
        row->addWidget(value, 1);
        column->addLayout(row);
        m_aboutLabels.append(label);
        m_aboutValues.append(value);
    }
    // Takes up spare height, so the sections stay together at the top of a tall sheet.
    column->addStretch(1);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(new ContentScroll(content, this));

    // With the sheet as context object, these connections end when it is destroyed, though the hub
    // and the store live on.
    connect(&hub, &LanHub::changed, this, [this] { showNetwork(); });
    connect(m_form, &DeviceSettingsForm::searchingChanged, this, [this] { showNetwork(); });
    connect(&m_store, &OfflineStore::changed, this, [this] { showAbout(); });
    // Kept last: retranslate() uses the widgets created above and indexes the about lists up to 3,
    // so these must be complete before it can run.
    bindTexts(this, [this] { retranslate(); });
}

QCoro::Task<> DeviceSettingsSheet::findHub()
{
    // A second request during a running search ends here, whether it came from the button or from
    // the guard's save.
    if (m_form->searching())
        co_return;
    m_form->setAddress(m_address->text());
    // No member is used after this wait.
    co_await m_form->findHub();
}

void DeviceSettingsSheet::retranslate()
{
    const DeviceL &t = deviceL();
    captionLabel(m_languageCaption)->setText(t.interfaceLanguage);
    // The chip keeps its own text, since a language's name is not translated; what changes is
    // which chip is marked as selected.
    for (const auto &[code, chip] : m_languages)
        chip->setData(chip->text(), std::nullopt, code == currentLanguage());
    m_screenRow->setTexts(t.screen, t.screenHint);
    m_printerRow->setTexts(t.receiptPrinter, t.receiptPrinterHint);
    captionLabel(m_networkCaption)->setText(t.localNetwork);
    m_mainTillTitle->setText(t.mainTill);
    m_mainTillHint->setText(t.mainTillHint);
    m_addressLabel->setText(t.mainTillAddressHint);
    m_find->setText(t.find);
    captionLabel(m_aboutCaption)->setText(t.aboutDevice);
    // In the order of the about rows; pointers spare copying the texts.
    const QString *labels[] = {&t.location, &t.locationId, &t.server, &t.appVersion};
    for (int i = 0; i < 4; ++i)
        m_aboutLabels[i]->setText(*labels[i]);
    // The status text and the placeholder for an empty value are worded in the current language
    // too, so both parts are shown afresh.
    showNetwork();
    showAbout();
}

void DeviceSettingsSheet::showNetwork()
{
    const LanHub &hub = m_form->hub();
    const bool main = hub.isMainTill();
    // The hub decides the switch's position; it is touched when the two differ, for instance after
    // the role was changed elsewhere.
    if (m_mainTill->isChecked() != main)
        m_mainTill->setChecked(main);
    const DeviceSettingsForm::Status status = m_form->status();
    m_status->setText(status.text);
    setTextColour(m_status, status.error ? palette::error : kStatusGrey);
    // A main till does not look for another one, so the address row is shown for the other tills
    // alone.
    m_addressRow->setVisible(!main);
    m_find->setEnabled(!m_form->searching());
    // There is no guard while the sheet stands outside one, as during its construction in
    // showDeviceSettings(); the guard made there receives its first save action through its
    // constructor.
    if (UnsavedGuard *guard = UnsavedGuard::enclosing(this)) {
        // The action is kept by the guard and may be called after the sheet is gone; it then does
        // nothing.
        QPointer<DeviceSettingsSheet> self(this);
        // Saving is offered only while no search runs.
        guard->setSaveAction(m_form->searching() ? UnsavedGuard::SaveAction()
                                                 : UnsavedGuard::SaveAction([self]() -> QCoro::Task<> {
                                                       if (self)
                                                           co_await self->findHub();
                                                   }));
    }
}

void DeviceSettingsSheet::showAbout()
{
    const DeviceL &t = deviceL();
    // Holding the shared pointer keeps this menu alive while its name is read, even if the store
    // takes a new one.
    const std::shared_ptr<const Menu> menu = m_store.menu();
    // No menu, a menu without a location name and an empty name all show the placeholder.
    const QString name =
        menu && menu->locationName && !menu->locationName->isEmpty() ? *menu->locationName : t.emptyValue;
    QString version = t.emptyValue;
    // Version "2.1" with build "57" would read "2.1 (57)"; with nothing announced the placeholder
    // stays.
    if (const auto announced = startup::announcedVersion())
        version = announced->version + QStringLiteral(" (") + announced->build + u')';
    const QString values[] = {name, m_locationId, velkHttp().identity().base(), version};
    for (int i = 0; i < 4; ++i) {
        // The store may change for reasons that have nothing to do with these rows; labels whose
        // value is the same are left alone.
        if (m_aboutValues[i]->text() != values[i])
            m_aboutValues[i]->setText(values[i]);
    }
}

// The hub and the store are captured by reference, so both must stay valid until the modal has
// closed; the location id is copied.
QCoro::Task<> showDeviceSettings(QWidget *context, QString locationId, LanHub &hub, OfflineStore &store)
{
    // A local: a temporary std::function inside co_await is destroyed twice.
    const ModalBuilder builder = [locationId, &hub, &store](QWidget *modal) -> QWidget * {
        auto *sheet = new DeviceSettingsSheet(locationId, hub, store);
        // The title follows a language chosen on the sheet itself.
        bindTexts(sheet, [header = QPointer<QWidget>(modal)] {
            // The title belongs to the modal, not to the sheet, and is looked up by object name
            // each time. If the modal or the label is missing, the text is left as it is.
            if (auto *title = header ? header->findChild<QLabel *>(QStringLiteral("modalTitle")) : nullptr)
                title->setText(deviceL().deviceSettings);
        });
        QPointer<DeviceSettingsSheet> guarded(sheet);
        // The guard wraps the sheet and reads the form's state through the first function, which
        // gives an empty snapshot once the sheet is gone. The second function is the save: it runs
        // the same search as the button.
        auto *guard =
            new UnsavedGuard([guarded] { return guarded ? guarded->form()->snapshot() : Snapshot(); },
                             [guarded]() -> QCoro::Task<> {
                                 if (guarded)
                                     co_await guarded->findHub();
                             },
                             sheet, modal);
        // The modal receives the guard as its content, with the sheet inside it.
        return guard;
    };
    const ModalOptions options{.title = deviceL().deviceSettings, .showClose = true, .maxHeightFactor = 0.92};
    co_await openCenteredModal(context, builder, 440, options);
}

} // namespace velk::sync
