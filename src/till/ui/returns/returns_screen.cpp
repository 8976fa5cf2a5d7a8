/*
 * Builds a return without a receipt: products are picked from the menu, edited as lines and sent
 * as one refund. The draft holds the lines, method, reason and restock choice. Widgets write to
 * it, its changed signal runs refresh(), and refresh() writes the result back to the widgets. On a
 * wide screen the lines and the menu stand side by side, on a narrow one each has a tab. submit()
 * checks the shift and the draft, asks for confirmation, checks both again and then sends; the
 * screen closes after a completed return and stays open otherwise.
 */
#include "till/ui/returns/returns_screen.h"

#include "core/menu/menu.h"
#include "core/menu/pricing_context.h"
#include "core/numbers/format.h"
#include "i18n/l.h"
#include "i18n/returns_l.h"
#include "i18n/string_table.h"
#include "i18n/tools_l.h"
#include "kit/confirm_action.h"
#include "kit/fonts.h"
#include "kit/kit_button.h"
#include "kit/navigator.h"
#include "kit/office/bar_button.h"
#include "kit/office/office_app_bar.h"
#include "kit/office/office_footer_bar.h"
#include "kit/office/office_list_body.h"
#include "kit/office/office_lock_action.h"
#include "kit/office/office_search_field.h"
#include "kit/office/office_spinner.h"
#include "kit/office/settings_controls.h"
#include "kit/plain_label.h"
#include "kit/retranslate.h"
#include "kit/theme.h"
#include "kit/toast_handle.h"
#include "kit/toggle_switch.h"
#include "kit/unsaved_guard.h"
#include "printing/payment_methods.h"
#include "sync/cash_shift.h"
#include "sync/offline_store.h"
#include "till/returns/return_product_list.h"
#include "till/ui/dialogs/till_dialogs.h"
#include "till/ui/returns/return_line_row.h"
#include "till/ui/returns/return_product_delegate.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

namespace velk::till {

namespace {

// The submit's widest: the window less this on a narrow window, else 420.
constexpr int kNarrowWindow = 600;
constexpr int kNarrowMargin = 250;
constexpr int kWideSubmit = 420;
constexpr int kSubmitAtLeast = 180;
constexpr qreal kSubmitFontPx = 16;
constexpr qreal kSubmitFontPxAtLeast = 11;

// Without a menu the currency is empty, and trimming removes the space left behind: "12 " becomes
// "12".
QString withCurrency(const QString &amount, const QString &currency)
{
    return figuresInSentence((amount + u' ' + currency).trimmed());
}

} // namespace

ReturnsScreen::ReturnsScreen(ServiceClient api, RosterUser user, QWidget *parent)
    : OfficePage(parent)
    , m_api(std::move(api))
    , m_user(std::move(user))
    , m_draft(new ReturnDraft(OfflineStore::instance(), this))
    , m_products(new ReturnProductList(this))
{
    setObjectName(QStringLiteral("returnsScreen"));
    auto *inner = new QWidget;
    auto *column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_title =
        officeAppBar(returnsL().title,
                     {.actions = {officeLockAction({.light = true, .userId = m_user.id})}, .light = true});
    column->addWidget(m_title);

    m_tabs = new QTabBar(inner);
    m_tabs->setObjectName(QStringLiteral("returnsTabs"));
    m_tabs->setExpanding(true);
    m_tabs->setDrawBase(false);
    // The tabs start without text; refresh() names them, since the first one carries the number of
    // lines.
    m_tabs->addTab(QString());
    m_tabs->addTab(QString());
    // Connected after the tabs are added: adding the first tab makes it current and emits this
    // signal, and placePanes() would then use panes that do not exist yet.
    connect(m_tabs, &QTabBar::currentChanged, this, [this] { placePanes(); });
    column->addWidget(m_tabs);

    auto *body = new QWidget(inner);
    auto *split = new QHBoxLayout(body);
    split->setContentsMargins(0, 0, 0, 0);
    split->setSpacing(0);
    m_linesPane = buildLinesPane();
    m_productsPane = buildProductsPane();
    m_divider = new QWidget(body);
    m_divider->setFixedWidth(1);
    m_divider->setAutoFillBackground(true);
    QPalette rule = m_divider->palette();
    rule.setColor(QPalette::Window, rgba(palette::officeOutline));
    m_divider->setPalette(rule);
    // Spare width is shared 3 to 2 between lines and menu, so 1000 pixels beside the divider give
    // about 600 and 400.
    split->addWidget(m_linesPane, 3);
    split->addWidget(m_divider);
    split->addWidget(m_productsPane, 2);
    column->addWidget(body, 1);

    m_submit = settingsFilledButton(inner);
    m_submit->setObjectName(QStringLiteral("returnsSubmit"));
    connect(m_submit, &QAbstractButton::clicked, this, [this] { submit(); });
    // The spinner lies inside the button and takes the label's place during sending; placeSubmit()
    // empties the label at that time.
    m_spinner = new OfficeSpinner(0xFFFFFFFF, 20, 2.5, m_submit);
    auto *spinnerPlace = new QHBoxLayout(m_submit);
    spinnerPlace->setContentsMargins(0, 0, 0, 0);
    spinnerPlace->addWidget(m_spinner, 0, Qt::AlignCenter);
    m_spinner->hide();
    OfficeFooterBar *footer = officeFooterBar([this] { leave(); }, {.backLabel = returnsL().cancel,
                                                                    .trailing = {m_submit},
                                                                    .keepTrailingWhileTyping = true,
                                                                    .light = true});
    m_back = footer->backButton();
    column->addWidget(footer);

    // The guard reads the draft through the snapshot function whenever it needs it. Its save
    // action starts empty and is set by refresh() once the draft can be submitted.
    m_guard = new UnsavedGuard([this] { return m_draft->snapshot(); }, {}, inner, this);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_guard);

    connect(m_draft, &ReturnDraft::changed, this, &ReturnsScreen::refresh);
    connect(&OfflineStore::instance(), &OfflineStore::changed, this, [this] {
        // The products are taken over before refresh(), because refresh() looks at their number to
        // choose between the list and a message.
        takeMenu();
        refresh();
    });
    bindTexts(this, [this] {
        retranslate();
        refresh();
    });
    // The first fill follows the same order as later updates: the menu, the texts, the values, and
    // last which panes are visible.
    takeMenu();
    retranslate();
    refresh();
    placePanes();
}

ReturnsScreen::~ReturnsScreen() = default;

QWidget *ReturnsScreen::buildLinesPane()
{
    auto *content = new QWidget;
    auto *col = new QVBoxLayout(content);
    col->setContentsMargins(16, 16, 16, 24);
    col->setSpacing(12);
    m_linesCaption = settingsCaption(content);
    col->addWidget(m_linesCaption);
    m_rowsColumn = new QVBoxLayout;
    m_rowsColumn->setSpacing(8);
    col->addLayout(m_rowsColumn);
    m_emptyLines = wrappedLabel(QString(), 15, 400, palette::officeSecondary, content);
    m_emptyLines->setObjectName(QStringLiteral("returnsEmptyLines"));
    m_emptyLines->setAlignment(Qt::AlignCenter);
    m_emptyLines->setMinimumHeight(120);
    col->addWidget(m_emptyLines);

    m_method = settingsOutlinedButton(content);
    m_method->setObjectName(QStringLiteral("returnsMethod"));
    connect(m_method, &QAbstractButton::clicked, this, [this] { pickMethod(); });
    col->addWidget(m_method);

    auto *restockRow = new QHBoxLayout;
    auto *restockTexts = new QVBoxLayout;
    restockTexts->setSpacing(2);
    m_restockTitle = wrappedLabel(QString(), 16, 500, palette::officeText, content);
    m_restockHint = wrappedLabel(QString(), 13, 400, palette::officeSecondary, content);
    restockTexts->addWidget(m_restockTitle);
    restockTexts->addWidget(m_restockHint);
    restockRow->addLayout(restockTexts, 1);
    m_restock = new ToggleSwitch(false, content);
    m_restock->setObjectName(QStringLiteral("returnsRestock"));
    // The switch writes to the draft and refresh() writes back to the switch. This does not
    // circle, because refresh() sets it only when the two differ.
    connect(m_restock, &QAbstractButton::toggled, m_draft, &ReturnDraft::setRestock);
    restockRow->addWidget(m_restock, 0, Qt::AlignVCenter);
    col->addLayout(restockRow);

    m_reasonCaption = settingsCaption(content);
    col->addWidget(m_reasonCaption);
    m_reason = settingsLineEdit(QString(), content);
    m_reason->setObjectName(QStringLiteral("returnsReason"));
    // Only typing is reported here; the setText in refresh() does not emit textEdited.
    connect(m_reason, &QLineEdit::textEdited, m_draft, &ReturnDraft::setReason);
    col->addWidget(m_reason);

    auto *totalRow = new QHBoxLayout;
    m_toRefundCaption = plainLabel(QString(), 16, 500, palette::officeText, content);
    totalRow->addWidget(m_toRefundCaption, 1);
    m_toRefund = plainLabel(QString(), 24, 700, palette::officeText, content);
    m_toRefund->setObjectName(QStringLiteral("returnsTotal"));
    totalRow->addWidget(m_toRefund);
    col->addLayout(totalRow);
    col->addStretch(1);
    QScrollArea *scroll = verticalScroll(content, nullptr);
    // The left and right margins, 16 + 16 = 32, are kept for fitRows(), which starts from the
    // viewport's width and must take them off.
    m_rowsMargins = col->contentsMargins().left() + col->contentsMargins().right();
    // The viewport can change width without the screen doing so, for instance when the scroll bar
    // appears, so it is watched directly.
    scroll->viewport()->installEventFilter(this);
    return scroll;
}

QWidget *ReturnsScreen::buildProductsPane()
{
    auto *panel = new QWidget;
    auto *col = new QVBoxLayout(panel);
    col->setContentsMargins(16, 16, 16, 0);
    col->setSpacing(12);
    m_menuCaption = settingsCaption(panel);
    col->addWidget(m_menuCaption);
    m_search = new OfficeSearchField([this](const QString &text) { m_products->setQuery(text); },
                                     returnsL().searchHint, false, panel);
    m_search->setObjectName(QStringLiteral("returnsSearch"));
    col->addWidget(m_search);
    m_listStack = new QStackedWidget(panel);
    m_listMessage = wrappedLabel(QString(), 15, 400, palette::officeSecondary, m_listStack);
    m_listMessage->setObjectName(QStringLiteral("returnsListMessage"));
    m_listMessage->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_listStack->addWidget(m_listMessage);
    m_list = new QListView(m_listStack);
    m_list->setObjectName(QStringLiteral("returnsProducts"));
    m_list->setModel(m_products);
    m_list->setUniformItemSizes(true);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setMouseTracking(true);
    QPalette p = m_list->palette();
    p.setColor(QPalette::Base, rgba(palette::officePage));
    m_list->setPalette(p);
    m_list->setItemDelegate(new ReturnProductDelegate(m_list));
    connect(m_list, &QListView::clicked, this,
            [this](const QModelIndex &index) { addProductAt(index.row()); });
    m_listStack->addWidget(m_list);
    col->addWidget(m_listStack, 1);
    // A reset, as after a new menu, may empty the list or fill it again; refresh() then switches
    // between list and message.
    connect(m_products, &QAbstractItemModel::modelReset, this, &ReturnsScreen::refresh);
    return panel;
}

// Compares the menu object's address with the one last taken, so a store change that leaves the
// menu alone does not reset the product list. When the menu goes away the list is emptied.
void ReturnsScreen::takeMenu()
{
    const auto menu = OfflineStore::instance().menu();
    if (menu.get() == m_menuSeen)
        return;
    m_menuSeen = menu.get();
    m_products->setProducts(menu ? menu->products : QList<MenuProduct>(), PricingContext::current());
}

QString ReturnsScreen::currency() const
{
    const auto menu = OfflineStore::instance().menu();
    return menu ? menu->currency : QString();
}

void ReturnsScreen::addProductAt(int row)
{
    // No line may be added while the draft is being sent. The row is tested against the present
    // count because the model may have changed since the view reported it.
    if (m_draft->busy() || row < 0 || row >= m_products->rowCount())
        return;
    // Priced as the till would sell it at this moment, price rules included.
    m_draft->add(m_products->product(row), PricingContext::current().priceOf(m_products->product(row)));
}

bool ReturnsScreen::sideBySide() const
{
    return width() >= kSideBySide;
}

void ReturnsScreen::retranslate()
{
    const ReturnsL &t = returnsL();
    m_title->setTitle(t.title);
    m_back->setLabel(t.cancel);
    m_linesCaption->setText(t.linesTab);
    m_emptyLines->setText(t.emptyLines);
    m_restockTitle->setText(t.restock);
    m_restockHint->setText(t.restockHint);
    m_reasonCaption->setText(t.reason);
    m_reason->setPlaceholderText(t.reasonHint);
    m_toRefundCaption->setText(t.toRefund);
    m_menuCaption->setText(t.menuTab);
    m_search->editor()->setPlaceholderText(t.searchHint);
    for (ReturnLineRow *row : std::as_const(m_rows))
        row->retranslate();
}

// Matches the row widgets to the draft's lines by key instead of building them anew, which would
// drop the focus and caret of a field being typed in.
void ReturnsScreen::syncRows()
{
    const QList<ReturnLine> &lines = m_draft->lines();
    // Rows of lines that went away go; the others stay with their fields.
    for (qsizetype i = m_rows.size() - 1; i >= 0; --i) {
        // Going from the end keeps the positions still to be visited valid after one is taken out.
        // Deleting the widget also removes it from the layout.
        if (m_draft->indexOf(m_rows[i]->key()) < 0)
            delete m_rows.takeAt(i);
    }
    for (qsizetype i = 0; i < lines.size(); ++i) {
        ReturnLineRow *row = nullptr;
        for (ReturnLineRow *held : std::as_const(m_rows)) {
            if (held->key() == lines[i].key)
                row = held;
        }
        if (!row) {
            row = new ReturnLineRow(m_draft, lines[i].key);
            m_rows.insert(i, row);
            m_rowsColumn->insertWidget(int(i), row);
        }
        row->setLine(lines[i], m_draft->busy());
    }
    // A new row starts with its total in the grid and has to be told the width once.
    fitRows();
}

// The cast holds because buildLinesPane() returns the scroll area itself. A viewport of 500 leaves
// 500 - 32 = 468 for each row.
void ReturnsScreen::fitRows()
{
    // The viewport, not the rows' column: a row wider than the pane would
    // widen the column with it and never be told it does not fit.
    const int width = static_cast<QScrollArea *>(m_linesPane)->viewport()->width() - m_rowsMargins;
    for (ReturnLineRow *row : std::as_const(m_rows))
        row->fitTo(width);
}

// Copies the whole state of the draft, store and product list into the widgets. It runs after
// changes to any of them and also while the user types, so it must be harmless to repeat.
void ReturnsScreen::refresh()
{
    const ReturnsL &t = returnsL();
    const bool busy = m_draft->busy();
    const qsizetype count = m_draft->lines().size();
    syncRows();
    m_tabs->setTabText(0, count > 0 ? t.linesTab + QStringLiteral(" (") + QString::number(count) + u')'
                                    : t.linesTab);
    m_tabs->setTabText(1, t.menuTab);
    m_emptyLines->setVisible(count == 0);
    m_method->setText(sentenceInOwnDirection(
        fmt(t.methodButton,
            {{QStringLiteral("method"),
              paymentMethodLabel(l(), m_draft->method(), OfflineStore::instance().menu().get())}})));
    m_method->setEnabled(!busy);
    if (m_restock->isChecked() != m_draft->restock())
        m_restock->setChecked(m_draft->restock());
    m_restock->setEnabled(!busy);
    // Writing an equal text would move the caret to the end while the reason is being typed.
    if (m_reason->text() != m_draft->reason())
        m_reason->setText(m_draft->reason());
    m_reason->setEnabled(!busy);
    m_toRefund->setText(withCurrency(formatMoney(m_draft->total()), currency()));

    // Tested before the row count: without a menu there are no rows either, and "nothing found"
    // would blame the search.
    if (OfflineStore::instance().menu() == nullptr) {
        m_listMessage->setText(t.menuNotLoaded);
        m_listStack->setCurrentWidget(m_listMessage);
    } else if (m_products->rowCount() == 0) {
        m_listMessage->setText(t.nothingFound);
        m_listStack->setCurrentWidget(m_listMessage);
    } else {
        m_listStack->setCurrentWidget(m_list);
    }

    m_submit->setEnabled(m_draft->canSubmit());
    m_spinner->setVisible(busy);
    placeSubmit();
    // Saving from the guard takes the same path as the button, confirmation included. When the
    // draft cannot be submitted the action is emptied, so an earlier one does not linger.
    if (m_draft->canSubmit())
        m_guard->setSaveAction([this]() -> QCoro::Task<> { co_await submit(); });
    else
        m_guard->setSaveAction({});
}

// Chooses the submit button's label, width limits and font size together, since each depends on
// the one before. Called from refresh() for a new total and from resizeEvent() for a new width.
void ReturnsScreen::placeSubmit()
{
    const ReturnsL &t = returnsL();
    // The limit follows the window, whereas sideBySide() goes by the screen widget's own width.
    const int windowWidth = window()->width();
    const bool narrow = windowWidth < kNarrowWindow;
    QString label;
    if (m_draft->busy()) {
        label.clear();
    } else if (m_draft->total() <= 0) {
        // With nothing to refund yet the label names the action without an amount.
        label = t.refund;
    } else {
        const QString amount =
            narrow ? formatMoney(m_draft->total()) : withCurrency(formatMoney(m_draft->total()), currency());
        label = fmt(t.refundAmount, {{QStringLiteral("amount"), amount}});
    }
    m_submit->setText(label);
    // A window of 500 gives 500 - 250 = 250, one of 600 or more gives 420, and one under 250 gives
    // 0 instead of a negative width. At 400 the limit is 150, below kSubmitAtLeast, which is why
    // the minimum further down is capped by it.
    const int widest = narrow ? std::max(0, windowWidth - kNarrowMargin) : kWideSubmit;
    m_submit->setMaximumWidth(widest);
    // The footer keeps one line's height: a label wider than the button
    // shrinks rather than wrapping into a second line the bar cuts off.
    KitButton::Look look = m_submit->look();
    // With a side padding of 24, a limit of 420 would leave 372 for the text. The size then falls
    // from 16 in steps of 0.5 until the label fits or 11 is reached, ten steps at most; at 11 the
    // label is kept even if it is still too wide.
    const qreal room = widest - 2 * look.sidePadding;
    qreal px = kSubmitFontPx;
    while (px > kSubmitFontPxAtLeast &&
           QFontMetricsF(kit::font(px, look.fontWeight)).horizontalAdvance(label) > room)
        px -= 0.5;
    // Half steps are exact in floating point, so the comparison is reliable, and an unchanged size
    // does not set the look again.
    if (look.fontPx != px) {
        look.fontPx = px;
        m_submit->setLook(look);
    }
    // The spinner in place of the label keeps the button's size.
    m_submit->setMinimumWidth(std::min(kSubmitAtLeast, widest));
}

// With room for both, the tabs disappear and both panes show. Otherwise the current tab picks one;
// its index is kept while the tabs are hidden, so narrowing the window returns to the same pane.
void ReturnsScreen::placePanes()
{
    const bool wide = sideBySide();
    m_tabs->setVisible(!wide);
    // On a narrow screen the tab already carries this caption's words.
    m_linesCaption->setVisible(wide);
    m_divider->setVisible(wide);
    m_linesPane->setVisible(wide || m_tabs->currentIndex() == 0);
    m_productsPane->setVisible(wide || m_tabs->currentIndex() == 1);
}

QCoro::Task<> ReturnsScreen::pickMethod()
{
    if (m_draft->busy())
        co_return;
    QPointer<ReturnsScreen> self(this);
    // Copied, so that the mark in the list keeps to the method that was set when the choice
    // opened.
    const QString current = m_draft->method();
    auto picking = pickOption<QString>(
        this,
        [](const QString &key) {
            return paymentMethodLabel(l(), key, OfflineStore::instance().menu().get());
        },
        activePaymentMethodKeys(OfflineStore::instance().menu().get()), returnsL().methodTitle,
        {.isSelected = [current](const QString &key) { return key == current; }});
    const std::optional<QString> chosen = co_await std::move(picking);
    // The screen may have closed during the choice, and closing the choice without picking gives
    // no value; in both cases the draft keeps its method.
    if (self && chosen)
        m_draft->setMethod(*chosen);
}

// Each wait can outlast the screen and the facts checked before it. After each one the guarded
// pointer is tested first, and the shift and draft are checked again between the question and the
// sending.
QCoro::Task<> ReturnsScreen::submit()
{
    QPointer<ReturnsScreen> self(this);
    const ReturnsL &t = returnsL();
    // A missing shift is told to the user, while a draft that cannot be submitted ends quietly, as
    // the button is disabled in that state anyway.
    if (!OfflineStore::instance().shift().id()) {
        showVelkToast(this, toolsL().noShift, ToastKind::Error);
        co_return;
    }
    if (!m_draft->canSubmit())
        co_return;
    const QString amount = formatMoney(m_draft->total());
    const QString money = currency();
    QString message =
        fmt(t.confirmMessage,
            {{QStringLiteral("amount"), amount},
             {QStringLiteral("currency"), money},
             {QStringLiteral("method"),
              paymentMethodLabel(l(), m_draft->method(), OfflineStore::instance().menu().get())}});
    if (m_draft->restock())
        message += t.confirmRestock;
    auto asking =
        confirmAction(this, {.title = t.confirmTitle,
                             .message = sentenceInOwnDirection(message),
                             .confirmLabel = fmt(t.refundAmount, {{QStringLiteral("amount"), amount}}),
                             .cancelLabel = t.cancel,
                             .danger = true,
                             .light = true});
    const bool confirmed = co_await std::move(asking);
    if (!self || !confirmed)
        co_return;
    // The shift as it is now: it may have closed while the question was up.
    const std::optional<QString> shiftId = OfflineStore::instance().shift().id();
    if (!shiftId) {
        showVelkToast(this, toolsL().noShift, ToastKind::Error);
        co_return;
    }
    if (!m_draft->canSubmit())
        co_return;
    // Taken before sending, so the closing message names the amount that was sent, whatever the
    // draft holds afterwards.
    const qint64 total = m_draft->total();
    auto sending = m_draft->send(m_api, m_user, *shiftId);
    const ReturnSent sent = co_await std::move(sending);
    if (!self)
        co_return;
    // Refused and NoAnswer return here with the screen still open, so the lines remain for another
    // try. Only Done goes on to the success message and the closing.
    switch (sent.outcome) {
    case ReturnSent::Outcome::Refused:
        showVelkToast(this, sent.error, ToastKind::Error);
        co_return;
    case ReturnSent::Outcome::NoAnswer:
        showVelkToast(this, returnsL().needsConnection, ToastKind::Error);
        co_return;
    case ReturnSent::Outcome::Done:
        break;
    }
    // The return itself is done even if its slip did not print, so the printer's error is shown in
    // addition to the success message and does not stop the screen from closing.
    if (sent.printerError)
        showVelkToast(this, *sent.printerError, ToastKind::Error);
    showVelkToast(this,
                  fmt(returnsL().done, {{QStringLiteral("amount"), formatMoney(total)},
                                        {QStringLiteral("currency"), currency()}})
                      .trimmed(),
                  ToastKind::Success);
    // The true handed to the navigator tells whoever opened the screen that a return was made.
    if (Navigator *nav = Navigator::of(this))
        nav->popFromWith(this, true);
}

bool ReturnsScreen::eventFilter(QObject *watched, QEvent *event)
{
    // The pane is tested for null because the filter is installed inside buildLinesPane(), before
    // its result is assigned. The event is only observed and goes on to the base class.
    if (event->type() == QEvent::Resize && m_linesPane &&
        watched == static_cast<QScrollArea *>(m_linesPane)->viewport())
        fitRows();
    return OfficePage::eventFilter(watched, event);
}

void ReturnsScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // A new width can cross the side-by-side limit, and it changes how wide the submit button may
    // be, so both are worked out again.
    placePanes();
    placeSubmit();
}

} // namespace velk::till
