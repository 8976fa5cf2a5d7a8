/*
 * Shows one transfer as a page and lets it be accepted or cancelled there. fetch() supplies the
 * document, which the base class hands back as loaded(); fillFooter(), fillDocument() and
 * logLine() derive what they show from that JSON and the client's location. Accepting runs from
 * accept() through the dialog, which calls back into sendAcceptance(), and ends with settling the
 * page; cancelling hands its question and request to step(). On the accept path a QPointer is
 * checked after an await, because the page may be gone by then.
 */
#include "office/ui/transfer_detail_screen.h"

#include "core/numbers/decimal.h"
#include "core/numbers/format.h"
#include "core/service/api_rejected.h"
#include "i18n/string_table.h"
#include "i18n/transfers_l.h"
#include "kit/confirm_action.h"
#include "kit/icons.h"
#include "kit/navigator.h"
#include "kit/office/bar_button.h"
#include "kit/office/office_app_bar.h"
#include "kit/office/office_list_body.h"
#include "kit/office/office_list_panel.h"
#include "kit/office/office_load_error.h"
#include "kit/office/office_route_label.h"
#include "kit/office/office_status_chip.h"
#include "kit/office/office_table_rows.h"
#include "kit/plain_label.h"
#include "kit/screen_log.h"
#include "kit/screen_places.h"
#include "kit/theme.h"
#include "kit/toast_handle.h"
#include "office/stock_captions.h"
#include "office/transfer_acceptance.h"
#include "office/transfer_chip.h"
#include "office/ui/transfer_accept_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace velk::office {

namespace {

constexpr QRgb kAcceptBlue = 0xFF0A84FF;
constexpr QRgb kEqualGreen = 0xFF30D158;

BarButton *footerButton(QChar icon, const QString &label, const char *name, QRgb colour)
{
    auto *button = new BarButton(icon, label, {.light = true, .colour = QColor::fromRgba(colour)});
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

// A missing status, or one that is not a string, counts as not sent, which keeps both footer
// buttons hidden.
bool isSent(const Json &transfer)
{
    return transfer.is_object() && transfer.contains("status") && transfer["status"].is_string() &&
           transfer["status"].get<std::string>() == "sent";
}

QString quantityText(const Json &line, const char *key)
{
    return formatQty(Decimal::fromJson(line, key, Decimal())) + u' ' + memberText(line, "unit");
}

// A received quantity of 0 counts as received; null, a string or an absent member does not.
bool hasReceived(const Json &line)
{
    return line.is_object() && line.contains("receivedQuantity") && line["receivedQuantity"].is_number();
}

Json linesOf(const Json &transfer)
{
    // value() throws on anything but an object, so the type is tested first. Its default covers
    // only an absent key: a null or mistyped member comes back as it is, and the second test
    // replaces it with an empty array.
    const Json lines = transfer.is_object() ? transfer.value("lines", Json::array()) : Json::array();
    return lines.is_array() ? lines : Json::array();
}

// The head of the document: the route and its chip, who did what and when,
// each only when known, and the note.
QWidget *headBlock(const Json &transfer, const QString &here, QWidget *parent)
{
    const TransfersL &t = transfersL();
    auto *head = new QWidget(parent);
    head->setObjectName(QStringLiteral("transferHead"));
    auto *column = new QVBoxLayout(head);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(4);
    auto *top = new QHBoxLayout;
    top->setSpacing(12);
    auto *route = new OfficeRouteLabel(memberText(transfer, "fromName"), memberText(transfer, "toName"), 18,
                                       700, palette::officeText, head);
    route->setObjectName(QStringLiteral("transferRoute"));
    top->addWidget(route, 1);
    const TransferChip chip = TransferChip::of(transfer, here, t, TransferChip::Missing::Sent);
    auto *badge = new OfficeStatusChip(chip.label, chip.colour, head);
    badge->setObjectName(QStringLiteral("transferStatus"));
    top->addWidget(badge, 0, Qt::AlignTop);
    column->addLayout(top);
    const auto grey = [&](const QString &text) {
        column->addWidget(plainLabel(text, 12, 400, palette::officeSecondary, head));
    };
    const auto when = [&](const QString &caption, const char *key) {
        const QString at = fmtDate(transfer.is_object() ? transfer.value(key, Json()) : Json());
        if (!at.isEmpty())
            grey(caption + QStringLiteral(": ") + at);
    };
    // The empty name is ruled out before transfer[key] is read, because operator[] on a const
    // object must not be given an absent key. A name held as anything but a string is left out
    // too.
    const auto who = [&](const QString &pattern, const char *key) {
        const QString name = memberText(transfer, key);
        if (!name.isEmpty() && transfer[key].is_string())
            grey(fmt(pattern, {{QStringLiteral("name"), name}}));
    };
    when(t.sent, "sentAt");
    who(t.sentBy, "createdByName");
    when(t.statusReceived, "receivedAt");
    who(t.acceptedBy, "receivedByName");
    when(t.statusCancelled, "cancelledAt");
    who(t.cancelledBy, "cancelledByName");
    const QString note = memberText(transfer, "note");
    if (!note.isEmpty()) {
        column->addSpacing(8);
        QLabel *noteLabel = wrappedLabel(note, 13, 400, palette::officeText, head);
        noteLabel->setObjectName(QStringLiteral("transferNote"));
        column->addWidget(noteLabel);
    }
    return head;
}

} // namespace

// The buttons are made in this delegating call because the base class takes them in its footer
// list during its own construction, before this class has members to keep them in. As parameters,
// the same two pointers reach both the base and m_cancel and m_accept.
TransferDetailScreen::TransferDetailScreen(ServiceClient api, RosterUser user, QString id, QWidget *parent)
    : TransferDetailScreen(
          std::move(api), std::move(user), std::move(id),
          footerButton(kit::icon::cancel, transfersL().cancelTransfer, "transferCancel", palette::error),
          footerButton(kit::icon::check, transfersL().accept, "transferAccept", kAcceptBlue), parent)
{}

TransferDetailScreen::TransferDetailScreen(ServiceClient api, RosterUser user, QString id, BarButton *cancel,
                                           BarButton *accept, QWidget *parent)
    : StockDocumentPage(std::move(api), std::move(user), std::move(id),
                        {.prefix = QStringLiteral("transfer"),
                         .title = transfersL().title,
                         .noConnection = transfersL().noConnection,
                         .footer = {cancel, accept}},
                        parent)
    , m_cancel(cancel)
    , m_accept(accept)
{
    // This has to run in this body: called from the base constructor, it would not reach this
    // override, and the button members would not be set yet.
    fillFooter();
    showLoading();
}

QCoro::Task<bool> TransferDetailScreen::open(QPointer<QWidget> context, ServiceClient api, RosterUser user,
                                             QString id)
{
    auto *page = new TransferDetailScreen(std::move(api), std::move(user), std::move(id));
    co_return co_await push(std::move(context), page);
}

QCoro::Task<Json> TransferDetailScreen::fetch()
{
    return api().transferDetail(id(), user().id);
}

// Each button belongs to one end of a sent transfer. For one going from A to B, location A sees
// cancel and location B sees accept; another location or another status shows neither. While the
// page is busy the button stays visible but gets an empty handler, so a tap starts nothing. The
// handlers reflect the busy state at the time of the call, so a change of it needs another call.
void TransferDetailScreen::fillFooter()
{
    const QString &here = api().locationId;
    const std::optional<Json> &transfer = loaded();
    const bool sent = transfer && isSent(*transfer);
    const bool atSource = sent && memberText(*transfer, "fromLocationId") == here;
    const bool atDestination = sent && memberText(*transfer, "toLocationId") == here;
    m_cancel->setVisible(atSource);
    m_cancel->setOnTap(atSource && !isBusy() ? std::function<void()>([this] { cancelTransfer(); })
                                             : std::function<void()>());
    m_accept->setVisible(atDestination);
    m_accept->setOnTap(atDestination && !isBusy() ? std::function<void()>([this] { accept(); })
                                                  : std::function<void()>());
}

void TransferDetailScreen::fillDocument()
{
    const TransfersL &t = transfersL();
    const Json &transfer = *loaded();
    appBar()->setTitle(fmt(t.detailTitle, {{QStringLiteral("n"), memberText(transfer, "number")}}));
    const Json lines = linesOf(transfer);
    // One line with a received quantity is enough to add the third column to the header and all
    // rows. A line without one then gets an empty cell, which keeps the columns aligned.
    bool received = false;
    for (const Json &line : lines)
        received = received || hasReceived(line);
    QList<OfficeCell> header{{t.colItem, 5, Qt::AlignLeading}, {t.sent, 3, Qt::AlignTrailing}};
    if (received)
        header.append({t.statusReceived, 3, Qt::AlignTrailing});
    QList<OfficeTableRow> rows;
    for (const Json &line : lines) {
        QList<OfficeCell> cells{{memberText(line, "name"), 5, Qt::AlignLeading},
                                {quantityText(line, "quantity"), 3, Qt::AlignTrailing}};
        OfficeTableRowOptions options;
        options.colors[1] = palette::officeSecondary;
        if (received) {
            const bool has = hasReceived(line);
            cells.append({has ? quantityText(line, "receivedQuantity") : QString(), 3, Qt::AlignTrailing});
            if (has) {
                // Compared as decimals, not as the text shown. With 10 sent, 10 received is green,
                // while 8 or 12 is red.
                const bool equal = Decimal::fromJson(line, "receivedQuantity", Decimal()) ==
                                   Decimal::fromJson(line, "quantity", Decimal());
                options.colors[2] = equal ? kEqualGreen : palette::error;
            }
        }
        rows.append(officeTableRow(cells, options));
    }
    auto *panel = new OfficeListPanel(new OfficeTableRows(rows), officeTableHeader(header));
    panel->setObjectName(QStringLiteral("transferLines"));
    setParts(headBlock(transfer, api().locationId, document()), panel);
}

// Like fillDocument(), this needs a loaded transfer, since loaded() is dereferenced untested. A
// line with 10 kg sent and 8 kg received gives its name and both quantities; one not yet received
// stops after the first.
QString TransferDetailScreen::logLine() const
{
    const Json &transfer = *loaded();
    QStringList lines;
    for (const Json &line : linesOf(transfer)) {
        lines.append(
            memberText(line, "name") + QStringLiteral(" · ") + quantityText(line, "quantity") +
            (hasReceived(line) ? QStringLiteral(" · ") + quantityText(line, "receivedQuantity") : QString()));
    }
    return QStringLiteral("transfer: ") + memberText(transfer, "number") + QStringLiteral(" · ") +
           TransferChip::of(transfer, api().locationId, transfersL(), TransferChip::Missing::Sent).label +
           QStringLiteral(" | ") + lines.join(QStringLiteral(" | "));
}

// Runs while the dialog is still open. An empty answer from begin() becomes false, which keeps the
// dialog and its fields for another try.
QCoro::Task<bool> TransferDetailScreen::sendAcceptance(Json lines)
{
    QPointer<TransferDetailScreen> self(this);
    const std::optional<Json> answer =
        co_await begin(api().receiveTransfer(id(), std::move(lines), user().id));
    if (!self || !answer)
        co_return false;
    const TransfersL &t = transfersL();
    // An answer without a shortage counts as zero. A shortage of 2 picks the toast that names the
    // quantity, zero or less the plain one; both are success toasts, since the acceptance was
    // taken either way.
    const Decimal shortage =
        answer->is_object() ? Decimal::fromJson(*answer, "shortage", Decimal()) : Decimal();
    showVelkToast(self,
                  shortage.sign() > 0 ? fmt(t.shortageToast, {{QStringLiteral("qty"), formatQty(shortage)}})
                                      : t.acceptedToast,
                  ToastKind::Success);
    co_return true;
}

QCoro::Task<> TransferDetailScreen::accept()
{
    if (isBusy() || !transfer())
        co_return;
    QPointer<TransferDetailScreen> self(this);
    // The callback is handed to the dialog, so it holds a QPointer instead of this. The capture
    // lives in the closure, not in the coroutine's frame, and is read only before the coroutine
    // first suspends.
    const TransferAcceptDialog::Send sendIt = [self](Json lines) -> QCoro::Task<bool> {
        if (!self)
            co_return false;
        co_return co_await self->sendAcceptance(std::move(lines));
    };
    const TransferAcceptance acceptance = TransferAcceptance::from(*transfer());
    const bool taken = co_await TransferAcceptDialog::open(this, acceptance, sendIt);
    // The page is settled only once open() has returned, not from sendAcceptance(), where the
    // dialog is still waiting for its result.
    if (self && taken)
        co_await self->settle();
}

QCoro::Task<> TransferDetailScreen::cancelTransfer()
{
    const TransfersL &t = transfersL();
    ConfirmRequest question;
    question.title = t.cancelQuestion;
    question.message = t.cancelMessage;
    question.confirmLabel = t.cancelTransfer;
    question.cancelLabel = t.cancel;
    question.danger = true;
    question.light = true;
    // Building this sends nothing; the request starts when it is called, which is left to step().
    // As a local of the coroutine it stays alive while step() is awaited.
    const std::function<QCoro::Task<Json>()> request = [this] {
        return api().cancelTransfer(id(), user().id);
    };
    std::optional<ConfirmRequest> asked = std::move(question);
    co_await step(request, std::move(asked));
}

} // namespace velk::office
