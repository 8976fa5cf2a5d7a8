/*
 * Lays out the keys for the connected field and ties each of them to the shared VirtualKeyboard. A
 * change of the controller or of the interface language reaches refresh(), which compares a string
 * of what the keys show with the previous one and queues rebuild() if they differ. rebuild()
 * replaces the whole key area, built by textKeys() or numberKeys(), and placeArea() centres it.
 * The keys change nothing in the panel themselves: they call the controller, and its changed
 * signal leads to the next layout.
 */
#include "kit/keyboard/keyboard_panel.h"

#include "i18n/current_language.h"
#include "i18n/keyboard_l.h"
#include "kit/keyboard/keyboard_key.h"
#include "kit/keyboard/virtual_keyboard.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace velk::kit {

const QChar KeyboardPanel::kShiftIcon{0xe5d8};     // arrow upward
const QChar KeyboardPanel::kCapsLockIcon{0xe318};  // keyboard capslock
const QChar KeyboardPanel::kBackspaceIcon{0xe14a}; // backspace
const QChar KeyboardPanel::kHideIcon{0xe31a};      // keyboard hide
const QChar KeyboardPanel::kReturnIcon{0xe31b};    // keyboard return

namespace {

constexpr QRgb kBackground = 0xFF161618;
constexpr QRgb kTopLine = 0xFF35353A;
constexpr int kSideMargin = 6;
constexpr int kTopBottomMargin = 8;

using Flags = KeyboardKey::Flags;
constexpr Flags kPlain{};
constexpr Flags kFunction{.function = true};
constexpr Flags kLarge{.largeText = true};
constexpr Flags kPrimary{.primary = true};

// The language of the letter keys: Latin-only fields never get Cyrillic.
KeyboardLanguage languageInEffect(const VirtualKeyboard &keyboard)
{
    // Only the keys shown are swapped. The controller's choice stays Ru, so a field without the
    // limit gets the Cyrillic keys again.
    if (keyboard.latinOnly() && keyboard.language() == KeyboardLanguage::Ru)
        return KeyboardLanguage::En;
    return keyboard.language();
}

} // namespace

QString keyboardActionLabel(const VirtualKeyboard &keyboard)
{
    // The field's configuration counts only while a field is connected; with none, the caption is
    // the one for done.
    if (keyboard.field()) {
        switch (keyboard.config().action) {
        case KeyboardInputAction::Next:
            return keyboardL().actionNext;
        case KeyboardInputAction::Search:
            return keyboardL().actionSearch;
        default:
            break;
        }
    }
    return keyboardL().actionDone;
}

KeyboardPanel::KeyboardPanel(QWidget *parent)
    : QWidget(parent)
    , m_keyboard(VirtualKeyboard::instance())
{
    markKeyboardPart(this);
    setFocusPolicy(Qt::NoFocus);
    setFixedHeight(kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Key rows read left to right in every interface language.
    setLayoutDirection(Qt::LeftToRight);
    connect(&m_keyboard, &VirtualKeyboard::changed, this, &KeyboardPanel::refresh);
    connect(&CurrentLanguage::instance(), &CurrentLanguage::changed, this, &KeyboardPanel::refresh);
    // Queues the first layout. Until the event loop has run it, m_area is null, rows() is empty
    // and key() finds nothing.
    refresh();
}

void KeyboardPanel::refresh()
{
    const VirtualKeyboard &k = m_keyboard;
    // Whatever decides a caption, a tile's look or the set of keys has to be part of this string,
    // or its change won't reach the screen. A flag that is off leaves an empty place between the
    // separators, so two different flags can't give the same string.
    const QString shown = QStringList{QString::number(int(k.layout())),
                                      QString::number(int(languageInEffect(k))),
                                      k.symbols() ? u"symbols"_s : u"letters"_s,
                                      k.shift() ? u"shift"_s : QString(),
                                      k.capsLock() ? u"caps"_s : QString(),
                                      k.multiline() ? u"multiline"_s : QString(),
                                      k.decimal() ? u"decimal"_s : QString(),
                                      keyboardActionLabel(k),
                                      keyboardL().space}
                              .join(u'|');
    if (shown == m_shown && m_area)
        return;
    m_shown = shown;
    // Laid out again from the event loop: a change can come from a window
    // that is being taken down (its focus leaving the field), when no new
    // widget may be made in it.
    if (!m_rebuildPending) {
        // Several changes in one turn of the event loop share one rebuild, which reads the
        // keyboard's state at the time it runs.
        m_rebuildPending = true;
        QMetaObject::invokeMethod(this, &KeyboardPanel::rebuild, Qt::QueuedConnection);
    }
}

void KeyboardPanel::rebuild()
{
    m_rebuildPending = false;
    // The old keys may be in the middle of their own tap: they go later.
    if (m_area) {
        // The deletion comes later, so the old area is hidden at once to keep it from showing
        // along with the new one. Hiding also stops the repeat timer of a key that is still held.
        m_area->hide();
        m_area->deleteLater();
    }
    const KeyboardLayout layout = m_keyboard.layout();
    m_area = layout == KeyboardLayout::Text ? textKeys() : numberKeys();
    // Kept on the area itself because placeArea() needs the limit again at every resize.
    m_area->setProperty("maxKeysWidth", layout == KeyboardLayout::Text ? kTextMaxWidth : kNumberMaxWidth);
    placeArea();
    // A child added to a parent that is already visible stays hidden until it is shown explicitly.
    m_area->show();
}

// The area isn't in a layout of the panel, so it is placed by hand after a rebuild and on a
// resize. In a panel 1280 px wide the inner width is 1268: number keys take 440 px and start at x
// = 6 + (1268 - 440) / 2 = 420.
void KeyboardPanel::placeArea()
{
    if (!m_area)
        return;
    const QRect inner = rect().adjusted(kSideMargin, kTopBottomMargin, -kSideMargin, -kTopBottomMargin);
    const int width = std::min(inner.width(), m_area->property("maxKeysWidth").toInt());
    m_area->setGeometry(inner.x() + (inner.width() - width) / 2, inner.y(), width, inner.height());
}

void KeyboardPanel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeArea();
}

void KeyboardPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor::fromRgba(kBackground));
    painter.fillRect(QRect(0, 0, width(), 1), QColor::fromRgba(kTopLine));
}

// Turns the keys into one row and makes the row their parent, so they are deleted along with the
// area. The weights become stretch factors: in the last text row without Return, 2 + 2 + 8 + 3 =
// 15, and the space key gets about 8/15 of the width.
QWidget *KeyboardPanel::rowOf(const QList<KeyboardKey *> &keys, QWidget *area)
{
    auto *row = new QWidget(area);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(0);
    for (KeyboardKey *key : keys) {
        key->setParent(row);
        line->addWidget(key, key->weight());
    }
    // Together with the equal stretch the callers pass for each row, this gives the rows the same
    // height whatever they contain.
    row->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    return row;
}

QWidget *KeyboardPanel::textKeys()
{
    VirtualKeyboard *k = &m_keyboard;
    auto *area = new QWidget(this);
    auto *column = new QVBoxLayout(area);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    const bool symbols = k->symbols();
    const KeyboardLanguage language = languageInEffect(*k);
    const KeyRows &rows = symbols ? symbolRows() : letterRows(language);
    for (const QStringList &row : rows) {
        QList<KeyboardKey *> keys;
        for (const QString &text : row) {
            // Upper case is for the caption only; typeLetter() gets the text as the table has it.
            // The turned comma has no upper-case form, so only the letter before it changes.
            const QString label = k->shift() ? text.toUpper() : text;
            keys << new KeyboardKey(
                1, label, {}, [k, text] { k->typeLetter(text); }, kPlain);
        }
        column->addWidget(rowOf(keys, area), 1);
    }

    QList<KeyboardKey *> fourth;
    // The lambda keeps the page this key was built for. That stays correct because switching the
    // page changes the string in refresh() and so brings new keys.
    fourth << new KeyboardKey(
        2, symbols ? u"ABC"_s : u"#+="_s, {}, [k, symbols] { k->setSymbols(!symbols); }, kFunction);
    // The symbol page has no shift key, and the rest of the row widens: backspace goes from 3/13
    // of the width to 3/11.
    if (!symbols) {
        const Flags shift{.function = true, .active = k->shift(), .primary = k->capsLock()};
        fourth << new KeyboardKey(
            2, {}, k->capsLock() ? kCapsLockIcon : kShiftIcon, [k] { k->tapShift(); }, shift);
    }
    for (const QString &c : {u"@"_s, u"."_s, u","_s})
        fourth << new KeyboardKey(
            2, c, {}, [k, c] { k->insert(c); }, kPlain);
    fourth << new KeyboardKey(3, {}, kBackspaceIcon, [k] { k->backspace(); },
                              {.function = true, .repeating = true});
    column->addWidget(rowOf(fourth, area), 1);

    QList<KeyboardKey *> fifth;
    // The caption names the language in effect, which in a Latin-only field can differ from the
    // one the controller holds.
    fifth << new KeyboardKey(
        2, keyboardLanguageLabel(language), {}, [k] { k->nextLanguage(); }, kFunction);
    fifth << new KeyboardKey(
        2, {}, kHideIcon, [k] { k->hide(); }, kFunction);
    fifth << new KeyboardKey(
        8, keyboardL().space, {}, [k] { k->insert(u" "_s); }, kPlain);
    const bool multiline = k->multiline();
    if (multiline)
        fifth << new KeyboardKey(
            2, {}, kReturnIcon, [k] { k->insert(u"\n"_s); }, kFunction);
    fifth << new KeyboardKey(
        3, keyboardActionLabel(*k), {},
        [k, multiline] {
            // A multi-line field takes Return as a line break: its action key only closes the panel.
            if (multiline)
                k->hide();
            else
                k->action();
        },
        kPrimary);
    column->addWidget(rowOf(fifth, area), 1);
    return area;
}

QWidget *KeyboardPanel::numberKeys()
{
    VirtualKeyboard *k = &m_keyboard;
    auto *area = new QWidget(this);
    auto *column = new QVBoxLayout(area);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const auto digit = [k](const QString &c) {
        return new KeyboardKey(
            1, c, {}, [k, c] { k->insert(c); }, kLarge);
    };

    // A phone pad has 1 2 3 at the top, the other number pads have 7 8 9 there.
    const bool phone = k->layout() == KeyboardLayout::Phone;
    const QList<QStringList> digits =
        phone
            ? QList<QStringList>{{u"1"_s, u"2"_s, u"3"_s}, {u"4"_s, u"5"_s, u"6"_s}, {u"7"_s, u"8"_s, u"9"_s}}
            : QList<QStringList>{
                  {u"7"_s, u"8"_s, u"9"_s}, {u"4"_s, u"5"_s, u"6"_s}, {u"1"_s, u"2"_s, u"3"_s}};
    for (const QStringList &row : digits) {
        QList<KeyboardKey *> keys;
        for (const QString &c : row)
            keys << digit(c);
        column->addWidget(rowOf(keys, area), 1);
    }

    QList<KeyboardKey *> fourth;
    // The phone layout is tested first, so its pad has "+" here even when decimal() is set.
    if (phone)
        fourth << digit(u"+"_s);
    else if (k->decimal())
        fourth << digit(u"."_s);
    fourth << digit(u"0"_s);
    fourth << new KeyboardKey(1, {}, kBackspaceIcon, [k] { k->backspace(); },
                              {.danger = true, .repeating = true});
    QWidget *fourthRow = rowOf(fourth, area);
    if (!phone && !k->decimal()) {
        // An empty place of one key's width keeps "0" under the middle column.
        auto *line = static_cast<QHBoxLayout *>(fourthRow->layout());
        auto *gap = new QWidget(fourthRow);
        gap->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
        line->insertWidget(0, gap, 1);
    }
    column->addWidget(fourthRow, 1);

    QList<KeyboardKey *> fifth;
    // The weights 1 and 2 add up to the three columns above, so the hide key lines up with the
    // first column and the action key spans the other two.
    fifth << new KeyboardKey(
        1, {}, kHideIcon, [k] { k->hide(); }, kFunction);
    fifth << new KeyboardKey(
        2, keyboardActionLabel(*k), {}, [k] { k->action(); }, kPrimary);
    column->addWidget(rowOf(fifth, area), 1);
    return area;
}

// Reads the keys back from the layouts, counting on the area being a column of row widgets that
// each have a layout of their own. After a change it gives the old keys until the queued rebuild
// has run.
QList<QList<KeyboardKey *>> KeyboardPanel::rows() const
{
    QList<QList<KeyboardKey *>> rows;
    if (!m_area)
        return rows;
    auto *column = m_area->layout();
    for (int i = 0; i < column->count(); ++i) {
        QList<KeyboardKey *> keys;
        auto *line = column->itemAt(i)->widget()->layout();
        for (int j = 0; j < line->count(); ++j) {
            // The cast passes over the plain widget that fills the empty place beside "0".
            if (auto *key = qobject_cast<KeyboardKey *>(line->itemAt(j)->widget()))
                keys << key;
        }
        rows << keys;
    }
    return rows;
}

KeyboardKey *KeyboardPanel::key(const QString &label) const
{
    for (const auto &row : rows()) {
        for (KeyboardKey *key : row) {
            // Icon keys have an empty label, so without the first test an empty search text would
            // match them. The caption is compared as shown: with shift on, the key for "q" is
            // found as "Q".
            if (key->icon().isNull() && key->label() == label)
                return key;
        }
    }
    return nullptr;
}

KeyboardKey *KeyboardPanel::iconKey(QChar icon) const
{
    for (const auto &row : rows()) {
        for (KeyboardKey *key : row) {
            // A null icon matches the first key that has a text caption.
            if (key->icon() == icon)
                return key;
        }
    }
    return nullptr;
}

} // namespace velk::kit
