/*
 * Supplies the parts of a light form page: a card, a pair of cards, a captioned field, a segmented
 * selector, and the page that frames a body with an app bar, a scroller and a footer. The cards,
 * the pair and the selector take their height from their width, since wrapped texts and stacked
 * parts grow taller when narrow. The selector reports a tap and waits for its owner to set the
 * value. The page gives one save action to both its Save button and its unsaved-changes guard.
 */
#include "kit/office/office_form.h"

#include "kit/fonts.h"
#include "kit/office/office_list.h"
#include "kit/plain_label.h"
#include "kit/theme.h"
#include "kit/office/office_bars.h"

#include <QAbstractButton>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// Form texts wrap at their column's width.
QLabel *wrappedLabel(const QString &text, qreal px, int weight, QRgb colour, QWidget *parent = nullptr)
{
    QLabel *label = plainLabel(text, px, weight, colour, parent);
    label->setWordWrap(true);
    return label;
}

// The height a child needs at this width: its own height-for-width answer if it gives one, else
// its size hint. A null widget needs none, so callers can pass a right card that does not exist.
int layoutHeightFor(const QWidget *widget, int width)
{
    if (!widget)
        return 0;
    const int height = widget->hasHeightForWidth() ? widget->heightForWidth(width) : -1;
    return height >= 0 ? height : std::max(0, widget->sizeHint().height());
}

} // namespace

// ---- card --------------------------------------------------------------------

OfficeFormCard::OfficeFormCard(const std::optional<QString> &title, const QList<QWidget *> &children,
                               QWidget *parent)
    : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    // The 4 px at the bottom and the 16 px an OfficeField keeps below itself add up to 20, the
    // same as the side margins.
    column->setContentsMargins(20, 18, 20, 4);
    column->setSpacing(0);
    if (title) {
        auto *label = wrappedLabel(*title, 16, 700, palette::officeText, this);
        label->setObjectName(QStringLiteral("cardTitle"));
        column->addWidget(label);
        column->addSpacing(14);
    }
    for (QWidget *child : children)
        column->addWidget(child);
    // Without the height-for-width flag a parent layout would not ask how tall the wrapped texts
    // become.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void OfficeFormCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintRoundedFill(painter, this, palette::officeSurface, 12);
}

// ---- columns -----------------------------------------------------------------

OfficeFormColumns::OfficeFormColumns(const QList<QWidget *> &left, const QList<QWidget *> &right,
                                     const std::optional<QString> &leftTitle,
                                     const std::optional<QString> &rightTitle, QWidget *parent)
    : QWidget(parent)
{
    m_left = new OfficeFormCard(leftTitle, left, this);
    m_left->setObjectName(QStringLiteral("leftCard"));
    // With no right widgets there is no second card; a lone left card still takes only half the
    // width when the page is wide.
    if (!right.isEmpty()) {
        m_right = new OfficeFormCard(rightTitle, right, this);
        m_right->setObjectName(QStringLiteral("rightCard"));
    }
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

// Has to choose the layout and the card widths exactly as resizeEvent does, or the parent would
// reserve a height that the cards do not match.
int OfficeFormColumns::heightForWidth(int width) const
{
    if (width >= kSideBySideWidth) {
        const int half = (width - kGap) / 2;
        return std::max(layoutHeightFor(m_left, half), layoutHeightFor(m_right, half));
    }
    int height = layoutHeightFor(m_left, width);
    if (m_right)
        height += kGap + layoutHeightFor(m_right, width);
    return height;
}

QSize OfficeFormColumns::sizeHint() const
{
    return {kSideBySideWidth, heightForWidth(kSideBySideWidth)};
}

QSize OfficeFormColumns::minimumSizeHint() const
{
    // Zero, so the columns never hold the page wider than its window; narrow widths are met by
    // stacking.
    return {0, 0};
}

void OfficeFormColumns::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int width = this->width();
    if (width >= kSideBySideWidth) {
        // The division may drop a pixel. The right card is placed from the far edge, so that pixel
        // widens the gap and both cards stay equally wide.
        const int half = (width - kGap) / 2;
        // Geometry set by hand is not mirrored as a layout's would be, so the sides are swapped
        // here.
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        m_left->setGeometry(rtl ? width - half : 0, 0, half, layoutHeightFor(m_left, half));
        if (m_right)
            m_right->setGeometry(rtl ? 0 : width - half, 0, half, layoutHeightFor(m_right, half));
        return;
    }
    const int leftHeight = layoutHeightFor(m_left, width);
    m_left->setGeometry(0, 0, width, leftHeight);
    if (m_right)
        m_right->setGeometry(0, leftHeight + kGap, width, layoutHeightFor(m_right, width));
}

// ---- field -------------------------------------------------------------------

OfficeField::OfficeField(const QString &label, QWidget *field, QWidget *parent)
    : QWidget(parent)
    , m_field(field)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 16);
    column->setSpacing(6);
    column->addWidget(wrappedLabel(label, 13, 400, palette::officeSecondary, this));
    if (field)
        column->addWidget(field);
}

// ---- segments ----------------------------------------------------------------

namespace {
constexpr int kSegmentHeight = 52;
// Room a segment needs beyond its label's text. Painting insets the label by 8 px on each side,
// which leaves 16 px spare.
constexpr int kLabelRoom = 32;
} // namespace

OfficeSegments::OfficeSegments(QList<OfficeOption> options, QVariant selected,
                               std::function<void(const QVariant &)> onChanged, QWidget *parent)
    : QWidget(parent)
    , m_options(std::move(options))
    , m_selected(std::move(selected))
    , m_onChanged(std::move(onChanged))
{
    // All measuring goes through font(), so the font set here decides when the segments stack.
    kit::setFont(this, 14, 600);
    setCursor(Qt::PointingHandCursor);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

QWidget *officeSegments(QList<OfficeOption> options, QVariant selected,
                        std::function<void(const QVariant &)> onChanged, QWidget *parent)
{
    return new OfficeSegments(std::move(options), std::move(selected), std::move(onChanged), parent);
}

void OfficeSegments::setSelected(const QVariant &selected)
{
    m_selected = selected;
    update();
}

int OfficeSegments::widestLabel() const
{
    const QFontMetrics metrics(font());
    int widest = 0;
    for (const OfficeOption &option : m_options)
        widest = std::max(widest, metrics.horizontalAdvance(option.label));
    return widest;
}

// Whether an equal share of the width is too small for the widest label. Four options at 400 px
// get 100 each; a widest label of 70 needs 102, so they stack, while at 408 px they stay in a row.
// One long label stacks them all.
bool OfficeSegments::stackedAt(int width) const
{
    if (m_options.isEmpty())
        return false;
    const double share = double(width) / double(m_options.size());
    return share < widestLabel() + kLabelRoom;
}

int OfficeSegments::heightForWidth(int width) const
{
    if (m_options.isEmpty())
        return 0;
    return stackedAt(width) ? kSegmentHeight * int(m_options.size()) : kSegmentHeight;
}

QSize OfficeSegments::sizeHint() const
{
    // This width gives each segment exactly what stackedAt asks for, so the hint is that of a
    // single row.
    const int width = (widestLabel() + kLabelRoom) * int(m_options.size());
    return {width, heightForWidth(width)};
}

QSize OfficeSegments::minimumSizeHint() const
{
    // The height of one row only; the taller stacked form is reported through heightForWidth.
    return {0, kSegmentHeight};
}

// The single source of segment geometry for both painting and hit testing. An index out of range
// gives an empty rectangle, which contains no point.
QRect OfficeSegments::segmentRect(int index) const
{
    const int n = int(m_options.size());
    if (index < 0 || index >= n)
        return {};
    if (stackedAt(width()))
        return {0, index * kSegmentHeight, width(), kSegmentHeight};
    // Edges are taken from the whole width rather than by adding rounded shares, so segments meet
    // without gaps and the last one ends at the edge: 100 px in three gives 0 to 33, 33 to 66 and
    // 66 to 100.
    const int x0 = width() * index / n;
    const int x1 = width() * (index + 1) / n;
    const QRect r(x0, 0, x1 - x0, kSegmentHeight);
    // QRect::right() is the last pixel inside, hence the extra 1: a first segment of 33 px in 100
    // has its right at 32 and moves to 67, touching the far edge.
    if (layoutDirection() == Qt::RightToLeft)
        return QRect(width() - r.right() - 1, 0, r.width(), r.height());
    return r;
}

int OfficeSegments::indexAt(const QPoint &point) const
{
    for (int i = 0; i < m_options.size(); ++i) {
        if (segmentRect(i).contains(point))
            return i;
    }
    return -1;
}

void OfficeSegments::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Moved in by half a pixel so that the 1 px outline falls on whole pixels inside the widget.
    const QRectF whole = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(whole, 12, 12);
    // The clip keeps the square fills of the end segments inside the rounded corners.
    painter.setClipPath(shape);
    const bool stacked = stackedAt(width());
    for (int i = 0; i < m_options.size(); ++i) {
        const QRect r = segmentRect(i);
        const bool selected = m_options[i].value == m_selected;
        if (selected)
            painter.fillRect(r, rgba(palette::actionFill));
        else if (i == m_pressed)
            painter.fillRect(r, rgba(palette::pressTint));
        painter.setPen(selected ? QColor(Qt::white) : rgba(palette::officeText));
        painter.drawText(r.adjusted(8, 0, -8, 0), Qt::AlignCenter | Qt::TextWordWrap, m_options[i].label);
        if (i > 0) {
            painter.setPen(QPen(rgba(palette::officeOutline), 1));
            if (stacked)
                painter.drawLine(QPointF(r.left(), r.top() + 0.5), QPointF(r.right() + 1, r.top() + 0.5));
            else
                painter.drawLine(QPointF(segmentRect(i - 1).right() + 0.5, 0),
                                 QPointF(segmentRect(i - 1).right() + 0.5, height()));
        }
    }
    // Switched off before the outline, which the same path would otherwise cut to its inner half.
    painter.setClipping(false);
    painter.setPen(QPen(rgba(palette::officeOutline), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(shape);
}

void OfficeSegments::mousePressEvent(QMouseEvent *event)
{
    // Kept for the release: a tap counts only when press and release hit the same segment. A press
    // outside them stores -1.
    m_pressed = indexAt(event->position().toPoint());
    update();
}

void OfficeSegments::mouseReleaseEvent(QMouseEvent *event)
{
    const int index = indexAt(event->position().toPoint());
    const bool tap = index >= 0 && index == m_pressed;
    // Cleared on every release, tap or not, so the press tint cannot stay behind.
    m_pressed = -1;
    update();
    if (!tap || m_options[index].value == m_selected)
        return; // the selection cannot be emptied, and re-choosing changes nothing
    if (m_onChanged)
        m_onChanged(m_options[index].value);
}

void OfficeSegments::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // A new font changes the widest label, which can turn a row into a stack, so the parent layout
    // has to ask for the size again.
    if (event->type() == QEvent::FontChange)
        updateGeometry();
}

// ---- page --------------------------------------------------------------------

OfficeFormPage::OfficeFormPage(OfficeFormSettings settings, QWidget *body, QWidget *parent)
    : QWidget(parent)
    , m_body(body)
{
    applyTheme(this, officeLightTheme(themeOf(parent)));
    auto *inner = new QWidget;
    auto *column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *lockSpace = new QWidget;
    lockSpace->setFixedWidth(12);
    column->addWidget(officeAppBar(
        settings.title, {.actions = {officeLockAction({.light = true, .userId = settings.userId}), lockSpace},
                         .light = true}));

    auto *content = new QWidget;
    auto *contentColumn = new QVBoxLayout(content);
    contentColumn->setContentsMargins(16, 20, 16, 32);
    contentColumn->addWidget(new OfficeWidthBox(body, int(settings.maxWidth), content));
    // Takes the height that a short form leaves, which keeps the body at the top.
    contentColumn->addStretch(1);
    auto *scroll = new QScrollArea(inner);
    scroll->setObjectName(QStringLiteral("formScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    // The content follows the viewport's width; with the horizontal bar off, a fixed width could
    // be cut without a way to reach the rest.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(content);
    scroll->viewport()->setAutoFillBackground(false);
    // QScrollArea::setWidget turns this on, so it is switched off only after that call; otherwise
    // the content would cover the page colour from paintEvent.
    content->setAutoFillBackground(false);
    column->addWidget(scroll, 1);

    QList<QWidget *> leading;
    // Either setting brings the button. With neither, the leading list stays empty and the footer
    // makes no scroller for it.
    if (settings.onDelete || settings.deleteLabel) {
        m_deleteButton =
            new BarButton(kit::icon::deleteOutline, settings.deleteLabel.value_or(QString()),
                          {.onTap = settings.onDelete, .light = true, .colour = rgba(palette::error)});
        m_deleteButton->setObjectName(QStringLiteral("formDelete"));
        leading.append(m_deleteButton);
    }
    m_saveButton =
        new BarButton(kit::icon::check, settings.saveLabel, {.light = true, .colour = rgba(palette::accent)});
    m_saveButton->setObjectName(QStringLiteral("formSave"));
    OfficeFooterBar *footer = officeFooterBar(
        [this] {
            // A tap counts only while this page is in the top route; otherwise it could pop
            // whatever lies above.
            if (Navigator *nav = Navigator::of(this); nav && nav->isInTopRoute(this))
                nav->maybePop();
        },
        {.backLabel =
             settings.backLabel.isEmpty() ? std::nullopt : std::optional<QString>(settings.backLabel),
         .leading = leading,
         .trailing = {m_saveButton},
         .keepTrailingWhileTyping = true,
         .light = true});
    m_backButton = footer->backButton();
    column->addWidget(footer);

    m_guard = new UnsavedGuard(std::move(settings.snapshot), {}, inner, this);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_guard);
    // Comes last, because it uses both the save button and the guard made above.
    setSaveAction(std::move(settings.onSave));
}

// Replaces the action for the button and the guard together, so both run the same save. It may be
// called at any time after construction, and an empty action takes the save away from both.
void OfficeFormPage::setSaveAction(UnsavedGuard::SaveAction save)
{
    m_onSave = save;
    if (save) {
        // The action enters the coroutine as a parameter, not a capture: parameters are kept in
        // the coroutine's frame, while captures would die with the temporary lambda at the first
        // suspension.
        m_saveButton->setOnTap([this] {
            if (!m_onSave)
                return;
            // A copy: the page may swap its action while this save runs.
            [](UnsavedGuard::SaveAction save) -> QCoro::Task<> { co_await save(); }(m_onSave);
        });
    } else {
        // OfficeEditorForm comes this way while its fields are not valid.
        m_saveButton->setOnTap({});
    }
    // Moved only now, since the copy and the test above still needed it.
    m_guard->setSaveAction(std::move(save));
}

void OfficeFormPage::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), rgba(palette::officePage));
}
