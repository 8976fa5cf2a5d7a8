/*
 * Builds the settings form and keeps its widgets in step with the SettingsPage behind it. Edits go
 * straight from the fields, switches and drop-downs into m_page->org and m_page->location. Loaded
 * values come back through the page's signals: orgFilled and locationFilled copy the structs into
 * the widgets, while changed runs refresh, which derives what is visible, editable and saveable
 * from the page's state. m_filling is set while code fills the widgets, so that their change
 * signals are not taken for edits. Loading starts at the first show; save and pick are coroutines
 * that may outlast the screen.
 */
#include "office/ui/settings_screen.h"

#include "i18n/device_links_l.h"
#include "i18n/settings_l.h"
#include "kit/fonts.h"
#include "kit/icons.h"
#include "kit/links/device_links_card.h"
#include "kit/office/bar_button.h"
#include "kit/office/office_app_bar.h"
#include "kit/office/office_footer_bar.h"
#include "kit/office/office_form_card.h"
#include "kit/office/office_list_body.h"
#include "kit/office/office_load_error.h"
#include "kit/office/office_lock_action.h"
#include "kit/office/office_spinner.h"
#include "kit/office/office_width_box.h"
#include "kit/office/settings_controls.h"
#include "kit/plain_label.h"
#include "kit/retranslate.h"
#include "kit/screen_log.h"
#include "kit/screen_places.h"
#include "kit/theme.h"
#include "kit/toast_handle.h"
#include "kit/toggle_switch.h"
#include "kit/unsaved_guard.h"
#include "office/settings_field_rules.h"
#include "office/settings_page.h"
#include "sync/offline_store.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpressionValidator>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace velk::office {

namespace {

constexpr QRgb kSaveBlue = 0xff0a84ff;
// Replaces the plain check on the save button once the page reports its values as saved; refresh
// switches between the two.
constexpr QChar kCheckFilled{0xe86c};

// Adding the children to the column also makes them children of the new box, so rows built without
// a parent get their owner here.
QWidget *stacked(QWidget *parent, const QList<QWidget *> &children, int spacing = 6)
{
    auto *box = new QWidget(parent);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);
    for (QWidget *child : children)
        column->addWidget(child);
    return box;
}

// The items in their order, the current one chosen: none ("") chooses the
// item of none, a value outside the items an empty choice.
void setChoices(QComboBox *box, const QList<std::pair<QString, QString>> &items,
                const std::optional<QString> &current)
{
    box->clear();
    for (const auto &[label, value] : items)
        box->addItem(label, value);
    // findData gives -1 for a value that no item holds, and index -1 leaves the box without a
    // choice. A stored value missing from the items therefore shows as blank, not as the first
    // item.
    box->setCurrentIndex(box->findData(current.value_or(QString())));
}

// The way back from setChoices: an item with empty data, or an index outside the list, becomes
// nullopt, so "no choice" is kept as an absent value and not as an empty string.
std::optional<QString> chosen(QComboBox *box, int index)
{
    const QString value = box->itemData(index).toString();
    return value.isEmpty() ? std::nullopt : std::optional(value);
}

} // namespace

// The order matters: m_page comes first because buildForm binds fields to addresses inside it, and
// the form, save button and guard must all exist before retranslate, whose refresh uses every one
// of them. The user is not moved into the page, since its id is still needed for the lock action.
SettingsScreen::SettingsScreen(ServiceClient api, RosterUser user, QString title, QWidget *parent)
    : OfficePage(parent)
    , m_page(new SettingsPage(OfflineStore::instance(), std::move(api), user, this))
{
    setObjectName(QStringLiteral("settingsScreen"));
    applyTheme(this, officeLightTheme(themeOf(this)));
    auto *inner = new QWidget;
    auto *column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_title = officeAppBar(
        title, {.actions = {officeLockAction({.light = true, .userId = user.id})}, .light = true});
    column->addWidget(m_title);

    // The loading view is added first and so is the one shown until refresh picks another; the
    // error panel joins the stack only when there is an error to show.
    m_body = new QStackedWidget(inner);
    m_loading = officeLoading(m_body);
    m_body->addWidget(m_loading);
    m_form = buildForm();
    m_body->addWidget(m_form);
    column->addWidget(m_body, 1);

    m_save = new BarButton(kit::icon::check, settingsL().save,
                           {.light = true, .colour = QColor::fromRgba(kSaveBlue)});
    m_save->setObjectName(QStringLiteral("settingsSave"));
    column->addWidget(officeFooterBar([this] { leave(); }, {.trailing = {m_save}, .light = true}));

    // The guard wraps the whole page and reads the values to compare from m_page, not from the
    // widgets, so a field has to write into the page's structs for its edit to count as unsaved.
    m_guard = new UnsavedGuard([this] { return m_page->snapshot(); }, {}, inner, this);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_guard);

    // All of these are connected before load can run, as loading waits for the first show; a
    // signal sent during loading thus finds its handler.
    connect(m_page, &SettingsPage::changed, this, &SettingsScreen::refresh);
    connect(m_page, &SettingsPage::orgFilled, this, &SettingsScreen::showOrg);
    connect(m_page, &SettingsPage::locationFilled, this, &SettingsScreen::showLocation);
    connect(m_page, &SettingsPage::baselineTaken, this, [this] { UnsavedGuard::rebase(m_guard->child()); });
    connect(m_page, &SettingsPage::failed, this,
            [this](const QString &text) { showVelkToast(this, text, ToastKind::Error); });
    bindTexts(this, [this] { retranslate(); });
    // This first run also fills the drop-downs and sets the opening state, through fillChoices and
    // refresh.
    retranslate();
    new ScreenPlaces(this);
}

SettingsScreen::~SettingsScreen() = default;

// A widget gets a show event each time it is shown again, for instance after being hidden behind
// another page. The flag keeps such a return from loading anew.
void SettingsScreen::showEvent(QShowEvent *event)
{
    OfficePage::showEvent(event);
    if (!m_loadStarted) {
        m_loadStarted = true;
        load();
    }
}

// Called at the first show and handed to the error panel as its retry action.
void SettingsScreen::load()
{
    m_page->load();
}

// Runs the setter at once and keeps it for retranslate. The list is never pruned, so a setter may
// only capture widgets that live as long as the form; the error panel, which is replaced at run
// time, stays out of it.
void SettingsScreen::translated(std::function<void()> apply)
{
    apply();
    m_texts.append(std::move(apply));
}

QLabel *SettingsScreen::caption(Text label, QWidget *parent)
{
    QLabel *text = settingsCaption(parent);
    translated([text, label] { text->setText(settingsL().*label); });
    return text;
}

// Makes the caption, the edit and its clear button as one block and appends the block to `into`,
// leaving the caller to place it in a layout. What is returned is the inner edit, not the block. A
// null label or hint is skipped. With `location` set, the edit joins m_locationInputs, which
// refresh locks and unlocks.
QLineEdit *SettingsScreen::textField(const char *name, Input input, QList<QWidget *> &into, Text label,
                                     Text hint, bool location)
{
    auto *box = new QWidget;
    QLineEdit *edit = settingsLineEdit(QString(), box);
    edit->setObjectName(QLatin1String(name));
    if (hint)
        translated([edit, hint] { edit->setPlaceholderText(settingsL().*hint); });
    if (input == Input::Percent) {
        edit->setValidator(
            new QRegularExpressionValidator(QRegularExpression(settingsPercentPattern()), edit));
        edit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    } else if (input == Input::Whole) {
        // The pattern also matches an empty text, so the field can be cleared. After "12", a typed
        // "a" is refused and "12" stays.
        edit->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
        edit->setInputMethodHints(Qt::ImhDigitsOnly);
    }
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 12);
    column->setSpacing(6);
    if (label)
        column->addWidget(caption(label, box));
    column->addWidget(settingsFieldWithClear(edit, box));
    into.append(box);
    if (location)
        m_locationInputs.append(edit);
    return edit;
}

// The box is left without items here; fillChoices adds them, because their labels change with the
// language.
QComboBox *SettingsScreen::choiceField(const char *name, QList<QWidget *> &into, Text label, bool location)
{
    QComboBox *box = settingsDropDown(nullptr);
    box->setObjectName(QLatin1String(name));
    auto *field = new QWidget;
    auto *column = new QVBoxLayout(field);
    column->setContentsMargins(0, 0, 0, 12);
    column->setSpacing(6);
    column->addWidget(caption(label, field));
    column->addWidget(box);
    into.append(field);
    if (location)
        m_locationInputs.append(box);
    return box;
}

// Creates the widgets and their wiring, but puts no values in: texts come from showOrg and
// showLocation, items from fillChoices.
QWidget *SettingsScreen::buildForm()
{
    SettingsOrgFields &org = m_page->org;
    // Writes each change of the edit into the page's field. The target is a raw address inside
    // m_page, so the page must keep its org and location objects in place and change only their
    // contents. setText emits textChanged too, hence the m_filling check.
    auto bind = [this](QLineEdit *edit, QString *target) {
        connect(edit, &QLineEdit::textChanged, this, [this, target = target](const QString &text) {
            if (m_filling)
                return;
            *target = text;
            logOrgFields();
        });
    };

    QList<QWidget *> orgCard;
    m_orgName = textField("orgName", Input::Text, orgCard, &SettingsL::orgName, nullptr, false);
    m_orgLogo =
        textField("orgLogo", Input::Text, orgCard, &SettingsL::orgLogo, &SettingsL::orgLogoHint, false);
    m_currency = choiceField("currency", orgCard, &SettingsL::currency, false);
    m_serviceCharge = textField("serviceCharge", Input::Percent, orgCard, &SettingsL::serviceCharge,
                                &SettingsL::offHint, false);
    QList<QWidget *> loyaltyCard;
    m_bonusPercent = textField("bonusPercent", Input::Percent, loyaltyCard, &SettingsL::bonusPercent,
                               &SettingsL::offHint, false);
    m_bonusMax = textField("bonusMax", Input::Percent, loyaltyCard, &SettingsL::bonusMax,
                           &SettingsL::bonusMaxHint, false);

    QList<QWidget *> telegramCard;
    auto *alertsRow = new QWidget;
    auto *alertsLine = new QHBoxLayout(alertsRow);
    alertsLine->setContentsMargins(0, 0, 0, 12);
    QLabel *alertsLabel = wrappedLabel(QString(), 15, 400, palette::officeText, alertsRow);
    translated([alertsLabel] { alertsLabel->setText(settingsL().alertsOn); });
    alertsLine->addWidget(alertsLabel, 1);
    m_alerts = new ToggleSwitch(true, alertsRow);
    m_alerts->setObjectName(QStringLiteral("alertsEnabled"));
    alertsLine->addWidget(m_alerts);
    telegramCard.append(alertsRow);
    // The chat's label reads the same in every language.
    auto *chatBox = new QWidget;
    m_chatId = settingsLineEdit(QString(), chatBox);
    m_chatId->setObjectName(QStringLiteral("telegramChatId"));
    translated([this] { m_chatId->setPlaceholderText(settingsL().optionalHint); });
    auto *chatColumn = new QVBoxLayout(chatBox);
    chatColumn->setContentsMargins(0, 0, 0, 12);
    chatColumn->setSpacing(6);
    QLabel *chatLabel = settingsCaption(chatBox);
    chatLabel->setText(QStringLiteral("Chat ID"));
    chatColumn->addWidget(chatLabel);
    chatColumn->addWidget(settingsFieldWithClear(m_chatId, chatBox));
    telegramCard.append(chatBox);
    m_alertDiscount =
        textField("alertDiscount", Input::Percent, telegramCard, &SettingsL::alertDiscount, nullptr, false);

    bind(m_orgName, &org.name);
    bind(m_orgLogo, &org.logo);
    bind(m_serviceCharge, &org.serviceCharge);
    bind(m_bonusPercent, &org.bonusPercent);
    bind(m_bonusMax, &org.bonusMax);
    bind(m_chatId, &org.chatId);
    bind(m_alertDiscount, &org.alertDiscount);
    // activated is sent only when the user chooses an item, not when code clears the box or sets
    // its index, so the drop-downs need no m_filling check.
    connect(m_currency, &QComboBox::activated, this, [this](int at) {
        m_page->org.currency = m_currency->itemData(at).toString();
        logOrgFields();
    });
    // Unlike activated, toggled also fires when setChecked changes the state in code, so this
    // handler has to check m_filling.
    connect(m_alerts, &QAbstractButton::toggled, this, [this](bool on) {
        if (m_filling)
            return;
        m_page->org.alertsOn = on;
        logOrgFields();
    });

    QList<QWidget *> fiscal;
    QWidget *locationPart = buildLocationPart();
    m_ofdProvider = choiceField("ofdProvider", fiscal, &SettingsL::ofdProvider, true);
    m_fiscalModule =
        textField("fiscalModuleId", Input::Text, fiscal, &SettingsL::fiscalModuleId, nullptr, true);
    bind(m_fiscalModule, &m_page->location.fiscalModuleId);
    connect(m_ofdProvider, &QComboBox::activated, this,
            [this](int at) { m_page->location.ofdProvider = chosen(m_ofdProvider, at); });

    // The card starts with an empty title. Its label is then looked up by object name and
    // registered with translated, so the title follows the language like the other texts.
    auto card = [this](Text title, const QList<QWidget *> &children, const char *name) {
        auto *out = new OfficeFormCard(QString(), children);
        out->setObjectName(QLatin1String(name));
        if (auto *label = out->findChild<QLabel *>(QStringLiteral("cardTitle")))
            translated([label, title] { label->setText(settingsL().*title); });
        return out;
    };
    m_fiscalCard = card(&SettingsL::fiscalCard, fiscal, "fiscalCard");
    // Created without a location; refresh gives it the id and name once one is chosen.
    m_links = new DeviceLinksCard(QString(), std::nullopt);
    m_linksCard = new OfficeFormCard(QString(), {m_links});
    m_linksCard->setObjectName(QStringLiteral("linksCard"));
    if (auto *label = m_linksCard->findChild<QLabel *>(QStringLiteral("cardTitle")))
        translated([label] { label->setText(deviceLinksL().title); });

    auto *content =
        stacked(nullptr,
                {card(&SettingsL::orgCard, orgCard, "orgCard"),
                 card(&SettingsL::loyaltyCard, loyaltyCard, "loyaltyCard"),
                 card(&SettingsL::telegramCard, telegramCard, "telegramCard"),
                 card(&SettingsL::locationCard, {locationPart}, "locationCard"), m_fiscalCard, m_linksCard},
                16);
    content->layout()->setContentsMargins(0, 20, 0, 20);
    auto *box = new OfficeWidthBox(content, kMaxWidth);
    auto *page = new QWidget;
    auto *pageColumn = new QVBoxLayout(page);
    pageColumn->setContentsMargins(16, 0, 16, 0);
    pageColumn->addWidget(box);
    // Takes up the spare height, so that a form shorter than the view stays at the top instead of
    // spreading out.
    pageColumn->addStretch(1);
    return verticalScroll(page, nullptr);
}

// The picker, the spinner and the fields share one column. refresh decides which are visible: the
// spinner until the page's capabilities are loaded, the fields after that.
QWidget *SettingsScreen::buildLocationPart()
{
    SettingsLocationFields &fields = m_page->location;
    auto *part = new QWidget;
    auto *column = new QVBoxLayout(part);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_picker = settingsDropDown(nullptr);
    m_picker->setObjectName(QStringLiteral("locationPicker"));
    m_pickerBlock = new QWidget(part);
    auto *pickerColumn = new QVBoxLayout(m_pickerBlock);
    pickerColumn->setContentsMargins(0, 0, 0, 12);
    pickerColumn->setSpacing(6);
    pickerColumn->addWidget(caption(&SettingsL::whichLocation, m_pickerBlock));
    pickerColumn->addWidget(m_picker);
    column->addWidget(m_pickerBlock);
    // Choosing the current location again does nothing; without the check it could ask about
    // discarding edits although no move was wanted.
    connect(m_picker, &QComboBox::activated, this, [this](int at) {
        const QString id = m_picker->itemData(at).toString();
        if (id != m_page->chosenId())
            pick(id);
    });

    m_locationSpinner = new OfficeSpinner(palette::actionFill, 28, 3, part);
    m_locationSpinner->setObjectName(QStringLiteral("locationSpinner"));
    m_locationSpinner->setMinimumHeight(64);
    column->addWidget(m_locationSpinner);

    QList<QWidget *> items;
    m_venueType = choiceField("venueType", items, &SettingsL::venueType, true);
    connect(m_venueType, &QComboBox::activated, this,
            [this](int at) { m_page->location.venueType = chosen(m_venueType, at); });
    // Matched to switchKeys() by position: the label at index i belongs to the key at index i. A
    // key added, removed or moved there needs the same change here, or switches get the wrong
    // label or the index runs past these twelve.
    const QList<Text> switchLabels{
        &SettingsL::tableService,        &SettingsL::waiterMode,           &SettingsL::kdsEnabled,
        &SettingsL::reservationsEnabled, &SettingsL::dirtyTableStatus,     &SettingsL::tipsEnabled,
        &SettingsL::requireTable,        &SettingsL::payBeforePreparation, &SettingsL::menuScoped,
        &SettingsL::ownDeliveryEnabled,  &SettingsL::waiterCashEnabled,    &SettingsL::roundTotals};
    for (int i = 0; i < SettingsLocationFields::switchKeys().size(); ++i) {
        const QString key = QLatin1String(SettingsLocationFields::switchKeys()[i]);
        auto *row = new QWidget;
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(0, 2, 0, 2);
        QLabel *label = wrappedLabel(QString(), 15, 400, palette::officeText, row);
        const Text text = switchLabels[i];
        translated([label, text] { label->setText(settingsL().*text); });
        line->addWidget(label, 1);
        auto *toggle = new ToggleSwitch(false, row);
        toggle->setObjectName(QStringLiteral("switch_") + key);
        line->addWidget(toggle, 0, Qt::AlignVCenter);
        // showLocation sets the switches through setChecked, which lands here too; m_filling keeps
        // those calls from being stored and logged as the user's edits.
        connect(toggle, &QAbstractButton::toggled, this, [this, key](bool on) {
            if (m_filling)
                return;
            m_page->location.switches.insert(key, on);
            qCInfo(lcScreen).noquote() << "settings: switch" << key << (on ? "on" : "off");
        });
        m_switches.insert(key, toggle);
        // textField and choiceField register their inputs themselves; the switches are built by
        // hand and must be added here, or they would stay usable while the location is not
        // editable.
        m_locationInputs.append(toggle);
        items.append(row);
    }
    // The last switch row gets a wider gap before the text fields. The list cannot be empty, as
    // the venue type was added before the loop.
    items.last()->layout()->setContentsMargins(0, 2, 0, 14);
    m_cookTime =
        textField("cookTime", Input::Whole, items, &SettingsL::cookTime, &SettingsL::cookTimeHint, true);
    m_displayLocale = choiceField("displayLocale", items, &SettingsL::displayLocale, true);
    connect(m_displayLocale, &QComboBox::activated, this,
            [this](int at) { m_page->location.displayLocale = chosen(m_displayLocale, at); });
    m_yandex =
        textField("yandexCommission", Input::Percent, items, &SettingsL::yandexCommission, nullptr, true);
    m_ownDelivery = textField("ownDeliveryCommission", Input::Percent, items,
                              &SettingsL::ownDeliveryCommission, nullptr, true);
    // Like bind in buildForm, but without logging the organisation's fields, which these edits do
    // not touch. The init capture copies the pointer out of the structured binding, so each
    // handler keeps its own target after the loop moves on.
    for (auto [edit, target] :
         {std::pair{m_cookTime, &fields.cookTime}, std::pair{m_yandex, &fields.yandexCommission},
          std::pair{m_ownDelivery, &fields.ownDeliveryCommission}}) {
        connect(edit, &QLineEdit::textChanged, this, [this, target = target](const QString &text) {
            if (!m_filling)
                *target = text;
        });
    }
    m_locationFields = stacked(part, items, 0);
    m_locationFields->setObjectName(QStringLiteral("locationFields"));
    column->addWidget(m_locationFields);
    return part;
}

void SettingsScreen::logOrgFields()
{
    // What a save would send of the organisation, for support logs and the
    // end-to-end roads: a letter typed is there once the field took it.
    qCInfo(lcScreen).noquote() << "settings fields:" << QString::fromStdString(m_page->org.toJson().dump());
}

// Item labels cannot be changed through m_texts, so the drop-downs are refilled and their choice
// is taken again from m_page. refresh comes last and sets the save button's label, which depends
// on the state as well as the language.
void SettingsScreen::retranslate()
{
    for (const std::function<void()> &apply : std::as_const(m_texts))
        apply();
    fillChoices();
    refresh();
}

// Refills the drop-downs from the current language and the page's values. It ends with m_filling
// false whatever it was before, so call it after a fill, as showOrg and showLocation do, and not
// in the middle of one.
void SettingsScreen::fillChoices()
{
    const SettingsL &t = settingsL();
    m_filling = true;
    QList<std::pair<QString, QString>> currencies;
    for (const QString &code : SettingsOrgFields::currencies())
        currencies.append({code, code});
    setChoices(m_currency, currencies, m_page->org.currency);
    // A type from venueTypes() without an entry here would be listed with an empty label, so a new
    // type needs a line in this table.
    const QHash<QString, QString> venueLabels{{QStringLiteral("coffee_shop"), t.venueCoffeeShop},
                                              {QStringLiteral("cafe"), t.venueCafe},
                                              {QStringLiteral("restaurant"), t.venueRestaurant},
                                              {QStringLiteral("bar"), t.venueBar}};
    QList<std::pair<QString, QString>> venues;
    for (const char *type : SettingsLocationFields::venueTypes())
        venues.append({venueLabels.value(QLatin1String(type)), QLatin1String(type)});
    const SettingsLocationFields &fields = m_page->location;
    // Venue types have no item for "none". An absent type is looked up as "-", so the box stays
    // blank instead of suggesting a type nobody chose.
    setChoices(m_venueType, venues, fields.venueType.value_or(QStringLiteral("-")));
    // The languages' own names read the same in every interface language.
    setChoices(m_displayLocale,
               {{t.displayLocaleApp, QString()},
                {QStringLiteral("Русский"), QStringLiteral("ru")},
                {QStringLiteral("O'zbek"), QStringLiteral("uz")},
                {QStringLiteral("English"), QStringLiteral("en")}},
               fields.displayLocale);
    setChoices(m_ofdProvider,
               {{t.notFiscalised, QString()},
                {QStringLiteral("Rahmat"), QStringLiteral("rahmat")},
                {QStringLiteral("E-POS"), QStringLiteral("epos")}},
               fields.ofdProvider);
    m_filling = false;
}

// Copies the organisation's values into the widgets. Without m_filling, each setText that changes
// a field would write back into the page and log the fields. The drop-downs and the picker follow
// after the flag is down, since fillChoices handles it by itself.
void SettingsScreen::showOrg()
{
    const SettingsOrgFields org = m_page->org;
    m_filling = true;
    m_orgName->setText(org.name);
    m_orgLogo->setText(org.logo);
    m_serviceCharge->setText(org.serviceCharge);
    m_bonusPercent->setText(org.bonusPercent);
    m_bonusMax->setText(org.bonusMax);
    m_alerts->setChecked(org.alertsOn);
    m_chatId->setText(org.chatId);
    m_alertDiscount->setText(org.alertDiscount);
    m_filling = false;
    fillChoices();
    rebuildPicker();
}

void SettingsScreen::showLocation()
{
    const SettingsLocationFields fields = m_page->location;
    m_filling = true;
    m_cookTime->setText(fields.cookTime);
    m_yandex->setText(fields.yandexCommission);
    m_ownDelivery->setText(fields.ownDeliveryCommission);
    m_fiscalModule->setText(fields.fiscalModuleId);
    // A key missing from the page's values shows as off, so a switch left on by the previous
    // location does not carry over.
    for (auto it = m_switches.cbegin(); it != m_switches.cend(); ++it)
        it.value()->setChecked(fields.switches.value(it.key(), false));
    m_filling = false;
    fillChoices();
    qCInfo(lcScreen).noquote() << "settings: location fields of" << m_page->chosenId().value_or(QString());
}

// Remembers the page's generation number so that refresh can tell when the list is out of date.
// m_pickerBuiltFor is noted before the filling; as clear and addItem do not send activated, none
// of this reaches pick.
void SettingsScreen::rebuildPicker()
{
    m_pickerBuiltFor = m_page->pickerGeneration();
    m_picker->clear();
    for (const Json &row : m_page->locations()) {
        // A row whose name is absent or not a string still gets an item, with an empty label. The
        // id is turned into text because it is compared with chosenId(), which is text.
        const auto name = row.find("name");
        m_picker->addItem(name != row.end() && name->is_string() ? name->get<QString>() : QString(),
                          json::toText(row.value("id", Json())));
    }
    // The current choice shows only when the list holds it.
    m_picker->setCurrentIndex(m_picker->findData(m_page->chosenId().value_or(QString())));
}

// Sets the whole visible state from m_page and keeps little of its own, so it can run at any time
// and any number of times. It runs on the page's changed signal and at the end of retranslate.
void SettingsScreen::refresh()
{
    const SettingsL &t = settingsL();
    const SettingsPage &page = *m_page;
    if (const std::optional<QString> &error = page.error()) {
        const bool retry = page.canRetry();
        // The panel is replaced only when its message or the presence of its retry button differs.
        // The same message with retry no longer possible, for example, gives a new panel without
        // the button; an unchanged error keeps the old one.
        if (!m_errorPanel || m_errorPanel->message() != *error ||
            bool(m_errorPanel->retryButton()) != retry) {
            if (m_errorPanel) {
                m_body->removeWidget(m_errorPanel);
                // Deletion is deferred because refresh can be reached from this panel's own retry
                // button, through load and the changed signal; deleting at once would destroy the
                // button inside its own click.
                m_errorPanel->deleteLater();
            }
            m_errorPanel = new OfficeLoadError(
                *error, retry ? std::function<void()>([this] { load(); }) : std::function<void()>(), m_body);
            m_errorPanel->setObjectName(QStringLiteral("settingsLoadError"));
            m_body->addWidget(m_errorPanel);
        }
        m_body->setCurrentWidget(m_errorPanel);
    } else {
        m_body->setCurrentWidget(page.isOrgLoaded() ? m_form : m_loading);
    }

    // Compared by generation so that an ordinary change does not clear and refill the picker. It
    // starts at -1.
    if (m_pickerBuiltFor != page.pickerGeneration())
        rebuildPicker();
    m_pickerBlock->setVisible(page.locations().size() >= 2);
    m_locationSpinner->setVisible(!page.capabilitiesLoaded());
    m_locationFields->setVisible(page.capabilitiesLoaded());
    m_fiscalCard->setVisible(page.capabilitiesLoaded());
    const bool editable = page.locationEditable();
    for (QWidget *input : std::as_const(m_locationInputs)) {
        // Line edits become read-only, which still lets their text be selected and copied.
        // Switches and drop-downs have no read-only mode and are disabled instead.
        if (auto *edit = qobject_cast<QLineEdit *>(input))
            edit->setReadOnly(!editable);
        else
            input->setEnabled(editable);
    }
    m_linksCard->setVisible(page.chosenId().has_value());
    // The card is given data only when the id or the name differs from what it last got, so
    // frequent refreshes do not set it up again. A renamed location counts as a difference.
    if (page.chosenId() && (page.chosenId() != m_linksFor || page.chosenName() != m_linksName)) {
        m_linksFor = page.chosenId();
        m_linksName = page.chosenName();
        m_links->setData(*m_linksFor, m_linksName);
    }

    m_save->setVisible(page.isOrgLoaded() && !page.error());
    if (page.isBusy()) {
        m_save->setLabel(t.saving);
        m_save->setIcon(kit::icon::check);
        // An empty action while busy keeps a second tap from starting another save.
        m_save->setOnTap({});
    } else {
        m_save->setLabel(page.isSaved() ? t.saved : t.save);
        m_save->setIcon(page.isSaved() ? kCheckFilled : kit::icon::check);
        m_save->setOnTap([this] { save(); });
    }
    // The guard gets a save action only while the page can save. The action awaits save(), so the
    // guard can wait for the attempt to end before it goes on.
    m_guard->setSaveAction(page.canSave()
                               ? UnsavedGuard::SaveAction([this]() -> QCoro::Task<> { co_await save(); })
                               : UnsavedGuard::SaveAction());
}

// The page returns a text on failure and nullopt on success. The screen may be destroyed during
// the wait, so self is checked before the toast uses `this`.
QCoro::Task<> SettingsScreen::save()
{
    QPointer self(this);
    const std::optional<QString> failure = co_await m_page->save();
    if (self && failure)
        showVelkToast(this, *failure, ToastKind::Error);
}

// The id is taken by value because the picker handler's own string is gone once this coroutine
// suspends at the question; a reference would dangle by the time chooseLocation reads it.
QCoro::Task<> SettingsScreen::pick(QString id)
{
    QPointer self(this);
    if (m_page->locationChanged()) {
        const bool discard = co_await confirmDiscardChanges(this);
        if (!self)
            co_return;
        if (!discard) {
            // By now the picker already displays the refused choice. Its index is set only in
            // rebuildPicker, so it returns to the kept location when the list is rebuilt from
            // chosenId().
            m_page->keepLocation();
            co_return;
        }
    }
    m_page->chooseLocation(id);
}

} // namespace velk::office
