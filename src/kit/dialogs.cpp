/*
 * Builds modal questions and back-office dialogs. openOfficeDialog wraps the caller's builder so
 * that the body it returns gets the office theme; such a body can be an OfficeDialogBody, which
 * scrolls its content in a ContentScroll and keeps the actions below it. OfficeDialogButtonRow
 * places its buttons by hand, so its height calculation and its placing must choose the same
 * arrangement for a given width. confirmAction takes a simpler path: its buttons pop the route
 * with a bool that the coroutine awaits.
 */
#include "kit/dialogs.h"

#include "i18n/l.h"
#include "kit/kit_button.h"
#include "kit/text_block.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

constexpr int kGap = 12;

KitButton::Look confirmLook(QRgb fill)
{
    // The alpha byte counts here: the dark look's cancel fill 0x57787880 is see-through, and
    // fromRgba preserves that.
    const QColor colour = QColor::fromRgba(fill);
    return {.kind = KitButton::Kind::Filled,
            .fill = colour,
            .label = tileTextOn(colour),
            .radius = 12,
            .minHeight = 60,
            .sidePadding = 16,
            .fontPx = 16,
            .fontWeight = 700};
}

// The last colour has two uses: it fills a Filled button and outlines any other kind. The one not
// chosen keeps the default of the Look.
KitButton::Look officeLook(KitButton::Kind kind, QRgb label, QRgb outlineOrFill)
{
    KitButton::Look look{.kind = kind,
                         .label = QColor::fromRgba(label),
                         .radius = 12,
                         .minHeight = 52,
                         .sidePadding = 8,
                         .fontPx = 16,
                         .fontWeight = 600};
    if (kind == KitButton::Kind::Filled)
        look.fill = QColor::fromRgba(outlineOrFill);
    else
        look.outline = QColor::fromRgba(outlineOrFill);
    return look;
}

// Buttons of a row share its width equally, whatever their labels.
void shareWidth(KitButton *button)
{
    QSizePolicy policy = button->sizePolicy();
    // The label's width no longer counts as a hint or a minimum, so a long label cannot take room
    // from its neighbour; the stretch of 1 given to both buttons then halves the row.
    policy.setHorizontalPolicy(QSizePolicy::Ignored);
    button->setSizePolicy(policy);
}

QWidget *confirmBody(QWidget *modal, const ConfirmRequest &request)
{
    auto *body = new QWidget(modal);
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(20, 16, 20, 20);
    column->setSpacing(0);
    const QColor text = request.light ? atPercent(palette::officeText, 85) : atPercent(palette::tillText, 85);
    auto *message = new TextBlock(request.message, 16, 400, 1.35, text, body);
    message->setObjectName(QStringLiteral("confirmMessage"));
    column->addWidget(message);
    column->addSpacing(20);

    auto *row = new QHBoxLayout;
    row->setSpacing(kGap);
    auto *cancel = new KitButton(request.cancelLabel.value_or(l().cancel),
                                 confirmLook(request.light ? 0xFFEDEDF0 : 0x57787880), body);
    cancel->setObjectName(QStringLiteral("confirmCancel"));
    auto *confirm = new KitButton(
        request.confirmLabel, confirmLook(request.danger ? palette::destructive : palette::actionFill), body);
    confirm->setObjectName(QStringLiteral("confirmOk"));
    shareWidth(cancel);
    shareWidth(confirm);
    // Each lambda is bound to the button it captures and so cannot outlive it. The button also
    // tells the Navigator which route to pop.
    QObject::connect(cancel, &QAbstractButton::clicked, cancel,
                     [cancel] { Navigator::of(cancel)->popFromWith(cancel, false); });
    QObject::connect(confirm, &QAbstractButton::clicked, confirm,
                     [confirm] { Navigator::of(confirm)->popFromWith(confirm, true); });
    row->addWidget(cancel, 1);
    row->addWidget(confirm, 1);
    column->addLayout(row);
    return body;
}

} // namespace

// Both the parameter and the builder's copy of the request live in the coroutine frame, so the
// texts last until the modal has closed.
QCoro::Task<bool> confirmAction(QWidget *context, ConfirmRequest request)
{
    ModalOptions options{.title = request.title};
    if (request.light) {
        options.backgroundColor = QColor::fromRgba(palette::officeSurface);
        options.foregroundColor = QColor::fromRgba(palette::officeText);
    }
    // The builder is a local: a temporary std::function inside the co_await
    // expression is destroyed twice by this compiler.
    ModalBuilder builder = [request](QWidget *modal) { return confirmBody(modal, request); };
    auto answer = co_await showCenteredModal<bool>(context, builder, 480, options);
    co_return answer.value_or(false);
}

RouteFuture openOfficeDialog(QWidget *context, ModalBuilder builder, const QString &title,
                             OfficeDialogOptions options)
{
    // Worked out from the caller's context before the modal exists and captured by value, so the
    // builder need not go back to the context.
    const Theme office = officeLightTheme(themeOf(context));
    ModalOptions modal{.title = title,
                       .backgroundColor = QColor::fromRgba(palette::officeSurface),
                       .foregroundColor = QColor::fromRgba(palette::officeText),
                       .maxHeightFactor = options.maxHeightFactor};
    return openCenteredModal(
        context,
        [builder = std::move(builder), office](QWidget *card) -> QWidget * {
            // An empty builder and a builder that returns null end alike: a null body, with no
            // theme applied.
            QWidget *body = builder ? builder(card) : nullptr;
            if (body)
                applyTheme(body, office);
            return body;
        },
        options.maxWidth, modal);
}

OfficeDialogButtonRow::OfficeDialogButtonRow(const OfficeDialogActions &actions, QWidget *parent)
    : QWidget(parent)
{
    // Without a label m_delete stays null, and heightForWidth and place both read that as a row of
    // two buttons.
    if (actions.deleteLabel) {
        m_delete = new KitButton(*actions.deleteLabel,
                                 officeLook(KitButton::Kind::Outlined, palette::error, palette::error), this);
        m_delete->setObjectName(QStringLiteral("dialogDelete"));
        m_delete->setEnabled(bool(actions.onDelete));
        if (actions.onDelete)
            connect(m_delete, &QAbstractButton::clicked, this, actions.onDelete);
    }
    m_cancel = new KitButton(
        actions.cancelLabel,
        officeLook(KitButton::Kind::Outlined, palette::officeText, palette::officeOutline), this);
    m_cancel->setObjectName(QStringLiteral("dialogCancel"));
    if (actions.onCancel) {
        connect(m_cancel, &QAbstractButton::clicked, this, actions.onCancel);
    } else {
        // The Navigator is looked up at the click, when the row sits in its dialog, and not here,
        // where it may have no parent yet. The top-route test keeps a late click from closing
        // another route that has opened above this one.
        connect(m_cancel, &QAbstractButton::clicked, this, [this] {
            if (Navigator *nav = Navigator::of(this); nav && nav->isInTopRoute(this))
                nav->maybePop();
        });
    }
    m_save = new KitButton(actions.saveLabel,
                           officeLook(KitButton::Kind::Filled, 0xFFFFFFFF, palette::actionFill), this);
    m_save->setObjectName(QStringLiteral("dialogSave"));
    m_save->setEnabled(bool(actions.onSave));
    if (actions.onSave)
        connect(m_save, &QAbstractButton::clicked, this, actions.onSave);

    // The height is fixed to what heightForWidth reports, since place lays the buttons from the
    // top and would leave any extra height empty.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

// The height of the tallest button once the width is shared out, so that buttons in a row line up
// even if one needs more height. Three buttons in 420 get (420 - 24) / 3 = 132 each, two in 300
// get (300 - 12) / 2 = 144. The list must not be empty, as its size is the divisor.
int OfficeDialogButtonRow::rowHeight(const QList<KitButton *> &buttons, int width) const
{
    const int each = (width - kGap * int(buttons.size() - 1)) / int(buttons.size());
    int height = 0;
    for (KitButton *button : buttons)
        height = std::max(height, button->heightForWidth(each));
    return height;
}

// Has the same three cases as place; change them together, or the buttons will not fit the height
// the layout grants. With a delete button at 300 wide, the result is its height at the full 300,
// the gap of 12, and the height of two buttons at 144 each.
int OfficeDialogButtonRow::heightForWidth(int width) const
{
    if (!m_delete)
        return rowHeight({m_cancel, m_save}, width);
    if (width >= kOneRowWidth)
        return rowHeight({m_delete, m_cancel, m_save}, width);
    return m_delete->heightForWidth(width) + kGap + rowHeight({m_cancel, m_save}, width);
}

QSize OfficeDialogButtonRow::sizeHint() const
{
    return {kOneRowWidth, heightForWidth(kOneRowWidth)};
}

QSize OfficeDialogButtonRow::minimumSizeHint() const
{
    return {0, heightForWidth(0)};
}

void OfficeDialogButtonRow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // No layout manages the buttons, so this call is what positions them.
    place();
}

void OfficeDialogButtonRow::place()
{
    const int width = this->width();
    // Lays one row from `top` and returns its height. The list is taken by value because
    // right-to-left order reverses it in place. The width share must match the one in rowHeight,
    // or a button's height would be worked out for another width; the division rounds down, so a
    // few pixels may stay free at the right.
    auto layRow = [&](QList<KitButton *> buttons, int top) {
        const int height = rowHeight(buttons, width);
        const int each = (width - kGap * int(buttons.size() - 1)) / int(buttons.size());
        if (layoutDirection() == Qt::RightToLeft)
            std::reverse(buttons.begin(), buttons.end());
        int x = 0;
        for (KitButton *button : buttons) {
            button->setGeometry(x, top, each, height);
            x += each + kGap;
        }
        return height;
    };
    if (!m_delete) {
        layRow({m_cancel, m_save}, 0);
    } else if (width >= kOneRowWidth) {
        layRow({m_delete, m_cancel, m_save}, 0);
    } else {
        // Delete takes the whole width on the first line, and its height sets where the second
        // line starts.
        const int deleteHeight = m_delete->heightForWidth(width);
        m_delete->setGeometry(0, 0, width, deleteHeight);
        layRow({m_cancel, m_save}, deleteHeight + kGap);
    }
}

QWidget *officeDialogButtons(QWidget *parent, const OfficeDialogActions &actions)
{
    return new OfficeDialogButtonRow(actions, parent);
}

ContentScroll::ContentScroll(QWidget *content, QWidget *parent)
    : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(false);
    setWidget(content);
    // setWidget switches background filling on for the content, so it is switched off only
    // afterwards; the surface behind then shows through.
    content->setAutoFillBackground(false);
    content->installEventFilter(this);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

int ContentScroll::heightForWidth(int width) const
{
    const QWidget *content = widget();
    if (!content)
        return 0;
    // Content whose height does not depend on its width reports its plain hint, and the width is
    // ignored.
    return content->hasHeightForWidth() ? content->heightForWidth(width) : content->sizeHint().height();
}

QSize ContentScroll::sizeHint() const
{
    const QWidget *content = widget();
    if (!content)
        return {0, 0};
    // The content's preferred width is used for the height as well, so the two halves of the hint
    // belong together.
    const int width = content->sizeHint().width();
    return {width, heightForWidth(width)};
}

QSize ContentScroll::minimumSizeHint() const
{
    // Lets the dialog be squeezed below its content's height; the scroll range takes up the
    // difference.
    return {0, 0};
}

bool ContentScroll::eventFilter(QObject *watched, QEvent *event)
{
    // A LayoutRequest reaches the content when something inside it changes size. updateGeometry
    // passes that on, so the layout around this area asks for the height again.
    if (watched == widget() && event->type() == QEvent::LayoutRequest)
        updateGeometry();
    return QScrollArea::eventFilter(watched, event);
}

OfficeDialogBody::OfficeDialogBody(QWidget *content, QWidget *actions, QWidget *parent)
    : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // The insets scroll with the content.
    auto *inset = new QWidget;
    auto *insetColumn = new QVBoxLayout(inset);
    // With actions the lower inset is only 12, because their own top margin adds 8: at the end of
    // the scroll the distance is 20, the same as the bottom inset without actions.
    insetColumn->setContentsMargins(20, 16, 20, actions ? 12 : 20);
    insetColumn->setSpacing(0);
    insetColumn->addWidget(content);
    m_scroll = new ContentScroll(inset, this);
    // The stretch gives the scroll area the spare height, while the actions keep the height they
    // ask for.
    column->addWidget(m_scroll, 1);

    if (actions) {
        auto *actionsInset = new QVBoxLayout;
        actionsInset->setContentsMargins(20, 8, 20, 20);
        actionsInset->addWidget(actions);
        // Joining the column also gives the actions widget its parent, as the nested layout had
        // none when the widget was added.
        column->addLayout(actionsInset);
    }
}
