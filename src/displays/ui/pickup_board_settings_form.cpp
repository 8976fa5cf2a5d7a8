/*
 * Builds the two cards on which a pickup board's look and its behaviour at a ready order are
 * edited, and keeps their controls in step with a shared settings state. A user's action goes from
 * the control's signal into the state, and values come back through refresh(), which reads the
 * state and shows it with the controls' signals held back. The form does not listen to the state
 * itself: its owner has to call refresh() after a change. The drop-downs must be filled by
 * retranslate() before refresh() can select anything in them. Choosing a colour and uploading a
 * file are coroutines, so after each wait they check that the form is still there before going on.
 */
#include "displays/ui/pickup_board_settings_form.h"

#include "core/service/api_rejected.h"
#include "core/service/table_requests.h"
#include "displays/pickup_board_settings_state.h"
#include "displays/ui/board_colour_field.h"
#include "displays/ui/pickup_board_view.h"
#include "i18n/pickup_board_l.h"
#include "kit/board_pictures.h"
#include "kit/colour_picker.h"
#include "kit/fonts.h"
#include "kit/icons.h"
#include "kit/kit_button.h"
#include "kit/office/office_field.h"
#include "kit/office/office_form_card.h"
#include "kit/office/settings_controls.h"
#include "kit/picture_file_picker.h"
#include "kit/plain_label.h"
#include "kit/retranslate.h"
#include "kit/theme.h"
#include "kit/toast_handle.h"
#include "kit/toggle_switch.h"
#include "sync/lenient_json.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

namespace velk::displays {

namespace {

constexpr int kThumbWidth = 88;
constexpr int kThumbHeight = 44;
// Setting keys of the colour fields. Index i here, in the constructor's colourLabels and in
// m_colours means the same field, so a new or moved colour has to be changed in both arrays and in
// the loops that count to 4.
const char *const kColourKeys[] = {"background", "brandColor", "cookingColor", "readyColor"};

// Puts the children under each other in list order. Adding them to the layout makes them children
// of the box, so callers may create them under another parent first.
QWidget *stack(const QList<QWidget *> &children, int spacing, QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);
    for (QWidget *child : children)
        column->addWidget(child);
    return box;
}

QLabel *hint(const QString &text, QWidget *parent)
{
    return wrappedLabel(text, 13, 400, palette::officeSecondary, parent);
}

// Fills the drop-down with value and label pairs, once.
void offer(QComboBox *box, const QList<std::pair<QVariant, QString>> &entries)
{
    // clear() and addItem() move the current index, and the blocker keeps listeners from taking
    // that for a choice. The label is only what is displayed; the value travels as item data,
    // which select() and the activated handlers use.
    const QSignalBlocker quiet(box);
    box->clear();
    for (const auto &[value, label] : entries)
        box->addItem(label, value);
}

// Selects the entry of this value; none when it is not offered.
void select(QComboBox *box, const QVariant &value)
{
    // findData() gives -1 for a value that is not among the entries, and index -1 leaves nothing
    // selected: 6 in the seconds box would show no entry rather than a wrong one.
    const QSignalBlocker quiet(box);
    box->setCurrentIndex(box->findData(value));
}

// The look is read, given its icon and set back as a whole, so that the rest of the outlined style
// is kept.
KitButton *outlined(const QString &text, QChar icon, QWidget *parent)
{
    KitButton *button = settingsOutlinedButton(parent);
    KitButton::Look look = button->look();
    look.icon = icon;
    button->setLook(look);
    button->setText(text);
    return button;
}

// The cast of a pointer gives null for another type of exception instead of throwing, so anything
// but a refusal by the service falls through to the general upload text.
QString failureText(const std::exception &failure)
{
    if (const auto *refused = dynamic_cast<const ApiRejected *>(&failure))
        return refused->text();
    return pickupBoardL().uploadFailed;
}

// The glyph is a character of the icon font, so text and font have to be set together. The tooltip
// is the only wording the button has.
QToolButton *iconButton(QChar glyph, const QString &tip, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setAutoRaise(true);
    button->setText(QString(glyph));
    button->setFont(iconFont(22));
    button->setToolTip(tip);
    button->setCursor(Qt::PointingHandCursor);
    button->setFixedSize(40, 40);
    return button;
}

} // namespace

// The form keeps a reference to the state, so the state must exist for as long as the controls can
// be used. The cards are put together while the drop-downs are still empty; the end of the
// constructor fills them, and stored values appear at the first refresh().
PickupBoardSettingsForm::PickupBoardSettingsForm(PickupBoardSettingsState &state, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
{
    setObjectName(QStringLiteral("boardSettingsForm"));
    const PickupBoardL &t = pickupBoardL();

    // "Оформление".
    m_showLogo = new ToggleSwitch(true, this);
    m_showLogo->setObjectName(QStringLiteral("boardShowLogo"));
    // clicked follows a press and not a setChecked(), so showing a stored value in refresh() does
    // not write it back to the state. The other switches rely on the same.
    connect(m_showLogo, &QAbstractButton::clicked, this,
            [this](bool on) { m_state.set(QStringLiteral("showLogo"), on); });
    m_thumbnail = new QLabel(this);
    m_thumbnail->setObjectName(QStringLiteral("boardLogoThumbnail"));
    m_thumbnail->setFixedSize(kThumbWidth, kThumbHeight);
    m_thumbnail->setAlignment(Qt::AlignCenter);
    m_thumbnail->setStyleSheet(QStringLiteral("background: white; border-radius: 6px;"));
    m_uploadLogo = outlined(t.uploadLogo, icon::fileUpload, this);
    m_uploadLogo->setObjectName(QStringLiteral("boardUploadLogo"));
    connect(m_uploadLogo, &QAbstractButton::clicked, this, [this] { uploadLogo(); });
    m_removeLogo = outlined(t.removeLogo, icon::deleteOutline, this);
    m_removeLogo->setObjectName(QStringLiteral("boardRemoveLogo"));
    // Null is written under the key instead of the key being taken out. The thumbnail afterwards
    // follows whatever logoInUse() answers.
    connect(m_removeLogo, &QAbstractButton::clicked, this,
            [this] { m_state.set(QStringLiteral("logoUrl"), nullptr); });
    auto *logoRow = new QWidget(this);
    auto *logoLine = new QHBoxLayout(logoRow);
    logoLine->setContentsMargins(0, 0, 0, 0);
    logoLine->setSpacing(12);
    logoLine->addWidget(m_thumbnail);
    logoLine->addWidget(m_uploadLogo);
    logoLine->addWidget(m_removeLogo);
    logoLine->addStretch(1);
    QLabel *logoLabel = settingsCaption(this);
    logoLabel->setText(t.boardLogo);
    m_logoSection = stack({logoLabel, logoRow, hint(t.logoHint, this)}, 6, this);

    // Makes one text row. The edit is handed out through the reference so that refresh() can reach
    // it later, and the labelled field around it is returned for the card. The key is captured as
    // a bare pointer, which holds only because the callers pass string literals.
    const auto textField = [this](const char *key, const QString &label, QLineEdit *&edit) {
        edit = settingsLineEdit(QString(), this);
        edit->setObjectName(QStringLiteral("board_") + QLatin1StringView(key));
        // The limit counts the UTF-16 units of a QString, so a character outside the basic plane,
        // such as many emoji, uses up two.
        edit->setMaxLength(PickupBoardSettingsState::kMaxTextUnits);
        connect(edit, &QLineEdit::textEdited, this,
                [this, key](const QString &text) { m_state.setText(key, text); });
        // The clear button empties the field without an edit of its own.
        connect(edit, &QLineEdit::textChanged, this, [this, key](const QString &text) {
            // Only an empty text passes, so a text with content set by the program is not taken
            // for an edit. Deleting the last character by hand fires both signals and writes the
            // same empty text twice, which changes nothing.
            if (text.isEmpty())
                m_state.setText(key, text);
        });
        return new OfficeField(label, settingsFieldWithClear(edit, this), this);
    };
    QWidget *brandField = textField("brandText", t.brandText, m_brand);
    QWidget *cookingField = textField("cookingTitle", t.cookingTitle, m_cooking);
    QWidget *readyField = textField("readyTitle", t.readyTitle, m_ready);

    m_showCooking = new ToggleSwitch(true, this);
    m_showCooking->setObjectName(QStringLiteral("boardShowCooking"));
    connect(m_showCooking, &QAbstractButton::clicked, this,
            [this](bool on) { m_state.set(QStringLiteral("showCooking"), on); });

    // The grid gets no fields here; placeColours() adds them once the number per row is known.
    m_colourBox = new QWidget(this);
    m_colourGrid = new QGridLayout(m_colourBox);
    m_colourGrid->setContentsMargins(0, 0, 0, 0);
    m_colourGrid->setHorizontalSpacing(12);
    m_colourGrid->setVerticalSpacing(12);
    const QString colourLabels[] = {t.background, t.brandStrip, t.cookingColour, t.readyColour};
    for (int i = 0; i < 4; ++i) {
        auto *field = new BoardColourField(colourLabels[i], m_colourBox);
        // A QString of its own for each round of the loop, captured by value, so that each click
        // handler keeps the key of its own field.
        const QString key = QLatin1StringView(kColourKeys[i]);
        field->setObjectName(QStringLiteral("boardColour_") + key);
        connect(field, &QAbstractButton::clicked, this, [this, key] { pickColour(key); });
        m_colours.append(field);
    }

    m_digits = settingsDropDown(this);
    m_digits->setObjectName(QStringLiteral("boardDigits"));
    // The item data is the number of digits itself, with 0 for as is, so entries can be reordered
    // without changing what gets stored.
    connect(m_digits, &QComboBox::activated, this, [this](int index) {
        m_state.set(QStringLiteral("numberDigits"), m_digits->itemData(index).toInt());
    });

    m_lookCard =
        new OfficeFormCard(t.look,
                           {settingsSwitchRow(t.showLogo, m_showLogo, this), m_logoSection, brandField,
                            cookingField, readyField, settingsSwitchRow(t.showCooking, m_showCooking, this),
                            m_colourBox, new OfficeField(t.orderNumber, m_digits, this)},
                           this);
    m_lookCard->setObjectName(QStringLiteral("boardLookCard"));

    // "Когда заказ готов".
    m_flash = new ToggleSwitch(true, this);
    m_flash->setObjectName(QStringLiteral("boardFlash"));
    connect(m_flash, &QAbstractButton::clicked, this,
            [this](bool on) { m_state.set(QStringLiteral("flash"), on); });
    m_seconds = settingsDropDown(this);
    m_seconds->setObjectName(QStringLiteral("boardFlashSeconds"));
    connect(m_seconds, &QComboBox::activated, this, [this](int index) {
        m_state.set(QStringLiteral("flashSeconds"), m_seconds->itemData(index).toInt());
    });
    m_secondsField = new OfficeField(t.flashSeconds, m_seconds, this);

    m_sound = settingsDropDown(this);
    m_sound->setObjectName(QStringLiteral("boardSound"));
    connect(m_sound, &QComboBox::activated, this, [this](int index) {
        // The state decides what a choice leads to: when chooseSound() returns true a file is
        // needed, and the picker opens straight away. What the box shows afterwards is settled by
        // the next refresh(), which selects effective.sound again.
        const QString choice = m_sound->itemData(index).toString();
        if (m_state.chooseSound(choice))
            uploadSound();
    });
    m_listen = outlined(t.listen, icon::playArrow, this);
    m_listen->setObjectName(QStringLiteral("boardListen"));
    connect(m_listen, &QAbstractButton::clicked, this, [this] { m_state.play(); });
    auto *soundRow = new QWidget(this);
    auto *soundLine = new QHBoxLayout(soundRow);
    soundLine->setContentsMargins(0, 0, 0, 0);
    soundLine->setSpacing(12);
    soundLine->addWidget(new OfficeField(t.sound, m_sound, this), 1);
    soundLine->addWidget(m_listen, 0, Qt::AlignBottom);

    m_uploadSound = outlined(t.uploadSound, icon::fileUpload, this);
    m_uploadSound->setObjectName(QStringLiteral("boardUploadSound"));
    connect(m_uploadSound, &QAbstractButton::clicked, this, [this] { uploadSound(); });
    auto *uploadRow = new QWidget(this);
    auto *uploadLine = new QHBoxLayout(uploadRow);
    uploadLine->setContentsMargins(0, 0, 0, 0);
    uploadLine->setSpacing(12);
    uploadLine->addWidget(m_uploadSound);
    uploadLine->addWidget(hint(t.soundHint, this), 1);

    m_library = new QWidget(this);
    m_library->setObjectName(QStringLiteral("boardLibrary"));
    m_libraryColumn = new QVBoxLayout(m_library);
    m_libraryColumn->setContentsMargins(0, 0, 0, 0);
    m_libraryColumn->setSpacing(4);
    // The heading is added once and kept out of m_libraryRows, so fillLibrary() can throw away the
    // rows without losing it.
    m_libraryColumn->addWidget(plainLabel(t.mySounds, 15, 700, palette::officeText, m_library));

    m_autoHide = settingsDropDown(this);
    m_autoHide->setObjectName(QStringLiteral("boardAutoHide"));
    connect(m_autoHide, &QComboBox::activated, this, [this](int index) {
        m_state.set(QStringLiteral("autoHideMinutes"), m_autoHide->itemData(index).toInt());
    });

    m_readyCard = new OfficeFormCard(t.whenReady,
                                     {settingsSwitchRow(t.flash, m_flash, this), m_secondsField, soundRow,
                                      uploadRow, m_library, new OfficeField(t.autoHide, m_autoHide, this),
                                      hint(t.closingHint, this)},
                                     this);
    m_readyCard->setObjectName(QStringLiteral("boardReadyCard"));

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    column->addWidget(m_lookCard);
    column->addWidget(m_readyCard);

    // A logo that is still loading leaves the thumbnail blank. This brings the form back when a
    // picture settles, so the logo appears although no setting has changed.
    connect(&BoardPictures::instance(), &BoardPictures::settled, this, [this] { refresh(); });
    // m_perRow starts at 0, which is neither 4 nor 2, so the first placeColours() puts the fields
    // in the grid whatever the width is. Later calls act only when the number per row changes.
    retranslate();
    placeColours();
}

// Refills the drop-downs with labels in the current language. Their earlier selection is lost by
// this, so a refresh() has to follow before the stored choices show again.
void PickupBoardSettingsForm::retranslate()
{
    const PickupBoardL &t = pickupBoardL();
    offer(m_digits, {{0, t.digitsAsIs}, {3, t.digits3}, {4, t.digits4}});
    QList<std::pair<QVariant, QString>> seconds;
    for (const int s : {2, 3, 4, 5, 7, 10})
        seconds.append({s, QString::number(s)});
    offer(m_seconds, seconds);
    // The first of each pair is what gets stored. refresh() compares with "none" and fillLibrary()
    // with "custom", so these words must stay as they are while the labels are free to change.
    offer(m_sound, {{QStringLiteral("chime"), t.soundChime},
                    {QStringLiteral("bell"), t.soundBell},
                    {QStringLiteral("rising"), t.soundRising},
                    {QStringLiteral("fanfare"), t.soundFanfare},
                    {QStringLiteral("notify"), t.soundNotify},
                    {QStringLiteral("custom"), t.soundCustom},
                    {QStringLiteral("none"), t.soundNone}});
    QList<std::pair<QVariant, QString>> minutes;
    for (const int m : {3, 5, 10, 15, 30})
        minutes.append({m, QString::number(m) + u' ' + t.minutes});
    // 0 stands for never. It is added after the loop so that it ends the list, although it is the
    // smallest number.
    minutes.append({0, t.autoHideNever});
    offer(m_autoHide, minutes);
}

// Shows the state without writing any setting. Two readings are used: the switches come from the
// stored settings themselves, while the sections that depend on them and the drop-downs come from
// effective(). Before the settings are loaded it returns at once and leaves the controls as they
// were.
void PickupBoardSettingsForm::refresh()
{
    const PickupBoardL &t = pickupBoardL();
    if (!m_state.settings())
        return;
    const BoardSettings effective = m_state.effective();
    const Json &settings = *m_state.settings();
    // A key that is absent or holds something other than a boolean counts as on. With {"flash":
    // false} the flash switch is off and the other two are on; with {"flash": "no"} all three are
    // on.
    const auto storedBool = [&](const char *key) {
        const Json *value = sync::lenient::member(settings, key);
        return value && value->is_boolean() ? value->get<bool>() : true;
    };
    {
        // setChecked() emits toggled when the value changes. The three blockers last to the end of
        // this block, so the switches are updated silently.
        const QSignalBlocker a(m_showLogo), b(m_showCooking), c(m_flash);
        m_showLogo->setChecked(storedBool("showLogo"));
        m_showCooking->setChecked(storedBool("showCooking"));
        m_flash->setChecked(storedBool("flash"));
    }
    m_logoSection->setVisible(effective.showLogo);
    const std::optional<QString> logo = m_state.logoInUse();
    const std::optional<QString> address = logo ? boardAbsUrl(*logo) : std::nullopt;
    // With no logo in use, or when boardAbsUrl() gives no address for it, the thumbnail disappears
    // instead of leaving a white box.
    m_thumbnail->setVisible(address.has_value());
    QPixmap thumb;
    // Scaling keeps the proportions within 88 by 44: a logo of 200 by 50 becomes 88 by 22, one of
    // 400 by 400 becomes 44 by 44.
    if (address && BoardPictures::instance().state(*address) == BoardPictures::State::Ready)
        thumb = QPixmap::fromImage(BoardPictures::instance().image(*address).scaled(
            kThumbWidth, kThumbHeight, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    // Set even when the pixmap is null, so that the previous logo does not stay on view while the
    // next one is loading.
    m_thumbnail->setPixmap(thumb);
    const std::optional<QString> ownLogo = m_state.storedText("logoUrl");
    // The button follows the stored logo and not the one in use, because all it can do is clear
    // the stored key.
    m_removeLogo->setVisible(ownLogo && !ownLogo->isEmpty());
    m_uploadLogo->setText(m_state.uploading() ? t.loading : t.uploadLogo);
    // One flag serves both kinds of upload, so a running sound upload disables this button too,
    // and the other way round.
    m_uploadLogo->setEnabled(!m_state.uploading());

    for (const auto &[edit, key] : {std::pair(m_brand, "brandText"), std::pair(m_cooking, "cookingTitle"),
                                    std::pair(m_ready, "readyTitle")}) {
        const QString text = m_state.text(key);
        // An equal text is left alone: setText() would send the cursor to the end, and a keystroke
        // in the middle of a word can lead back here through the state.
        if (edit->text() != text) {
            // Without the block, setting an empty text would come back through the textChanged
            // handler as if the user had cleared the field.
            const QSignalBlocker quiet(edit);
            edit->setText(text);
        }
    }
    m_brand->setPlaceholderText(m_state.orgName().isEmpty() ? t.brandHint : m_state.orgName());
    for (int i = 0; i < 4; ++i)
        m_colours[i]->setStored(m_state.storedText(kColourKeys[i]));
    select(m_digits, effective.numberDigits);

    // The field is hidden when flashing is off, but its box is still set below, so it shows the
    // right number as soon as the switch goes on.
    m_secondsField->setVisible(effective.flash);
    select(m_seconds, effective.flashSeconds);
    const std::optional<QString> soundUrl = m_state.storedText("soundUrl");
    select(m_sound, effective.sound);
    m_listen->setEnabled(effective.sound != u"none");
    m_uploadSound->setText(m_state.uploading() ? t.loading : t.uploadSound);
    m_uploadSound->setEnabled(!m_state.uploading());
    select(m_autoHide, effective.autoHideMinutes);
    fillLibrary();
}

// Rebuilds the rows only when something they show has changed. Each sound is summed up as its
// name, its address and a 0 or 1 for chosen; if the list equals that of the last build, the
// present rows stay. Choosing another sound turns one 1 into 0 and one 0 into 1, so the lists
// differ and all rows are made again.
void PickupBoardSettingsForm::fillLibrary()
{
    const PickupBoardL &t = pickupBoardL();
    const BoardSettings effective = m_state.effective();
    const QList<LibrarySound> library = m_state.library();
    QStringList shown;
    for (const LibrarySound &sound : library) {
        // A row is marked only while the board is set to a custom sound. With "chime" selected no
        // row is marked, even if soundUrl still matches one.
        const bool chosen = effective.sound == u"custom" && effective.soundUrl == sound.url;
        shown.append(sound.name + u'\n' + sound.url + u'\n' + (chosen ? u'1' : u'0'));
    }
    // This has to come before the early return. On a first call with no sounds both lists are
    // empty and equal, and the section with its heading would otherwise stay visible.
    m_library->setVisible(!library.isEmpty());
    if (shown == m_libraryShown)
        return;
    m_libraryShown = shown;
    // The click of a button inside one of these rows can be what led here, so the rows are deleted
    // once control is back in the event loop and not under that button's feet.
    for (QWidget *row : std::as_const(m_libraryRows))
        row->deleteLater();
    m_libraryRows.clear();
    for (int i = 0; i < library.size(); ++i) {
        // A copy, because the three handlers below capture it and are called long after the local
        // list is gone.
        const LibrarySound sound = library[i];
        // The mark is read back from the end of the text built above, so the 0 or 1 has to remain
        // its last character.
        const bool chosen = shown[i].endsWith(u'1');
        auto *row = new QWidget(m_library);
        row->setObjectName(QStringLiteral("boardLibraryRow"));
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(8);
        auto *pick = new QToolButton(row);
        pick->setObjectName(QStringLiteral("boardLibraryPick"));
        pick->setAutoRaise(true);
        pick->setToolButtonStyle(Qt::ToolButtonTextOnly);
        pick->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        pick->setCursor(Qt::PointingHandCursor);
        pick->setCheckable(true);
        pick->setChecked(chosen);
        auto *markLabel = iconLabel(chosen ? icon::radioOn : icon::radioOff, 22,
                                    chosen ? palette::accent : palette::officeSecondary, row);
        auto *name = plainLabel(QString(), 15, 500, palette::officeText, row);
        // Cut to 260 pixels in the label's own font, so a long file name cannot widen the form;
        // the tooltip gives the whole name.
        name->setText(name->fontMetrics().elidedText(sound.name, Qt::ElideRight, 260));
        name->setToolTip(sound.name);
        auto *pickLine = new QHBoxLayout(pick);
        pickLine->setContentsMargins(4, 0, 4, 0);
        pickLine->setSpacing(8);
        pickLine->addWidget(markLabel);
        pickLine->addWidget(name, 1);
        // QToolButton works out its size from its own text and icon and not from a layout placed
        // inside it, so the height for the two labels is set by hand.
        pick->setMinimumHeight(40);
        // The labels lie on top of the button. They let the mouse through, so that a click on the
        // mark or the name reaches the button.
        markLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
        name->setAttribute(Qt::WA_TransparentForMouseEvents);
        connect(pick, &QAbstractButton::clicked, this, [this, sound] { m_state.pickLibrarySound(sound); });
        QToolButton *play = iconButton(icon::playArrow, t.listen, row);
        play->setObjectName(QStringLiteral("boardLibraryPlay"));
        connect(play, &QAbstractButton::clicked, this, [this, sound] { m_state.playLibrarySound(sound); });
        QToolButton *remove = iconButton(icon::deleteOutline, t.deleteSound, row);
        remove->setObjectName(QStringLiteral("boardLibraryDelete"));
        connect(remove, &QAbstractButton::clicked, this,
                [this, sound] { m_state.deleteLibrarySound(sound); });
        line->addWidget(pick, 1);
        line->addWidget(play);
        line->addWidget(remove);
        m_libraryColumn->addWidget(row);
        m_libraryRows.append(row);
    }
}

void PickupBoardSettingsForm::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Cheap enough for each step of a resize, since it returns at once unless the width has
    // crossed the limit.
    placeColours();
}

// Spreads the colour fields over the grid by index. At 480 wide all four stand in row 0; at 479
// there are two per row, and the third field, i = 2, goes to row 1, column 0.
void PickupBoardSettingsForm::placeColours()
{
    const int perRow = width() >= kColoursInOneRow ? 4 : 2;
    if (perRow == m_perRow)
        return;
    m_perRow = perRow;
    for (BoardColourField *field : std::as_const(m_colours))
        m_colourGrid->removeWidget(field);
    for (int i = 0; i < m_colours.size(); ++i)
        m_colourGrid->addWidget(m_colours[i], i / perRow, i % perRow);
    // The stretch belongs to the column and outlives the fields in it. Going from four to two,
    // columns 2 and 3 must return to 0, or they would go on holding half of the width empty.
    for (int c = 0; c < 4; ++c)
        m_colourGrid->setColumnStretch(c, c < perRow ? 1 : 0);
}

// Opens the colour picker on the stored colour, or on black when none is stored, and writes the
// answer to the state as hex text. The key is taken by value because the coroutine goes on after
// its caller has returned, when a reference could be dangling.
QCoro::Task<> PickupBoardSettingsForm::pickColour(QString key)
{
    const PickupBoardL &t = pickupBoardL();
    QPointer<PickupBoardSettingsForm> self(this);
    const std::string name = key.toStdString();
    const QColor start = boardColor(m_state.storedText(name.c_str()).value_or(QStringLiteral("#000000")));
    const QString title = t.colour;
    const QString choose = t.choose;
    const std::optional<QColor> picked = co_await kit::pickColour(this, start, title, choose);
    // A null self means the form went away while the picker was open, an empty result that no
    // colour was chosen. The check has to come first, since m_state is reached through the form.
    if (!self || !picked)
        co_return;
    m_state.set(key, json::fromQString(boardHex(*picked)));
}

// Asks for a picture, reads it, sends it and puts the returned address under "logoUrl". It ends
// quietly when no settings are loaded or another upload is running.
QCoro::Task<> PickupBoardSettingsForm::uploadLogo()
{
    if (!m_state.settings() || m_state.uploading())
        co_return;
    QPointer<PickupBoardSettingsForm> self(this);
    // Form and state are watched separately, because after a wait either of them may be gone. From
    // here on the code uses this pointer and not m_state, which can be reached only through a
    // living form.
    QPointer<PickupBoardSettingsState> state(&m_state);
    const QStringList extensions = kPictureExtensions;
    const std::optional<QString> path = co_await PictureFilePicker::instance().pick(this, extensions);
    // What was true at the start is asked again, since the picker can stay open for any length of
    // time and the settings may have gone meanwhile. No path means no file was chosen.
    if (!self || !state || !path || !state->settings())
        co_return;
    const std::optional<PickedPicture> file = readPictureFile(*path);
    if (!file) {
        showVelkToast(this, pickupBoardL().uploadFailed, ToastKind::Error);
        co_return;
    }
    // Raised only once a file has been read, so a dismissed picker or an unreadable file leaves
    // the buttons as they were.
    state->setUploading(true);
    try {
        TableRequests requests(ServiceClient(state->ownLocation()));
        // Named locals live in the coroutine's frame across the wait, so they hold whether the
        // upload takes them by value or by reference.
        const QByteArray bytes = file->bytes;
        const QString name = file->name;
        const QString userId = state->userId();
        const QString url = co_await requests.uploadReceiptLogo(bytes, name, userId);
        if (!self || !state)
            co_return;
        state->set(QStringLiteral("logoUrl"), json::fromQString(url));
    } catch (const std::exception &failure) {
        if (self)
            showVelkToast(this, failureText(failure), ToastKind::Error);
    }
    // Reached after a stored address as well as after a caught failure, so the buttons become
    // usable again in both cases.
    if (state)
        state->setUploading(false);
}

// Takes the same steps as uploadLogo(), and is started both by its button and by a choice in the
// sound box that needs a file. The picker and readPictureFile() serve sounds here in spite of
// their names; what may be picked is set by the list of extensions.
QCoro::Task<> PickupBoardSettingsForm::uploadSound()
{
    if (!m_state.settings() || m_state.uploading())
        co_return;
    QPointer<PickupBoardSettingsForm> self(this);
    QPointer<PickupBoardSettingsState> state(&m_state);
    const QStringList extensions{QStringLiteral("mp3"), QStringLiteral("wav"), QStringLiteral("ogg"),
                                 QStringLiteral("m4a"), QStringLiteral("aac")};
    const std::optional<QString> path = co_await PictureFilePicker::instance().pick(this, extensions);
    if (!self || !state || !path || !state->settings())
        co_return;
    // Read within the pictures' bound: a larger file is refused before it
    // is read into memory, and nothing is sent.
    const std::optional<PickedPicture> file = readPictureFile(*path);
    if (!file) {
        showVelkToast(this, pickupBoardL().uploadFailed, ToastKind::Error);
        co_return;
    }
    // The flag is the one uploadLogo() uses, so the two uploads cannot be started side by side
    // from the buttons.
    state->setUploading(true);
    try {
        TableRequests requests(ServiceClient(state->ownLocation()));
        const QByteArray bytes = file->bytes;
        const QString name = file->name;
        const QString userId = state->userId();
        const QString url = co_await requests.uploadBoardSound(bytes, name, userId);
        if (!self || !state)
            co_return;
        // Unlike the logo, a sound is handed over with its file name, as the library lists sounds
        // by name. The state takes care of the settings this touches, so no key is set here.
        state->addUploadedSound(name, url);
    } catch (const std::exception &failure) {
        if (self)
            showVelkToast(this, failureText(failure), ToastKind::Error);
    }
    if (state)
        state->setUploading(false);
}

} // namespace velk::displays
