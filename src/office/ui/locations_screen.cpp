/*
 * Shows a list of locations and runs the dialogs that add, edit and delete them and that display a
 * pairing code. The data and the service calls belong to LocationsPage; its `changed` signal calls
 * refresh, which picks the error, loading, empty or list view and rebuilds the rows from the
 * page's state. Editing, deleting and pairing are coroutines that wait for a dialog or for the
 * service and show a failure as a toast. The screen can be destroyed during such a wait, so they
 * hold it by a QPointer and test it before they touch it again.
 */
#include "office/ui/locations_screen.h"

#include "i18n/locations_l.h"
#include "i18n/string_table.h"
#include "kit/confirm_action.h"
#include "kit/fonts.h"
#include "kit/icons.h"
#include "kit/kit_button.h"
#include "kit/navigator.h"
#include "kit/office/bar_button.h"
#include "kit/office/office_app_bar.h"
#include "kit/office/office_footer_bar.h"
#include "kit/office/office_list_body.h"
#include "kit/office/office_load_error.h"
#include "kit/office/office_lock_action.h"
#include "kit/office/office_spinner.h"
#include "kit/office/settings_controls.h"
#include "kit/office_dialog.h"
#include "kit/office_dialog_body.h"
#include "kit/office_dialog_button_row.h"
#include "kit/plain_label.h"
#include "kit/press_ink.h"
#include "kit/retranslate.h"
#include "kit/screen_log.h"
#include "kit/screen_places.h"
#include "kit/theme.h"
#include "kit/toast_handle.h"
#include "kit/unsaved_guard.h"
#include "office/locations_page.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <memory>
#include <utility>

namespace velk::office {

namespace {

constexpr QChar kTillIcon{0xe8a1};
constexpr QChar kAddIcon{0xe145};

QLabel *centredGrey(QWidget *parent)
{
    QLabel *label = wrappedLabel(QString(), 16, 400, palette::officeSecondary, parent);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

// The row of a location: its name over its address, the connect button at
// its end; a tap on the rest edits it.
QWidget *locationRow(const Json &row, bool busy, std::function<void()> onEdit, std::function<void()> onPair)
{
    auto *line = new QWidget;
    line->setObjectName(QStringLiteral("locationRow"));
    auto *layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 0, 12, 0);
    layout->setSpacing(8);
    auto *texts = new QWidget;
    auto *column = new QVBoxLayout(texts);
    column->setContentsMargins(16, 12, 8, 12);
    column->setSpacing(2);
    column->addWidget(wrappedLabel(LocationsPage::rowText(row, "name"), 16, 600, palette::officeText, texts));
    const QString address = LocationsPage::rowText(row, "address");
    if (!address.isEmpty())
        column->addWidget(wrappedLabel(address, 13, 400, palette::officeSecondary, texts));
    // Only the texts are wrapped in the press surface. The connect button stands beside it in the
    // row, so a press on the button does not also open the edit dialog.
    auto *ink = new PressInk(texts, line);
    ink->setObjectName(QStringLiteral("locationEdit"));
    ink->setOnTap(std::move(onEdit));
    layout->addWidget(ink, 1);
    auto *pair = new KitButton(
        locationsL().connectTill,
        {.kind = KitButton::Kind::Text, .label = rgba(palette::actionFill), .icon = kTillIcon}, line);
    pair->setObjectName(QStringLiteral("connectTill"));
    pair->setEnabled(!busy);
    QObject::connect(pair, &QAbstractButton::clicked, line, std::move(onPair));
    layout->addWidget(pair, 0, Qt::AlignVCenter);
    return line;
}

} // namespace

LocationsScreen::LocationsScreen(ServiceClient api, RosterUser user, QString title, QWidget *parent)
    : OfficePage(parent)
    , m_page(new LocationsPage(std::move(api), user, this))
{
    setObjectName(QStringLiteral("locationsScreen"));
    applyTheme(this, officeLightTheme(themeOf(this)));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_title = officeAppBar(
        title, {.actions = {officeLockAction({.light = true, .userId = user.id})}, .light = true});
    column->addWidget(m_title);

    m_body = new QStackedWidget(this);
    m_loading = officeLoading(m_body);
    m_body->addWidget(m_loading);
    m_empty = centredGrey(m_body);
    m_empty->setObjectName(QStringLiteral("locationsEmpty"));
    m_body->addWidget(m_empty);
    auto *panel = new QWidget;
    panel->setObjectName(QStringLiteral("locationsPanel"));
    // A plain QWidget paints no background of its own; auto fill uses the palette's Window colour,
    // which is why that role is set.
    panel->setAutoFillBackground(true);
    QPalette surface = panel->palette();
    surface.setColor(QPalette::Window, rgba(palette::officeSurface));
    panel->setPalette(surface);
    m_rows = new QVBoxLayout(panel);
    m_rows->setContentsMargins(0, 4, 0, 4);
    m_rows->setSpacing(0);
    m_list = officeListBody({panel});
    m_body->addWidget(m_list);
    column->addWidget(m_body, 1);

    m_add = new BarButton(kAddIcon, locationsL().add, {.light = true});
    m_add->setObjectName(QStringLiteral("addLocation"));
    column->addWidget(officeFooterBar([this] { leave(); }, {.trailing = {m_add}, .light = true}));

    // refresh writes to the stack, the rows and the add button, so it is connected only once they
    // exist.
    connect(m_page, &LocationsPage::changed, this, &LocationsScreen::refresh);
    bindTexts(this, [this] {
        // Only the add button's label is set here: refresh writes the empty text again and
        // rebuilds the rows, which puts the current words on their connect buttons.
        m_add->setLabel(locationsL().add);
        refresh();
    });
    refresh();
    // The page loads as soon as it is made.
    load();
}

LocationsScreen::~LocationsScreen() = default;

void LocationsScreen::load()
{
    m_page->load();
}

void LocationsScreen::refresh()
{
    const LocationsL &t = locationsL();
    const LocationsPage &page = *m_page;
    // m_empty is held as a QWidget but comes from centredGrey, which returns a QLabel, so the cast
    // holds.
    static_cast<QLabel *>(m_empty)->setText(t.empty);
    // An error comes first, even when rows are there. Rows that are not set show the spinner,
    // unlike a list that is set but has nothing in it, which shows the empty text.
    if (const std::optional<QString> &error = page.error()) {
        const bool retry = page.canRetry();
        // The panel gets its message and its retry action when it is made, so it is replaced when
        // either differs: the same message that can now be retried needs a new panel too. An
        // unchanged error keeps its panel across refreshes.
        if (!m_errorPanel || m_errorPanel->message() != *error ||
            bool(m_errorPanel->retryButton()) != retry) {
            if (m_errorPanel) {
                m_body->removeWidget(m_errorPanel);
                m_errorPanel->deleteLater();
            }
            m_errorPanel = new OfficeLoadError(
                *error, retry ? std::function<void()>([this] { load(); }) : std::function<void()>(), m_body);
            m_errorPanel->setObjectName(QStringLiteral("locationsLoadError"));
            m_body->addWidget(m_errorPanel);
        }
        m_body->setCurrentWidget(m_errorPanel);
    } else if (!page.rows()) {
        m_body->setCurrentWidget(m_loading);
    } else if (page.rows()->isEmpty()) {
        m_body->setCurrentWidget(m_empty);
    } else {
        m_body->setCurrentWidget(m_list);
    }

    while (QLayoutItem *item = m_rows->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    if (page.rows()) {
        bool first = true;
        for (const Json &row : *page.rows()) {
            // A divider goes before each row but the first: 3 rows give 2 dividers and 5 items in
            // the layout.
            if (!first) {
                auto *divider = new QWidget;
                divider->setFixedHeight(1);
                divider->setAutoFillBackground(true);
                QPalette line = divider->palette();
                line.setColor(QPalette::Window, rgba(palette::officeOutline));
                divider->setPalette(line);
                m_rows->addWidget(divider);
            }
            first = false;
            // The handlers run long after this loop, so each holds its own copy of the row instead
            // of a reference into the page's list.
            m_rows->addWidget(locationRow(
                row, page.isBusy(), [this, row] { edit(row); }, [this, row] { pairTill(row); }));
        }
    }
    // Adding needs a loaded list, so the button is hidden until there are rows and while an error
    // shows. When the page is busy it stays visible but gets an empty action, so a tap starts
    // nothing.
    m_add->setVisible(page.rows().has_value() && !page.error());
    m_add->setOnTap(page.isBusy() ? std::function<void()>()
                                  : std::function<void()>([this] { edit(std::nullopt); }));
}

QCoro::Task<> LocationsScreen::edit(std::optional<Json> row)
{
    QPointer self(this);
    const LocationsL &t = locationsL();
    const QString name = row ? LocationsPage::rowText(*row, "name") : QString();
    const QString address = row ? LocationsPage::rowText(*row, "address") : QString();
    // What was typed, taken as the dialog closes with a yes: its fields go with it.
    auto typed = std::make_shared<std::pair<QString, QString>>();
    // The builder may refer to this function's locals, since the coroutine frame keeps them while
    // it waits for the dialog. The lambdas left in buttons and signals copy what they need,
    // because the builder's own locals are gone once it returns.
    auto builder = [&, self](QWidget *modal) -> QWidget * {
        auto *content = new QWidget;
        auto *column = new QVBoxLayout(content);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(6);
        QLabel *nameLabel = settingsCaption(content);
        nameLabel->setText(t.nameLabel);
        column->addWidget(nameLabel);
        auto *nameEdit = settingsLineEdit(QString(), content);
        nameEdit->setObjectName(QStringLiteral("locationName"));
        nameEdit->setText(name);
        column->addWidget(settingsFieldWithClear(nameEdit, content));
        column->addSpacing(8);
        QLabel *addressLabel = settingsCaption(content);
        addressLabel->setText(t.addressLabel);
        column->addWidget(addressLabel);
        auto *addressEdit = settingsLineEdit(QString(), content);
        addressEdit->setObjectName(QStringLiteral("locationAddress"));
        addressEdit->setText(address);
        column->addWidget(settingsFieldWithClear(addressEdit, content));
        auto saveNow = [modal, nameEdit, addressEdit, typed] {
            *typed = {nameEdit->text(), addressEdit->text()};
            // The true handed to the pop is what the wait below receives, and the only result that
            // leads to a save.
            Navigator::of(modal)->popFromWith(modal, true);
        };
        OfficeDialogActions actions{.cancelLabel = t.cancel, .onSave = saveNow, .saveLabel = t.save};
        // A new location has no row and so gets no delete button. For an existing one the dialog
        // stays open when delete is tapped; `remove` closes it after the service has agreed.
        if (row) {
            actions.deleteLabel = t.remove;
            actions.onDelete = [self, modal, row = *row] {
                if (self)
                    self->remove(modal, row);
            };
        }
        auto *buttons = new OfficeDialogButtonRow(actions, modal);
        auto *body = new OfficeDialogBody(content, buttons, modal);
        body->setObjectName(QStringLiteral("locationDialog"));
        new ScreenPlaces(body);
        auto *guard = new UnsavedGuard(
            [nameEdit, addressEdit] {
                // Trimmed texts are compared, so a space added at an end is no unsaved change:
                // "Main " equals "Main".
                return Snapshot::list({nameEdit->text().trimmed(), addressEdit->text().trimmed()});
            },
            {}, body, modal);
        // Saving needs a name; so does the guard's offer to save.
        auto follow = [nameEdit, buttons, guard, saveNow] {
            // A name of only spaces trims to nothing and blocks saving like an empty one.
            const bool named = !nameEdit->text().trimmed().isEmpty();
            buttons->saveButton()->setEnabled(named);
            guard->setSaveAction(named ? UnsavedGuard::SaveAction([saveNow]() -> QCoro::Task<> {
                saveNow();
                co_return;
            })
                                       : UnsavedGuard::SaveAction());
        };
        QObject::connect(nameEdit, &QLineEdit::textChanged, guard, follow);
        // The name a save would send, for support logs and the end-to-end
        // roads: a letter typed is there once the field took it.
        QObject::connect(nameEdit, &QLineEdit::textChanged, guard, [](const QString &text) {
            qCInfo(lcScreen).noquote() << "location dialog name:" << text.trimmed();
        });
        // The name was set before textChanged was connected, so the first check is made by hand: a
        // new location opens with an empty name and Save disabled.
        follow();
        nameEdit->setFocus();
        return guard;
    };
    const OfficeDialogOptions options{.maxWidth = kDialogWidth};
    const std::optional<bool> saved =
        co_await showOfficeDialog<bool>(this, builder, row ? t.editTitle : t.newTitle, options);
    // A dialog closed without an answer gives no value, and `remove` closes it with false; both
    // end here without a save.
    if (!self || !saved.value_or(false))
        co_return;
    // The dialog has closed by now, so a failed save is told by a toast on the screen.
    const std::optional<QString> failure = co_await m_page->save(row, typed->first, typed->second);
    if (self && failure)
        showVelkToast(this, *failure, ToastKind::Error);
}

QCoro::Task<> LocationsScreen::remove(QWidget *dialog, Json row)
{
    QPointer self(this);
    // Both the screen and the edit dialog can disappear while the question is open. Each has its
    // own pointer, and the deletion goes ahead only if both are still there and the answer was
    // yes.
    QPointer<QWidget> open(dialog);
    const LocationsL &t = locationsL();
    const QList<QPair<QString, QString>> named{{QStringLiteral("name"), LocationsPage::rowText(row, "name")}};
    ConfirmRequest question{.title = fmt(t.deleteTitle, named),
                            .message = t.deleteMessage,
                            .confirmLabel = t.remove,
                            .cancelLabel = t.cancel,
                            .danger = true,
                            .light = true};
    const bool confirmed = co_await confirmAction(dialog, std::move(question));
    if (!self || !open || !confirmed)
        co_return;
    // The edit dialog stays open during the call. A failure leaves it as it was, with what was
    // typed; only success goes on to close it.
    const std::optional<QString> failure = co_await m_page->remove(row);
    if (!self)
        co_return;
    if (failure) {
        showVelkToast(this, *failure, ToastKind::Error);
        co_return;
    }
    // The dialog may have been closed while the service answered, so it is tested again. Popping
    // with false makes the waiting `edit` end without writing the location that was just deleted.
    if (open)
        Navigator::of(open)->popFromWith(open.data(), false);
}

QCoro::Task<> LocationsScreen::pairTill(Json row)
{
    QPointer self(this);
    const std::variant<PairingCodeResult, QString> answer = co_await m_page->pairingCode(row);
    if (!self)
        co_return;
    // The answer holds either a failure text or a code. Returning on the text is what makes the
    // std::get for the code below valid, as it would throw on the other kind.
    if (const auto *failure = std::get_if<QString>(&answer)) {
        showVelkToast(this, *failure, ToastKind::Error);
        co_return;
    }
    co_await showCode(this, LocationsPage::rowText(row, "name"), std::get<PairingCodeResult>(answer));
}

QCoro::Task<> LocationsScreen::showCode(QWidget *context, QString locationName, PairingCodeResult code)
{
    const LocationsL &t = locationsL();
    const QString expiry = LocationsPage::expiryText(code.expiresAt);
    // The parameters are taken by value and live in the coroutine frame, so the builder's
    // references to them hold while the dialog is awaited.
    auto builder = [&](QWidget *modal) -> QWidget * {
        auto *content = new QWidget;
        auto *column = new QVBoxLayout(content);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(12);
        QLabel *name = wrappedLabel(locationName, 13, 400, palette::officeSecondary, content);
        name->setAlignment(Qt::AlignCenter);
        column->addWidget(name);
        QLabel *digits = plainLabel(code.code, 40, 800, palette::officeText, content);
        digits->setObjectName(QStringLiteral("pairingCode"));
        // QFont is a value: the label's font is copied, given 8 pixels between the digits and set
        // back, since changing the copy alone would not reach the label.
        QFont font = digits->font();
        font.setLetterSpacing(QFont::AbsoluteSpacing, 8);
        digits->setFont(font);
        digits->setAlignment(Qt::AlignCenter);
        digits->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        column->addWidget(digits);
        QLabel *instruction = wrappedLabel(t.codeInstruction, 15, 400, palette::officeText, content);
        instruction->setAlignment(Qt::AlignCenter);
        column->addWidget(instruction);
        // Without an expiry text the whole line is left out, rather than shown with a gap where
        // the time belongs.
        if (!expiry.isEmpty()) {
            const QList<QPair<QString, QString>> time{{QStringLiteral("time"), expiry}};
            QLabel *validity =
                wrappedLabel(fmt(t.codeValidity, time), 13, 400, palette::officeSecondary, content);
            validity->setObjectName(QStringLiteral("codeValidity"));
            validity->setAlignment(Qt::AlignCenter);
            column->addWidget(validity);
        }
        auto *done = settingsFilledButton(content);
        done->setObjectName(QStringLiteral("codeDone"));
        done->setText(t.done);
        // Closes without a result; the wait below ignores whatever it gets, as there is nothing to
        // write afterwards.
        QObject::connect(done, &QAbstractButton::clicked, modal,
                         [modal] { Navigator::of(modal)->popFrom(modal); });
        return new OfficeDialogBody(content, done, modal);
    };
    co_await showOfficeDialog<bool>(context, builder, t.codeTitle);
}

} // namespace velk::office
