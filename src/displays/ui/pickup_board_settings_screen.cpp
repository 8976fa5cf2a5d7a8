/*
 * Puts together the settings page of a pickup board: the link card and the form in one column and
 * a live preview beside or above them, with a spinner or an error panel in their place until
 * settings are loaded. The page owns the state and gives it callbacks for what needs a window or a
 * sound player. The state's changed signal leads to paint(), which carries the state to the
 * widgets, the form included. Loading starts at the first show and not in the constructor. Layout
 * by width is kept apart from this, in arrange() for the page and arrangeLink() for the link card.
 */
#include "displays/ui/pickup_board_settings_screen.h"

#include "core/snapshot.h"
#include "displays/pickup_board_settings_state.h"
#include "displays/ui/pickup_board_settings_form.h"
#include "displays/ui/pickup_board_view.h"
#include "i18n/pickup_board_l.h"
#include "kit/confirm_action.h"
#include "kit/icons.h"
#include "kit/kit_button.h"
#include "kit/links/link_row.h"
#include "kit/new_sound_player.h"
#include "kit/office/bar_button.h"
#include "kit/office/office_app_bar.h"
#include "kit/office/office_field.h"
#include "kit/office/office_footer_bar.h"
#include "kit/office/office_form_card.h"
#include "kit/office/office_list_body.h"
#include "kit/office/office_load_error.h"
#include "kit/office/office_lock_action.h"
#include "kit/office/office_spinner.h"
#include "kit/office/settings_controls.h"
#include "kit/paper/qr_view.h"
#include "kit/plain_label.h"
#include "kit/retranslate.h"
#include "kit/screen_places.h"
#include "kit/theme.h"
#include "kit/toast_handle.h"
#include "kit/unsaved_guard.h"
#include "platform/sound_player.h"
#include "sync/offline_store.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>
#include <QPainterPath>
#include <QPointer>
#include <QRegion>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QStackedWidget>

using namespace Qt::StringLiterals;

namespace velk::displays {

namespace {

// The preview's samples: 29, 33, 38 and 41 being prepared, 24, 31 and 35
// ready.
QList<BoardNumber> sampleNumbers()
{
    // Each entry holds the text shown, the number as JSON and whether the order is ready, so 29
    // becomes "29", 29 and false. The list is fixed, so the preview needs no real orders.
    QList<BoardNumber> out;
    for (const int n : {29, 33, 38, 41})
        out.append({QString::number(n), Json(n), false});
    for (const int n : {24, 31, 35})
        out.append({QString::number(n), Json(n), true});
    return out;
}

// Makes a padded column for a scroll area. The layout is handed out through the reference because
// callers go on adding to it, and arrange() later relies on its being a QVBoxLayout.
QWidget *column(QWidget *parent, int spacing, QVBoxLayout *&layout)
{
    auto *box = new QWidget(parent);
    layout = new QVBoxLayout(box);
    layout->setContentsMargins(16, 16, 16, 32);
    layout->setSpacing(spacing);
    return box;
}

} // namespace

// The order of the steps matters. The state comes before the form, which keeps a reference to it;
// m_formColumn comes before linkCard() and m_loaded before previewPanel(), which use them as
// parents; and paint() comes last, since it touches nearly everything made here.
PickupBoardSettingsScreen::PickupBoardSettingsScreen(ServiceClient api, RosterUser user, QWidget *parent)
    : OfficePage(parent)
{
    setObjectName(QStringLiteral("pickupBoardSettingsScreen"));
    applyTheme(this, officeLightTheme(themeOf(parent)));
    const PickupBoardL &t = pickupBoardL();
    // Copied now, because user is moved into the state below while the lock action in the app bar
    // still needs the id.
    const QString userId = user.id;

    // The callbacks hold this pointer and not the page itself, as a coroutine of the state may
    // call them when the page is gone. The questions then answer no, the player is null, and the
    // toast and the rebase do nothing.
    QPointer<PickupBoardSettingsScreen> self(this);
    BoardSettingsSeam seam{
        .confirmDiscard = [self]() -> QCoro::Task<bool> {
            if (!self)
                co_return false;
            co_return co_await confirmDiscardChanges(self.data());
        },
        .confirmRotate = [self]() -> QCoro::Task<bool> {
            if (!self)
                co_return false;
            const PickupBoardL &t = pickupBoardL();
            // A named request stays in the coroutine's frame until the question is answered, so it
            // outlives the wait however confirmAction() takes it.
            const ConfirmRequest question{.title = t.newLinkTitle,
                                          .message = t.newLinkText,
                                          .confirmLabel = t.newLink,
                                          .cancelLabel = t.cancel,
                                          .danger = true,
                                          .light = true};
            QWidget *const host = self.data();
            co_return co_await confirmAction(host, question);
        },
        .toast =
            [self](QString text, bool error) {
                if (self)
                    showVelkToast(self, text, error ? ToastKind::Error : ToastKind::Success);
            },
        .rebase =
            [self] {
                // The guard is made near the end of the constructor, later than the state, hence
                // the second check.
                if (self && self->m_guard)
                    UnsavedGuard::rebase(self->m_guard->child());
            },
        .audio = [self]() -> SoundPlayer * {
            if (!self)
                return nullptr;
            // The player is made at the first request, so a page that plays nothing does without
            // one. The page owns it, and the state gets a plain pointer that is good only while
            // the page keeps it.
            if (!self->m_audio)
                self->m_audio = newSoundPlayer();
            return self->m_audio.get();
        },
    };
    m_state = new PickupBoardSettingsState(OfflineStore::instance(), std::move(api), std::move(user),
                                           std::move(seam), this);

    auto *inner = new QWidget;
    auto *page = new QVBoxLayout(inner);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    auto *lockSpace = new QWidget;
    lockSpace->setFixedWidth(12);
    page->addWidget(
        officeAppBar(t.barTitle, {.actions = {officeLockAction({.light = true, .userId = userId}), lockSpace},
                                  .light = true}));

    m_body = new QStackedWidget(inner);
    // Starts without a text; paint() swaps in a panel with the real wording when the first error
    // comes.
    m_errorPanel = new OfficeLoadError(
        QString(), [this] { m_state->load(); }, m_body);
    m_body->addWidget(m_errorPanel);
    m_spinner = new QWidget(m_body);
    auto *spinnerBox = new QVBoxLayout(m_spinner);
    spinnerBox->addWidget(new OfficeSpinner(palette::accent, 36, 3, m_spinner), 0, Qt::AlignCenter);
    m_body->addWidget(m_spinner);

    // Loaded: the form's column and the preview's.
    m_loaded = new QWidget(m_body);
    // Stays left to right on a narrow page too: arrange() then moves the preview into the form's
    // column and hides the second one.
    m_columns = new QBoxLayout(QBoxLayout::LeftToRight, m_loaded);
    m_columns->setContentsMargins(0, 0, 0, 0);
    m_columns->setSpacing(0);
    QVBoxLayout *formLayout = nullptr;
    m_formColumn = column(m_loaded, 16, formLayout);
    m_form = new PickupBoardSettingsForm(*m_state, m_formColumn);
    formLayout->addWidget(linkCard());
    formLayout->addWidget(m_form);
    formLayout->addStretch(1);
    auto *formScroll = verticalScroll(m_formColumn, m_loaded);
    formScroll->setObjectName(QStringLiteral("boardFormScroll"));
    m_formScroll = formScroll;
    QVBoxLayout *previewLayout = nullptr;
    QWidget *previewColumn = column(m_loaded, 8, previewLayout);
    previewLayout->addWidget(previewPanel());
    previewLayout->addStretch(1);
    m_previewScroll = verticalScroll(previewColumn, m_loaded);
    m_columns->addWidget(m_formScroll);
    m_columns->addWidget(m_previewScroll, 1);
    m_body->addWidget(m_loaded);
    page->addWidget(m_body, 1);

    m_save = new BarButton(icon::check, t.save, {.light = true, .colour = rgba(palette::accent)});
    m_save->setObjectName(QStringLiteral("boardSave"));
    m_save->hide();
    OfficeFooterBar *footer = officeFooterBar(
        [this] { leave(); }, {.trailing = {m_save}, .keepTrailingWhileTyping = true, .light = true});
    m_back = footer->backButton();
    page->addWidget(footer);

    // The guard asks for the state's JSON as text through this callback, so what counts as unsaved
    // follows from the state and not from what the widgets happen to show.
    m_guard = new UnsavedGuard(
        [this] { return Snapshot(QString::fromStdString(m_state->snapshot().dump())); }, {}, inner, this);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_guard);

    connect(m_state, &PickupBoardSettingsState::changed, this, &PickupBoardSettingsScreen::paint);
    new ScreenPlaces(this);
    // Nothing has been loaded yet, so with neither settings nor an error this puts up the spinner.
    paint();
}

// Members are destroyed before the child objects of a QObject. Left to itself the player, a
// member, would go while the state, a child, could still hold a sound from it.
PickupBoardSettingsScreen::~PickupBoardSettingsScreen()
{
    // The state lets its sound go before the player it came from.
    m_state->close();
    m_audio.reset();
}

// Builds the card without its data: paint() fills in the locations, the link and the code, and
// arrangeLink() settles how they stand. It can run only once m_formColumn exists.
QWidget *PickupBoardSettingsScreen::linkCard()
{
    const PickupBoardL &t = pickupBoardL();
    m_location = settingsDropDown(m_formColumn);
    m_location->setObjectName(QStringLiteral("boardLocation"));
    // The id is kept as item data, so the location is switched by id and not by its place in the
    // list.
    connect(m_location, &QComboBox::activated, this,
            [this](int index) { m_state->switchLocation(m_location->itemData(index).toString()); });
    m_locationField = new OfficeField(t.location, m_location, m_formColumn);

    auto *block = new QWidget(m_formColumn);
    m_linkBlock = new QBoxLayout(QBoxLayout::LeftToRight, block);
    m_linkBlock->setContentsMargins(0, 0, 0, 0);
    m_linkBlock->setSpacing(16);
    m_qr = new QrView(QString(), kQrSide, block);
    m_qr->setObjectName(QStringLiteral("boardQr"));
    auto *linkColumn = new QWidget(block);
    auto *linkLines = new QVBoxLayout(linkColumn);
    linkLines->setContentsMargins(0, 0, 0, 0);
    linkLines->setSpacing(8);
    m_link = new LinkRow(icon::tv, std::nullopt, std::nullopt, QString(), linkColumn);
    m_link->setObjectName(QStringLiteral("boardLink"));
    m_newLink = settingsOutlinedButton(linkColumn);
    KitButton::Look look = m_newLink->look();
    look.icon = icon::refresh;
    m_newLink->setLook(look);
    m_newLink->setText(t.newLink);
    m_newLink->setObjectName(QStringLiteral("boardNewLink"));
    connect(m_newLink, &QAbstractButton::clicked, this, [this] { m_state->rotate(); });
    linkLines->addWidget(m_link);
    linkLines->addWidget(m_newLink, 0, Qt::AlignLeading);
    linkLines->addStretch(1);
    m_linkBlock->addWidget(m_qr, 0, Qt::AlignTop);
    m_linkBlock->addWidget(linkColumn, 1);

    m_linkCard = new OfficeFormCard(
        t.tvLink,
        {m_locationField, block, wrappedLabel(t.tvLinkHint, 13, 400, palette::officeSecondary, m_formColumn)},
        m_formColumn);
    m_linkCard->setObjectName(QStringLiteral("boardLinkCard"));
    // The card settles its width after the page's resize has passed.
    m_linkCard->installEventFilter(this);
    return m_linkCard;
}

// The panel is made once and moved between the columns by arrange(), so the preview goes on with
// what it shows when the page changes its width.
QWidget *PickupBoardSettingsScreen::previewPanel()
{
    const PickupBoardL &t = pickupBoardL();
    m_previewPanel = new QWidget(m_loaded);
    m_previewPanel->setObjectName(QStringLiteral("boardPreviewPanel"));
    auto *lines = new QVBoxLayout(m_previewPanel);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(8);
    auto *header = new QHBoxLayout;
    header->setSpacing(12);
    header->addWidget(plainLabel(t.preview, 17, 700, palette::officeText, m_previewPanel), 1);
    m_showCall = settingsOutlinedButton(m_previewPanel);
    KitButton::Look look = m_showCall->look();
    look.icon = icon::playArrow;
    m_showCall->setLook(look);
    m_showCall->setText(t.showCall);
    m_showCall->setObjectName(QStringLiteral("boardShowCall"));
    // The press goes through the state and not to the view: paint() hands the state's
    // flashNumber() to the preview together with the rest.
    connect(m_showCall, &QAbstractButton::clicked, this, [this] { m_state->showFlash(); });
    header->addWidget(m_showCall);
    lines->addLayout(header);
    m_preview = new PickupBoardView(m_previewPanel);
    m_preview->setObjectName(QStringLiteral("boardPreview"));
    lines->addWidget(m_preview);
    return m_previewPanel;
}

// Compares with the present m_errorPanel, which paint() replaces. Whatever is neither error nor
// spinner counts as the form.
QString PickupBoardSettingsScreen::showing() const
{
    if (m_body->currentWidget() == m_errorPanel)
        return QStringLiteral("error");
    if (m_body->currentWidget() == m_spinner)
        return QStringLiteral("spinner");
    return QStringLiteral("form");
}

void PickupBoardSettingsScreen::showEvent(QShowEvent *event)
{
    OfficePage::showEvent(event);
    // std::exchange() sets the flag and returns its old value, so only the first show loads.
    // Hiding the page and showing it again does not load over edits that are not yet saved.
    if (!std::exchange(m_started, true))
        m_state->load();
    arrange();
}

void PickupBoardSettingsScreen::resizeEvent(QResizeEvent *event)
{
    OfficePage::resizeEvent(event);
    arrange();
}

// Chooses between side by side and stacked from the page's width. The preview is moved only when
// that choice changes, while widths, the preview's height and its mask are set at each call, since
// they depend on the exact width.
void PickupBoardSettingsScreen::arrange()
{
    const bool side = width() >= kSideBySide;
    if (side != m_side || !m_previewPanel->parentWidget()) {
        m_side = side;
        // The casts rest on column() giving its box a QVBoxLayout and on m_previewScroll being a
        // scroll area; changing either helper means changing this too.
        auto *formLayout = static_cast<QVBoxLayout *>(m_formColumn->layout());
        auto *previewLayout =
            static_cast<QVBoxLayout *>(static_cast<QScrollArea *>(m_previewScroll)->widget()->layout());
        if (side) {
            formLayout->removeWidget(m_previewPanel);
            previewLayout->insertWidget(0, m_previewPanel);
        } else {
            previewLayout->removeWidget(m_previewPanel);
            // Index 0 puts the preview above the link card, so on a narrow page it is the first
            // thing in the column.
            formLayout->insertWidget(0, m_previewPanel);
        }
        m_previewScroll->setVisible(side);
    }
    // setFixedWidth() sets both the smallest and the largest width, so the narrow branch has to
    // lift both; either one left behind would go on limiting the form.
    if (side)
        m_formScroll->setFixedWidth(kFormWidth);
    else
        m_formScroll->setMaximumWidth(QWIDGETSIZE_MAX), m_formScroll->setMinimumWidth(0);
    // The preview keeps the board's 16:9 within its rounded frame.
    const int previewWidth = side ? std::max(200, width() - kFormWidth - 32) : std::max(200, width() - 32);
    // The 32 taken off the width is the column's margin of 16 on both sides. A preview 640 wide
    // gets a height of 360; at the lower bound of 200 the whole-number division gives 112.
    const int previewHeight = previewWidth * 9 / 16;
    m_preview->setFixedHeight(previewHeight);
    // A mask cuts off whatever the view paints outside the rounded outline. It is a fixed shape
    // and does not grow with the widget, so it is made anew for each size.
    QPainterPath rounded;
    rounded.addRoundedRect(QRectF(0, 0, previewWidth, previewHeight), 14, 14);
    m_preview->setMask(QRegion(rounded.toFillPolygon().toPolygon()));
    arrangeLink();
}

// Only looks on: the event is passed to the base class as usual, so the card still handles its own
// resize.
bool PickupBoardSettingsScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_linkCard && event->type() == QEvent::Resize)
        arrangeLink();
    return OfficePage::eventFilter(watched, event);
}

void PickupBoardSettingsScreen::arrangeLink()
{
    // A card of width 0 has not been laid out yet and counts as wide, so it is not stacked on the
    // strength of a width that means nothing.
    const bool linkSide = m_linkCard->width() >= kLinkSideBySide || m_linkCard->width() == 0;
    if (linkSide != m_linkSide) {
        m_linkSide = linkSide;
        QWidget *linkColumn = m_link->parentWidget();
        // Both parts are taken out and added again because their order changes and not just the
        // direction: side by side the code comes first, stacked the link does.
        m_linkBlock->removeWidget(m_qr);
        m_linkBlock->removeWidget(linkColumn);
        m_linkBlock->setDirection(QBoxLayout::TopToBottom);
        if (linkSide) {
            m_linkBlock->setDirection(QBoxLayout::LeftToRight);
            m_linkBlock->setSpacing(16);
            m_linkBlock->addWidget(m_qr, 0, Qt::AlignTop);
            m_linkBlock->addWidget(linkColumn, 1);
        } else {
            m_linkBlock->setSpacing(12);
            m_linkBlock->addWidget(linkColumn);
            m_linkBlock->addWidget(m_qr, 0, Qt::AlignHCenter);
        }
    }
}

// Carries the whole state to the widgets. The panel, the save button and the guard come first, as
// they have to be right without settings too; the rest reads the settings and is skipped until
// they are loaded.
void PickupBoardSettingsScreen::paint()
{
    const PickupBoardL &t = pickupBoardL();
    const PickupBoardSettingsState &state = *m_state;
    if (state.error()) {
        // Trying again does not help someone without access, so for that error the panel gets an
        // empty callback in place of a new load.
        const bool retry = *state.error() != t.noAccess;
        // Text and retry flag together identify the panel. A later paint with the same error finds
        // an equal key and keeps the panel instead of building it again.
        const QString key = *state.error() + (retry ? u"\n1"_s : u"\n0"_s);
        if (m_errorPanel->property("velkError").toString() != key) {
            auto *panel = new OfficeLoadError(
                *state.error(),
                retry ? std::function<void()>([this] { m_state->load(); }) : std::function<void()>(), m_body);
            panel->setProperty("velkError", key);
            m_body->insertWidget(0, panel);
            m_body->removeWidget(m_errorPanel);
            // A press on the old panel's own retry button can be what led here, so the panel is
            // deleted only when the event loop is reached again.
            m_errorPanel->deleteLater();
            m_errorPanel = panel;
        }
        m_body->setCurrentWidget(m_errorPanel);
    } else if (!state.settings()) {
        m_body->setCurrentWidget(m_spinner);
    } else {
        m_body->setCurrentWidget(m_loaded);
    }

    const bool loaded = state.settings().has_value();
    m_save->setVisible(loaded);
    if (state.busy()) {
        m_save->setLabel(t.saving);
        m_save->setIcon(icon::check);
        // The button stays visible while the state is busy but has nothing to do, so a second
        // press cannot start another save.
        m_save->setOnTap({});
    } else {
        m_save->setLabel(state.saved() ? t.saved : t.save);
        m_save->setIcon(state.saved() ? icon::checkCircle : icon::check);
        m_save->setOnTap([this] { m_state->save(); });
    }
    // The save action is kept by the guard and may be called later, so it watches the state
    // instead of relying on the page. Without settings or during a save the guard gets an empty
    // action.
    QPointer<PickupBoardSettingsState> alive(m_state);
    m_guard->setSaveAction(loaded && !state.busy() ? UnsavedGuard::SaveAction([alive]() -> QCoro::Task<> {
        if (alive)
            co_await alive->save();
    })
                                                   : UnsavedGuard::SaveAction());
    if (!loaded)
        return;

    // The link card.
    m_locationField->setVisible(state.locations().size() > 1);
    {
        // The list is refilled at each paint and the shown location is found again by its id. The
        // blocker keeps the passing index changes from reaching listeners.
        const QSignalBlocker quiet(m_location);
        m_location->clear();
        for (const auto &[id, name] : state.locations())
            m_location->addItem(name, id);
        m_location->setCurrentIndex(m_location->findData(state.shownLocation()));
    }
    const QString link = state.link();
    m_link->setData(std::nullopt, std::nullopt, link);
    m_qr->setData(link, kQrSide);
    m_newLink->setEnabled(!state.busy());

    m_form->refresh();
    const BoardSettings effective = state.effective();
    // The preview is given the effective settings of the state as it stands, so an edit can be
    // seen on it before it is saved.
    m_preview->setBoard(effective, state.logoInUse(), state.previewBrand(), sampleNumbers(),
                        state.flashNumber());
}

} // namespace velk::displays
