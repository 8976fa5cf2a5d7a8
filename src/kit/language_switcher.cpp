/*
 * Lets the user change the interface language from a menu laid over the window, with flags drawn
 * by painter calls. A click on the switcher creates a LanguageMenu as a child of its window, and
 * the menu's constructor builds the rows, places the card, shows the layer and takes the focus. A
 * row's click goes to pick(), which closes the menu and passes the code to the LocaleController,
 * whose changed signal carries a new code back to the switcher's flag. The menu deletes itself on
 * closing and the switcher holds it through a QPointer, so the next click builds a new one with
 * the current language marked.
 */
#include "kit/language_switcher.h"

#include "core/locale_controller.h"
#include "kit/fonts.h"
#include "kit/theme.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>

namespace velk::kit {

namespace {

constexpr QRgb kAccentBlue = 0xFF0071E3;
constexpr QChar kCheck{0xe5ca};

QColor rgb(QRgb value)
{
    return QColor::fromRgba(value);
}

// Horizontal bands top to bottom, sized by their weights.
void bands(QPainter &painter, const QRectF &area, const QList<QPair<QRgb, int>> &stripes)
{
    // The weights are relative: 5, 1, 4, 1 and 5 add up to 16, so on a flag 16 high one unit of
    // weight is 1 high. A list that isn't empty needs a positive total, since the total is the
    // divisor below.
    int total = 0;
    for (const auto &stripe : stripes)
        total += stripe.second;
    qreal y = area.top();
    for (const auto &[colour, weight] : stripes) {
        const qreal h = area.height() * weight / total;
        painter.fillRect(QRectF(area.left(), y, area.width(), h), rgb(colour));
        y += h;
    }
}

// The radius is a share of the height: 0.3 on a flag 16 high gives 4.8. A factor of zero or less
// leaves the plain field.
void disc(QPainter &painter, const QRectF &area, QRgb field, QRgb colour, qreal radiusFactor)
{
    painter.fillRect(area, rgb(field));
    if (radiusFactor <= 0)
        return;
    const qreal r = radiusFactor * area.height();
    painter.setPen(Qt::NoPen);
    painter.setBrush(rgb(colour));
    painter.drawEllipse(area.center(), r, r);
}

// Painted from back to front, so the order of the calls matters: the diagonals first, then both
// white bars, then the red bars that leave a white edge. At 24 × 16 the upright bar is 4.8 wide in
// white and 2.88 in red.
void crossFlag(QPainter &painter, const QRectF &area)
{
    const qreal w = area.width();
    const qreal h = area.height();
    const qreal x = area.left();
    const qreal y = area.top();
    painter.fillRect(area, rgb(0xFF00247D));
    // The ends of these strokes reach past the corners of the area; the clip set in paintFlag()
    // cuts them off.
    auto diagonals = [&](const QColor &colour, qreal stroke) {
        painter.setPen(QPen(colour, stroke, Qt::SolidLine, Qt::FlatCap));
        painter.drawLine(area.topLeft(), area.bottomRight());
        painter.drawLine(area.bottomLeft(), area.topRight());
    };
    diagonals(Qt::white, 0.26 * h);
    diagonals(rgb(0xFFCF142B), 0.12 * h);
    painter.fillRect(QRectF(x, y + 0.36 * h, w, 0.28 * h), Qt::white);
    painter.fillRect(QRectF(x + 0.4 * w, y, 0.2 * w, h), Qt::white);
    painter.fillRect(QRectF(x, y + 0.43 * h, w, 0.14 * h), rgb(0xFFCF142B));
    painter.fillRect(QRectF(x + 0.44 * w, y, 0.12 * w, h), rgb(0xFFCF142B));
}

QColor menuRowName(bool current)
{
    return current ? rgb(kAccentBlue) : rgb(palette::officeText);
}

// One row of the menu: flag, native name, and the check of the current one.
class LanguageRow : public QAbstractButton
{
public:
    LanguageRow(const QString &code, const QString &name, bool current, QWidget *parent)
        : QAbstractButton(parent)
        , m_code(code)
        , m_current(current)
    {
        // LanguageMenu::row() finds a row by this name, so the prefix must be the same in both
        // places.
        setObjectName(QStringLiteral("language_") + code);
        setText(name);
        setFixedHeight(LanguageMenu::kRowHeight);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        setFont(kit::font(16, current ? 600 : 400));
    }

    QString code() const { return m_code; }
    bool isCurrent() const { return m_current; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF all = QRectF(rect());
        // The tint of the current row goes down first and the press tint over it, so a press shows
        // on the current row too.
        if (m_current) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(atPercent(kAccentBlue, 12));
            painter.drawRoundedRect(all, 8, 8);
        }
        if (isDown()) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(rgb(palette::pressTint));
            painter.drawRoundedRect(all, 8, 8);
        }
        // Logical positions from the start edge, mirrored for right to left.
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        auto place = [&](qreal start, qreal width, qreal top, qreal height) {
            return rtl ? QRectF(all.width() - start - width, top, width, height)
                       : QRectF(start, top, width, height);
        };
        constexpr qreal pad = 8;
        const qreal mid = all.height() / 2;
        const QRectF flag = place(pad, 24, mid - 8, 16);
        FlagChip::paintChip(painter, flag, m_code);

        // In a row 216 wide the flag takes 8 to 32, the name 44 to 180 and the check 188 to 208.
        // The check's room is kept in every row, so names are cut at the same width whether
        // current or not.
        const qreal nameStart = pad + 24 + 12;
        const qreal nameWidth = std::max<qreal>(0, all.width() - nameStart - 8 - 20 - pad);
        const QRectF name = place(nameStart, nameWidth, 0, all.height());
        painter.setFont(font());
        painter.setPen(menuRowName(m_current));
        const QString shown = QFontMetricsF(font()).elidedText(text(), Qt::ElideRight, nameWidth);
        // Each name in its own writing direction, so a Latin name cut in a
        // right-to-left window keeps its ellipsis at its end.
        painter.save();
        painter.setLayoutDirection(text().isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
        // AlignAbsolute keeps the name next to the flag: without it, the painter's direction set
        // above would swap left and right for a right-to-left name.
        painter.drawText(name, Qt::AlignVCenter | (rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute,
                         shown);
        painter.restore();

        if (m_current) {
            const QRectF slot = place(all.width() - pad - 20, 20, mid - 10, 20);
            painter.setFont(kit::iconFont(20));
            painter.setPen(rgb(kAccentBlue));
            painter.drawText(slot, Qt::AlignCenter, QString(kCheck));
        }
    }

private:
    QString m_code;
    bool m_current;
};

// The rounded card of the menu.
class MenuCard : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // A soft edge under the card stands for its elevation.
        for (int i = 4; i >= 1; --i) {
            // Four faint layers, from the widget's edge at i = 4 to 3 inside it at i = 1. They
            // overlap, so the shade deepens towards the card, and the extra 2 at the top shifts it
            // downwards.
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(0, 0, 0, 18));
            painter.drawRoundedRect(QRectF(rect()).adjusted(4 - i, 4 - i + 2, i - 4, i - 4), 10 + i, 10 + i);
        }
        painter.setBrush(rgb(palette::officeSurface));
        painter.setPen(QPen(rgb(palette::officeOutline), 1));
        // 4 of the inset is the shadow's room, which the column's margins and
        // LanguageMenu::place() also count on; the other 0.5 puts the 1 wide pen on whole pixels.
        painter.drawRoundedRect(QRectF(rect()).adjusted(4.5, 4.5, -4.5, -4.5), 10, 10);
    }
};

} // namespace

// ---- FlagChip -------------------------------------------------------------

FlagChip::FlagChip(const QString &code, QWidget *parent)
    : QWidget(parent)
    , m_code(code)
{
    setFixedSize(24, 16);
    // The chip lies on top of the switcher, so presses on the flag have to pass through it to
    // reach the button.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void FlagChip::setCode(const QString &code)
{
    m_code = code;
    update();
}

void FlagChip::paintFlag(QPainter &painter, const QRectF &area, const QString &code)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Intersecting keeps the rounded clip that paintChip() has already set; replacing it would
    // give the chip square corners.
    painter.setClipRect(area, Qt::IntersectClip);
    const qreal w = area.width();
    const qreal h = area.height();
    if (code == u"ru") {
        bands(painter, area, {{0xFFFFFFFF, 1}, {0xFF0039A6, 1}, {0xFFD52B1E, 1}});
    } else if (code == u"uz") {
        bands(painter, area,
              {{0xFF0099B5, 5}, {0xFFCE1126, 1}, {0xFFFFFFFF, 4}, {0xFFCE1126, 1}, {0xFF1EB53A, 5}});
    } else if (code == u"es") {
        // The two equal stripes in the middle read as one: 4, 8 and 4 on a flag 16 high.
        bands(painter, area, {{0xFFAA151B, 1}, {0xFFF1BF00, 1}, {0xFFF1BF00, 1}, {0xFFAA151B, 1}});
    } else if (code == u"pt") {
        painter.fillRect(area, rgb(0xFF009C3B));
        const QPointF o = area.topLeft();
        // At 24 × 16 the corners are 1.6 from the top and bottom and 1.92 from the sides.
        const QPolygonF rhombus{o + QPointF(0.5 * w, 0.1 * h), o + QPointF(0.92 * w, 0.5 * h),
                                o + QPointF(0.5 * w, 0.9 * h), o + QPointF(0.08 * w, 0.5 * h)};
        painter.setPen(Qt::NoPen);
        painter.setBrush(rgb(0xFFFFDF00));
        painter.drawPolygon(rhombus);
        painter.setBrush(rgb(0xFF002776));
        painter.drawEllipse(area.center(), 0.22 * h, 0.22 * h);
    } else if (code == u"tr") {
        disc(painter, area, 0xFFE30A17, 0xFFFFFFFF, 0.3);
    } else if (code == u"ar") {
        painter.fillRect(area, rgb(0xFF006C35));
    } else if (code == u"id") {
        bands(painter, area, {{0xFFCE1126, 1}, {0xFFFFFFFF, 1}});
    } else if (code == u"vi") {
        disc(painter, area, 0xFFDA251D, 0xFFFFFF00, 0.22);
    } else if (code == u"fr") {
        const QList<QRgb> colours{0xFF002395, 0xFFFFFFFF, 0xFFED2939};
        for (int i = 0; i < 3; ++i)
            painter.fillRect(QRectF(area.left() + w * i / 3, area.top(), w / 3, h), rgb(colours[i]));
    } else {
        // Reached by "en", which the menu lists, as well as by any unknown code.
        crossFlag(painter, area);
    }
    painter.restore();
}

void FlagChip::paintChip(QPainter &painter, const QRectF &area, const QString &code)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath frame;
    frame.addRoundedRect(area, 2, 2);
    painter.setClipPath(frame);
    paintFlag(painter, area, code);
    // The clip has to end before the border is drawn, as half of the line's width lies outside the
    // frame and would be cut off.
    painter.setClipping(false);
    // A hairline: black at 12 %.
    painter.setPen(QPen(QColor(0, 0, 0, 31), 0.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(frame);
    painter.restore();
}

void FlagChip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintChip(painter, QRectF(rect()), m_code);
}

// ---- LanguageSwitcher ------------------------------------------------------------

LanguageSwitcher::LanguageSwitcher(LocaleController *controller, QWidget *parent)
    : QAbstractButton(parent)
    , m_controller(controller)
{
    setObjectName(QStringLiteral("languageSwitcher"));
    setFixedSize(48, 48);
    setCursor(Qt::PointingHandCursor);
    // Tab reaches the button, but a click on it doesn't give it the focus.
    setFocusPolicy(Qt::TabFocus);
    // The parameter hides the method of the same name and may be null, so this-> is needed to get
    // the fallback.
    m_flag = new FlagChip(this->controller().language(), this);
    // Centres the flag: (48 - 24) / 2 = 12 across and (48 - 16) / 2 = 16 down.
    m_flag->move(12, 16);
    connect(&this->controller(), &LocaleController::changed, this,
            [this](const QString &code) { m_flag->setCode(code); });
    connect(this, &QAbstractButton::clicked, this, &LanguageSwitcher::openMenu);
}

// Without a controller of its own, the switcher works on the shared instance.
LocaleController &LanguageSwitcher::controller() const
{
    return m_controller ? *m_controller : LocaleController::instance();
}

void LanguageSwitcher::openMenu()
{
    // A closed menu is hidden at once but deleted a little later, so m_menu can still be set here;
    // the visibility check lets a new menu open in that gap. The window owns the menu, not this
    // pointer.
    if (m_menu && m_menu->isVisible())
        return;
    m_menu = new LanguageMenu(this, controller());
}

void LanguageSwitcher::paintEvent(QPaintEvent *)
{
    if (!isDown())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(rgb(palette::pressTint));
    painter.drawEllipse(QRectF(rect()));
}

// ---- LanguageMenu ----------------------------------------------------------------

const QList<QPair<QString, QString>> &LanguageMenu::nativeNames()
{
    // Built on the first call and kept, so the returned reference stays valid. The order here is
    // the order of the rows, and a code added without its own branch in paintFlag() shows the
    // cross flag.
    static const QList<QPair<QString, QString>> names{
        {QStringLiteral("ru"), QStringLiteral("Русский")},
        {QStringLiteral("uz"), QStringLiteral("O'zbekcha")},
        {QStringLiteral("en"), QStringLiteral("English")},
        {QStringLiteral("es"), QStringLiteral("Español")},
        {QStringLiteral("pt"), QStringLiteral("Português")},
        {QStringLiteral("tr"), QStringLiteral("Türkçe")},
        {QStringLiteral("ar"), QStringLiteral("العربية")},
        {QStringLiteral("id"), QStringLiteral("Bahasa Indonesia")},
        {QStringLiteral("vi"), QStringLiteral("Tiếng Việt")},
        {QStringLiteral("fr"), QStringLiteral("Français")},
    };
    return names;
}

// The layer's parent is the anchor's top-level window, so that it can cover all of it; the anchor
// must not be null.
LanguageMenu::LanguageMenu(LanguageSwitcher *anchor, LocaleController &controller)
    : QWidget(anchor->window())
    , m_anchor(anchor)
    , m_controller(controller)
{
    setObjectName(QStringLiteral("languageMenu"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFocusPolicy(Qt::StrongFocus);
    m_card = new MenuCard(this);
    auto *column = new QVBoxLayout(m_card);
    // 4 of the margin is the card's shadow edge.
    column->setContentsMargins(4 + 4, 4 + 6, 4 + 4, 4 + 6);
    column->setSpacing(0);
    const QString current = controller.language();
    for (const auto &[code, name] : nativeNames()) {
        auto *row = new LanguageRow(code, name, code == current, m_card);
        connect(row, &QAbstractButton::clicked, this, [this, code = code] { pick(code); });
        column->addWidget(row);
    }
    // The layer is in no layout, so it has to watch the window to follow its size.
    parentWidget()->installEventFilter(this);
    // Comes after the rows are added, because the card's height is taken from its size hint: ten
    // rows of 52 and margins of 20 make 540.
    place();
    // A child added to a window already on screen stays hidden until it is shown, and it can take
    // the focus only then.
    show();
    raise();
    setFocus(Qt::PopupFocusReason);
}

QAbstractButton *LanguageMenu::row(const QString &code) const
{
    return m_card->findChild<QAbstractButton *>(QStringLiteral("language_") + code);
}

void LanguageMenu::place()
{
    QWidget *window = parentWidget();
    setGeometry(window->rect());
    // kWidth is the visible card; the 8 is the shadow's 4 on either side.
    const QSize card(kWidth + 8, m_card->sizeHint().height());
    QPoint at(0, 0);
    // If the switcher is gone, the card stays at the window's top-left corner.
    if (m_anchor) {
        const QRect button(m_anchor->mapTo(window, QPoint(0, 0)), m_anchor->size());
        // For a button 48 wide at x = 300 the card, 232 wide, goes to 296, so its visible edge is
        // at 300. Right to left it goes to 348 - 232 + 4 = 120 and its visible right edge is at
        // 348. QRect::right() is the last pixel inside, hence the + 1.
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        // The card's visible edge lines up with the button's start edge.
        const int x = rtl ? button.right() + 1 - card.width() + 4 : button.left() - 4;
        // 4 of gap less 4 of shadow: the card widget touches the button and its visible edge is 4
        // below.
        at = QPoint(x, button.bottom() + 1 + 4 - 4);
    }
    // Moves the card back inside the window. The inner max() keeps the upper limit from going
    // below 0, which std::clamp() doesn't allow; a card larger than the window then starts at 0.
    at.setX(std::clamp(at.x(), 0, std::max(0, width() - card.width())));
    at.setY(std::clamp(at.y(), 0, std::max(0, height() - card.height())));
    m_card->setGeometry(QRect(at, card));
}

void LanguageMenu::pick(const QString &code)
{
    // Taken into a local first, because close() sets off the menu's deletion and no member should
    // be read after it.
    LocaleController &controller = m_controller;
    close();
    // The current language is left alone (and not stored again).
    controller.setLocale(code);
}

// Left empty so that the window stays visible through the layer.
void LanguageMenu::paintEvent(QPaintEvent *)
{}

// A press on the card that no row takes also ends up here, in the layer's coordinates, and is
// ignored; the card's shadow edge counts as part of it. A press beside the card closes the menu
// without reaching the controls below.
void LanguageMenu::mousePressEvent(QMouseEvent *event)
{
    if (!m_card->geometry().contains(event->position().toPoint()))
        close();
}

// The layer has the focus from the start, and keys that a focused row doesn't use come up to it,
// so Escape closes the menu in both cases.
void LanguageMenu::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool LanguageMenu::eventFilter(QObject *watched, QEvent *event)
{
    // Only watches: the result comes from the base class, so the window still handles its own
    // resize.
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        place();
    return QWidget::eventFilter(watched, event);
}

} // namespace velk::kit
