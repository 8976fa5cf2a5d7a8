/*
 * Draws all the category cards and their products in one widget and works out from coordinates
 * what a tap meant. setCards takes the complete state and measures the header rows; topsAt derives
 * each card's position from them and keeps the result for one width. Painting, hit testing and the
 * screen reader's boxes share the same rectangle methods, so what is drawn and what reacts stay
 * together. A press is kept in m_pressed and becomes a signal only when released on the same part.
 * Ticks and open cards change only through the next setCards.
 */
#include "office/ui/assortment_card_list.h"

#include "kit/fonts.h"
#include "kit/icons.h"
#include "kit/theme.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>
#include <QHash>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

#include <algorithm>

namespace velk::office {

namespace {

// A card's margins: 8 on its left and 12 on its right in either writing, 4
// above and below; the header's row (the 44 square box, or the name over
// the summary when they need more) has 4 above and below, the products
// come right under it.
constexpr int kCardLeft = 8;
constexpr int kCardRight = 12;
constexpr int kCardTop = 4;
// The card's own 4 plus the header's 4 put the header row 8 below the card's top.
constexpr int kHeaderTop = kCardTop + 4;
constexpr int kBoxSize = 44;
constexpr int kHeaderGap = 8;
constexpr int kArrowWidth = 24;
constexpr int kTextGap = 2;
// A product row: its box and the gaps around it.
constexpr int kProductBox = 22;
// Used before the box, between box and name, and after the name.
constexpr int kProductPad = 12;

using Ticked = AssortmentEditor::Ticked;

QChar boxGlyph(Ticked ticked)
{
    return ticked == Ticked::All    ? kit::icon::checkBox
           : ticked == Ticked::Some ? kit::icon::checkBoxMixed
                                    : kit::icon::checkBoxBlank;
}

// A shown card's box to a screen reader: a check box named by its spoken
// label, ticked, mixed or not.
class AssortmentBoxAccessible : public QAccessibleInterface
{
public:
    // Holds a place in the list and not a card, so after setCards the same object speaks for
    // whichever card now stands there.
    AssortmentBoxAccessible(AssortmentCardList *list, int card)
        : m_list(list)
        , m_card(card)
    {}
    // False once the list is gone or has shrunk past this place; the methods that read a card
    // check it first.
    bool isValid() const override { return m_list && m_card < m_list->cards().size(); }
    // The box is only painted and has no QObject of its own, so it is reached through the id that
    // the list's interface registers for it.
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_list ? m_list->window()->windowHandle() : nullptr; }
    QAccessibleInterface *parent() const override { return QAccessible::queryAccessibleInterface(m_list); }
    QAccessibleInterface *child(int) const override { return nullptr; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *focusChild() const override { return nullptr; }
    QString text(QAccessible::Text kind) const override
    {
        if (!isValid() || kind != QAccessible::Name)
            return {};
        return m_list->cards()[m_card].spoken;
    }
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override
    {
        if (!isValid())
            return {};
        const QRect box = m_list->boxRect(m_card);
        return QRect(m_list->mapToGlobal(box.topLeft()), box.size());
    }
    QAccessible::Role role() const override { return QAccessible::CheckBox; }
    QAccessible::State state() const override
    {
        // The state is read from the list at each call, so nothing here has to be kept in step
        // with setCards.
        QAccessible::State state;
        state.checkable = true;
        if (!isValid())
            return state;
        const Ticked ticked = m_list->cards()[m_card].ticked;
        state.checked = ticked == Ticked::All;
        state.checkStateMixed = ticked == Ticked::Some;
        state.disabled = m_list->isSaving();
        state.invisible = !m_list->isVisible();
        return state;
    }

private:
    QPointer<AssortmentCardList> m_list;
    int m_card;
};

// The list to a screen reader: one check box per shown card, made when
// first asked; each reads the card shown at its place.
class AssortmentListAccessible : public QAccessibleWidget
{
public:
    explicit AssortmentListAccessible(AssortmentCardList *list)
        : QAccessibleWidget(list, QAccessible::List)
    {}
    // The registered boxes have no QObject whose end would remove them, so they are deleted here
    // together with the list's interface.
    ~AssortmentListAccessible() override { forget(); }

    int childCount() const override { return int(list()->cards().size()); }
    QAccessibleInterface *child(int index) const override
    {
        if (index < 0 || index >= childCount())
            return nullptr;
        // Reusing the registered box gives a reader the same object for the same place each time.
        // Entries past the end stay in the hash when the list shrinks; the range check above hides
        // them until it grows again.
        if (const auto it = m_children.constFind(index); it != m_children.cend())
            return QAccessible::accessibleInterface(*it);
        auto *box = new AssortmentBoxAccessible(list(), index);
        m_children.insert(index, QAccessible::registerAccessibleInterface(box));
        return box;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        // Looks only among boxes already made by child(); an interface from elsewhere gives -1.
        for (auto it = m_children.cbegin(); it != m_children.cend(); ++it) {
            if (QAccessible::accessibleInterface(it.value()) == child)
                return it.key();
        }
        return -1;
    }

private:
    AssortmentCardList *list() const { return static_cast<AssortmentCardList *>(widget()); }
    void forget()
    {
        for (const QAccessible::Id id : std::as_const(m_children))
            QAccessible::deleteAccessibleInterface(id);
        m_children.clear();
    }

    mutable QHash<int, QAccessible::Id> m_children;
};

QAccessibleInterface *assortmentListAccessible(const QString &, QObject *object)
{
    // Null for other objects lets Qt go on to its other factories.
    if (auto *list = qobject_cast<AssortmentCardList *>(object))
        return new AssortmentListAccessible(list);
    return nullptr;
}

} // namespace

AssortmentCardList::AssortmentCardList(QWidget *parent)
    : QWidget(parent)
{
    // The static makes the factory install once per process, however many lists are created.
    static const bool accessible = [] {
        QAccessible::installFactory(assortmentListAccessible);
        return true;
    }();
    Q_UNUSED(accessible);
    kit::setFont(this, 14);
    // Without tracking, move events would come only while a button is held, and the cursor could
    // not follow the pointer.
    setMouseTracking(true);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // The height depends on the width, because a wide list sets its products in two columns and
    // needs fewer rows.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void AssortmentCardList::setCards(QList<Card> cards, bool saving)
{
    // Only the heights of cards that opened, closed or changed their count move the others.
    bool moved = cards.size() != m_cards.size();
    for (qsizetype i = 0; !moved && i < cards.size(); ++i)
        moved = cards[i].open != m_cards[i].open || cards[i].products.size() != m_cards[i].products.size();
    m_cards = std::move(cards);
    // New places start at 0, and a row is at least 44 high, so they always differ from the
    // measured height below.
    m_rowHeights.resize(size_t(m_cards.size()));
    const QFont nameFont = kit::font(15, 600);
    const QFont summaryFont = kit::font(12);
    for (int i = 0; i < m_cards.size(); ++i) {
        const int row = headerRowHeight(i, nameFont, summaryFont);
        moved = moved || row != m_rowHeights[size_t(i)];
        m_rowHeights[size_t(i)] = row;
    }
    m_saving = saving;
    // The press holds indexes into the former cards, which may now mean another card or product,
    // so a tap in progress is dropped.
    m_pressed = {};
    if (moved) {
        // No real width is -1, so the next topsAt computes afresh. When no height changed, the
        // kept positions still hold and a repaint is enough.
        m_topsWidth = -1;
        updateGeometry();
    }
    update();
}

// Returns the first card with exactly this name, or -1 when there is none.
int AssortmentCardList::cardNamed(const QString &name) const
{
    for (int i = 0; i < m_cards.size(); ++i) {
        if (m_cards[i].name == name)
            return i;
    }
    return -1;
}

int AssortmentCardList::boxSideMargin() const
{
    // The card's margins do not swap sides in right-to-left writing, but the box does. It then
    // stands at the right edge, where the margin is 12 instead of 8.
    return layoutDirection() == Qt::RightToLeft ? kCardRight : kCardLeft;
}

int AssortmentCardList::columnsAt(int width) const
{
    return width - kCardLeft - kCardRight > kTwoColumnsAbove ? 2 : 1;
}

int AssortmentCardList::textHeight(QChar role, const QFont &font, const QString &text) const
{
    // A text's height follows the fonts its letters need, not its figures.
    QString key = text;
    // With digits made equal, "3 of 12" and "7 of 45" share one measurement, so a changing count
    // does not measure again.
    for (QChar &c : key) {
        if (c.isDigit())
            c = u'0';
    }
    // The role keeps the name's and the summary's fonts apart when both have the same text. Each
    // role must therefore always come with the same font.
    key += role;
    if (const auto it = m_textHeights.constFind(key); it != m_textHeights.cend())
        return *it;
    const int height = QFontMetrics(font)
                           .boundingRect(QRect(0, 0, 100000, 1000), Qt::AlignLeft | Qt::AlignTop, text)
                           .height();
    m_textHeights.insert(key, height);
    return height;
}

int AssortmentCardList::headerRowHeight(int card, const QFont &nameFont, const QFont &summaryFont) const
{
    const Card &shown = m_cards[card];
    // For example, texts of 20 and 16 need 38 with the gap, so the box's 44 wins; texts of 28 and
    // 22 need 52 and stretch the row.
    return std::max(kBoxSize, textHeight(u'n', nameFont, shown.name) + kTextGap +
                                  textHeight(u's', summaryFont, shown.summary));
}

int AssortmentCardList::productsTop(int card) const
{
    // Measured from the card's top: with a 44 row the products start at 8 + 44 + 4 = 56, and a
    // closed card is 60 high.
    return kHeaderTop + m_rowHeights[size_t(card)] + 4;
}

int AssortmentCardList::columns() const
{
    return columnsAt(width());
}

int AssortmentCardList::cardHeight(int card, int width) const
{
    const Card &shown = m_cards[card];
    const int closed = productsTop(card) + kCardTop;
    if (!shown.open)
        return closed;
    const int columns = columnsAt(width);
    // Rounds up, so that a last row that is not full still counts: 5 products in two columns give
    // (5 + 1) / 2 = 3 rows.
    const int rows = int((shown.products.size() + columns - 1) / columns);
    return closed + rows * kRowHeight;
}

const std::vector<int> &AssortmentCardList::topsAt(int width) const
{
    // Only one width is kept. The returned reference is to the shared cache, so asking for another
    // width while holding it would change the numbers underneath.
    if (m_topsWidth == width)
        return m_tops;
    m_topsWidth = width;
    // One entry more than there are cards: the last holds the total height, without a gap after
    // the last card. For two closed cards of 60 it is 120 plus one gap.
    m_tops.assign(size_t(m_cards.size()) + 1, 0);
    int y = 0;
    for (int i = 0; i < m_cards.size(); ++i) {
        m_tops[size_t(i)] = y;
        y += cardHeight(i, width) + kCardGap;
    }
    m_tops.back() = m_cards.isEmpty() ? 0 : y - kCardGap;
    return m_tops;
}

int AssortmentCardList::heightForWidth(int width) const
{
    return topsAt(width).back();
}

QSize AssortmentCardList::sizeHint() const
{
    return {400, heightForWidth(width() > 0 ? width() : 400)};
}

QRect AssortmentCardList::visual(const QRect &rect) const
{
    if (layoutDirection() != Qt::RightToLeft)
        return rect;
    // Mirrors across the widget; the 1 is there because QRect::right() is the last pixel inside.
    // In a list 400 wide, a 44 box at 12 ends at 55 and moves to 344, leaving 12 on its right.
    return QRect(width() - rect.right() - 1, rect.top(), rect.width(), rect.height());
}

QRect AssortmentCardList::cardRect(int card) const
{
    // An index out of range gives an empty rectangle, which headerRect and boxRect pass on before
    // they read the row heights.
    if (card < 0 || card >= m_cards.size())
        return {};
    return QRect(0, topsAt(width())[size_t(card)], width(), cardHeight(card, width()));
}

QRect AssortmentCardList::headerRect(int card) const
{
    const QRect whole = cardRect(card);
    if (whole.isEmpty())
        return {};
    return QRect(kCardLeft, whole.top() + kCardTop, width() - kCardLeft - kCardRight,
                 productsTop(card) - kCardTop);
}

QRect AssortmentCardList::boxRect(int card) const
{
    const QRect whole = cardRect(card);
    if (whole.isEmpty())
        return {};
    // Centres the box in a row that tall texts have stretched; a row of 60 moves it down by 8.
    const int top = whole.top() + kHeaderTop + (m_rowHeights[size_t(card)] - kBoxSize) / 2;
    return visual(QRect(boxSideMargin(), top, kBoxSize, kBoxSize));
}

QRect AssortmentCardList::productRect(int card, int product) const
{
    // A closed card has no product places even if it carries products; hitAt relies on the empty
    // rectangle to find nothing there.
    if (card < 0 || card >= m_cards.size() || !m_cards[card].open || product < 0 ||
        product >= m_cards[card].products.size())
        return {};
    const int columns = this->columns();
    const int inner = width() - kCardLeft - kCardRight;
    const int columnWidth = (inner - (columns - 1) * kColumnGap) / columns;
    const int top = topsAt(width())[size_t(card)] + productsTop(card);
    // Products run along the rows: in two columns product 3 is in row 1, column 1, or column 0
    // when the columns are turned for right-to-left.
    int column = product % columns;
    if (layoutDirection() == Qt::RightToLeft)
        column = columns - 1 - column;
    return QRect(kCardLeft + column * (columnWidth + kColumnGap), top + (product / columns) * kRowHeight,
                 columnWidth, kRowHeight);
}

QList<kit::ScreenPlaces::Entry> AssortmentCardList::boxPlaces() const
{
    QList<kit::ScreenPlaces::Entry> places;
    places.reserve(m_cards.size());
    for (int i = 0; i < m_cards.size(); ++i)
        places.append({QStringLiteral("assortmentBox_") + m_cards[i].id, boxRect(i)});
    return places;
}

int AssortmentCardList::cardAt(int y) const
{
    const std::vector<int> &tops = topsAt(width());
    if (m_cards.isEmpty() || y < 0 || y >= tops.back())
        return -1;
    // The last card starting at or above y.
    const auto after = std::upper_bound(tops.begin(), tops.end() - 1, y);
    const int card = int(after - tops.begin()) - 1;
    if (card < 0 || y >= tops[size_t(card)] + cardHeight(card, width()))
        return -1; // the gap between two cards
    return card;
}

AssortmentCardList::Hit AssortmentCardList::hitAt(const QPoint &point) const
{
    const int card = cardAt(point.y());
    if (card < 0)
        return {};
    // The box lies inside the header's area, so it must be tested first or its taps would count as
    // the header's.
    if (boxRect(card).contains(point))
        return {Part::Box, card, -1};
    const int top = topsAt(width())[size_t(card)];
    if (point.y() < top + productsTop(card))
        return {Part::Header, card, -1};
    // The row follows from the height alone; the columns are tried through productRect, which
    // already knows the direction. The gap between columns, an empty last place and a closed
    // card's bottom margin match nothing.
    const int columns = this->columns();
    const int row = (point.y() - top - productsTop(card)) / kRowHeight;
    for (int column = 0; column < columns; ++column) {
        const int product = row * columns + column;
        if (productRect(card, product).contains(point))
            return {Part::Product, card, product};
    }
    return {};
}

void AssortmentCardList::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect exposed = event->rect();
    const std::vector<int> &tops = topsAt(width());
    int first = cardAt(exposed.top());
    if (first < 0) {
        // The exposed area begins in a gap, so painting starts with the next card below. Past the
        // last card this gives the card count and the loop does not run.
        const auto after = std::upper_bound(tops.begin(), tops.end() - 1, exposed.top());
        first = int(after - tops.begin());
    }
    for (int card = std::max(0, first); card < m_cards.size() && tops[size_t(card)] <= exposed.bottom();
         ++card)
        paintCard(painter, card, exposed);
}

void AssortmentCardList::paintCard(QPainter &painter, int card, const QRect &exposed) const
{
    const Card &shown = m_cards[card];
    const QRect whole = cardRect(card);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    painter.setPen(Qt::NoPen);
    painter.setBrush(kit::rgba(kit::palette::officeSurface));
    painter.drawRoundedRect(QRectF(whole).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);

    // The header: box, name over summary, arrow.
    const QRect box = boxRect(card);
    QColor boxColour =
        kit::rgba(shown.ticked == Ticked::None ? kit::palette::officeSecondary : kit::palette::accent);
    if (m_saving)
        boxColour.setAlphaF(0.5);
    painter.setFont(kit::iconFont(24));
    painter.setPen(boxColour);
    painter.drawText(box, Qt::AlignCenter, QString(boxGlyph(shown.ticked)));
    // Laid out from the box's side, then turned for a right-to-left interface.
    const auto fromBox = [&](int x, int y, int w, int h) {
        return visual(QRect(boxSideMargin() + x, y, w, h));
    };
    const int rowHeight = m_rowHeights[size_t(card)];
    const int textStart = kBoxSize + kHeaderGap;
    // What remains beside the box and the arrow; a very narrow list gives 0 and not a negative
    // width.
    const int textWidth =
        std::max(0, width() - kCardLeft - kCardRight - textStart - kHeaderGap - kArrowWidth);
    const QFont nameFont = kit::font(15, 600);
    const QFont summaryFont = kit::font(12);
    const QFontMetrics nameMetrics(nameFont);
    const QFontMetrics summaryMetrics(summaryFont);
    // The name takes its own height, the summary the rest of the row.
    const int nameHeight = textHeight(u'n', nameFont, shown.name);
    const int textsTop = whole.top() + kHeaderTop;
    const int leading = int(Qt::AlignLeading | Qt::AlignVCenter);
    painter.setFont(nameFont);
    painter.setPen(kit::rgba(kit::palette::officeText));
    painter.drawText(fromBox(textStart, textsTop, textWidth, nameHeight), leading,
                     nameMetrics.elidedText(shown.name, Qt::ElideRight, textWidth));
    painter.setFont(summaryFont);
    painter.setPen(kit::rgba(kit::palette::officeSecondary));
    const int summaryTop = textsTop + nameHeight + kTextGap;
    painter.drawText(fromBox(textStart, summaryTop, textWidth, textsTop + rowHeight - summaryTop), leading,
                     summaryMetrics.elidedText(shown.summary, Qt::ElideRight, textWidth));
    // The arrow is drawn with the summary's grey pen, which is still set.
    painter.setFont(kit::iconFont(24));
    painter.drawText(
        fromBox(width() - kCardLeft - kCardRight - kArrowWidth, textsTop, kArrowWidth, rowHeight),
        Qt::AlignCenter, QString(shown.open ? kit::icon::expandLess : kit::icon::expandMore));
    if (!shown.open || shown.products.isEmpty())
        return;

    // The products on screen only.
    const int columns = this->columns();
    const int rowsTop = whole.top() + productsTop(card);
    // With rows 2 to 4 exposed in two columns, products 4 to 9 are painted, or fewer if the card
    // ends sooner. The lower bound of 0 covers an exposed area that begins above the products.
    const int firstRow = std::max(0, (exposed.top() - rowsTop) / kRowHeight);
    const int lastRow = (exposed.bottom() - rowsTop) / kRowHeight;
    const int first = firstRow * columns;
    const int last = std::min(int(shown.products.size()), (lastRow + 1) * columns);
    const QFont productBox = kit::iconFont(kProductBox);
    const QFont text = font();
    const QFontMetrics textMetrics(text);
    for (int i = first; i < last; ++i) {
        const Product &product = shown.products[i];
        const QRect cell = productRect(card, i);
        if (m_pressed == Hit{Part::Product, card, i})
            painter.fillRect(cell, kit::rgba(kit::palette::pressTint));
        // The + 1 again answers for the inclusive right edge: in a cell from 0 to 199 the box
        // takes 166 to 187 and leaves 12 beside it.
        const QRect boxCell(rtl ? cell.right() - kProductPad - kProductBox + 1 : cell.left() + kProductPad,
                            cell.top() + (kRowHeight - kProductBox) / 2, kProductBox, kProductBox);
        QColor colour = kit::rgba(product.checked ? kit::palette::accent : kit::palette::officeSecondary);
        if (m_saving)
            colour.setAlphaF(0.5);
        painter.setFont(productBox);
        painter.setPen(colour);
        painter.drawText(boxCell, Qt::AlignCenter,
                         QString(product.checked ? kit::icon::checkBox : kit::icon::checkBoxBlank));
        const int nameStart = kProductPad + kProductBox + kProductPad;
        const QRect nameRect = rtl ? QRect(cell.left() + kProductPad, cell.top(),
                                           cell.width() - nameStart - kProductPad, kRowHeight)
                                   : QRect(cell.left() + nameStart, cell.top(),
                                           cell.width() - nameStart - kProductPad, kRowHeight);
        painter.setFont(text);
        // Inactive products (hidden from the till) stand in grey.
        painter.setPen(kit::rgba(product.active ? kit::palette::officeText : kit::palette::officeSecondary));
        painter.drawText(nameRect, leading,
                         textMetrics.elidedText(product.name, Qt::ElideRight, nameRect.width()));
    }
}

void AssortmentCardList::mousePressEvent(QMouseEvent *event)
{
    // A new press of whatever button forgets the former one, so only a left press can lead to a
    // tap.
    m_pressed = {};
    if (event->button() != Qt::LeftButton)
        return;
    const Hit hit = hitAt(event->position().toPoint());
    // While saving nothing but a header takes a tap.
    if (hit.part == Part::Header || (!m_saving && hit.part != Part::None))
        m_pressed = hit;
    if (m_pressed.part == Part::Product)
        update(productRect(m_pressed.card, m_pressed.product));
}

void AssortmentCardList::mouseMoveEvent(QMouseEvent *event)
{
    const Hit hit = hitAt(event->position().toPoint());
    // Mirrors what a tap would do: boxes and products rest while saving, a header rests while
    // searching.
    const bool takes = hit.part == Part::Box || hit.part == Part::Product
                           ? !m_saving
                           : hit.part == Part::Header && !m_cards[hit.card].searching;
    setCursor(takes ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void AssortmentCardList::mouseReleaseEvent(QMouseEvent *event)
{
    // Taken out and cleared first, so each release ends the press, and the tint goes away even
    // when the pointer has left the product.
    const Hit pressed = m_pressed;
    m_pressed = {};
    if (pressed.part == Part::Product)
        update(productRect(pressed.card, pressed.product));
    // The release must hit the same part of the same card, and the same product, as the press;
    // sliding off before letting go cancels the tap.
    if (event->button() != Qt::LeftButton || pressed.part == Part::None ||
        hitAt(event->position().toPoint()) != pressed)
        return;
    const Card &card = m_cards[pressed.card];
    switch (pressed.part) {
    case Part::Box:
        emit boxTapped(card.category);
        return;
    case Part::Header:
        if (!card.searching)
            emit headerTapped(card.category);
        return;
    case Part::Product:
        emit productTapped(card.products[pressed.product].id);
        return;
    case Part::None:
        return;
    }
}

void AssortmentCardList::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        // Other fonts measure the texts afresh.
        m_textHeights.clear();
        // setCards takes its list by value, so it works on a copy while m_cards is replaced. It
        // measures the rows again and asks for a new layout only if a height changed.
        setCards(m_cards, m_saving);
    } else if (event->type() == QEvent::LayoutDirectionChange) {
        // Direction moves things sideways but changes no height, so the kept positions stay valid.
        update();
    }
}

} // namespace velk::office
