// The till screen's parked orders, banquets and the way out: the sheet of
// parked orders, the banquet form and the orders board's banquet, and the
// question before leaving parked orders behind.

#include "till/ui/screen/till_screen.h"

#include "core/menu/menu.h"
#include "i18n/l.h"
#include "i18n/string_table.h"
#include "i18n/till_money_l.h"
#include "kit/busy_overlay.h"
#include "kit/confirm_action.h"
#include "kit/leave_question.h"
#include "kit/modal.h"
#include "kit/navigator.h"
#include "kit/toast_handle.h"
#include "kit/toast_host.h"
#include "till/holds/parked_entry.h"
#include "till/session/till_session.h"
#include "till/ui/forms/till_forms.h"
#include "till/ui/holds/parked_sheet.h"
#include "till/ui/screen/till_screen_flows.h"
#include "till/ui/screen/till_screen_seams.h"

#include <QPointer>

#include <algorithm>

namespace velk::till {

QCoro::Task<> TillScreen::showParked()
{
    QPointer<TillScreen> self(this);
    // The cached holds are parked at once; the service's follow while the
    // sheet is open.
    m_session->loadHolds();
    const std::shared_ptr<const Menu> menu = m_session->menu();
    const QString currency = menu ? menu->currency : QString();
    const ModalBuilder build = [self, currency](QWidget *modal) -> QWidget * {
        auto *sheet = new ParkedSheet(
            [self, modal](const QString &clientUuid) {
                if (!self)
                    return;
                self->m_session->openParked(clientUuid);
                if (Navigator *navigator = Navigator::of(modal))
                    navigator->popFrom(modal);
            },
            modal);
        if (!self)
            return sheet;
        const auto show = [self, sheet, currency] {
            if (self)
                sheet->setData(ParkedEntry::of(self->m_session->parked(), currency));
        };
        show();
        QObject::connect(self->m_session, &TillSession::changed, sheet, show);
        return sheet;
    };
    ModalOptions options;
    options.title = l().heldOrders;
    co_await showCenteredModal<bool>(this, build, ParkedSheet::kWidth, options);
}

QCoro::Task<> TillScreen::banquet()
{
    QPointer<TillScreen> self(this);
    const std::shared_ptr<const Menu> menu = m_session->menu();
    if (!menu || m_session->busy())
        co_return;
    if (m_session->active().isEmpty()) {
        toast(l().banquetNeedsPreorder);
        co_return;
    }
    const int guests = m_session->proposedBanquetGuests();
    const qint64 total = m_session->active().total();
    const std::optional<BanquetRecord> booked =
        co_await tillScreenFlows().editBanquet(this, menu->currency, guests, menu->tables, total);
    if (!self || !booked || !Navigator::isShown(this) || m_session->busy())
        co_return;
    std::optional<QString> failure;
    {
        // Nothing may change the order while it is being booked.
        BusyScope busy(this);
        m_session->setBusy(true);
        failure = co_await m_session->saveBanquet(*booked);
        if (!self)
            co_return;
        m_session->setBusy(false);
    }
    if (failure) {
        toast(*failure, true);
        co_return;
    }
    toast(fmt(l().banquetSaved, {{QStringLiteral("date"), booked->startsAt.toLocalTime().toString(
                                                              QStringLiteral("dd.MM.yyyy HH:mm"))}}));
}

QCoro::Task<> TillScreen::openOrders()
{
    TillScreenSeams *seams = tillScreenSeams();
    if (!seams || !seams->hasOrdersBoard())
        co_return;
    QPointer<TillScreen> self(this);
    const std::optional<Json> reservation =
        co_await seams->openOrders(this, m_session->api(), m_session->user());
    if (!self || !reservation || !Navigator::isShown(this) || !m_session->menu())
        co_return;
    openBanquet(*reservation);
}

void TillScreen::openBanquet(const Json &reservation)
{
    const std::optional<int> dropped = m_session->openBanquet(reservation);
    if (dropped && *dropped > 0)
        toast(fmt(l().preorderItemsGone, {{QStringLiteral("n"), QString::number(*dropped)}}), true);
}

QCoro::Task<bool> TillScreen::askLeave()
{
    ConfirmRequest request;
    request.title = l().leaveTillTitle;
    request.message =
        fmt(l().leaveTillParked, {{QStringLiteral("n"), QString::number(m_session->unheldParkedCount())}});
    request.confirmLabel = l().leaveTill;
    request.danger = true;
    co_return co_await confirmAction(this, std::move(request));
}

QCoro::Task<> TillScreen::back()
{
    QPointer<TillScreen> self(this);
    // An order with lines is not thrown away by leaving: it is parked as
    // the lock parks it, and saved as a hold so the next opening of the
    // till brings it back under "Отложены". The save is awaited, so that
    // the question below asks only about orders no hold keeps.
    bool parked = false;
    if (!m_session->active().isEmpty()) {
        if (m_session->busy())
            co_return; // a sale is on its way out; leaving now would race it
        const QString uuid = m_session->active().clientUuid;
        {
            BusyScope busy(this);
            co_await m_session->parkAndSave();
        }
        if (!self)
            co_return;
        // Only a hold outlasts the till; an order parked here alone is
        // what the question below is about.
        const QList<TillOrder> &orders = m_session->parked();
        parked = std::any_of(orders.cbegin(), orders.cend(),
                             [&](const TillOrder &order) { return order.clientUuid == uuid && order.id; });
    }
    const bool leave = co_await m_leave->confirmLeave();
    if (!self || !leave)
        co_return;
    Navigator *navigator = Navigator::of(this);
    if (!navigator || !Navigator::isShown(this))
        co_return;
    if (parked) {
        // Said on the screen below, once the till has gone: the till takes
        // its own toast with it when it closes.
        QPointer<ToastHost> host(ToastHost::of(navigator));
        connect(this, &QObject::destroyed, navigator, [host] {
            if (host)
                showVelkToastOn(host, tillMoneyL().orderParkedOnLeave, ToastKind::Success);
        });
    }
    if (m_handedOver) {
        // The pages under the till act for whoever sat here before the lock
        // let the present user in: they go, and the present user's own start
        // screen comes in their place.
        TillScreenSeams *seams = tillScreenSeams();
        if (QWidget *landing =
                seams ? seams->landingScreen(m_session->api().locationId, m_session->user()) : nullptr) {
            navigator->replaceAll(landing);
            co_return;
        }
    }
    if (m_session->openedForTable()) {
        navigator->popFrom(this);
        co_return;
    }
    while (navigator->depth() > 1 && navigator->pop()) {
    }
}

} // namespace velk::till
