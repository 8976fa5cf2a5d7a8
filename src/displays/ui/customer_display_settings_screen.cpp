/*
 * Builds the office page where staff switch the guests' display on, pick its monitor and language,
 * and manage the logo, promo and payment QR pictures. The widgets are created once with empty
 * texts; retranslate() fills in the wording and refresh() copies the state of the CustomerDisplay
 * into them. User actions run as coroutines that store a picture if needed and write a changed
 * copy of the settings through updateSettings(), and the changed signal brings the result back
 * into refresh(). The monitor list is the one piece of state the screen loads itself, on first
 * show and on request. Those coroutines can outlive the screen, so they hold a QPointer where they
 * use it after waiting.
 */
#include "displays/ui/customer_display_settings_screen.h"

#include "displays/customer_display.h"
#include "displays/ui/display_picture_thumb.h"
#include "displays/ui/display_qr_method_row.h"
#include "i18n/customer_display_l.h"
#include "i18n/l.h"
#include "i18n/string_table.h"
#include "kit/choice_tile.h"
#include "kit/close_cross_button.h"
#include "kit/flow_layout.h"
#include "kit/icons.h"
#include "kit/kit_button.h"
#include "kit/office/office_app_bar.h"
#include "kit/office/office_choice_chips.h"
#include "kit/office/office_footer_bar.h"
#include "kit/office/office_list_body.h"
#include "kit/office/office_lock_action.h"
#include "kit/office/office_spinner.h"
#include "kit/office/office_width_box.h"
#include "kit/office/settings_controls.h"
#include "kit/picture_file_picker.h"
#include "kit/plain_label.h"
#include "kit/retranslate.h"
#include "kit/screen_log.h"
#include "kit/screen_places.h"
#include "kit/theme.h"
#include "kit/toast_handle.h"
#include "kit/toggle_switch.h"
#include "printing/payment_methods.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>

namespace velk::displays {

namespace {

// A rounded panel of the office look around a switch row.
class DisplaySwitchPanel final : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        paintRoundedFill(painter, this, palette::officeSurface, 12);
    }
};

// The text is left empty because retranslate() sets it, on creation and again when the language
// changes.
QLabel *displaySectionLabel(QWidget *parent)
{
    auto *label = plainLabel(QString(), 13, 600, palette::officeSecondary, parent);
    return label;
}

KitButton *displayTextButton(QChar glyph, QWidget *parent)
{
    return new KitButton(QString(),
                         {.kind = KitButton::Kind::Text,
                          .label = rgba(palette::accent),
                          .sidePadding = 8,
                          .fontPx = 15,
                          .icon = glyph},
                         parent);
}

// Width before height in every language: in an Arabic row the bare figures
// would be read in the sentence's order and the size would come out turned.
QString monitorSizeText(const QSize &size)
{
    return figuresInSentence(QString::number(size.width()) + u'×' + QString::number(size.height()));
}

} // namespace

// buildColumn() has to run before retranslate(), which writes to the labels and buttons made
// there. retranslate() ends in refresh(), so the page shows the current settings as soon as it is
// constructed, though without monitors until the first showEvent().
CustomerDisplaySettingsScreen::CustomerDisplaySettingsScreen(CustomerDisplay &display, QWidget *parent)
    : OfficePage(parent)
    , m_display(display)
{
    setObjectName(QStringLiteral("customerDisplaySettingsScreen"));
    new ScreenPlaces(this);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto *bar = officeAppBar(customerDisplayL().title, {.actions = {officeLockAction()}});
    outer->addWidget(bar);

    auto *content = new QWidget;
    auto *contentColumn = new QVBoxLayout(content);
    contentColumn->setContentsMargins(20, 20, 20, 20);
    contentColumn->addWidget(new OfficeWidthBox(buildColumn(), kColumnWidth, content));
    contentColumn->addStretch(1);
    outer->addWidget(verticalScroll(content, this), 1);
    outer->addWidget(officeFooterBar([this] { leave(); }));

    // Handlers that change a setting leave the widgets alone and rely on this signal to redraw
    // them, so a change made elsewhere reaches the page the same way.
    connect(&m_display, &CustomerDisplay::changed, this, &CustomerDisplaySettingsScreen::refresh);
    bindTexts(this, [this, bar] {
        bar->setTitle(customerDisplayL().title);
        retranslate();
    });
    retranslate();
}

CustomerDisplaySettingsScreen::~CustomerDisplaySettingsScreen() = default;

// Creates the whole column once and keeps the pointers that later updates need. Monitor rows,
// promo tiles and QR rows are not made here, only the layouts that refreshMonitors(),
// refreshPromos() and refreshQrRows() fill.
QWidget *CustomerDisplaySettingsScreen::buildColumn()
{
    auto *body = new QWidget;
    auto *col = new QVBoxLayout(body);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(10);

    auto *switchPanel = new DisplaySwitchPanel(body);
    auto *switchBox = new QVBoxLayout(switchPanel);
    switchBox->setContentsMargins(16, 10, 16, 10);
    m_switch = new ToggleSwitch(false, switchPanel);
    m_switch->setObjectName(QStringLiteral("displayEnabled"));
    QWidget *switchRow = settingsSwitchRow(QString(), m_switch, switchPanel);
    // The row does not hand out its label, so it is looked up as a child. findChild() gives null
    // when there is no QLabel, which is why retranslate() tests this pointer before use.
    m_switchLabel = switchRow->findChild<QLabel *>();
    switchBox->addWidget(switchRow);
    // toggled also fires when the code calls setChecked(), not just on a tap, so refresh() has to
    // block the switch's signals while it sets the state.
    connect(m_switch, &QAbstractButton::toggled, this, [this](bool on) {
        CustomerDisplaySettings::Changes changes;
        changes.enabled = on;
        updateSettings(changes);
    });
    col->addWidget(switchPanel);
    m_switchHint = wrappedLabel(QString(), 13, 400, palette::officeSecondary, body);
    col->addWidget(m_switchHint);

    // Everything below the switch lives in this one widget, so refresh() can hide the lot with a
    // single call when the display is off.
    m_enabledPart = new QWidget(body);
    auto *part = new QVBoxLayout(m_enabledPart);
    part->setContentsMargins(0, 8, 0, 0);
    part->setSpacing(10);

    // The window: open, or closed with a way to open it.
    auto *stateRow = new QHBoxLayout;
    stateRow->setSpacing(10);
    m_stateIcon = iconLabel(icon::checkCircle, 22, palette::success, m_enabledPart);
    stateRow->addWidget(m_stateIcon);
    m_stateText = plainLabel(QString(), 15, 500, palette::officeText, m_enabledPart);
    m_stateText->setObjectName(QStringLiteral("windowState"));
    stateRow->addWidget(m_stateText, 1);
    m_openWindow = settingsOutlinedButton(m_enabledPart);
    m_openWindow->setObjectName(QStringLiteral("openWindow"));
    connect(m_openWindow, &QAbstractButton::clicked, this, [this] { m_display.open(); });
    stateRow->addWidget(m_openWindow);
    part->addLayout(stateRow);

    // Monitors.
    part->addSpacing(8);
    m_monitorLabel = displaySectionLabel(m_enabledPart);
    part->addWidget(m_monitorLabel);
    m_monitorSpinner = new OfficeSpinner(palette::accent, 28, 3, m_enabledPart);
    part->addWidget(m_monitorSpinner, 0, Qt::AlignHCenter);
    m_monitorColumn = new QVBoxLayout;
    m_monitorColumn->setSpacing(8);
    part->addLayout(m_monitorColumn);
    m_onlyPrimary = wrappedLabel(QString(), 13, 400, palette::officeSecondary, m_enabledPart);
    m_onlyPrimary->setObjectName(QStringLiteral("onlyPrimary"));
    part->addWidget(m_onlyPrimary);
    m_refresh = displayTextButton(icon::refresh, m_enabledPart);
    m_refresh->setObjectName(QStringLiteral("refreshMonitors"));
    // The returned task is dropped on purpose: a QCoro task starts running at once and carries on
    // by itself when its handle is destroyed. The other handlers that start a coroutine from a
    // click do the same.
    connect(m_refresh, &QAbstractButton::clicked, this, [this] { loadDisplays(); });
    part->addWidget(m_refresh, 0, Qt::AlignLeading);

    // The guests' language.
    part->addSpacing(8);
    m_languageLabel = displaySectionLabel(m_enabledPart);
    part->addWidget(m_languageLabel);
    // The order of these values is tied to the label list in retranslate(), which replaces the
    // captions by position. A language added here needs its label at the same place there. The
    // empty first value means the guests see the till's language.
    m_language = new OfficeChoiceChips(
        {{QString(), QString()},
         {QStringLiteral("ru"), QStringLiteral("Русский")},
         {QStringLiteral("uz"), QStringLiteral("Oʻzbekcha")},
         {QStringLiteral("en"), QStringLiteral("English")}},
        QString(),
        [this](const QVariant &value) {
            const QString code = value.toString();
            CustomerDisplaySettings::Changes changes;
            // The chips cannot carry an absent value, so the empty string stands for it and is
            // turned into an empty optional here. refresh() does the reverse with
            // value_or(QString()).
            changes.language = code.isEmpty() ? std::optional<QString>() : std::optional<QString>(code);
            updateSettings(changes);
        },
        m_enabledPart);
    m_language->setObjectName(QStringLiteral("languageChips"));
    part->addWidget(m_language);

    // The idle page: the logo.
    part->addSpacing(8);
    m_idleLabel = displaySectionLabel(m_enabledPart);
    part->addWidget(m_idleLabel);
    m_logoTitle = plainLabel(QString(), 15, 700, palette::officeText, m_enabledPart);
    part->addWidget(m_logoTitle);
    m_logoHint = wrappedLabel(QString(), 13, 400, palette::officeSecondary, m_enabledPart);
    part->addWidget(m_logoHint);
    auto *logoRow = new QHBoxLayout;
    logoRow->setSpacing(12);
    m_logoThumb = new DisplayPictureThumb(kLogoThumb, m_enabledPart);
    m_logoThumb->setObjectName(QStringLiteral("logoThumb"));
    logoRow->addWidget(m_logoThumb);
    m_chooseLogo = settingsOutlinedButton(m_enabledPart);
    m_chooseLogo->setObjectName(QStringLiteral("chooseLogo"));
    connect(m_chooseLogo, &QAbstractButton::clicked, this, [this] { pickLogo(); });
    logoRow->addWidget(m_chooseLogo);
    m_removeLogo = settingsOutlinedButton(m_enabledPart);
    m_removeLogo->setObjectName(QStringLiteral("removeLogo"));
    connect(m_removeLogo, &QAbstractButton::clicked, this, [this] { removeLogo(); });
    logoRow->addWidget(m_removeLogo);
    logoRow->addStretch(1);
    part->addLayout(logoRow);

    // The promo pictures, flowing in rows, the add button last.
    part->addSpacing(4);
    m_promoTitle = plainLabel(QString(), 15, 700, palette::officeText, m_enabledPart);
    part->addWidget(m_promoTitle);
    m_promoHint = wrappedLabel(QString(), 13, 400, palette::officeSecondary, m_enabledPart);
    part->addWidget(m_promoHint);
    m_promoFlowBox = new QWidget(m_enabledPart);
    m_promoFlow = new FlowLayout(m_promoFlowBox, 10);
    m_promoFlow->setContentsMargins(0, 0, 0, 0);
    // The add button is a child of the flow box and not of a tile, so it survives when
    // refreshPromos() deletes tiles.
    m_addPromos = settingsOutlinedButton(m_promoFlowBox);
    m_addPromos->setObjectName(QStringLiteral("addPromos"));
    connect(m_addPromos, &QAbstractButton::clicked, this, [this] { addPromos(); });
    m_promoFlow->addWidget(m_addPromos);
    part->addWidget(m_promoFlowBox);

    // The payment QR pictures.
    part->addSpacing(8);
    m_qrLabel = displaySectionLabel(m_enabledPart);
    part->addWidget(m_qrLabel);
    m_qrHint = wrappedLabel(QString(), 13, 400, palette::officeSecondary, m_enabledPart);
    part->addWidget(m_qrHint);
    m_qrColumn = new QVBoxLayout;
    m_qrColumn->setSpacing(8);
    part->addLayout(m_qrColumn);

    col->addWidget(m_enabledPart);
    return body;
}

// Sets the fixed texts, then ends in refresh() because the window state, the monitor titles and
// the payment method names are put together there from both words and data.
void CustomerDisplaySettingsScreen::retranslate()
{
    const CustomerDisplayL &t = customerDisplayL();
    if (m_switchLabel)
        m_switchLabel->setText(t.showDisplay);
    m_switchHint->setText(t.showDisplayHint);
    m_openWindow->setText(t.openWindow);
    m_monitorLabel->setText(t.monitor);
    m_onlyPrimary->setText(t.onlyPrimary);
    m_refresh->setText(t.refresh);
    m_languageLabel->setText(t.guestLanguage);
    // Same order as the values given to the chips in buildColumn(). The language names are written
    // in their own language and so stay the same; only the first label is translated.
    m_language->setLabels(
        {t.asTill, QStringLiteral("Русский"), QStringLiteral("Oʻzbekcha"), QStringLiteral("English")});
    m_idleLabel->setText(t.idleScreen);
    m_logoTitle->setText(t.logo);
    m_logoHint->setText(t.logoHint);
    m_chooseLogo->setText(t.choose);
    m_removeLogo->setText(t.remove);
    m_promoTitle->setText(t.promoPictures);
    m_promoHint->setText(t.promoHint);
    m_addPromos->setText(t.addPictures);
    m_qrLabel->setText(t.paymentQr);
    m_qrHint->setText(t.paymentQrHint);
    for (DisplayQrMethodRow *row : std::as_const(m_qrRows))
        row->retranslate();
    refresh();
}

// Brings the widgets in line with the display's current settings. It may be called at any time
// after buildColumn() and as often as needed, since it reads everything afresh and reuses the
// widgets that still fit.
void CustomerDisplaySettingsScreen::refresh()
{
    const CustomerDisplayL &t = customerDisplayL();
    const CustomerDisplaySettings &s = m_display.settings();
    {
        // Without the blocker, setChecked() would emit toggled and the handler would write the
        // settings again in answer to a mere redraw.
        const QSignalBlocker quiet(m_switch);
        m_switch->setChecked(s.enabled);
    }
    m_enabledPart->setVisible(s.enabled);
    // The hidden part keeps its old contents while the display is off. That does no harm, as a
    // refresh with the display switched on passes this point and updates all of it.
    if (!s.enabled)
        return;

    const bool open = m_display.isOpen();
    m_stateIcon->setText(QString(open ? icon::checkCircle : icon::infoOutline));
    setLabelColour(m_stateIcon, open ? palette::success : palette::warning);
    const QString state = open ? t.windowOpen : t.windowClosed;
    // Refreshes come often, so the state is logged just when its text differs from the label. The
    // label starts empty, so the first pass with the display on is logged, and so is a change of
    // language, because the wording differs.
    if (state != m_stateText->text()) {
        // Whether the guests' window is up, for support logs and the roads.
        qCInfo(lcScreen).noquote() << "display window:" << state;
    }
    m_stateText->setText(state);
    m_openWindow->setVisible(!open);

    refreshMonitors();
    m_language->setSelected(s.language.value_or(QString()));

    // The thumb is given a path only when there is a logo; without one it is hidden and its
    // earlier path no longer matters.
    m_logoThumb->setVisible(s.logoPath.has_value());
    if (s.logoPath)
        m_logoThumb->setPath(*s.logoPath);
    m_removeLogo->setVisible(s.logoPath.has_value());
    refreshPromos();
    refreshQrRows();
}

// Shows the loaded monitors as rows and ticks one. An m_monitors without a value means the answer
// is still awaited and shows the spinner, while an empty list is a real answer, so the two must
// not be merged.
void CustomerDisplaySettingsScreen::refreshMonitors()
{
    const CustomerDisplayL &t = customerDisplayL();
    m_monitorSpinner->setVisible(!m_monitors);
    const QList<MonitorInfo> monitors = m_monitors.value_or(QList<MonitorInfo>());
    QList<MonitorInfo> others;
    for (const MonitorInfo &monitor : monitors) {
        // The primary id is optional. When it is absent the comparison is true for each monitor,
        // so all of them count as others.
        if (monitor.id != m_primary)
            others.append(monitor);
    }
    // The tick falls back in steps: the stored monitor if it is connected, else the first one that
    // is not primary, else the primary. With A (primary) and B connected and a stored C that is
    // gone, B is ticked; with A alone, A is. This affects the tick only and leaves the stored id
    // as it is, so C is ticked again once it is listed.
    const std::optional<QString> &stored = m_display.settings().displayId;
    std::optional<QString> ticked;
    if (stored && std::any_of(monitors.cbegin(), monitors.cend(),
                              [&](const MonitorInfo &monitor) { return monitor.id == *stored; }))
        ticked = stored;
    else if (!others.isEmpty())
        ticked = others.first().id;
    else
        ticked = m_primary;

    // m_monitorRows and m_monitorIds run in parallel and must grow and shrink together, as the
    // click handler uses a row's position to find its id. While a load is under way the list is
    // empty, so all rows go.
    while (m_monitorRows.size() > monitors.size()) {
        delete m_monitorRows.takeLast();
        m_monitorIds.removeLast();
    }
    for (qsizetype i = 0; i < monitors.size(); ++i) {
        // Rows are reused by position. The index grows by one and each missing row is appended at
        // once, so equality is enough to tell that a new row is needed.
        if (i == m_monitorRows.size()) {
            auto *row = new ChoiceTile(QChar(), QString(), m_enabledPart);
            row->setObjectName(QStringLiteral("monitorRow"));
            row->setNoteColour(palette::officeSecondary);
            connect(row, &QAbstractButton::clicked, this, [this, row] {
                // A row may stand for another monitor after a later refresh, so the id is looked
                // up at the time of the click and not captured when the row is made.
                const qsizetype at = m_monitorRows.indexOf(row);
                if (at < 0)
                    return;
                CustomerDisplaySettings::Changes changes;
                changes.displayId = std::optional<QString>(m_monitorIds.at(at));
                updateSettings(changes);
            });
            m_monitorColumn->addWidget(row);
            m_monitorRows.append(row);
            // A placeholder that keeps both lists the same length; the real id is written a few
            // lines below, as it is for reused rows.
            m_monitorIds.append(QString());
        }
        const MonitorInfo &monitor = monitors[i];
        // Numbers start at 1 and follow the order of the full list, the primary included, so the
        // second of two monitors reads as number 2 even when it is the only one that is not
        // primary.
        QString title = fmt(t.monitorRow, {{QStringLiteral("n"), QString::number(i + 1)},
                                           {QStringLiteral("size"), monitorSizeText(monitor.size)}});
        if (m_primary && monitor.id == *m_primary)
            title += QStringLiteral(" · ") + t.primary;
        ChoiceTile *row = m_monitorRows[i];
        m_monitorIds[i] = monitor.id;
        row->setText(title);
        row->setNote(monitor.name.value_or(QString()));
        row->setChosen(ticked && monitor.id == *ticked);
        row->show();
    }
    // The hint waits for the answer, otherwise it would flash up during each load. An empty list
    // shows it too.
    m_onlyPrimary->setVisible(m_monitors.has_value() && others.isEmpty());
}

// Matches the number of tiles to the number of promo paths, then gives every tile its path anew.
// Tiles belong to positions, not pictures: with a, b, c and a removed, the third tile is deleted
// and the first two now show b and c.
void CustomerDisplaySettingsScreen::refreshPromos()
{
    const QStringList &paths = m_display.settings().promoPaths;
    if (m_promoTiles.size() != paths.size()) {
        // The flow places items in the order they were added, so the button is taken out before
        // new tiles go in and added again afterwards to stay last. When the count is unchanged the
        // order is already right.
        m_promoFlow->removeWidget(m_addPromos);
        while (m_promoTiles.size() > paths.size()) {
            // The thumb and the cross are children of the tile and are deleted with it, so the
            // other two lists merely drop their pointers. All three lists must keep the same
            // length.
            delete m_promoTiles.takeLast();
            m_promoThumbs.removeLast();
            m_promoCrosses.removeLast();
        }
        while (m_promoTiles.size() < paths.size()) {
            auto *tile = new QWidget(m_promoFlowBox);
            tile->setObjectName(QStringLiteral("promoTile"));
            // The extra 8 pixels let the cross stick out of the picture's corner. The thumb sits 8
            // down from the top, while the 24 pixel cross starts at the top and ends at the tile's
            // right edge, 8 to the right of the thumb, so 16 by 16 of it overlap the picture.
            tile->setFixedSize(kPromoThumb + 8, kPromoThumb + 8);
            auto *thumb = new DisplayPictureThumb(kPromoThumb, tile);
            thumb->move(0, 8);
            auto *cross = new CloseCrossButton(24, 16, rgba(palette::officeText), tile);
            cross->setObjectName(QStringLiteral("promoRemove"));
            cross->setFixedSize(24, 24);
            cross->move(kPromoThumb + 8 - 24, 0);
            // The path is read from the thumb at the click, because refreshPromos() may have given
            // this tile another picture since it was made.
            connect(cross, &QAbstractButton::clicked, this, [this, thumb] { removePromo(thumb->path()); });
            m_promoFlow->addWidget(tile);
            // A child created after its parent became visible starts out hidden, so it is shown
            // explicitly.
            tile->show();
            m_promoTiles.append(tile);
            m_promoThumbs.append(thumb);
            m_promoCrosses.append(cross);
        }
        m_promoFlow->addWidget(m_addPromos);
    }
    for (qsizetype i = 0; i < paths.size(); ++i)
        m_promoThumbs[i]->setPath(paths[i]);
}

// Keeps one row for each active payment method other than the two cash keys, which get no QR
// picture here. The rows follow the menu, so a picture stored for a method that is no longer
// active stays in the settings but has no row.
void CustomerDisplaySettingsScreen::refreshQrRows()
{
    // The shared pointer is held for the whole function so that the menu stays alive while its
    // keys and labels are read.
    const std::shared_ptr<const Menu> menu = m_display.currentMenu();
    QStringList keys;
    for (const QString &key : printing::activePaymentMethodKeys(menu.get())) {
        if (key != u"cash" && key != u"waiter_cash")
            keys.append(key);
    }
    QStringList shown;
    for (const DisplayQrMethodRow *row : std::as_const(m_qrRows))
        shown.append(row->key());
    // The comparison includes the order, so rows are rebuilt when methods are added, removed or
    // moved. Otherwise they are kept and just receive new data below.
    if (shown != keys) {
        qDeleteAll(m_qrRows);
        m_qrRows.clear();
        for (const QString &key : std::as_const(keys)) {
            auto *row = new DisplayQrMethodRow(key, m_enabledPart);
            connect(row, &DisplayQrMethodRow::chooseClicked, this, [this](const QString &k) { pickQr(k); });
            connect(row, &DisplayQrMethodRow::removeClicked, this, [this](const QString &k) { removeQr(k); });
            m_qrColumn->addWidget(row);
            m_qrRows.append(row);
        }
    }
    const QMap<QString, QString> &qrPaths = m_display.settings().qrPaths;
    for (DisplayQrMethodRow *row : std::as_const(m_qrRows)) {
        const auto found = qrPaths.constFind(row->key());
        const std::optional<QString> path =
            found == qrPaths.cend() ? std::nullopt : std::optional<QString>(found.value());
        // Set on every pass, even for kept rows, since the method's label depends on the menu and
        // the language and the path on the settings. No entry in the map is passed on as an empty
        // optional.
        row->setData(printing::paymentMethodLabel(l(), row->key(), menu.get()), path);
    }
}

// Loads the monitors on the first show only. Later shows keep the list already fetched, and the
// refresh button is the way to ask again.
void CustomerDisplaySettingsScreen::showEvent(QShowEvent *event)
{
    OfficePage::showEvent(event);
    if (m_loaded)
        return;
    m_loaded = true;
    loadDisplays();
}

// Asks for the monitors and the primary id, one after the other, and shows both together. Clearing
// m_monitors first removes the old rows and brings up the spinner.
QCoro::Task<> CustomerDisplaySettingsScreen::loadDisplays()
{
    QPointer<CustomerDisplaySettingsScreen> self(this);
    // Each call takes the next number, and an answer counts only if its number is still the
    // latest. If the button is pressed while request 1 waits, the counter goes to 2 and the answer
    // to 1 is dropped, however late it arrives.
    const int request = ++m_monitorRequests;
    m_monitors.reset();
    refresh();
    QList<MonitorInfo> monitors = co_await m_display.displays();
    // The next line reads a member, so the screen must be checked between the two waits and not
    // just at the end.
    if (!self)
        co_return;
    std::optional<QString> primary = co_await m_display.primaryDisplayId();
    // Only the newest question's answer is shown.
    if (!self || request != m_monitorRequests)
        co_return;
    showMonitors(std::move(monitors), std::move(primary));
}

void CustomerDisplaySettingsScreen::showMonitors(QList<MonitorInfo> monitors, std::optional<QString> primary)
{
    m_monitors = std::move(monitors);
    m_primary = std::move(primary);
    refresh();
}

// The single way by which this screen writes settings. The changes are laid over the settings as
// they are at the call, so callers fill in just the fields they mean to alter. The parameter is
// taken by value and the result kept in a local, so both live in the coroutine while the update
// runs.
QCoro::Task<> CustomerDisplaySettingsScreen::updateSettings(CustomerDisplaySettings::Changes changes)
{
    const CustomerDisplaySettings next = m_display.settings().copyWith(changes);
    co_await m_display.update(next);
}

// Lets the user choose one picture and returns the path of the stored copy, or nothing. Cancelling
// ends quietly; a file that cannot be read or stored shows an error toast. Callers must check
// their own pointer to the screen afterwards, as it may have closed meanwhile.
QCoro::Task<std::optional<QString>> CustomerDisplaySettingsScreen::pickOne()
{
    QPointer<CustomerDisplaySettingsScreen> self(this);
    const QStringList extensions = kPictureExtensions;
    const std::optional<QString> chosen = co_await PictureFilePicker::instance().pick(this, extensions);
    if (!chosen || !self)
        co_return std::nullopt;
    std::optional<QString> stored;
    if (std::optional<PickedPicture> picture = readPictureFile(*chosen)) {
        try {
            const QByteArray bytes = picture->bytes;
            const QString name = picture->name;
            const QString path = co_await CustomerDisplay::storeImage(bytes, name);
            stored = path;
        } catch (const std::exception &) {
            // A failed store is turned into an empty result, so it meets the unreadable file in
            // the one error branch below. The toast cannot be shown through a screen that is gone,
            // hence the check there.
            stored.reset();
        }
    }
    if (!stored) {
        if (self)
            showVelkToast(self, customerDisplayL().saveFailed, ToastKind::Error);
        co_return std::nullopt;
    }
    co_return stored;
}

// Stores the new logo, points the settings at it and deletes the old file last. In this order the
// settings do not name a deleted picture, and if the update throws, the old file is still there.
QCoro::Task<> CustomerDisplaySettingsScreen::pickLogo()
{
    QPointer<CustomerDisplaySettingsScreen> self(this);
    const std::optional<QString> path = co_await pickOne();
    if (!self || !path)
        co_return;
    // Read after the picker has closed, because the logo may have changed while it was open.
    const std::optional<QString> old = m_display.settings().logoPath;
    CustomerDisplaySettings::Changes changes;
    changes.logoPath = std::optional<QString>(*path);
    co_await updateSettings(changes);
    // deleteImage() is static and the old path is a local, so nothing of the screen is used after
    // the update and no further check is needed.
    co_await CustomerDisplay::deleteImage(old);
}

QCoro::Task<> CustomerDisplaySettingsScreen::removeLogo()
{
    const std::optional<QString> old = m_display.settings().logoPath;
    if (!old)
        co_return;
    CustomerDisplaySettings::Changes changes;
    // Assigning an empty optional means that the logo is to be cleared, unlike leaving the field
    // unassigned as the other handlers do.
    changes.logoPath = std::optional<QString>();
    co_await updateSettings(changes);
    co_await CustomerDisplay::deleteImage(old);
}

// Stores the chosen pictures one by one and adds them to the settings in a single update at the
// end, so ten pictures cause one write and not ten. If none could be stored, the settings are left
// untouched.
QCoro::Task<> CustomerDisplaySettingsScreen::addPromos()
{
    QPointer<CustomerDisplaySettingsScreen> self(this);
    const QStringList extensions = kPictureExtensions;
    const QList<PickedPicture> pictures = co_await pickPictureFiles(this, extensions);
    if (!self)
        co_return;
    QStringList added;
    for (const PickedPicture &picture : pictures) {
        // One that cannot be stored is left out without a word.
        try {
            const QByteArray bytes = picture.bytes;
            const QString name = picture.name;
            const QString stored = co_await CustomerDisplay::storeImage(bytes, name);
            added.append(stored);
        } catch (const std::exception &) {
        }
    }
    if (!self || added.isEmpty())
        co_return;
    CustomerDisplaySettings::Changes changes;
    // The list is read here and not before the picker opened, so that promos added or removed in
    // the meantime are respected. New pictures go to the end in the order they were picked.
    changes.promoPaths = m_display.settings().promoPaths + added;
    co_await updateSettings(changes);
}

// The path is taken by value because the thumb it came from may be given another picture, or be
// deleted, while this is still running.
QCoro::Task<> CustomerDisplaySettingsScreen::removePromo(QString path)
{
    QStringList kept = m_display.settings().promoPaths;
    // Drops each entry with this path, since the file behind it is deleted below and a remaining
    // duplicate would point at nothing.
    kept.removeAll(path);
    CustomerDisplaySettings::Changes changes;
    changes.promoPaths = kept;
    co_await updateSettings(changes);
    const std::optional<QString> gone = path;
    co_await CustomerDisplay::deleteImage(gone);
}

QCoro::Task<> CustomerDisplaySettingsScreen::pickQr(QString key)
{
    QPointer<CustomerDisplaySettingsScreen> self(this);
    const std::optional<QString> path = co_await pickOne();
    if (!self || !path)
        co_return;
    // A copy of the whole map is changed and written back, so the pictures of the other methods
    // are carried over. It is taken after the picker closed, to start from the current state.
    QMap<QString, QString> qr = m_display.settings().qrPaths;
    // The old path has to be read before insert() replaces it. A method without a picture gives an
    // empty optional, which differs from an entry that holds an empty path.
    const std::optional<QString> old =
        qr.contains(key) ? std::optional<QString>(qr.value(key)) : std::nullopt;
    qr.insert(key, *path);
    CustomerDisplaySettings::Changes changes;
    changes.qrPaths = qr;
    co_await updateSettings(changes);
    co_await CustomerDisplay::deleteImage(old);
}

QCoro::Task<> CustomerDisplaySettingsScreen::removeQr(QString key)
{
    QMap<QString, QString> qr = m_display.settings().qrPaths;
    if (!qr.contains(key))
        co_return;
    // take() removes the entry from the copy and returns its path in one step; the check above
    // makes sure there is one to take.
    const std::optional<QString> old = qr.take(key);
    CustomerDisplaySettings::Changes changes;
    changes.qrPaths = qr;
    co_await updateSettings(changes);
    co_await CustomerDisplay::deleteImage(old);
}

} // namespace velk::displays
