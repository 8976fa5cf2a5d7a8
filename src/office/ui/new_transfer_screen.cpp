/*
 * Lets a user compose a stock transfer to another location and sends it to the service. The draft
 * holds the destination, note and lines, and the widgets write their edits into it and then call
 * follow(), which redraws row numbers, marks and the problem text and decides whether saving is
 * possible. Stock items arrive asynchronously after construction, and until they do no line can be
 * added and nothing can be sent. Rows and draft lines are parallel lists, so both must change
 * together at the same index. Coroutines and callbacks that may outlive the page hold it by
 * QPointer.
 */
#include "office/ui/new_transfer_screen.h"

#include "core/numbers/format.h"
#include "core/service/api_rejected.h"
#include "core/snapshot.h"
#include "i18n/string_table.h"
#include "i18n/transfers_l.h"
#include "kit/navigator.h"
#include "kit/office/office_divided_panel.h"
#include "kit/office/office_field.h"
#include "kit/office/office_form_columns.h"
#include "kit/office/office_option.h"
#include "kit/office/office_search_picker.h"
#include "kit/office/office_table_row.h"
#include "kit/office/settings_controls.h"
#include "kit/plain_label.h"
#include "kit/screen_log.h"
#include "kit/screen_places.h"
#include "kit/theme.h"
#include "kit/toast_handle.h"
#include "kit/velk_toast.h"
#include "office/stock_captions.h"
#include "office/ui/draft_number_field.h"
#include "office/ui/transfer_line_row.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace velk::office {

namespace {

// Takes the pointer by value so that the coroutine frame owns its copy. The save action's lambda
// only forwards to this function, so the task doesn't depend on the lambda's captures staying
// alive.
QCoro::Task<> saveIfOpen(QPointer<NewTransferScreen> self)
{
    if (self)
        co_await self->save();
}

} // namespace

// The base is initialised first, so user.id is read before user is moved away. The snapshot
// callback reads m_draft, which is built after the base, so it may only be called once
// construction has got that far. m_draft is built from the member m_locations, since the parameter
// may already be moved from; this relies on m_locations being declared before it.
NewTransferScreen::NewTransferScreen(ServiceClient api, RosterUser user, QString hereName, Json locations,
                                     QWidget *parent)
    : OfficeFormPage({.snapshot = [this] { return Snapshot(m_draft.snapshot()); },
                      .title = transfersL().newTitle,
                      .saveLabel = transfersL().send,
                      .onSave = {},
                      .backLabel = transfersL().cancel,
                      .userId = user.id},
                     new QWidget, parent)
    , m_api(std::move(api))
    , m_user(std::move(user))
    , m_hereName(std::move(hereName))
    , m_locations(locations.is_array() ? std::move(locations) : Json::array())
    , m_draft(m_locations)
{
    setObjectName(QStringLiteral("newTransferScreen"));
    const TransfersL &t = transfersL();
    QWidget *page = body();
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    QList<OfficeOption> options;
    for (const Json &location : m_locations)
        options.append({memberText(location, "id"), memberText(location, "name")});
    QPointer<NewTransferScreen> self(this);
    // The draft may already hold a destination when it is built from the locations, and the picker
    // then starts with it selected.
    m_destination = new OfficeSearchPicker(
        m_draft.destination ? QVariant(*m_draft.destination) : QVariant(), options,
        [self](const QVariant &value) {
            if (!self)
                return;
            // The draft is written first, since follow() judges the order by the draft and not by
            // what the picker shows.
            self->m_draft.destination = value.toString();
            self->m_destination->setSelected(value);
            self->follow();
        },
        t.chooseDestination, page);
    m_destination->setObjectName(QStringLiteral("transferDestination"));
    QLabel *here = plainLabel(m_hereName, 16, 600, palette::officeText, page);
    here->setObjectName(QStringLiteral("transferSource"));
    m_note = settingsLineEdit(QString(), page);
    m_note->setObjectName(QStringLiteral("transferNote"));
    connect(m_note, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_draft.note = text;
        follow();
    });
    column->addWidget(new OfficeFormColumns(
        {new OfficeField(t.from, here, page), new OfficeField(t.to, m_destination, page)},
        {new OfficeField(t.comment, settingsFieldWithClear(m_note, page), page)}, std::nullopt, std::nullopt,
        page));
    column->addSpacing(16);
    column->addWidget(buildLines(page));
    m_problem = wrappedLabel(QString(), 13, 500, palette::error, page);
    m_problem->setObjectName(QStringLiteral("transferProblem"));
    m_problem->hide();
    column->addSpacing(12);
    column->addWidget(m_problem);
    column->addStretch(1);
    // The pickers are no buttons: the page names them itself.
    new ScreenPlaces(this, QStringLiteral("new transfer pickers"), [](const QString &name) {
        return name == u"transferDestination" || name == u"transferItemPicker";
    });
    // Both calls need the widgets built above: follow() writes to the problem label, and
    // loadItems() to the label and picker of the add row. With no items yet, this first pass
    // leaves saving off.
    follow();
    loadItems();
}

// Yields false when the context is gone, when it has no navigator, or when the page closes without
// a result. Only the true that save() hands to the navigator reports a sent transfer.
QCoro::Task<bool> NewTransferScreen::open(QPointer<QWidget> context, ServiceClient api, RosterUser user,
                                          QString hereName, Json locations)
{
    Navigator *navigator = context ? Navigator::of(context) : nullptr;
    if (!navigator)
        co_return false;
    const std::optional<bool> sent = co_await navigator->push<bool>(
        new NewTransferScreen(std::move(api), std::move(user), std::move(hereName), std::move(locations)));
    co_return sent.value_or(false);
}

QWidget *NewTransferScreen::buildLines(QWidget *body)
{
    const TransfersL &t = transfersL();
    m_lines = new OfficeDividedPanel(body);
    m_lines->setObjectName(QStringLiteral("transferLines"));
    QWidget *header = officeTableHeader({{QStringLiteral("№"), 1, Qt::AlignLeading},
                                         {t.colItem, 6, Qt::AlignLeading},
                                         {t.onHand, 3, Qt::AlignTrailing},
                                         {t.colQuantity, 3, Qt::AlignTrailing},
                                         {QChar(0x2002) + t.colUnit, 2, Qt::AlignLeading}},
                                        m_lines);
    // Clear of the remove buttons, at the end in either direction.
    static_cast<QBoxLayout *>(header->layout())->addSpacing(TransferLineRow::kRemoveWidth);
    // The header takes position 0 of the panel's rows and the add row stays last; addItem() counts
    // on this when it inserts a line at its index plus one.
    m_lines->rows()->addWidget(header);

    m_addRow = new QWidget(m_lines);
    auto *addLayout = new QHBoxLayout(m_addRow);
    addLayout->setContentsMargins(12, 10, 12, 10);
    m_addLabel = wrappedLabel(t.loading, 13, 400, palette::officeSecondary, m_addRow);
    m_addLabel->setObjectName(QStringLiteral("transferItemsState"));
    QPointer<NewTransferScreen> self(this);
    m_itemPicker = new OfficeSearchPicker(
        QVariant(), {},
        [self](const QVariant &value) {
            if (self)
                self->addItem(value.toString());
        },
        t.itemHint, m_addRow);
    m_itemPicker->setObjectName(QStringLiteral("transferItemPicker"));
    // Label and picker share the add row: the label shows the loading or error text, and the
    // picker replaces it once items have arrived.
    m_itemPicker->hide();
    addLayout->addWidget(m_addLabel);
    addLayout->addWidget(m_itemPicker);
    m_lines->rows()->addWidget(m_addRow);
    return m_lines;
}

QCoro::Task<> NewTransferScreen::loadItems()
{
    QPointer<NewTransferScreen> self(this);
    // The request runs on local copies of the service and user id, so nothing in the page is
    // needed while it is pending.
    StockRequests api = m_api;
    const QString userId = m_user.id;
    std::optional<QString> failure;
    Json items;
    try {
        items = co_await api.transferItems(userId);
    } catch (const ApiRejected &refused) {
        failure = refused.text();
    } catch (const std::exception &) {
        failure = transfersL().noConnection;
    }
    // The page may have been closed during the wait, so no member may be touched before this
    // check.
    if (!self)
        co_return;
    if (failure) {
        // m_items stays empty here, which keeps the picker hidden and saving off for as long as
        // the page is open.
        m_loadError = failure;
        m_addLabel->setText(*failure);
        setLabelColour(m_addLabel, palette::error);
    } else {
        QList<Json> list;
        for (const Json &item : items) {
            if (item.is_object())
                list.append(item);
        }
        m_items = std::move(list);
        m_addLabel->hide();
        m_itemPicker->show();
        fillItemPicker();
        qCInfo(lcScreen).noquote() << "new transfer:" << m_items->size() << "items";
    }
    follow();
}

// Rebuilds the choices from what the draft still offers, so it has to run after each change to the
// set of lines.
void NewTransferScreen::fillItemPicker()
{
    if (!m_items)
        return;
    const TransfersL &t = transfersL();
    QList<OfficeOption> options;
    for (const Json &item : m_draft.offered(*m_items))
        options.append({memberText(item, "id"), TransferDraft::optionLabel(item, t)});
    m_itemPicker->setOptions(std::move(options));
}

// Looks the id up among the loaded items and lets the draft decide on the line. An index equal to
// the row count means a new line that needs a row; a smaller one means the item already has its
// line, which just gets the cursor. With two rows, a new item gets index 2 and its row goes to
// layout position 3, behind the header and both rows.
void NewTransferScreen::addItem(const QString &itemId)
{
    if (!m_items)
        return;
    qsizetype index = -1;
    for (const Json &item : std::as_const(*m_items)) {
        if (memberText(item, "id") == itemId) {
            index = m_draft.addItem(item);
            break;
        }
    }
    if (index < 0)
        return;
    if (index == m_rows.size()) {
        const TransferDraft::Line &line = m_draft.lines[index];
        auto *row = new TransferLineRow(line.name, formatQty(line.available), line.unit, m_lines);
        // After the header and the lines before it.
        m_lines->rows()->insertWidget(int(index) + 1, row);
        m_rows.append(row);
        connect(row->quantity(), &DraftNumberField::edited, this, [this, row](const QString &text) {
            // The index is looked up at each edit, because removing an earlier line shifts the
            // later ones. A row already taken out of the list is ignored.
            const qsizetype at = m_rows.indexOf(row);
            if (at < 0)
                return;
            m_draft.lines[at].quantityText = text;
            follow();
        });
        connect(row->removeButton(), &QAbstractButton::clicked, this, [this, row] { removeLine(row); });
        fillItemPicker();
    }
    follow();
    // Once the page has been drawn with the line, its quantity takes the cursor.
    QPointer<QLineEdit> quantity(m_rows[index]->quantity()->editor());
    // The page as context drops the call if the page is destroyed first, and the QPointer covers a
    // line removed before the timer fires.
    QTimer::singleShot(0, this, [quantity, position = index + 1] {
        if (!quantity)
            return;
        quantity->setFocus(Qt::OtherFocusReason);
        qCInfo(lcScreen).noquote() << "new transfer: quantity of line" << position;
    });
}

void NewTransferScreen::removeLine(TransferLineRow *row)
{
    const qsizetype at = m_rows.indexOf(row);
    if (at < 0)
        return;
    // Draft line and row go at the same index, before follow() pairs them up again. Removing the
    // first of three lines leaves the others at 0 and 1, renumbered 1 and 2.
    m_draft.remove(at);
    m_rows.removeAt(at);
    // Hidden at once because deletion waits for the event loop. The click comes from the row's own
    // button, so deleting the row here would destroy the sender during its signal.
    row->hide();
    row->deleteLater();
    fillItemPicker();
    follow();
}

// Brings the widgets in line with the draft, and has to run after every change to the lines,
// m_items, m_saving or m_tried.
void NewTransferScreen::follow()
{
    const TransfersL &t = transfersL();
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        const TransferDraft::Line &line = m_draft.lines[i];
        m_rows[i]->setPosition(int(i) + 1);
        // Too large a quantity is marked at once, while a missing, zero or negative one is marked
        // only after a failed attempt to save, so fresh lines don't start out as errors.
        m_rows[i]->setMarks(line.exceeds(), m_tried && line.quantity().sign() <= 0);
    }
    const std::optional<QString> problem = m_tried ? m_draft.problem(t) : std::nullopt;
    m_problem->setText(problem.value_or(QString()));
    m_problem->setVisible(problem.has_value());
    // Nothing can be sent before the items are known.
    const bool canSave = !m_saving && m_items.has_value();
    // The action is replaced only when the answer changes, not on every keystroke. An empty action
    // turns saving off.
    if (canSave != bool(guard()->canSave())) {
        QPointer<NewTransferScreen> self(this);
        setSaveAction(canSave ? UnsavedGuard::SaveAction([self] { return saveIfOpen(self); })
                              : UnsavedGuard::SaveAction());
    }
}

// Sends the draft if it has no problem. Otherwise it sets m_tried, which stays set, so from then
// on the problem text follows each edit and disappears once the draft is in order.
QCoro::Task<> NewTransferScreen::save()
{
    const TransfersL &t = transfersL();
    if (m_saving || !m_items)
        co_return;
    if (m_draft.problem(t)) {
        m_tried = true;
        follow();
        co_return;
    }
    QPointer<NewTransferScreen> self(this);
    m_saving = true;
    // With m_saving set, this withdraws the save action while the request runs; the check at the
    // top stops a second call that comes in another way.
    follow();
    const Json lines = m_draft.linesJson();
    const QString note = m_draft.trimmedNote().value_or(QString());
    const QString to = m_draft.destination.value_or(QString());
    std::optional<QString> failure;
    Json answer;
    try {
        answer = co_await m_api.sendTransfer(lines, note, to, m_user.id);
    } catch (const ApiRejected &refused) {
        failure = refused.text();
    } catch (const std::exception &) {
        failure = t.noConnection;
    }
    if (!self)
        co_return;
    if (failure) {
        // Everything typed stays; the transfer can be sent again.
        m_saving = false;
        follow();
        showVelkToast(this, *failure, ToastKind::Error);
        co_return;
    }
    // m_saving stays true after success, so the transfer can't be sent again while the page
    // closes.
    const QString number = answer.is_object() ? memberText(answer, "number") : QString();
    Navigator *navigator = Navigator::of(this);
    // Over what stays once the page has closed.
    showVelkToast(navigator ? static_cast<QWidget *>(navigator) : this,
                  fmt(t.sentToast, {{QStringLiteral("n"), number}}), ToastKind::Success);
    if (navigator)
        navigator->popFromWith(this, true);
}

} // namespace velk::office
