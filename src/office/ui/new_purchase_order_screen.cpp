/*
 * Lets the user put together a purchase order and sends it to the service. Items load in the
 * background; typing in the search filters them into a popup, and choosing one adds a line or
 * returns to the existing one. Edits go into m_draft and then through follow(), which repaints
 * numbers, amounts, total and problems from it. m_rows and m_draft.lines must keep the same length
 * and order, as follow() pairs them by index. save() shows what is missing or sends the order, and
 * closes the page with true on success.
 */
#include "office/ui/new_purchase_order_screen.h"

#include "core/service/api_rejected.h"
#include "core/service/menu_setup_requests.h"
#include "core/snapshot.h"
#include "i18n/purchase_orders_l.h"
#include "kit/clamped_text.h"
#include "kit/icons.h"
#include "kit/navigator.h"
#include "kit/office/office_divided_panel.h"
#include "kit/office/office_field.h"
#include "kit/office/office_option.h"
#include "kit/office/office_search_field.h"
#include "kit/office/office_search_picker.h"
#include "kit/office/office_table_row.h"
#include "kit/office/settings_controls.h"
#include "kit/plain_label.h"
#include "kit/screen_log.h"
#include "kit/theme.h"
#include "kit/toast_handle.h"
#include "kit/velk_toast.h"
#include "office/stock_captions.h"
#include "office/ui/draft_header_card.h"
#include "office/ui/draft_line_row.h"
#include "office/ui/draft_number_field.h"
#include "office/ui/item_suggestions.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace velk::office {

namespace {

// The footer's note on what keeps the order from being sent: red, at the
// end, two lines at most.
ClampedText *makeProblemNote()
{
    auto *note = new ClampedText(13, 500, palette::error, 2);
    note->setObjectName(QStringLiteral("draftProblem"));
    note->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
    note->setFixedWidth(260);
    // Hidden until follow() has a problem to show.
    note->hide();
    return note;
}

// A free coroutine, because its parameter is copied into the coroutine's own frame. A lambda
// coroutine would read the pointer from its captures, which may be gone once it resumes.
QCoro::Task<> saveIfOpen(QPointer<NewPurchaseOrderScreen> self)
{
    if (self)
        co_await self->save();
}

} // namespace

// The base is built first, so it reads user.id before user is moved into m_user, and its snapshot
// callback must not run until m_draft exists. m_draft is built from m_suppliers, so m_suppliers
// has to be declared before it. Anything but an array of suppliers counts as an empty list.
NewPurchaseOrderScreen::NewPurchaseOrderScreen(ServiceClient api, RosterUser user, Json suppliers,
                                               QWidget *parent)
    : OfficeFormPage({.snapshot = [this] { return Snapshot(m_draft.snapshot()); },
                      .title = purchaseOrdersL().newTitle,
                      .saveLabel = purchaseOrdersL().save,
                      .onSave = {},
                      .backLabel = purchaseOrdersL().cancel,
                      .footerBeforeSave = {makeProblemNote()},
                      .userId = user.id},
                     new QWidget, parent)
    , m_api(std::move(api))
    , m_user(std::move(user))
    , m_suppliers(suppliers.is_array() ? std::move(suppliers) : Json::array())
    , m_draft(m_suppliers)
{
    setObjectName(QStringLiteral("newPurchaseOrderScreen"));
    // The note was created inside the base class arguments, where no member could take it, so it
    // is found again by its object name.
    m_problem = findChild<ClampedText *>(QStringLiteral("draftProblem"));
    const PurchaseOrdersL &t = purchaseOrdersL();
    QWidget *page = body();
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);

    // Without suppliers no order is possible, and the page shows just a message. The search, lines
    // and total are then never built, which is why the methods below test those pointers for null.
    if (m_suppliers.empty()) {
        m_noSuppliers = wrappedLabel(t.noSuppliers, 15, 400, palette::officeSecondary, page);
        m_noSuppliers->setObjectName(QStringLiteral("noSuppliers"));
        m_noSuppliers->setAlignment(Qt::AlignCenter);
        column->addSpacing(120);
        column->addWidget(m_noSuppliers);
    } else {
        QList<OfficeOption> options;
        for (const Json &supplier : m_suppliers) {
            // A supplier without an id or name still gets an entry, with empty text in place of
            // what is missing.
            const QString id =
                supplier.is_object() && supplier.contains("id") ? jsonText(supplier["id"]) : QString();
            const QString name =
                supplier.is_object() && supplier.contains("name") ? jsonText(supplier["name"]) : QString();
            options.append({id, name});
        }
        QPointer<NewPurchaseOrderScreen> self(this);
        // The draft may already have a supplier set by its own construction; otherwise the picker
        // starts empty.
        m_supplier = new OfficeSearchPicker(
            m_draft.supplierId ? QVariant(*m_draft.supplierId) : QVariant(), options,
            [self](const QVariant &value) {
                if (!self)
                    return;
                self->m_draft.supplierId = value.toString();
                self->m_supplier->setSelected(value);
                self->follow();
            },
            t.chooseSupplier, page);
        m_supplier->setObjectName(QStringLiteral("draftSupplier"));
        m_note = settingsLineEdit(QString(), page);
        m_note->setObjectName(QStringLiteral("draftNote"));
        connect(m_note, &QLineEdit::textChanged, this, [this](const QString &text) {
            m_draft.note = text;
            follow();
        });
        m_headerCard =
            new DraftHeaderCard(new OfficeField(t.supplier, m_supplier, page),
                                new OfficeField(t.note, settingsFieldWithClear(m_note, page), page), page);
        column->addWidget(m_headerCard);
        column->addWidget(buildLines(page));
    }

    // The popup is a child of the whole screen and not of the scrolled content, so scrolling does
    // not carry it along; it has to be placed again whenever the scroll bar moves.
    m_suggestions = new ItemSuggestions([this](int index) { choose(index); }, this);
    if (auto *scroll = findChild<QScrollArea *>(QStringLiteral("formScroll"))) {
        connect(scroll->verticalScrollBar(), &QScrollBar::valueChanged, this,
                &NewPurchaseOrderScreen::placeSuggestions);
    }
    // Installs the save action for the first time, since the base class was given an empty one.
    follow();
    // Not awaited: the page is usable at once and the items arrive later through setItems().
    if (!m_suppliers.empty())
        loadItems();
}

// Gives true only when an order was created. A missing navigator or a page left without saving
// both give false.
QCoro::Task<bool> NewPurchaseOrderScreen::open(QPointer<QWidget> context, ServiceClient api, RosterUser user,
                                               Json suppliers)
{
    Navigator *navigator = context ? Navigator::of(context) : nullptr;
    if (!navigator)
        co_return false;
    const std::optional<bool> created = co_await navigator->push<bool>(
        new NewPurchaseOrderScreen(std::move(api), std::move(user), std::move(suppliers)));
    co_return created.value_or(false);
}

QWidget *NewPurchaseOrderScreen::buildLines(QWidget *body)
{
    const PurchaseOrdersL &t = purchaseOrdersL();
    m_lines = new OfficeDividedPanel(body);
    m_lines->setObjectName(QStringLiteral("draftLines"));
    m_tableHeader = officeTableHeader({{QStringLiteral("№"), 1, Qt::AlignLeading},
                                       {t.colItem, 6, Qt::AlignLeading},
                                       {t.colUnit, 2, Qt::AlignLeading},
                                       {t.colQuantity, 3, Qt::AlignTrailing},
                                       {t.colPrice, 3, Qt::AlignTrailing},
                                       {t.colAmount, 3, Qt::AlignTrailing}},
                                      m_lines);
    // Clear of the remove buttons' column, at the end in either direction
    // (a layout's margins stay where they are in a mirrored window).
    static_cast<QBoxLayout *>(m_tableHeader->layout())->addSpacing(DraftLineRow::kRemoveWidth);
    // The order in this layout is the header, the draft lines, the search row and the total.
    // addItem() counts on the header being at position 0.
    m_lines->rows()->addWidget(m_tableHeader);

    m_searchRow = new QWidget(m_lines);
    auto *searchLayout = new QHBoxLayout(m_searchRow);
    searchLayout->setContentsMargins(12, 10, 12, 10);
    m_search = new OfficeSearchField([this](const QString &text) { searchChanged(text); },
                                     QStringLiteral("…"), false, m_searchRow);
    m_search->setObjectName(QStringLiteral("itemSearch"));
    m_search->setLeadingIcon(kit::icon::add);
    // Lets eventFilter() see the focus changes and the arrow and Enter keys of the search before
    // the field handles them.
    m_search->editor()->installEventFilter(this);
    searchLayout->addWidget(m_search);
    m_lines->rows()->addWidget(m_searchRow);

    m_totalRow = new QWidget(m_lines);
    auto *totalLayout = new QHBoxLayout(m_totalRow);
    totalLayout->setContentsMargins(16, 14, 16, 14);
    totalLayout->setSpacing(0);
    m_totalCaption = plainLabel(t.total, 15, 700, palette::officeText, m_totalRow);
    m_total = plainLabel(QString(), 15, 700, palette::officeText, m_totalRow);
    m_total->setObjectName(QStringLiteral("draftTotal"));
    // Under the line amounts: clear of the remove buttons while they stand
    // in a column of their own.
    m_totalEnd = new QWidget(m_totalRow);
    m_totalEnd->setFixedWidth(DraftLineRow::kRemoveWidth);
    totalLayout->addWidget(m_totalCaption);
    totalLayout->addStretch(1);
    totalLayout->addWidget(m_total);
    totalLayout->addWidget(m_totalEnd);
    m_lines->rows()->addWidget(m_totalRow);
    return m_lines;
}

// Loads what can be bought: the stock list first, then the ingredients if that fails. After each
// wait the page may be closed, so self is checked before a member is touched.
QCoro::Task<> NewPurchaseOrderScreen::loadItems()
{
    QPointer<NewPurchaseOrderScreen> self(this);
    // Copied into the coroutine, so the requests do not depend on members of a page that may close
    // while they run.
    const QString userId = m_user.id;
    const StockRequests api = m_api;
    std::optional<Json> items;
    try {
        items = co_await api.stock().list(userId);
    } catch (const std::exception &) {
    }
    if (!self)
        co_return;
    if (!items) {
        // Where the stock list is refused, the ingredients still name what
        // can be bought.
        try {
            items = co_await MenuSetupRequests(api).ingredients().list(userId);
        } catch (const std::exception &) {
        }
        if (!self)
            co_return;
    }
    // When both requests fail, an empty list is still set. The search then leaves its loading
    // state and simply finds nothing.
    setItems(items.value_or(Json::array()));
}

// m_names runs parallel to m_items: the name at an index belongs to the item at the same index,
// and the two must be replaced together.
void NewPurchaseOrderScreen::setItems(const Json &items)
{
    QList<Json> list;
    m_names.clear();
    if (items.is_array()) {
        list.reserve(qsizetype(items.size()));
        m_names.reserve(qsizetype(items.size()));
        for (const Json &item : items) {
            list.append(item);
            m_names.append(PurchaseOrderDraft::itemName(item));
        }
    }
    m_items = std::move(list);
    qCInfo(lcScreen).noquote() << "new purchase order:" << m_items->size() << "items";
    searchHint();
    // Text typed while the items were loading found nothing then, so the search is run again with
    // it.
    if (m_search)
        searchChanged(m_search->text());
}

void NewPurchaseOrderScreen::searchHint()
{
    if (!m_search)
        return;
    const PurchaseOrdersL &t = purchaseOrdersL();
    // The dots mean still loading; an empty but loaded list already shows a normal hint, whose
    // length follows the page width.
    m_search->editor()->setPlaceholderText(!m_items ? QStringLiteral("…")
                                           : m_wide ? t.searchHintWide
                                                    : t.searchHintNarrow);
}

void NewPurchaseOrderScreen::searchChanged(const QString &text)
{
    // m_shown holds positions in m_items, in the order of the popup's entries, and is what
    // choose() uses to get from an entry back to its item.
    m_shown = m_items ? PurchaseOrderDraft::suggestions(m_names, text, kMaxSuggestions) : QList<qsizetype>();
    QList<ItemSuggestions::Entry> entries;
    entries.reserve(m_shown.size());
    for (const qsizetype index : m_shown) {
        const Json &item = (*m_items)[index];
        entries.append(
            {m_names[index], item.is_object() && item.contains("unit") ? jsonText(item["unit"]) : QString()});
    }
    m_suggestions->setEntries(std::move(entries));
    placeSuggestions();
}

// Takes the position within the popup, not within the items. With m_shown as 4, 9 a suggestion of
// 1 means item 9.
void NewPurchaseOrderScreen::choose(int suggestion)
{
    if (!m_items || suggestion < 0 || suggestion >= m_shown.size())
        return;
    // Copied before the search is cleared, because clearing can run searchChanged(), which fills
    // m_shown anew.
    const Json item = (*m_items)[m_shown[suggestion]];
    m_search->editor()->clear();
    addItem(item);
}

// Safe to call at any time: it hides the popup unless there are matches and the search is visible
// and has the focus.
void NewPurchaseOrderScreen::placeSuggestions()
{
    if (!m_search || m_shown.isEmpty() || !m_search->editor()->hasFocus() || !m_search->isVisible()) {
        m_suggestions->hide();
        return;
    }
    const QRect field(m_search->mapTo(this, QPoint(0, 0)), m_search->size());
    const int width = std::min(ItemSuggestions::kMaxWidth, field.width());
    const int height = m_suggestions->wantedHeight();
    // QRect::right() is the last pixel inside, hence the + 1. Mirrored, a field at 100 that is 500
    // wide has right() 599, and a popup 400 wide starts at 600 - 400 = 200, flush with the field's
    // end.
    const int x = layoutDirection() == Qt::RightToLeft ? field.right() + 1 - width : field.left();
    // Under the field while there is room above the footer, else over it.
    int floor = this->height();
    // The lower edge of the scroll area, in the screen's coordinates, is where the popup has to
    // stop. Without a scroll area the screen's own bottom serves.
    if (auto *scroll = findChild<QScrollArea *>(QStringLiteral("formScroll")))
        floor = scroll->mapTo(this, QPoint(0, scroll->height())).y();
    int y = field.bottom() + 5;
    // Example: a field from 500 to 539 puts the popup at 544. If it is 200 high and the floor is
    // 700, it would reach 744, so it moves up to 500 - 4 - 200 = 296. If it would not fit above
    // either, it stays below.
    if (y + height > floor && field.top() - 4 - height >= 0)
        y = field.top() - 4 - height;
    m_suggestions->setGeometry(x, y, width, height);
    m_suggestions->show();
    m_suggestions->raise();
}

// Adds the item to the draft and, where that made a new line, a row for it. In both cases the
// cursor ends up in that line's quantity.
void NewPurchaseOrderScreen::addItem(const Json &item)
{
    const qsizetype index = m_draft.addItem(item);
    // An index equal to the row count means the draft has appended a line: with three rows, index
    // 3 is new, while index 1 is a line already on the page, which needs no second row.
    if (index == m_rows.size()) {
        const PurchaseOrderDraft::Line &line = m_draft.lines[index];
        auto *row = new DraftLineRow(line.name, line.unit, m_lines);
        row->setWide(m_wide);
        // Set before the handlers are connected, so the draft's own price does not come back as an
        // edit.
        row->price()->editor()->setText(line.priceText);
        // After the header and the lines before it.
        m_lines->rows()->insertWidget(int(index) + 1, row);
        m_rows.append(row);
        QPointer<DraftLineRow> guarded(row);
        // The handler looks up the row's place at the time of the edit and does not store an
        // index, because removing an earlier line moves the later ones up.
        connect(row->quantity(), &DraftNumberField::edited, this, [this, row](const QString &text) {
            const qsizetype at = m_rows.indexOf(row);
            if (at < 0)
                return;
            m_draft.lines[at].quantityText = text;
            follow();
        });
        connect(row->price(), &DraftNumberField::edited, this, [this, row](const QString &text) {
            const qsizetype at = m_rows.indexOf(row);
            if (at < 0)
                return;
            m_draft.lines[at].priceText = text;
            follow();
        });
        // Submitting moves on from quantity to price and from price back to the search, so a whole
        // order can be entered from the keyboard.
        connect(row->quantity(), &DraftNumberField::submitted, row,
                [row] { row->price()->editor()->setFocus(Qt::TabFocusReason); });
        connect(row->price(), &DraftNumberField::submitted, this,
                [this] { m_search->editor()->setFocus(Qt::TabFocusReason); });
        connect(row->removeButton(), &QAbstractButton::clicked, this, [this, row] { removeLine(row); });
    }
    follow();
    // Once the page has been drawn with the line, its quantity takes the cursor.
    QPointer<QLineEdit> quantity(m_rows[index]->quantity()->editor());
    // The field is held by a guarded pointer because its line may be removed before the timer
    // fires. The logged position counts from 1, like the number in the row.
    QTimer::singleShot(0, this, [quantity, position = index + 1] {
        if (!quantity)
            return;
        quantity->setFocus(Qt::OtherFocusReason);
        // Keys typed before this land in the search: the roads wait for it.
        qCInfo(lcScreen).noquote() << "new purchase order: quantity of line" << position;
    });
}

void NewPurchaseOrderScreen::removeLine(DraftLineRow *row)
{
    const qsizetype at = m_rows.indexOf(row);
    if (at < 0)
        return;
    // Draft line and row go together, before follow() pairs them by index again and renumbers the
    // rest.
    m_draft.remove(at);
    m_rows.removeAt(at);
    // The call comes from the row's own remove button, so the row is hidden now and deleted only
    // after the click has been handled.
    row->hide();
    row->deleteLater();
    follow();
}

QString NewPurchaseOrderScreen::totalText() const
{
    return m_total ? m_total->text() : QString();
}

// Tests isHidden() and not isVisible(), as the latter is also false while the page itself is not
// on screen.
QString NewPurchaseOrderScreen::problemText() const
{
    return m_problem && !m_problem->isHidden() ? m_problem->text() : QString();
}

// Repaints everything derived from the draft and has to run after each change to the draft, to
// m_saving or to m_showProblems.
void NewPurchaseOrderScreen::follow()
{
    const PurchaseOrdersL &t = purchaseOrdersL();
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        const PurchaseOrderDraft::Line &line = m_draft.lines[i];
        m_rows[i]->setPosition(int(i) + 1);
        m_rows[i]->setAmount(PurchaseOrderDraft::amountText(line.amount()));
        // Missing quantities are not marked until a save has failed for the first time; from then
        // on the marks follow the typing.
        m_rows[i]->quantity()->setError(m_showProblems && PurchaseOrderDraft::quantityMissing(line));
    }
    if (m_total)
        m_total->setText(PurchaseOrderDraft::totalText(m_draft.total()));
    const std::optional<QString> problem = m_showProblems ? m_draft.problem(t) : std::nullopt;
    if (m_problem) {
        m_problem->setText(problem.value_or(QString()));
        m_problem->setVisible(problem.has_value());
    }
    // An incomplete draft does not block saving on purpose: pressing save is what makes save()
    // show the problems.
    const bool canSave = !m_saving && !m_suppliers.empty();
    // The action is replaced only when its availability changes, not on each keystroke.
    if (canSave != bool(guard()->canSave())) {
        QPointer<NewPurchaseOrderScreen> self(this);
        setSaveAction(canSave ? UnsavedGuard::SaveAction([self] { return saveIfOpen(self); })
                              : UnsavedGuard::SaveAction());
    }
}

QCoro::Task<> NewPurchaseOrderScreen::save()
{
    const PurchaseOrdersL &t = purchaseOrdersL();
    // A second request while the first is still on its way is dropped, so one order is not sent
    // twice.
    if (m_saving)
        co_return;
    // Nothing is sent while the draft has a problem; the flag makes follow() show it now and keep
    // it up to date.
    if (m_draft.problem(t)) {
        m_showProblems = true;
        follow();
        co_return;
    }
    QPointer<NewPurchaseOrderScreen> self(this);
    // Set before the wait, so follow() takes the save action away for as long as the request runs.
    m_saving = true;
    follow();
    // The order is fixed here: edits made while the request runs change the draft but not what is
    // sent.
    const Json body = m_draft.body();
    std::optional<QString> failure;
    try {
        co_await m_api.createPurchaseOrder(body, m_user.id);
    } catch (const ApiRejected &refused) {
        // A refusal by the service is shown in its own words; any other standard exception is
        // reported as a missing connection.
        failure = refused.text();
    } catch (const std::exception &) {
        failure = t.noConnection;
    }
    if (!self)
        co_return;
    if (failure) {
        // Everything typed stays; the order can be sent again.
        m_saving = false;
        follow();
        showVelkToast(this, *failure, ToastKind::Error);
        co_return;
    }
    // m_saving stays true after success, so the order cannot be sent again while the page is
    // closing.
    if (Navigator *navigator = Navigator::of(this))
        navigator->popFromWith(this, true);
}

// Switches between the wide and narrow layouts when the width crosses kWideWidth, and does nothing
// for resizes that stay on one side. Rows added later take the current m_wide in addItem().
void NewPurchaseOrderScreen::applyWidth()
{
    const bool wide = width() >= kWideWidth;
    if (wide == m_wide)
        return;
    m_wide = wide;
    for (DraftLineRow *row : std::as_const(m_rows))
        row->setWide(wide);
    if (m_tableHeader)
        m_tableHeader->setVisible(wide);
    // The spacer goes with the wide layout, so in the narrow one the total reaches the row's end.
    if (m_totalEnd)
        m_totalEnd->setVisible(wide);
    searchHint();
}

void NewPurchaseOrderScreen::resizeEvent(QResizeEvent *event)
{
    OfficeFormPage::resizeEvent(event);
    // The layout switch comes before the popup is placed, as it can change the rows around the
    // search field.
    applyWidth();
    placeSuggestions();
}

// Steers the popup while the cursor stays in the search field. Returning true swallows a key, so
// the field does not act on it too.
bool NewPurchaseOrderScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (m_search && watched == m_search->editor()) {
        switch (event->type()) {
        case QEvent::FocusIn:
            placeSuggestions();
            break;
        case QEvent::FocusOut:
            m_suggestions->hide();
            break;
        case QEvent::KeyPress: {
            const int key = static_cast<QKeyEvent *>(event)->key();
            // With no popup open, arrows and Enter keep their usual meaning in the field.
            if (!m_suggestions->isVisible())
                break;
            if (key == Qt::Key_Down || key == Qt::Key_Up) {
                m_suggestions->moveHighlight(key == Qt::Key_Down ? 1 : -1);
                return true;
            }
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                m_suggestions->chooseHighlighted();
                return true;
            }
            // Other keys go on to the field, so typing keeps narrowing the list while the popup is
            // open.
            break;
        }
        default:
            break;
        }
    }
    return OfficeFormPage::eventFilter(watched, event);
}

} // namespace velk::office
