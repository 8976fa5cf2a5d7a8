/*
 * Lays out the guest's screen as a flat list of texts, shapes and pictures with their rectangles,
 * and paints nothing itself. build() and measure() share one path: missing inputs get defaults,
 * the phase picks the page, and a one-shot builder appends the items, grounds before what lies on
 * them. Measuring runs the same order-page geometry but stops once the extents of the line list
 * are known, so its figures agree with the scene built from the same input. Sizes are written in
 * design units and multiplied by one scale taken from the screen.
 */
#include "displays/ui/customer_display_pages.h"

#include "core/numbers/format.h"
#include "displays/ui/display_pictures.h"
#include "i18n/customer_display_l.h"

#include <QFontMetricsF>
#include <QGuiApplication>

#include <algorithm>
#include <cmath>
#include <functional>

namespace velk::displays {

namespace {

const QColor kPageGround(0x16, 0x16, 0x18);
const QColor kPanelGround(0x23, 0x23, 0x26);
const QColor kDividerColour(0x35, 0x35, 0x3A);
// Read as alpha first: 0xA6 is 166 of 255, about 65% opaque, so the grey takes on some of the
// ground under it. fromRgba() is needed, since QColor's plain QRgb constructor drops the alpha.
const QColor kCaptionGrey = QColor::fromRgba(0xA6EBEBF5);
const QColor kGuestYellow(0xFF, 0xD6, 0x0A);
const QColor kGuestGreen(0x30, 0xD1, 0x58);
const QColor kGuestBlue(0x0A, 0x84, 0xFF);
const QColor kThanksCircle(0x1E, 0x7B, 0x34);
const QColor kGuestWhite(0xFF, 0xFF, 0xFF);
// The true minus sign, not the hyphen. The rows put it before amounts that are held as positive
// numbers.
const QString kMinus = QStringLiteral("\u2212");

// Pixel sizes are whole, so a scaled size is rounded: 34 at scale 0.45 is 15.3 and becomes 15. The
// floor of 1 is there because Qt refuses a pixel size of zero. Widths must be measured with the
// font made here, not derived from the unrounded size.
QFont displayPageFont(qreal px, int weight)
{
    QFont font = QGuiApplication::font();
    font.setPixelSize(std::max(1, int(std::lround(px))));
    font.setWeight(QFont::Weight(weight));
    return font;
}

// Fits a size inside a box, its sides in proportion.
QSizeF fitInside(const QSizeF &size, const QSizeF &box)
{
    // A picture that did not load has an empty size and gives an empty result, which callers take
    // as nothing to draw. Otherwise small pictures grow as well as large ones shrink: 400 by 100
    // in a box of 220 by 64 becomes 220 by 55.
    if (size.isEmpty() || box.isEmpty())
        return {0, 0};
    return size.scaled(box, Qt::KeepAspectRatio);
}

// The part of a picture that covers an area once scaled, centred.
QRectF coverSource(const QSize &picture, const QSizeF &area)
{
    if (picture.isEmpty() || area.isEmpty())
        return {};
    // The larger factor leaves no bare strip. A 1000 by 1000 picture over an area of 2000 by 1000
    // has factors 2 and 1; with 2 the part shown is 1000 by 500, taken 250 from the top.
    const qreal factor = std::max(area.width() / picture.width(), area.height() / picture.height());
    const QSizeF shown(area.width() / factor, area.height() / factor);
    return {(picture.width() - shown.width()) / 2, (picture.height() - shown.height()) / 2, shown.width(),
            shown.height()};
}

// One row of a panel: its height and how it draws itself in the rectangle
// it is given.
struct DisplayPanelRow
{
    qreal height = 0;
    // The row functions capture the builder, so rows must be drawn while it lives; checkPage()
    // makes and draws them in one go.
    std::function<void(const QRectF &)> draw;
};

// Builds one scene and is then spent, because build() moves the result out. It keeps references
// into the input and dereferences the snapshot and the look at once, so both must be set and must
// outlive it; buildDisplayScene() sees to that.
class DisplaySceneBuilder
{
public:
    DisplaySceneBuilder(const DisplayPageInput &input, bool measureOnly)
        : m_in(input)
        , m_measureOnly(measureOnly)
        , m_snapshot(*input.snapshot)
        , m_look(*input.look)
        , m_s(CustomerDisplayPages::scaleFor(input.size))
        , m_w(input.size.width())
        , m_h(input.size.height())
        , m_t(customerDisplayL(input.snapshot->locale))
    {
        m_out.background = kPageGround;
    }

    DisplayScene build()
    {
        switch (CustomerDisplayPages::pageOf(m_snapshot.phase)) {
        case CustomerDisplayPages::Page::Idle:
            idlePage();
            break;
        case CustomerDisplayPages::Page::Check:
            checkPage();
            break;
        case CustomerDisplayPages::Page::Thanks:
            thanksPage();
            break;
        }
        // The move is spelled out because a member, unlike a local variable, would be copied on
        // return.
        return std::move(m_out);
    }

private:
    // Design units to pixels. The logo and brand helpers do not use it: they take sizes or a
    // factor that already contain the scale, and scaling those again would count it twice.
    qreal px(qreal v) const { return v * m_s; }

    // Takes the text as it is to appear: callers elide it first, with the same font and width they
    // pass here.
    void text(const QString &key, const QRectF &rect, const QString &text, const QFont &font,
              const QColor &colour, int align = Qt::AlignLeft | Qt::AlignVCenter,
              std::optional<QRectF> clip = std::nullopt)
    {
        m_out.items.append({.kind = DisplaySceneItem::Kind::Text,
                            .key = key,
                            .rect = rect,
                            .text = text,
                            .font = font,
                            .colour = colour,
                            .align = align,
                            .clip = clip});
    }

    void shape(DisplaySceneItem::Kind kind, const QString &key, const QRectF &rect, const QColor &colour,
               qreal radius = 0, std::optional<QRectF> clip = std::nullopt)
    {
        m_out.items.append(
            {.kind = kind, .key = key, .rect = rect, .colour = colour, .radius = radius, .clip = clip});
    }

    void picture(const QString &key, const QRectF &rect, const QImage &image, QRectF source = {},
                 bool smooth = true, qreal opacity = 1, qreal radius = 0)
    {
        // A picture not at hand adds no item, so the page keeps its layout with an empty place
        // there.
        if (image.isNull() || rect.isEmpty())
            return;
        m_out.items.append({.kind = DisplaySceneItem::Kind::Picture,
                            .key = key,
                            .rect = rect,
                            .radius = radius,
                            .image = image,
                            .source = source,
                            .smooth = smooth,
                            .opacity = opacity});
    }

    static qreal lineHeight(const QFont &font) { return QFontMetricsF(font).height(); }
    static qreal widthOf(const QFont &font, const QString &text)
    {
        return QFontMetricsF(font).horizontalAdvance(text);
    }
    static QString elided(const QFont &font, const QString &text, qreal width)
    {
        // Narrow screens can make the room left for a text negative; it then counts as zero.
        return QFontMetricsF(font).elidedText(text, Qt::ElideRight, std::max<qreal>(0, width));
    }

    QImage picturePath(const QString &path) const
    {
        return m_in.pictures ? m_in.pictures->image(path) : QImage();
    }

    // ---- brand block ----

    bool hasLogo() const { return m_look.logoPath.has_value() || m_look.logoPicture.has_value(); }
    bool hasBrand() const { return hasLogo() || !m_look.venueName.isEmpty(); }

    // The logo's size inside height × maxWidth; empty when there is nothing to draw.
    QSizeF logoSize(qreal height, qreal maxWidth) const
    {
        // A logo by path wins over the receipt's raster and gets no tile.
        if (m_look.logoPath)
            return fitInside(picturePath(*m_look.logoPath).size(), {maxWidth, height});
        const QImage &raster = m_in.logoPicture;
        if (raster.isNull())
            return {0, 0};
        // The tile's margin is 8% of the height on each side, which leaves 0.84 for the picture.
        // At height 64 and a maximum of 220, a 200 by 100 raster gets a margin of 5.12 and a size
        // of 107.52 by 53.76, so the tile is 117.76 by 64. A wide raster shrinks inside the tile,
        // whose height stays 64.
        const qreal margin = 0.08 * height;
        const QSizeF inner =
            fitInside(raster.size(), {std::max<qreal>(0, maxWidth - 2 * margin), 0.84 * height});
        return {inner.width() + 2 * margin, height};
    }

    // Expects a rectangle sized by logoSize(). The picture of a logo by path fills it without
    // another fit, and the tile's margin is worked out again from its height.
    void logo(const QString &key, const QRectF &rect)
    {
        if (rect.isEmpty())
            return;
        if (m_look.logoPath) {
            picture(key, rect, picturePath(*m_look.logoPath));
            return;
        }
        // The receipt's logo is black on white: it sits on a white tile.
        const qreal margin = 0.08 * rect.height();
        shape(DisplaySceneItem::Kind::Box, key + QStringLiteral(".tile"), rect, kGuestWhite, margin);
        const QRectF inside = rect.adjusted(margin, margin, -margin, -margin);
        const QSizeF fitted = fitInside(m_in.logoPicture.size(), {inside.width(), 0.84 * rect.height()});
        const QRectF at(inside.center().x() - fitted.width() / 2, inside.center().y() - fitted.height() / 2,
                        fitted.width(), fitted.height());
        picture(key, at, m_in.logoPicture);
    }

    // The brand block at factor k: its logo 64 high and at most 220 wide,
    // then the venue's name in bold 34 on one line.
    QSizeF brandSize(qreal k, qreal maxWidth) const
    {
        const QSizeF mark = hasLogo() ? logoSize(64 * k, std::min(220 * k, maxWidth)) : QSizeF(0, 0);
        qreal width = mark.width();
        qreal height = mark.height();
        if (!m_look.venueName.isEmpty()) {
            const QFont font = displayPageFont(34 * k, 700);
            // No gap without a visible logo, so a name alone starts at the left edge.
            const qreal gap = mark.isEmpty() ? 0 : 20 * k;
            // A little room over the measure: eliding at the exact width cuts.
            width = std::min(maxWidth, width + gap + std::ceil(widthOf(font, m_look.venueName)) + 2);
            height = std::max(height, lineHeight(font));
        }
        return {width, height};
    }

    // Draws what brandSize() measured and repeats its logo size and gap, so the two must change
    // together. With a logo 117.76 wide, a gap of 20 and a name measuring 200, the block is 339.76
    // wide and the name gets the remaining 202. The lower of logo and name is centred on the
    // other.
    void brand(const QPointF &at, qreal k, qreal maxWidth)
    {
        const QSizeF size = brandSize(k, maxWidth);
        const QSizeF mark = hasLogo() ? logoSize(64 * k, std::min(220 * k, maxWidth)) : QSizeF(0, 0);
        logo(QStringLiteral("brand.logo"),
             QRectF(at.x(), at.y() + (size.height() - mark.height()) / 2, mark.width(), mark.height()));
        if (m_look.venueName.isEmpty())
            return;
        const QFont font = displayPageFont(34 * k, 700);
        const qreal x = at.x() + mark.width() + (mark.isEmpty() ? 0 : 20 * k);
        const qreal width = at.x() + size.width() - x;
        text(QStringLiteral("brand.name"), QRectF(x, at.y(), width, size.height()),
             elided(font, m_look.venueName, width), font, kGuestWhite);
    }

    // ---- idle page ----

    void idlePage()
    {
        const QStringList &promos = m_look.promoPaths;
        if (promos.isEmpty()) {
            idleWelcome();
            return;
        }
        const int count = int(promos.size());
        // In C++ the remainder keeps the sign of the index, so the count is added and the
        // remainder taken again: with 3 pictures, -1 becomes 2 and 5 becomes 2.
        const int shown = ((m_in.promoIndex % count) + count) % count;
        const QRectF whole(0, 0, m_w, m_h);
        // A negative fadingFrom means no cross-fade. During one, the old picture lies below at
        // full opacity and the new one above it at fade, so the page ground does not shine through
        // midway. At 1 the old picture is left out.
        if (m_in.fadingFrom >= 0 && m_in.fade < 1) {
            const QImage &before = picturePath(promos.at(m_in.fadingFrom % count));
            picture(QStringLiteral("promo.before"), whole, before, coverSource(before.size(), whole.size()));
        }
        const QImage &now = picturePath(promos.at(shown));
        picture(QStringLiteral("promo"), whole, now, coverSource(now.size(), whole.size()), true,
                m_in.fadingFrom >= 0 ? std::clamp<qreal>(m_in.fade, 0, 1) : 1);
        if (!hasBrand())
            return;
        const qreal edge = px(40);
        const qreal pad = px(20);
        // The badge keeps its distance from both screen edges and its padding on both sides: at
        // scale 1 a screen 1920 wide leaves 1920 - 80 - 40 = 1800 for the brand.
        const QSizeF size = brandSize(m_s, std::max<qreal>(0, m_w - 2 * edge - 2 * pad));
        const QRectF badge(edge, m_h - edge - size.height() - 2 * pad, size.width() + 2 * pad,
                           size.height() + 2 * pad);
        // A copy, since the alpha changes: the ground stays dark enough for white text while the
        // picture shows through a little.
        QColor ground = kPageGround;
        ground.setAlphaF(0.82);
        shape(DisplaySceneItem::Kind::Box, QStringLiteral("badge"), badge, ground, px(20));
        // The measured width goes back in as the maximum and yields the same block again.
        brand(badge.topLeft() + QPointF(pad, pad), m_s, size.width());
    }

    void idleWelcome()
    {
        const qreal room = m_w - px(80);
        const QSizeF mark = hasLogo() ? logoSize(px(320), std::min(px(900), room)) : QSizeF(0, 0);
        const QFont nameFont = displayPageFont(px(84), 700);
        const QFont welcomeFont = displayPageFont(px(44), 400);
        const bool named = !m_look.venueName.isEmpty();
        const qreal gap = px(32);
        // The height is summed first so that the stack can be centred. Each optional block brings
        // the gap below it, and the welcome line, which is always there, ends the stack without
        // one. The steps of y further down must follow the same sums.
        qreal height = lineHeight(welcomeFont);
        if (!mark.isEmpty())
            height += mark.height() + gap;
        if (named)
            height += lineHeight(nameFont) + gap;
        qreal y = (m_h - height) / 2;
        if (!mark.isEmpty()) {
            logo(QStringLiteral("idle.logo"),
                 QRectF((m_w - mark.width()) / 2, y, mark.width(), mark.height()));
            y += mark.height() + gap;
        }
        if (named) {
            text(QStringLiteral("idle.name"), QRectF(px(40), y, room, lineHeight(nameFont)),
                 elided(nameFont, m_look.venueName, room), nameFont, kGuestWhite, Qt::AlignCenter);
            y += lineHeight(nameFont) + gap;
        }
        text(QStringLiteral("welcome"), QRectF(px(40), y, room, lineHeight(welcomeFont)),
             elided(welcomeFont, m_t.welcome, room), welcomeFont, kCaptionGrey, Qt::AlignCenter);
    }

    // ---- order page ----

    void checkPage()
    {
        const qreal margin = px(32);
        const bool portrait = CustomerDisplayPages::portraitFor(m_in.size);
        // The payment block decides, not the phase: with one present the panel shows the payment,
        // otherwise the totals.
        QList<DisplayPanelRow> rows = m_snapshot.payment ? paymentRows() : totalsRows();
        QRectF left;
        QRectF panel;
        // In portrait the panel sits at the foot, as tall as its rows need, and the list gets what
        // is left above, down to nothing. In landscape the split is fixed at 11/19 of the width,
        // so 1900 pixels divide at 1100 and the panel's rows do not affect the list.
        if (portrait) {
            const qreal height = panelHeight(rows, m_w - 2 * margin);
            panel = QRectF(margin, m_h - margin - height, m_w - 2 * margin, height);
            left = QRectF(0, 0, m_w, std::max<qreal>(0, panel.top()));
        } else {
            const qreal split = m_w * 11 / 19;
            left = QRectF(0, 0, split, m_h);
            panel = QRectF(split, margin, m_w - split - margin, m_h - 2 * margin);
        }
        // The code takes the place of the order lines. A measured scene then keeps its default
        // list extents, as there is no list to scroll.
        if (CustomerDisplayPages::showsQr(m_snapshot)) {
            if (!m_measureOnly)
                qrPane(left.adjusted(margin, margin, -margin, -margin));
        } else {
            // Called when measuring too, with the same rectangle, and returns before it adds
            // items.
            linesList(left.adjusted(px(40), px(40), -px(32), -px(24)));
        }
        if (!m_measureOnly)
            drawPanel(panel, rows);
    }

    qreal panelPad() const { return px(32); }

    // Must count what drawPanel() places: the padding twice, the brand with a gap of 24, and the
    // rows. An omission would let rows run into the brand in portrait, where the panel has no
    // spare height.
    qreal panelHeight(const QList<DisplayPanelRow> &rows, qreal width) const
    {
        qreal height = 2 * panelPad();
        if (hasBrand())
            height += brandSize(m_s, width - 2 * panelPad()).height() + px(24);
        for (const DisplayPanelRow &row : rows)
            height += row.height;
        return height;
    }

    void drawPanel(const QRectF &panel, const QList<DisplayPanelRow> &rows)
    {
        shape(DisplaySceneItem::Kind::Box, QStringLiteral("panel"), panel, kPanelGround, px(28));
        const qreal pad = panelPad();
        const QRectF inside = panel.adjusted(pad, pad, -pad, -pad);
        if (hasBrand())
            brand(inside.topLeft(), m_s, inside.width());
        qreal rowsHeight = 0;
        for (const DisplayPanelRow &row : rows)
            rowsHeight += row.height;
        // Rows are stacked up from the bottom edge, so the amount to pay keeps its place at the
        // foot. In landscape the spare height falls between the brand and the first row.
        qreal y = inside.bottom() - rowsHeight;
        for (const DisplayPanelRow &row : rows) {
            row.draw(QRectF(inside.left(), y, inside.width(), row.height));
            y += row.height;
        }
    }

    DisplayPanelRow valueRow(const QString &name, const QString &caption, const QString &value,
                             const QColor &colour)
    {
        const QFont captionFont = displayPageFont(px(32), 400);
        const QFont valueFont = displayPageFont(px(34), 400);
        const qreal height = std::max(lineHeight(captionFont), lineHeight(valueFont)) + px(12);
        return {height, [this, name, caption, value, colour, captionFont, valueFont](const QRectF &r) {
                    // The value is served first and is not elided; the caption gets the rest less
                    // a gap of 16 and is cut if need be. A guest may lose part of a word, but no
                    // digits while the value fits the row.
                    const qreal valueWidth = std::min(r.width(), widthOf(valueFont, value));
                    text(QStringLiteral("row.") + name,
                         QRectF(r.left(), r.top(), r.width() - valueWidth - px(16), r.height()),
                         elided(captionFont, caption, r.width() - valueWidth - px(16)), captionFont,
                         kCaptionGrey);
                    text(QStringLiteral("row.") + name + QStringLiteral(".value"),
                         QRectF(r.right() - valueWidth, r.top(), valueWidth, r.height()), value, valueFont,
                         colour, Qt::AlignRight | Qt::AlignVCenter);
                }};
    }

    // The size is in design units and is scaled here, so callers pass 40, not px(40).
    DisplayPanelRow captionRow(const QString &key, const QString &caption, qreal size, int weight,
                               const QColor &colour)
    {
        const QFont font = displayPageFont(px(size), weight);
        return {lineHeight(font) + px(4), [this, key, caption, font, colour](const QRectF &r) {
                    text(key, r, elided(font, caption, r.width()), font, colour);
                }};
    }

    DisplayPanelRow dividerRow()
    {
        return {px(28), [this](const QRectF &r) {
                    // At least one pixel thick: at the smallest scale, 0.45, two units would be
                    // only 0.9.
                    shape(DisplaySceneItem::Kind::Line, QStringLiteral("divider"),
                          QRectF(r.left(), r.center().y() - px(1), r.width(), std::max<qreal>(1, px(2))),
                          kDividerColour);
                }};
    }

    // The amount in extra-bold, then the currency at 0.38 of its size on
    // the same baseline, shrunk as a whole to fit the width.
    DisplayPanelRow bigAmountRow(const QString &name, qint64 amount, const QColor &colour, qreal size = 110)
    {
        const QFont font = displayPageFont(px(size), 800);
        // The row keeps the height of the full-size font even when the amount is shrunk, because
        // heights are summed before any width is known.
        return {lineHeight(font), [this, name, amount, colour, size](const QRectF &r) {
                    const QString figure = core::formatMoney(amount);
                    const QString currency = m_snapshot.currency;
                    QFont amountFont = displayPageFont(px(size), 800);
                    QFont currencyFont = displayPageFont(px(size) * 0.38, 400);
                    // Measures with the fonts that would really be used at factor k. Scaling the
                    // full width would miss the rounding to whole pixels. An empty currency adds
                    // neither its width nor the gap.
                    const auto widthAt = [&](qreal k) {
                        const qreal a = widthOf(displayPageFont(px(size) * k, 800), figure);
                        if (currency.isEmpty())
                            return a;
                        return a + px(16) * k + widthOf(displayPageFont(px(size) * 0.38 * k, 400), currency);
                    };
                    qreal k = 1;
                    const qreal full = widthAt(1);
                    if (full > r.width() && full > 0) {
                        // The ratio is only a first guess: 1200 in a row of 800 gives 0.667, which
                        // rounded fonts can still overshoot. Each step takes 3% off, and the floor
                        // of 0.05 ends the search in a row too narrow for any size.
                        k = r.width() / full;
                        // Whole pixel sizes round up: step down until it fits.
                        while (k > 0.05 && widthAt(k) > r.width())
                            k *= 0.97;
                        amountFont = displayPageFont(px(size) * k, 800);
                        currencyFont = displayPageFont(px(size) * 0.38 * k, 400);
                    }
                    const QFontMetricsF amountMetrics(amountFont);
                    const QFontMetricsF currencyMetrics(currencyFont);
                    // The amount is centred in its row by height: in a row of 130, a font 100 high
                    // with a descent of 20 puts the baseline 15 + 20 = 35 above the bottom. Both
                    // texts then start their own ascent above that line and align to the top,
                    // which is what makes the baselines meet.
                    const qreal baseline =
                        r.bottom() - (r.height() - amountMetrics.height()) / 2 - amountMetrics.descent();
                    const qreal amountWidth = amountMetrics.horizontalAdvance(figure);
                    text(QStringLiteral("amount.") + name,
                         QRectF(r.left(), baseline - amountMetrics.ascent(), amountWidth + 1,
                                amountMetrics.height()),
                         figure, amountFont, colour, Qt::AlignLeft | Qt::AlignTop);
                    if (currency.isEmpty())
                        return;
                    const qreal x = r.left() + amountWidth + px(16) * k;
                    text(QStringLiteral("amount.") + name + QStringLiteral(".currency"),
                         QRectF(x, baseline - currencyMetrics.ascent(), std::max<qreal>(0, r.right() - x),
                                currencyMetrics.height()),
                         currency, currencyFont, kCaptionGrey, Qt::AlignLeft | Qt::AlignTop);
                }};
    }

    QList<DisplayPanelRow> totalsRows()
    {
        const CustomerDisplaySnapshot &s = m_snapshot;
        QList<DisplayPanelRow> rows;
        // The breakdown appears only when something lowers the total, else the subtotal would just
        // repeat it. With only a discount the rows are subtotal, discount, divider, caption and
        // total. The figures come from the snapshot as they are; nothing is added up here.
        if (s.promoSavings > 0 || s.discount > 0 || s.prepaid > 0 || s.rounding > 0) {
            rows.append(valueRow(QStringLiteral("subtotal"), m_t.subtotal, core::formatMoney(s.subtotal),
                                 kGuestWhite));
            if (s.promoSavings > 0)
                rows.append(valueRow(QStringLiteral("promotions"), m_t.promotions,
                                     kMinus + core::formatMoney(s.promoSavings), kGuestYellow));
            if (s.discount > 0)
                rows.append(valueRow(QStringLiteral("discount"), m_t.discount,
                                     kMinus + core::formatMoney(s.discount), kGuestYellow));
            if (s.prepaid > 0)
                rows.append(valueRow(QStringLiteral("prepaid"), m_t.prepaid,
                                     kMinus + core::formatMoney(s.prepaid), kGuestGreen));
            // Its minor digits show: a rounding is less than one unit.
            if (s.rounding > 0)
                rows.append(valueRow(QStringLiteral("rounding"), m_t.rounding,
                                     kMinus + core::formatMoneyExact(s.rounding), kGuestGreen));
            rows.append(dividerRow());
        }
        rows.append(captionRow(QStringLiteral("caption.total"), m_t.total, 40, 400, kCaptionGrey));
        rows.append(bigAmountRow(QStringLiteral("total"), s.total, kGuestWhite));
        return rows;
    }

    // Needs a payment in the snapshot. Once part is paid, the sum to pay and the paid part move up
    // into small rows and the large figure is captioned as the remainder. Before that the same
    // figure, p.remaining, stands under the caption for the sum to pay.
    QList<DisplayPanelRow> paymentRows()
    {
        const DisplayPayment &p = *m_snapshot.payment;
        QList<DisplayPanelRow> rows;
        rows.append(captionRow(QStringLiteral("caption.method"), m_t.paymentMethod, 28, 400, kCaptionGrey));
        rows.append(captionRow(QStringLiteral("method"), p.methodLabel, 44, 700, kGuestWhite));
        if (p.paid > 0) {
            rows.append(
                valueRow(QStringLiteral("toPay"), m_t.toPay, core::formatMoney(p.toPay), kGuestWhite));
            rows.append(valueRow(QStringLiteral("paid"), m_t.paid, core::formatMoney(p.paid), kGuestGreen));
        }
        rows.append(dividerRow());
        if (p.paid > 0)
            rows.append(
                captionRow(QStringLiteral("caption.remaining"), m_t.remaining, 40, 400, kCaptionGrey));
        else
            rows.append(captionRow(QStringLiteral("caption.toPay"), m_t.toPay, 40, 400, kCaptionGrey));
        rows.append(bigAmountRow(QStringLiteral("remaining"), p.remaining, kGuestBlue));
        // Change adds the sum received and a second large amount, at 96 against the usual 110. In
        // portrait these rows make the panel taller and the space above it shorter.
        if (p.change > 0) {
            rows.append(valueRow(QStringLiteral("received"), m_t.received, core::formatMoney(p.received),
                                 kGuestWhite));
            rows.append(captionRow(QStringLiteral("caption.change"), m_t.change, 40, 400, kCaptionGrey));
            rows.append(bigAmountRow(QStringLiteral("change"), p.change, kGuestGreen, 96));
        }
        return rows;
    }

    // ---- order lines ----

    struct LineMeasure
    {
        qreal height = 0;
        qreal amountWidth = 0;
    };

    // Works in two coordinate systems: line tops count from the start of the list, and view.top()
    // less the scroll turns them into screen positions. The extents are stored in both modes, the
    // items only when building.
    void linesList(const QRectF &area)
    {
        const QFont headingFont = displayPageFont(px(46), 700);
        const qreal headingHeight = lineHeight(headingFont);
        const qreal dividerY = area.top() + headingHeight + px(16);
        if (!m_measureOnly) {
            text(QStringLiteral("heading"), QRectF(area.left(), area.top(), area.width(), headingHeight),
                 elided(headingFont, m_t.orderHeading, area.width()), headingFont, kGuestWhite);
            shape(DisplaySceneItem::Kind::Line, QStringLiteral("divider"),
                  QRectF(area.left(), dividerY, area.width(), std::max<qreal>(1, px(2))), kDividerColour);
        }
        // The view is 16 wider than the text on each side, so the highlight reaches past the
        // letters. It begins 12 below the divider, and the lines are clipped to it.
        const QRectF view(area.left() - px(16), dividerY + px(12), area.width() + px(32),
                          std::max<qreal>(0, area.bottom() - dividerY - px(12)));

        const QFont qtyFont = displayPageFont(px(36), 700);
        const QFont titleFont = displayPageFont(px(36), 400);
        const QFont detailFont = displayPageFont(px(26), 400);
        const QFont badgeFont = displayPageFont(px(24), 400);
        QFont fullFont = displayPageFont(px(24), 400);
        fullFont.setStrikeOut(true);
        const QFont amountFont = displayPageFont(px(36), 400);
        const qreal pad = px(18);

        // Measured once: a long order asks for them on every line.
        const qreal titleHeight = lineHeight(titleFont);
        const qreal detailHeight = lineHeight(detailFont);
        const qreal badgeHeight = lineHeight(badgeFont);
        const qreal amountHeight = lineHeight(amountFont);
        const qreal fullHeight = lineHeight(fullFont);
        // The taller of two columns counts: title, detail and badge on one side, full and actual
        // amount on the other. With title 50, detail 36, amount 50 and full amount 33 they come to
        // 86 and 83, so with 18 of padding above and below the line is 122 high. The conditions
        // must match those of the drawing loop, or texts would overlap the next line.
        const auto measure = [&](const DisplayLine &line) {
            qreal middle = titleHeight;
            if (line.detail && !line.detail->isEmpty())
                middle += detailHeight;
            if (line.badge && !line.badge->isEmpty())
                middle += badgeHeight;
            qreal right = amountHeight;
            if (line.fullAmount)
                right += fullHeight;
            return std::max(middle, right) + 2 * pad;
        };

        const QList<DisplayLine> &lines = m_snapshot.lines;
        // Running offsets: heights of 80, 122 and 80 give the tops 0, 80 and 202 and a content
        // height of 282.
        QList<qreal> tops;
        tops.reserve(lines.size());
        qreal content = 0;
        for (const DisplayLine &line : lines) {
            tops.append(content);
            content += measure(line);
        }
        m_out.linesContent = content;
        m_out.linesView = view.height();
        // In list coordinates, before any scroll; with the tops 0, 80 and 202 of 282 it starts at
        // 202 and is 80 high. An empty order has no last line, and tops.last() may not be asked of
        // an empty list.
        if (!lines.isEmpty())
            m_out.lastLine = QRectF(0, tops.last(), view.width(), content - tops.last());
        if (m_measureOnly)
            return;
        m_out.linesClip = view;
        // Opens the range of items that belong to the scrolling list. The heading and its divider
        // were added before it and stay outside; linesEnd is one past the last item, so an empty
        // order gives an empty range.
        m_out.linesBegin = m_out.items.size();
        // The last line can reach the foot of the view but not rise above it: content of 282 in a
        // view of 200 scrolls by 82 at most, and a list that fits does not scroll.
        const qreal scroll =
            std::clamp<qreal>(m_in.linesScroll, 0, std::max<qreal>(0, content - view.height()));

        // The band comes before the lines so that their text lies over it. The input may place its
        // top elsewhere than at the last line; its height remains that of the last line.
        if (m_out.lastLine) {
            const qreal top = m_in.highlightTop.value_or(m_out.lastLine->top());
            QColor blue = kGuestBlue;
            blue.setAlphaF(0.14);
            shape(DisplaySceneItem::Kind::Box, QStringLiteral("highlight"),
                  QRectF(view.left(), view.top() + top - scroll, view.width(), m_out.lastLine->height()),
                  blue, px(16), view);
        }

        for (qsizetype i = 0; i < lines.size(); ++i) {
            // The next line's top less this one gives the height, and the last line ends at the
            // content's end.
            const qreal height = (i + 1 < lines.size() ? tops[i + 1] : content) - tops[i];
            const qreal top = view.top() + tops[i] - scroll;
            // Lines wholly outside the view add no items, which keeps a long order's scene small.
            // One that is partly visible is kept, and the clip cuts it at the edge. Skipping does
            // not renumber the rest: keys carry the line's index in the order.
            if (top + height < view.top() || top > view.bottom())
                continue;
            const DisplayLine &line = lines[i];
            const QString key = QStringLiteral("line.%1.").arg(i);
            const QRectF row(area.left(), top, area.width(), height);
            // Separators stand between lines, so the first has none.
            if (i > 0)
                shape(DisplaySceneItem::Kind::Line, key + QStringLiteral("separator"),
                      QRectF(row.left(), row.top(), row.width(), std::max<qreal>(1, px(1))), kDividerColour,
                      0, view);

            // Quantity, or the scales for a weighed line.
            const QRectF qtyBox(row.left(), row.top() + pad, px(76), lineHeight(qtyFont));
            if (line.weighed) {
                const qreal side = px(40);
                shape(DisplaySceneItem::Kind::Scales, key + QStringLiteral("scales"),
                      QRectF(qtyBox.left(), qtyBox.center().y() - side / 2, side, side), kCaptionGrey, 0,
                      view);
            } else {
                // A line without a quantity counts as one piece.
                text(key + QStringLiteral("qty"), qtyBox, QString::number(line.qty.value_or(1)), qtyFont,
                     kGuestWhite, Qt::AlignLeft | Qt::AlignVCenter, view);
            }

            const QString amount = core::formatMoney(line.amount);
            const QString full = line.fullAmount ? core::formatMoney(*line.fullAmount) : QString();
            // The wider of the two amounts sets the column, so both end at the same right edge and
            // the title stays clear of either.
            const qreal amountWidth =
                std::max(widthOf(amountFont, amount), full.isEmpty() ? 0 : widthOf(fullFont, full));
            qreal ry = row.top() + pad;
            if (line.fullAmount) {
                text(key + QStringLiteral("full"),
                     QRectF(row.right() - amountWidth, ry, amountWidth, lineHeight(fullFont)), full, fullFont,
                     kCaptionGrey, Qt::AlignRight | Qt::AlignVCenter, view);
                ry += lineHeight(fullFont);
            }
            text(key + QStringLiteral("amount"),
                 QRectF(row.right() - amountWidth, ry, amountWidth, lineHeight(amountFont)), amount,
                 amountFont, kGuestWhite, Qt::AlignRight | Qt::AlignVCenter, view);

            const qreal mx = row.left() + px(76);
            // What the fixed quantity column and the amount leave: in a row of 1000 at scale 1
            // with an amount of 150, the title gets 1000 - 150 - 24 - 76 = 750.
            const qreal mw = std::max<qreal>(0, row.right() - amountWidth - px(24) - mx);
            qreal my = row.top() + pad;
            text(key + QStringLiteral("title"), QRectF(mx, my, mw, lineHeight(titleFont)),
                 elided(titleFont, line.title, mw), titleFont, kGuestWhite, Qt::AlignLeft | Qt::AlignVCenter,
                 view);
            // From here my steps down only for texts that are present, so a badge moves up when
            // there is no detail.
            my += lineHeight(titleFont);
            if (line.detail && !line.detail->isEmpty()) {
                text(key + QStringLiteral("detail"), QRectF(mx, my, mw, lineHeight(detailFont)),
                     elided(detailFont, *line.detail, mw), detailFont, kCaptionGrey,
                     Qt::AlignLeft | Qt::AlignVCenter, view);
                my += lineHeight(detailFont);
            }
            if (line.badge && !line.badge->isEmpty())
                text(key + QStringLiteral("badge"), QRectF(mx, my, mw, lineHeight(badgeFont)),
                     elided(badgeFont, *line.badge, mw), badgeFont, kGuestYellow,
                     Qt::AlignLeft | Qt::AlignVCenter, view);
        }
        m_out.linesEnd = m_out.items.size();
    }

    // ---- payment QR ----

    void qrPane(const QRectF &area)
    {
        const QFont headingFont = displayPageFont(px(44), 700);
        const qreal headingHeight = lineHeight(headingFont);
        text(QStringLiteral("qr.heading"), QRectF(area.left(), area.top(), area.width(), headingHeight),
             elided(headingFont, m_t.scanQr, area.width()), headingFont, kGuestWhite, Qt::AlignCenter);
        const qreal top = area.top() + headingHeight + px(24);
        // The largest square below the heading, centred in the space it leaves: with 1000 by 700
        // at scale 1 the tile is 700 and the code gets 652. The 24 of white all round serve as the
        // quiet border that a scanner needs to find the code.
        const qreal side = std::max<qreal>(0, std::min(area.width(), area.bottom() - top));
        const QRectF tile(area.center().x() - side / 2, top + (area.bottom() - top - side) / 2, side, side);
        shape(DisplaySceneItem::Kind::Box, QStringLiteral("qr.tile"), tile, kGuestWhite, px(28));
        const QRectF inside = tile.adjusted(px(24), px(24), -px(24), -px(24));
        const QImage &code = picturePath(*m_snapshot.payment->qrPath);
        const QSizeF fitted = fitInside(code.size(), inside.size());
        // Without smoothing: the code's modules stay sharp for the camera.
        picture(QStringLiteral("qr.picture"),
                QRectF(inside.center().x() - fitted.width() / 2, inside.center().y() - fitted.height() / 2,
                       fitted.width(), fitted.height()),
                code, {}, false);
    }

    // ---- thank-you page ----

    void thanksPage()
    {
        const QFont thanksFont = displayPageFont(px(120), 800);
        const QFont againFont = displayPageFont(px(44), 400);
        const QFont captionFont = displayPageFont(px(40), 400);
        const QFont changeFont = displayPageFont(px(96), 800);
        // The change comes from the snapshot itself, not from its payment block, so this page does
        // not need one.
        const bool change = m_snapshot.change > 0;
        // Must add up the same steps that y takes below, or the stack would not sit where
        // intended.
        qreal height = px(180) + px(40) + lineHeight(thanksFont) + px(8) + lineHeight(againFont);
        if (change)
            height += px(48) + lineHeight(captionFont) + lineHeight(changeFont);
        const qreal room = m_w - px(96);
        // The stack is lifted 40 above the true centre, as the brand stands at the foot, but its
        // top stays at least 24 from the edge. At scale 1, a stack of 600 on a height of 1080
        // starts at 240 - 40 = 200.
        qreal y = std::max<qreal>(px(24), (m_h - height) / 2 - px(40));
        const QRectF circle(m_w / 2 - px(90), y, px(180), px(180));
        shape(DisplaySceneItem::Kind::Circle, QStringLiteral("thanks.circle"), circle, kThanksCircle);
        shape(DisplaySceneItem::Kind::Check, QStringLiteral("thanks.check"),
              QRectF(circle.center().x() - px(65), circle.center().y() - px(65), px(130), px(130)),
              kGuestWhite);
        y += px(180) + px(40);
        text(QStringLiteral("thanks"), QRectF(px(48), y, room, lineHeight(thanksFont)),
             elided(thanksFont, m_t.thanks, room), thanksFont, kGuestWhite, Qt::AlignCenter);
        y += lineHeight(thanksFont) + px(8);
        text(QStringLiteral("comeAgain"), QRectF(px(48), y, room, lineHeight(againFont)),
             elided(againFont, m_t.comeAgain, room), againFont, kCaptionGrey, Qt::AlignCenter);
        y += lineHeight(againFont);
        if (change) {
            y += px(48);
            text(QStringLiteral("caption.yourChange"), QRectF(px(48), y, room, lineHeight(captionFont)),
                 elided(captionFont, m_t.yourChange, room), captionFont, kCaptionGrey, Qt::AlignCenter);
            y += lineHeight(captionFont);
            // Here the currency is part of the text and a long amount is elided, where the panel's
            // large amounts shrink.
            QString amount = core::formatMoney(m_snapshot.change);
            if (!m_snapshot.currency.isEmpty())
                amount += u' ' + m_snapshot.currency;
            text(QStringLiteral("amount.change"), QRectF(px(48), y, room, lineHeight(changeFont)),
                 elided(changeFont, amount, room), changeFont, kGuestGreen, Qt::AlignCenter);
        }
        if (hasBrand()) {
            // The brand at 80% of its usual size. The factor includes the screen's scale, because
            // brand() applies none of its own.
            const qreal k = 0.8 * m_s;
            const QSizeF size = brandSize(k, room);
            brand(QPointF((m_w - size.width()) / 2, m_h - px(40) - size.height()), k, room);
        }
    }

    // References to the prepared input, which must stay alive until build() returns.
    const DisplayPageInput &m_in;
    const bool m_measureOnly;
    const CustomerDisplaySnapshot &m_snapshot;
    const CustomerDisplayLook &m_look;
    const qreal m_s;
    const qreal m_w;
    const qreal m_h;
    const CustomerDisplayL &m_t;
    DisplayScene m_out;
};

} // namespace

// The smaller ratio lets the design fit both ways: 0.8 of the base width and 0.5 of the base
// height give 0.5. The limits keep text readable on tiny screens and bounded on huge ones, so a
// quarter of the base still gives 0.45, and layouts must cope with less room than their sizes
// assume.
qreal CustomerDisplayPages::scaleFor(const QSizeF &size)
{
    return std::clamp(std::min(size.width() / kBaseWidth, size.height() / kBaseHeight), 0.45, 2.0);
}

// A nearly square screen counts as landscape: at a width of 1000, a height of 1080 does not reach
// the limit of 1100.
bool CustomerDisplayPages::portraitFor(const QSizeF &size)
{
    return size.height() > 1.1 * size.width();
}

CustomerDisplayPages::Page CustomerDisplayPages::pageOf(CustomerDisplayPhase phase)
{
    switch (phase) {
    case CustomerDisplayPhase::idle:
        return Page::Idle;
    case CustomerDisplayPhase::thanks:
        return Page::Thanks;
    // Building and payment share the order page; what differs between them comes from the
    // snapshot's payment block.
    case CustomerDisplayPhase::building:
    case CustomerDisplayPhase::payment:
        break;
    }
    return Page::Check;
}

// Goes by the path alone. With a path set the pane is shown even before its picture can be had,
// and the order lines give way to it.
bool CustomerDisplayPages::showsQr(const CustomerDisplaySnapshot &snapshot)
{
    return pageOf(snapshot.phase) == Page::Check && snapshot.payment && snapshot.payment->qrPath &&
           !snapshot.payment->qrPath->isEmpty();
}

namespace {

DisplayScene buildDisplayScene(const DisplayPageInput &input, bool measureOnly)
{
    // Static, because the input keeps only a pointer to the look.
    static const CustomerDisplayLook noLook;
    // A copy, so that defaults can be filled in without touching the caller's input; it outlives
    // the builder that refers to it.
    DisplayPageInput in = input;
    if (!in.snapshot)
        in.snapshot = &CustomerDisplaySnapshot::idle();
    if (!in.look)
        in.look = &noLook;
    // Only the order page has a list to measure, so the idle and thank-you pages give an empty
    // scene without any layout work.
    if (measureOnly && CustomerDisplayPages::pageOf(in.snapshot->phase) != CustomerDisplayPages::Page::Check)
        return {};
    return DisplaySceneBuilder(in, measureOnly).build();
}

} // namespace

DisplayScene CustomerDisplayPages::build(const DisplayPageInput &input)
{
    return buildDisplayScene(input, false);
}

// Gives the height of the list, that of its view and the last line's rectangle, with no items. The
// scroll, the highlight and the fade in the input have no effect on it, so it can be asked before
// they are chosen.
DisplayScene CustomerDisplayPages::measure(const DisplayPageInput &input)
{
    return buildDisplayScene(input, true);
}

} // namespace velk::displays
