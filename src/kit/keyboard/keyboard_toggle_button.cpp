/*
 * Builds the button, an icon over a caption, that toggles the on-screen keyboard and shows itself
 * only while it is of use. Changes of the keyboard, the text scale, the bound texts or the
 * button's parent lead to refresh(), which updates the icon, caption and selection, fits the type
 * to the width and then asks isWanted() whether to show. A tap only calls toggle(), and the new
 * look follows from the controller's signal.
 */
#include "kit/keyboard/keyboard_toggle_button.h"

#include "i18n/keyboard_l.h"
#include "kit/fonts.h"
#include "kit/icons.h"
#include "kit/keyboard/modal_keyboard_button.h"
#include "kit/keyboard/virtual_keyboard.h"
#include "kit/modal.h"
#include "kit/plain_label.h"
#include "kit/press_ink.h"
#include "kit/retranslate.h"
#include "kit/sounds.h"
#include "kit/theme.h"

#include <QEvent>
#include <QVBoxLayout>

namespace velk::kit {

namespace {

double textScale()
{
    return kit::TextScale::instance().value();
}

// The bar height for one line of captions, as the footer bar has it.
int oneLineBarHeight()
{
    // At text scale 1 the sum is 13.2 + 39, about 52, so the minimum of 64 applies; at scale 2 it
    // is 26.4 + 39, about 65, and the bar grows.
    return std::max(64, int(std::lround(12 * textScale() * 1.1 + 35 + 4)));
}

// Looks at the widget itself and then up its parents. A null widget gives null, which isWanted()
// relies on when no field is connected.
const ModalRoute *enclosingModal(const QWidget *widget)
{
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        if (const auto *modal = qobject_cast<const ModalRoute *>(w))
            return modal;
    }
    return nullptr;
}

// The dialogs' floating toggle is the one a dialog's field has.
bool servesDialogs(const QWidget *widget)
{
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        if (qobject_cast<const ModalKeyboardButton *>(w))
            return true;
    }
    return false;
}

bool narrowWindow(const QWidget *widget)
{
    // A widget without a parent is its own window, so this measures the button itself until it has
    // been placed; the parent change then brings a new refresh().
    return widget->window()->width() < 480;
}

} // namespace

KeyboardToggleButton::KeyboardToggleButton(bool light, QWidget *parent)
    : QWidget(parent)
    , m_keyboard(VirtualKeyboard::instance())
    , m_light(light)
{
    markKeyboardPart(this);
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);

    auto *face = new QWidget;
    auto *column = new QVBoxLayout(face);
    column->setSpacing(1);
    column->addStretch(1);
    m_icon = passiveLabel(face);
    m_icon->setFont(kit::iconFont(28));
    m_icon->setFixedHeight(30);
    column->addWidget(m_icon);
    m_caption = passiveLabel(face);
    m_caption->setWordWrap(true);
    column->addWidget(m_caption);
    column->addStretch(1);

    m_ink = new PressInk(face, this);
    m_ink->setFocusable(false);
    m_ink->setOnTap([this] {
        kit::playSound(kit::Sound::Click);
        m_keyboard.toggle();
    });
    outer->addWidget(m_ink);

    const QColor icon = QColor::fromRgba(m_light ? 0xFFF2F2F7 : 0xFFFFFFFF);
    const QColor caption = QColor::fromRgba(m_light ? 0xFFAEAEB2 : 0xA6EBEBF5);
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, icon);
    m_icon->setPalette(colours);
    colours.setColor(QPalette::WindowText, caption);
    m_caption->setPalette(colours);

    connect(&m_keyboard, &VirtualKeyboard::changed, this, &KeyboardToggleButton::refresh);
    connect(&kit::TextScale::instance(), &kit::TextScale::changed, this, &KeyboardToggleButton::refresh);
    bindTexts(this, [this] { refresh(); });
}

// The order of the tests matters. The off mode overrides the rest, and an open keyboard keeps the
// button even without a field, so that the panel can still be closed with it. Only after that does
// the connected field decide.
bool KeyboardToggleButton::isWanted() const
{
    if (m_keyboard.mode() == KeyboardMode::Off)
        return false;
    if (m_keyboard.isOpen())
        return true;
    // A field of a dialog has the dialog's own toggle: the page's, under the
    // barrier, would be a second one for the same field.
    const ModalRoute *dialog = enclosingModal(qobject_cast<const QWidget *>(m_keyboard.field()));
    // For a field in a dialog, a button on the page has another enclosing modal or none and steps
    // aside. The floating button may lie outside the dialog too, so it is exempted by its type.
    if (dialog && enclosingModal(this) != dialog && !servesDialogs(this))
        return false;
    return m_keyboard.field() != nullptr;
}

QString KeyboardToggleButton::caption() const
{
    return m_caption->text();
}

bool KeyboardToggleButton::isSelected() const
{
    return m_ink->isSelected();
}

// The slot and side margins must match those in refresh(), which fixes the ink to the same width.
// At text scale 1 the width is 92 + 16 = 108, or 88 + 8 = 96 in a window narrower than 480.
QSize KeyboardToggleButton::sizeHint() const
{
    const int slot = int(std::lround((narrowWindow(this) ? 88 : 92) * textScale()));
    const int side = narrowWindow(this) ? 4 : 8;
    return {slot + 2 * side, oneLineBarHeight()};
}

void KeyboardToggleButton::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // A new parent can mean another window width or another dialog, and both the size and
    // isWanted() depend on these.
    if (event->type() == QEvent::ParentChange)
        refresh();
}

void KeyboardToggleButton::refresh()
{
    const bool open = m_keyboard.isOpen();
    m_icon->setText(QString(open ? kit::icon::keyboardHide : kit::icon::keyboard));
    const QString text = (open ? keyboardL().hide : keyboardL().show).toUpper();
    m_caption->setText(text);
    m_ink->setSelected(open);

    // The caption's longest word fits the slot: smaller type, never below 10.
    const int side = narrowWindow(this) ? 4 : 8;
    const int slot = int(std::lround((narrowWindow(this) ? 88 : 92) * textScale()));
    m_ink->layout()->setContentsMargins(0, 0, 0, 0);
    static_cast<QVBoxLayout *>(layout())->setContentsMargins(side, 2, side, 2);
    m_ink->setFixedWidth(slot);
    QFont font = kit::font(12, 600);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.2);
    qreal widest = 0;
    const QFontMetricsF metrics(font);
    // The caption wraps at spaces, so the longest single word decides whether it fits, not the
    // whole text.
    for (const QString &word : text.split(u' ', Qt::SkipEmptyParts))
        widest = std::max(widest, metrics.horizontalAdvance(word));
    if (widest > slot) {
        // At scale 1 with a slot of 92, a word 96 wide gives 12 * 92 / 96 * 0.95 = 10.9, so 11 px;
        // one 115 wide gives 9.1 and is raised to 10. The factor 0.95 leaves some room, as the
        // fixed letter spacing doesn't shrink with the type.
        font.setPixelSize(std::max(10, int(std::lround(12 * textScale() * slot / widest * 0.95))));
    }
    m_caption->setFont(font);
    if (auto *faceLayout = m_ink->content()->layout())
        faceLayout->setContentsMargins(0, 0, 0, 0);
    setVisible(isWanted());
    // The size hint depends on the text scale and the window's width, so the surrounding layout
    // has to ask for it again.
    updateGeometry();
}

} // namespace velk::kit
