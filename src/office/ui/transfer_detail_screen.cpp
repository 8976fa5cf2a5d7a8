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

bool isSent(const Json &transfer)
{
    return transfer.is_object() && transfer.contains("status") && transfer["status"].is_string() &&
           transfer["status"].get<std::string>() == "sent";
}

QString quantityText(const Json &line, const char *key)
{
    return formatQty(Decimal::fromJson(line, key, Decimal())) + u' ' + memberText(line, "unit");
}

bool hasReceived(const Json &line)
{
    return line.is_object() && line.contains("receivedQuantity") && line["receivedQuantity"].is_number();
}

Json linesOf(const Json &transfer)
{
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

TransferDetailScreen::TransferDetailScreen(ServiceClient api, RosterUser user, QString id, QWidget *parent)
    : TransferDetailScreen(
          std::move(api), std::move(user), std::move(id),
          footerButton(kit::icon::cancel, transfersL().cancelTransfer, "transferCancel", palette::error),
          footerButton(kit::icon::check, transfersL().accept, "transferAccept", kAcceptBlue), parent)
{}

TransferDetailScreen::TransferDetailScreen(ServiceClient api, RosterUser user, QString id, BarButton *cancel,
                                           BarButton *accept, QWidget *parent)
    : OfficeLoadPage({.title = transfersL().title,
                      .load = [this] { load(); },
                      .refreshName = QStringLiteral("transferRefresh"),
                      .userId = user.id,
                      .onBack = [this] { leaveWithResult(); },
                      .footerActions = {cancel, accept}},
                     parent)
    , m_api(std::move(api))
    , m_user(std::move(user))
    , m_id(std::move(id))
    , m_cancel(cancel)
    , m_accept(accept)
{
    setObjectName(QStringLiteral("transferDetailScreen"));
    m_error = new OfficeLoadError(QString(), {}, body());
    m_error->setObjectName(QStringLiteral("transferError"));
    addState(QStringLiteral("error"), m_error);
    OfficeListOptions listOptions;
    listOptions.wide = true;
    m_list = new OfficeListBody(QList<QWidget *>(), listOptions, body());
    m_list->setObjectName(QStringLiteral("transferDocument"));
    addState(QStringLiteral("document"), m_list);
    new ScreenPlaces(this);
    refresh();
}

QCoro::Task<bool> TransferDetailScreen::open(QPointer<QWidget> context, ServiceClient api, RosterUser user,
                                             QString id)
{
    Navigator *navigator = context ? Navigator::of(context) : nullptr;
    if (!navigator)
        co_return false;
    const std::optional<bool> changed = co_await navigator->push<bool>(
        new TransferDetailScreen(std::move(api), std::move(user), std::move(id)));
    co_return changed.value_or(false);
}

QCoro::Task<> TransferDetailScreen::load()
{
    // Only the latest load's answer is applied.
    const quint64 generation = ++m_generation;
    m_errorText.reset();
    refresh();
    QPointer<TransferDetailScreen> self(this);
    std::optional<QString> failure;
    Json transfer;
    try {
        transfer = co_await m_api.transferDetail(m_id, m_user.id);
    } catch (const ApiRejected &refused) {
        failure = refused.text();
    } catch (const std::exception &) {
        failure = transfersL().noConnection;
    }
    if (!self || generation != self->m_generation)
        co_return;
    // An answer without the transfer tells nothing to show.
    if (!failure && !transfer.is_object())
        failure = transfersL().noConnection;
    if (failure)
        m_errorText = failure;
    else
        m_transfer = std::move(transfer);
    refresh();
    if (!failure)
        logTransfer();
}

void TransferDetailScreen::refresh()
{
    fillFooter();
    if (m_transfer)
        appBar()->setTitle(
            fmt(transfersL().detailTitle, {{QStringLiteral("n"), memberText(*m_transfer, "number")}}));
    if (m_errorText) {
        showPanel(m_error, *m_errorText, [this] { load(); });
        return;
    }
    if (!m_transfer) {
        showLoading();
        return;
    }
    fillDocument();
    showState(m_list);
}

void TransferDetailScreen::fillFooter()
{
    const QString &here = m_api.locationId;
    const bool sent = m_transfer && isSent(*m_transfer);
    const bool atSource = sent && memberText(*m_transfer, "fromLocationId") == here;
    const bool atDestination = sent && memberText(*m_transfer, "toLocationId") == here;
    m_cancel->setVisible(atSource);
    m_cancel->setOnTap(atSource && !m_busy ? std::function<void()>([this] { cancelTransfer(); })
                                           : std::function<void()>());
    m_accept->setVisible(atDestination);
    m_accept->setOnTap(atDestination && !m_busy ? std::function<void()>([this] { accept(); })
                                                : std::function<void()>());
}

void TransferDetailScreen::fillDocument()
{
    const TransfersL &t = transfersL();
    const Json lines = linesOf(*m_transfer);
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
                const bool equal = Decimal::fromJson(line, "receivedQuantity", Decimal()) ==
                                   Decimal::fromJson(line, "quantity", Decimal());
                options.colors[2] = equal ? kEqualGreen : palette::error;
            }
        }
        rows.append(officeTableRow(cells, options));
    }
    QWidget *head = headBlock(*m_transfer, m_api.locationId, m_list);
    m_panel = new OfficeListPanel(new OfficeTableRows(rows), officeTableHeader(header));
    m_panel->setObjectName(QStringLiteral("transferLines"));
    m_list->setChildren({head, m_panel}, false);
}

void TransferDetailScreen::leaveWithResult()
{
    if (Navigator *navigator = Navigator::of(this); navigator && navigator->isInTopRoute(this))
        navigator->popFromWith(this, m_changed);
}

void TransferDetailScreen::logTransfer() const
{
    // What the page shows, for support logs and the end-to-end roads.
    if (!lcScreen().isInfoEnabled() || !m_transfer)
        return;
    const TransfersL &t = transfersL();
    QStringList lines;
    for (const Json &line : linesOf(*m_transfer)) {
        lines.append(
            memberText(line, "name") + QStringLiteral(" · ") + quantityText(line, "quantity") +
            (hasReceived(line) ? QStringLiteral(" · ") + quantityText(line, "receivedQuantity") : QString()));
    }
    qCInfo(lcScreen).noquote()
        << "transfer:" << memberText(*m_transfer, "number") << "·"
        << TransferChip::of(*m_transfer, m_api.locationId, t, TransferChip::Missing::Sent).label << "|"
        << lines.join(QStringLiteral(" | "));
}

QCoro::Task<std::optional<Json>> TransferDetailScreen::send(QCoro::Task<Json> request)
{
    QPointer<TransferDetailScreen> self(this);
    std::optional<QString> failure;
    Json answer;
    try {
        answer = co_await request;
    } catch (const ApiRejected &refused) {
        failure = refused.text();
    } catch (const std::exception &) {
        failure = transfersL().noConnection;
    }
    if (!self)
        co_return std::nullopt;
    if (failure) {
        self->m_busy = false;
        self->fillFooter();
        showVelkToast(self, *failure, ToastKind::Error);
        co_return std::nullopt;
    }
    self->m_changed = true;
    co_return answer;
}

QCoro::Task<> TransferDetailScreen::settle()
{
    QPointer<TransferDetailScreen> self(this);
    co_await load();
    if (!self)
        co_return;
    m_busy = false;
    fillFooter();
}

QCoro::Task<bool> TransferDetailScreen::sendAcceptance(Json lines)
{
    QPointer<TransferDetailScreen> self(this);
    m_busy = true;
    fillFooter();
    const std::optional<Json> answer =
        co_await send(m_api.receiveTransfer(m_id, std::move(lines), m_user.id));
    if (!self || !answer)
        co_return false;
    const TransfersL &t = transfersL();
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
    if (m_busy || !m_transfer)
        co_return;
    QPointer<TransferDetailScreen> self(this);
    const TransferAcceptDialog::Send sendIt = [self](Json lines) -> QCoro::Task<bool> {
        if (!self)
            co_return false;
        co_return co_await self->sendAcceptance(std::move(lines));
    };
    const TransferAcceptance acceptance = TransferAcceptance::from(*m_transfer);
    const bool taken = co_await TransferAcceptDialog::open(this, acceptance, sendIt);
    if (self && taken)
        co_await self->settle();
}

QCoro::Task<> TransferDetailScreen::cancelTransfer()
{
    if (m_busy || !m_transfer)
        co_return;
    QPointer<TransferDetailScreen> self(this);
    const TransfersL &t = transfersL();
    ConfirmRequest question;
    question.title = t.cancelQuestion;
    question.message = t.cancelMessage;
    question.confirmLabel = t.cancelTransfer;
    question.cancelLabel = t.cancel;
    question.danger = true;
    question.light = true;
    const bool confirmed = co_await confirmAction(this, std::move(question));
    if (!self || !confirmed || self->m_busy)
        co_return;
    m_busy = true;
    fillFooter();
    const std::optional<Json> answer = co_await send(m_api.cancelTransfer(m_id, m_user.id));
    if (self && answer)
        co_await self->settle();
}

} // namespace velk::office
