/*
 * Opens each form as a centred modal and returns what that modal yields. The builder lambda
 * creates the panel and a snapshot callback, and guarded() puts the two into an UnsavedGuard,
 * which becomes the modal's content. The panel supplies the guard's save itself, because only the
 * panel knows whether its form is valid.
 */
#include "till/ui/forms/till_forms.h"

#include "i18n/l.h"
#include "kit/modal.h"
#include "kit/unsaved_guard.h"
#include "till/ui/forms/banquet_panel.h"
#include "till/ui/forms/customer_panel.h"
#include "till/ui/forms/delivery_panel.h"

#include <QPointer>

namespace velk::till {

namespace {

ModalOptions formModal(const QString &title, double maxHeightFactor)
{
    return {.title = title, .showClose = true, .maxHeightFactor = maxHeightFactor};
}

// Wraps a form's panel in its guard; the panel then keeps the guard's save
// in step with its validity.
template <typename Panel> QWidget *guarded(Panel *panel, QWidget *modal, std::function<Snapshot()> snapshot)
{
    // The guard starts with an empty save. updateGuard() has to come after this line, since it
    // works on the enclosing guard, which does not exist yet while the panel is being constructed.
    auto *guard = new UnsavedGuard(std::move(snapshot), {}, panel, modal);
    panel->updateGuard();
    return guard;
}

} // namespace

QCoro::Task<std::optional<LoyaltyCustomer>> pickCustomer(QWidget *context, ServiceClient api,
                                                         QString organizationId)
{
    const ModalBuilder builder = [=](QWidget *modal) -> QWidget * {
        auto *panel = new CustomerPanel(api, organizationId);
        // The guard keeps the callback, which may be called after the panel is gone; the QPointer
        // is null by then and an empty Snapshot is returned instead of touching a dead widget.
        QPointer<CustomerPanel> live(panel);
        return guarded(panel, modal,
                       [live] { return live ? Snapshot(live->search()->guardSnapshot()) : Snapshot(); });
    };
    co_return co_await showCenteredModal<LoyaltyCustomer>(context, builder, 480, formModal(l().loyalty, 0.9));
}

QCoro::Task<std::optional<DeliveryInfo>> editDelivery(QWidget *context, std::optional<DeliveryInfo> delivery)
{
    const ModalBuilder builder = [=](QWidget *modal) -> QWidget * {
        auto *panel = new DeliveryPanel(delivery);
        QPointer<DeliveryPanel> live(panel);
        // The form is read when the callback runs, not when it is created, so each snapshot
        // reflects the input at that moment.
        return guarded(panel, modal, [live] { return live ? live->form().snapshot() : Snapshot(); });
    };
    co_return co_await showCenteredModal<DeliveryInfo>(context, builder, 640, formModal(l().delivery, 0.95));
}

QCoro::Task<std::optional<BanquetRecord>> editBanquet(QWidget *context, QString currency, int guests,
                                                      QList<MenuTable> tables, qint64 total)
{
    const ModalBuilder builder = [=](QWidget *modal) -> QWidget * {
        auto *panel = new BanquetPanel(currency, guests, tables, total);
        QPointer<BanquetPanel> live(panel);
        return guarded(panel, modal, [live] { return live ? live->form().snapshot() : Snapshot(); });
    };
    co_return co_await showCenteredModal<BanquetRecord>(context, builder, 680, formModal(l().banquet, 0.95));
}

} // namespace velk::till
