#include "till/ui/payment/payment_dialog.h"

#include "core/snapshot.h"
#include "i18n/l.h"
#include "kit/modal.h"
#include "kit/unsaved_guard.h"
#include "printing/payment_methods.h"
#include "till/ui/payment/payment_panel_view.h"

#include <QPointer>

namespace velk::till {

QCoro::Task<std::optional<PaymentResult>> takePayment(QWidget *context, std::shared_ptr<const Menu> menu,
                                                      QString currency, qint64 due,
                                                      std::optional<SalesAggregator> aggregator, bool extras,
                                                      PaymentPanel::ProgressAction onProgress)
{
    if (due <= 0) {
        PaymentResult nothing;
        nothing.payments.push_back(Json{{"method", defaultPaymentMethodKey(menu.get())}, {"amount", 0}});
        co_return nothing;
    }
    PaymentPanel::Terms terms = PaymentPanel::Terms::of(std::move(menu), std::move(aggregator), extras);
    const auto shown = std::make_shared<QPointer<PaymentPanelView>>();
    const ModalBuilder builder = [=](QWidget *modal) -> QWidget * {
        auto *view = new PaymentPanelView(currency, due, terms, onProgress);
        *shown = view;
        QPointer<PaymentPanelView> guarded(view);
        // Money already taken is not dropped by a stray tap: leaving then
        // asks first (there is nothing to save, only to stay or leave).
        const auto taken = [guarded] {
            return Snapshot(guarded ? int(guarded->panel().payments().size()) : 0);
        };
        return new UnsavedGuard(taken, {}, view, modal);
    };
    // A tap beside the card (one meant for a button, say) never drops what
    // the cashier has entered; the close button and Esc still leave.
    const ModalOptions options{.title = l().paymentTitle,
                               .showClose = true,
                               .maxHeightFactor = 0.95,
                               .barrierCloses = [shown] { return !*shown || !(*shown)->hasInput(); }};
    co_return co_await showCenteredModal<PaymentResult>(context, builder, 720, options);
}

} // namespace velk::till
