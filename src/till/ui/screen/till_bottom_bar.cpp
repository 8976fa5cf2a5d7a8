/*
 * Turns the till's inputs into the buttons standing in the bar and passes taps back through
 * callbacks. setData stores the inputs, has TillBarModel list the buttons in m_all, creates or
 * updates one widget per action and ends in relayout. There the model answers how many buttons
 * fit, and that count, m_kept, splits m_all into the row and the "Ещё" sheet. Showing or resizing
 * the bar repeats only the relayout, on the inputs last given. A tap in the row and a tile chosen
 * in the sheet both end in run.
 */
#include "till/ui/screen/till_bottom_bar.h"

#include "core/tap_sound.h"
#include "i18n/l.h"
#include "kit/edge_fade_scroll.h"
#include "kit/fonts.h"
#include "kit/modal.h"
#include "kit/navigator.h"
#include "kit/office/bar_button.h"
#include "kit/screen_log.h"
#include "kit/screen_places.h"
#include "kit/theme.h"
#include "till/bar/till_bar_model.h"
#include "till/ui/screen/till_bar_glyphs.h"
#include "till/ui/screen/till_more_tile.h"
#include "till/ui/screen/till_pay_button.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPointer>

#include <cmath>

namespace velk::till {

namespace {

// Used for the layout's margins and subtracted twice from the screen width in relayout, so the
// fitting sum and the real layout agree.
constexpr int kSideMargin = 8;
constexpr int kSheetWidth = 420;
constexpr int kTileGap = 8;

} // namespace

TillBottomBar::TillBottomBar(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("tillBottomBar"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#tillBottomBar { background: %1; }")
                      .arg(kit::rgba(kit::palette::tillSurface).name()));
    auto *line = new QHBoxLayout(this);
    line->setContentsMargins(kSideMargin, 4, kSideMargin, 4);
    line->setSpacing(8);
    // The callback is looked up at the tap, not here: the till assigns onBack only after
    // construction.
    m_back = new BarButton(kTillBackGlyph, l().back, {.onTap = [this] {
                               if (onBack)
                                   onBack();
                           }});
    m_back->setObjectName(QStringLiteral("tillBack"));
    line->addWidget(m_back);
    m_row = new EdgeFadeScroll({}, kit::rgba(kit::palette::tillSurface), false, this);
    // Stretch 1 gives the row all the width that back, "Ещё" and pay leave over.
    line->addWidget(m_row, 1);
    m_more = new BarButton(tillBarGlyph(Action::More), l().more, {.onTap = [this] { openMore(); }});
    m_more->setObjectName(QStringLiteral("tillMore"));
    line->addWidget(m_more);
    m_pay = new TillPayButton(this);
    line->addWidget(m_pay);
    // The extra 8 is the layout's top and bottom margin of 4 each.
    setFixedHeight(int(std::ceil(barHeight(2))) + 8);
    // The row scrolls sideways and changes as the till learns the menu: a
    // tap goes where the bar last said a button stands ("tillBar-<action>").
    new ScreenPlaces(this);
}

// The widget exists from construction on and is merely hidden without the right to pay; callers
// get null then, so they need a check.
TillPayButton *TillBottomBar::payButton() const
{
    return m_inputs.canPay ? m_pay : nullptr;
}

// The model's width steps are judged by the whole window, not by the bar's own width.
int TillBottomBar::screenWidth() const
{
    return window() ? window()->width() : width();
}

void TillBottomBar::run(Action action)
{
    if (onAction)
        onAction(action);
}

// Must run after every change of the inputs. The amount and the labels are set before relayout,
// because relayout measures the pay button's text and logs the labels.
void TillBottomBar::setData(const TillBarInputs &inputs)
{
    m_inputs = inputs;
    m_all = TillBarModel::buttons(inputs);
    for (const TillBarButton &button : std::as_const(m_all)) {
        // A widget is kept per action across updates, so a known action only has its label, badge,
        // selection and tap replaced.
        BarButton *widget = m_buttons.value(button.action);
        if (!widget) {
            widget = new BarButton(tillBarGlyph(button.action), button.label);
            widget->setObjectName(QStringLiteral("tillBar-%1").arg(int(button.action)));
            m_buttons.insert(button.action, widget);
        }
        widget->setLabel(button.label);
        widget->setBadge(button.badge > 0 ? std::optional(button.badge) : std::nullopt);
        widget->setSelected(button.active);
        // Copied out of the loop's reference, since the tap runs long after this list may have
        // been replaced.
        const Action action = button.action;
        // A disabled button stays in its place but gets an empty function instead of a tap.
        widget->setOnTap(button.enabled ? std::function<void()>([this, action] { run(action); })
                                        : std::function<void()>());
    }
    // Without lines in the order the pay button receives an empty function, which disables it
    // while it still shows the amount.
    m_pay->setData(inputs.due, inputs.currency,
                   inputs.hasLines ? std::function<void()>([this] {
                       if (onPay)
                           onPay();
                   })
                                   : std::function<void()>());
    m_pay->setVisible(inputs.canPay);
    m_back->setLabel(l().back);
    m_more->setLabel(l().more);
    relayout();
}

// Also runs before the first setData, when m_all is empty. The pay button's bounds come first,
// because payWidth is capped by them and the model needs the final width to count what fits.
void TillBottomBar::relayout()
{
    const int screen = screenWidth();
    const std::optional<int> slot = TillBarModel::slotWidth(screen);
    m_pay->setBounds(TillBarModel::payMaxWidth(screen), slot.has_value());
    // No width is passed when the pay button is hidden, so it takes no room from the row.
    const std::optional<qreal> pay = m_inputs.canPay ? std::optional<qreal>(m_pay->payWidth()) : std::nullopt;
    // With a window 400 wide the model gets 400 - 2 * 8 = 384.
    const qreal rowWidth = screen - 2 * kSideMargin;
    m_kept =
        TillBarModel::rowFor(int(m_all.size()), rowWidth, screen, kit::TextScale::instance().value(), pay);

    // Every button of the bar stands in the row's layout, those behind "Ещё"
    // hidden: the row deletes what it is no longer given.
    QList<QWidget *> row;
    for (const TillBarButton &button : std::as_const(m_all))
        row.append(m_buttons.value(button.action));
    // Widgets whose action left the list are dropped from the map before the row gets its new
    // children, so no stale pointer stays behind. deleteLater lets a tap handler of that button
    // return first, as its action may have led to this update.
    for (auto it = m_buttons.begin(); it != m_buttons.end();) {
        if (!row.contains(it.value())) {
            it.value()->hide();
            it.value()->deleteLater();
            it = m_buttons.erase(it);
            continue;
        }
        it.value()->setSlotWidth(slot ? std::optional<qreal>(*slot) : std::nullopt);
        ++it;
    }
    m_row->setSpacing(screen >= 480 ? 16 : 8);
    m_row->setChildren(row);
    // With 7 buttons and m_kept at 4, indexes 0 to 3 show and 4 to 6 hide.
    for (int i = 0; i < row.size(); ++i)
        row[i]->setVisible(i < m_kept);

    const QList<TillBarButton> held = heldButtons();
    m_more->setVisible(!held.isEmpty());
    if (!held.isEmpty()) {
        // "Ещё" carries a badge and a selection worked out from the hidden buttons, so their state
        // is still seen in the bar.
        const TillBarButton more = TillBarModel::moreFor(held);
        m_more->setBadge(more.badge > 0 ? std::optional(more.badge) : std::nullopt);
        m_more->setSelected(more.active);
    }
    m_back->setSlotWidth(slot ? std::optional<qreal>(*slot) : std::nullopt);
    m_more->setSlotWidth(slot ? std::optional<qreal>(*slot) : std::nullopt);

    // The row's buttons change as the till learns the menu and the service:
    // the screen log says which stand in it, so a road taps once they do.
    QStringList labels;
    for (const TillBarButton &button : rowButtons())
        labels.append(button.label);
    const QString text = labels.join(QStringLiteral(" | "));
    // relayout runs on every resize, so only a changed row is logged.
    if (text != m_loggedRow) {
        m_loggedRow = text;
        qCInfo(lcScreen).noquote() << "till bar:" << text;
    }
}

QList<TillBarButton> TillBottomBar::rowButtons() const
{
    return m_all.mid(0, m_kept);
}

// The exact rest of rowButtons: together they give m_all in order, and this is empty when
// everything fits.
QList<TillBarButton> TillBottomBar::heldButtons() const
{
    return m_all.mid(m_kept);
}

QCoro::Task<> TillBottomBar::openMore()
{
    // A copy, also captured by the builder: the open sheet keeps its tiles even if setData changes
    // the bar meanwhile.
    const QList<TillBarButton> held = heldButtons();
    if (held.isEmpty())
        co_return;
    // The bar may be destroyed while the sheet is open, so it is checked again after the wait.
    QPointer<TillBottomBar> self(this);
    const ModalBuilder build = [held](QWidget *modal) -> QWidget * {
        auto *grid = new QWidget(modal);
        grid->setObjectName(QStringLiteral("tillMoreGrid"));
        auto *layout = new QGridLayout(grid);
        layout->setContentsMargins(16, 8, 16, 16);
        layout->setSpacing(kTileGap);
        // Three equal columns of what the card leaves.
        for (int column = 0; column < 3; ++column)
            layout->setColumnStretch(column, 1);
        QPointer<QWidget> guard(modal);
        for (int i = 0; i < held.size(); ++i) {
            const TillBarButton &button = held[i];
            const Action action = button.action;
            std::function<void()> onTap;
            if (button.enabled) {
                onTap = [guard, action] {
                    TapSound::instance().click();
                    if (guard) {
                        // The action travels as the modal's result in an int, the type
                        // showCenteredModal is awaited with below; the two must match.
                        if (Navigator *navigator = Navigator::of(guard))
                            navigator->popFromWith(guard.data(), int(action));
                    }
                };
            }
            auto *tile = new TillMoreTile(tillBarGlyph(action), button.label, button.badge, button.active,
                                          std::move(onTap), grid);
            tile->setObjectName(QStringLiteral("tillMoreTile-%1").arg(int(action)));
            // Ignoring the width hint keeps a long label from widening its column; the height
            // stays at the tile's hint.
            tile->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
            // Fills row by row: tile 4 lands in row 1, column 1.
            layout->addWidget(tile, i / 3, i % 3);
        }
        return grid;
    };
    ModalOptions options;
    options.title = l().more;
    const std::optional<int> chosen = co_await showCenteredModal<int>(this, build, kSheetWidth, options);
    // Nothing is chosen when the sheet closes without a tile, and then no action runs.
    if (self && chosen)
        run(Action(*chosen));
}

void TillBottomBar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    relayout();
}

// The window's width may have changed since the last layout without a resize of the bar, so it is
// measured again on showing.
void TillBottomBar::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    relayout();
}

} // namespace velk::till
