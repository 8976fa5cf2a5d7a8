/*
 * Builds the settings page from groups described by functions for their texts, selections and
 * actions, so that one description both creates the chips and refreshes them later. A tap writes
 * to a service; the service's changed signal leads to refresh, which asks the functions again and
 * updates the chips in place. A change of language takes the same path over all the groups. Groups
 * are refreshed by position, so the order of the addGroup calls has to match the index constants.
 */
#include "kit/till/screen_settings.h"

#include "core/tap_sound.h"
#include "core/workplace_prefs.h"
#include "i18n/keyboard_l.h"
#include "i18n/l.h"
#include "i18n/string_table.h"
#include "kit/flow_layout.h"
#include "kit/keyboard/virtual_keyboard.h"
#include "kit/modal.h"
#include "kit/navigator.h"
#include "kit/retranslate.h"
#include "kit/theme.h"
#include "kit/till/chip.h"
#include "kit/till/primary_button.h"
#include "kit/till/till_controls.h"

#include <QLabel>
#include <QVBoxLayout>

#include <cmath>

namespace velk::kit {

namespace {

// Positions in m_groups, in the order the constructor adds the groups. Text size, tile size and
// prices share one service with tap sound lying between them, so the range refreshed for that
// service, 0 to 3, takes in tap sound too; this merely rereads its value.
constexpr qsizetype kTextSize = 0;
constexpr qsizetype kTileSize = 1;
constexpr qsizetype kTapSound = 2;
constexpr qsizetype kPrices = 3;
constexpr qsizetype kKeyboard = 4;

} // namespace

ScreenSettings::ScreenSettings(QWidget *parent)
    : QWidget(parent)
{
    WorkplacePrefs &prefs = WorkplacePrefs::instance();
    TapSound &sound = TapSound::instance();
    VirtualKeyboard &keyboard = VirtualKeyboard::instance();

    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(20, 4, 20, 12);
    column->setSpacing(0);

    Group text{.caption = [] { return l().textSize; }, .hint = [] { return l().textSizeHint; }};
    // The selection compares the scales exactly, so a current scale that equals none of the
    // offered ones would leave this row without a marked chip.
    for (double scale : WorkplacePrefs::textScales()) {
        text.choices.append({.label =
                                 [scale] {
                                     // Rounded, not cut: a scale of 1.15 times 100 comes out just
                                     // under 115 in floating point, and a plain cast would show
                                     // 114.
                                     return figuresInSentence(QString::number(std::lround(scale * 100))) +
                                            QStringLiteral(" %");
                                 },
                             .selected = [&prefs, scale] { return prefs.textScale() == scale; },
                             .choose = [&prefs, scale] { prefs.setTextScale(scale); }});
    }
    addGroup(content, std::move(text));

    Group tiles{.caption = [] { return l().tileSize; }, .hint = [] { return l().tileSizeHint; }};
    // Pointers to members of the string table rather than the strings themselves: each label call
    // looks its text up afresh and so follows a change of language.
    const std::pair<TileSize, QString L::*> sizes[] = {{TileSize::Small, &L::tileSmall},
                                                       {TileSize::Medium, &L::tileMedium},
                                                       {TileSize::Large, &L::tileLarge}};
    for (const auto &[size, text] : sizes) {
        // The captures copy size and text, because these functions live on in the group after the
        // loop and its array are gone.
        tiles.choices.append({.label = [text = text] { return l().*text; },
                              .selected = [&prefs, size = size] { return prefs.tileSize() == size; },
                              .choose = [&prefs, size = size] { prefs.setTileSize(size); }});
    }
    addGroup(content, std::move(tiles));

    Group tap{.caption = [] { return l().tapSound; }, .hint = [] { return l().tapSoundHint; }};
    for (bool on : {true, false}) {
        tap.choices.append({.label = [on] { return on ? l().on : l().off; },
                            .selected = [&sound, on] { return sound.enabled() == on; },
                            .choose = [&sound, on] { sound.setEnabled(on); }});
    }
    addGroup(content, std::move(tap));

    Group prices{.caption = [] { return l().pricesOnTiles; }, .hint = [] { return l().pricesHint; }};
    for (bool show : {true, false}) {
        prices.choices.append({.label = [show] { return show ? l().showPrices : l().hidePrices; },
                               .selected = [&prefs, show] { return prefs.showPrices() == show; },
                               .choose = [&prefs, show] { prefs.setShowPrices(show); }});
    }
    addGroup(content, std::move(prices));

    Group keys{.caption = [] { return keyboardL().settingsTitle; },
               .hint = [] { return keyboardL().settingsHint; }};
    const std::pair<KeyboardMode, QString KeyboardL::*> modes[] = {
        {KeyboardMode::Auto, &KeyboardL::modeAuto},
        {KeyboardMode::Always, &KeyboardL::modeAlways},
        {KeyboardMode::Off, &KeyboardL::modeOff}};
    for (const auto &[mode, text] : modes) {
        keys.choices.append({.label = [text = text] { return keyboardL().*text; },
                             .selected = [&keyboard, mode = mode] { return keyboard.mode() == mode; },
                             .choose = [&keyboard, mode = mode] { keyboard.setMode(mode); }});
    }
    addGroup(content, std::move(keys));
    column->addStretch(1);

    auto *done = new PrimaryButton(l().done, {}, std::nullopt, this);
    done->setObjectName(QStringLiteral("done"));
    // Set after construction because the action needs the pointer to the button, from which it
    // finds the navigator and the page to close.
    done->setAction([done] { Navigator::of(done)->popFrom(done); });
    setScrollingBody(this, content, done);

    // A tap does not redraw its chip by itself: the mark moves when the service reports the
    // change, so a change made from another place shows here as well.
    connect(&prefs, &WorkplacePrefs::changed, this, [this] { refresh(kTextSize, kPrices); });
    connect(&sound, &TapSound::changed, this, [this] { refresh(kTapSound, kTapSound); });
    connect(&keyboard, &VirtualKeyboard::changed, this, [this] { refresh(kKeyboard, kKeyboard); });
    bindTexts(this, [this, done] {
        done->setText(l().done);
        refresh(0, m_groups.size() - 1);
    });
}

// The content must already have a QVBoxLayout, as the cast is not checked. The group is stored
// last, once its chips and labels are filled in, because refresh uses the chip and hint pointers
// without a test.
void ScreenSettings::addGroup(QWidget *content, Group group)
{
    auto *column = static_cast<QVBoxLayout *>(content->layout());
    if (!m_groups.isEmpty())
        column->addSpacing(8);
    QWidget *title = caption(group.caption(), content);
    // Found by the object name that caption() gives its label.
    group.captionLabel = title->findChild<QLabel *>(QStringLiteral("caption"));
    column->addWidget(title);

    auto *row = new QWidget(content);
    row->setObjectName(QStringLiteral("choices"));
    auto *flow = new FlowLayout(row, kTillGap);
    // The click handlers below copy the two functions instead of referring to the choice, since
    // this group is a parameter that is moved away at the end of the call.
    for (Choice &choice : group.choices) {
        choice.chip = new Chip(choice.label(), std::nullopt, choice.selected(), row);
        // The current choice is written once: a tap on it changes nothing.
        connect(choice.chip, &QAbstractButton::clicked, this,
                [selected = choice.selected, choose = choice.choose] {
                    if (!selected())
                        choose();
                });
        flow->addWidget(choice.chip);
    }
    column->addWidget(row);
    column->addSpacing(6);
    group.hintLabel = tillLabel(group.hint(), 14, 400, palette::tillSecondary, content);
    group.hintLabel->setObjectName(QStringLiteral("hint"));
    column->addWidget(group.hintLabel);
    m_groups.append(std::move(group));
}

// Both ends are included, and the upper one is also limited by the number of groups: with five
// groups, refresh(0, 3) updates the first four, and with none it does nothing.
void ScreenSettings::refresh(qsizetype first, qsizetype last)
{
    for (qsizetype i = first; i <= last && i < m_groups.size(); ++i) {
        Group &group = m_groups[i];
        if (group.captionLabel)
            group.captionLabel->setText(group.caption());
        group.hintLabel->setText(group.hint());
        for (Choice &choice : group.choices)
            choice.chip->setData(choice.label(), std::nullopt, choice.selected());
    }
}

QCoro::Task<> showScreenSettings(QWidget *context)
{
    // A local: a temporary std::function inside co_await is destroyed twice.
    const ModalBuilder builder = [](QWidget *modal) { return new ScreenSettings(modal); };
    // Also a local, so it stays alive in the coroutine's frame until the modal has closed.
    const ModalOptions options{.title = l().screenSettings, .showClose = true, .maxHeightFactor = 0.85};
    co_await openCenteredModal(context, builder, 520, options);
}

} // namespace velk::kit
