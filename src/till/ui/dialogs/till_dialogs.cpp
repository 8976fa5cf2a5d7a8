/*
 * Opens the till's modal dialogs as coroutines. Most of the functions wrap a body widget in a
 * builder, hand it to showCenteredModal with a width and the till's options, and wait for the
 * value with which the body closes itself through the Navigator. For the weight and bonus dialogs
 * that value has exactly the type named in the call's template argument. The date picker builds no
 * body here and only adds its bounds to the kit's pickDateTime.
 */
#include "till/ui/dialogs/till_dialogs.h"

#include "core/numbers/format.h"
#include "core/numbers/money_text.h"
#include "i18n/l.h"
#include "i18n/string_table.h"
#include "kit/modal.h"
#include "kit/navigator.h"
#include "kit/theme.h"
#include "kit/till/primary_button.h"
#include "kit/till/till_controls.h"
#include "platform/clock.h"
#include "till/ui/dialogs/discount_chooser.h"
#include "till/ui/dialogs/weight_pad_panel.h"
#include "till/ui/payment/prepayment_panel.h"

#include <QPointer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace velk::till {

namespace {

QWidget *bonusBody(QWidget *modal, const QString &amount, qint64 maximum)
{
    auto *body = new QWidget(modal);
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(20, 16, 20, 20);
    column->setSpacing(12);
    auto *redeem = new PrimaryButton(fmt(l().redeemAmount, {{QStringLiteral("amount"), amount}}), {},
                                     std::nullopt, body);
    redeem->setObjectName(QStringLiteral("redeem"));
    // Runs long after this function has returned, so it holds the button's pointer and its own
    // copy of the maximum.
    redeem->setAction([redeem, maximum] { Navigator::of(redeem)->popFromWith(redeem, maximum); });
    auto *keep = new PrimaryButton(l().dontRedeem, {}, rgba(kTillTile), body);
    keep->setObjectName(QStringLiteral("dontRedeem"));
    // The cast keeps the result a qint64, as pickBonusRedemption awaits; a bare 0 would be an int.
    // Zero is a real answer here, distinct from the empty result of a dismissed dialog.
    keep->setAction([keep] { Navigator::of(keep)->popFromWith(keep, qint64(0)); });
    column->addWidget(redeem);
    column->addWidget(keep);
    return body;
}

} // namespace

QCoro::Task<std::optional<double>> pickWeight(QWidget *context, std::optional<double> initial, QString title,
                                              QString unit, qint64 unitPrice)
{
    const ModalBuilder builder = [=](QWidget *modal) {
        return new WeightPadPanel(initial, unit, unitPrice, modal);
    };
    co_return co_await showCenteredModal<double>(context, builder, 380, tillDialogOptions(title));
}

QCoro::Task<std::optional<Json>> takePrepayment(QWidget *context, QString currency, qint64 total,
                                                bool roundTotals)
{
    const ModalBuilder builder = [=](QWidget *modal) {
        return new PrepaymentPanel(currency, total, roundTotals, modal);
    };
    co_return co_await showCenteredModal<Json>(context, builder, 420,
                                               tillDialogOptions(l().prepayment, 0.95));
}

QCoro::Task<std::optional<qint64>> pickBonusRedemption(QWidget *context, QString currency, qint64 maximum)
{
    // Formatted once for both the title and the redeem button, so the two show the same figure.
    const QString amount = formatMoneyWithCurrency(maximum, currency);
    const ModalBuilder builder = [=](QWidget *modal) { return bonusBody(modal, amount, maximum); };
    const ModalOptions options = tillDialogOptions(fmt(l().redeemUpTo, {{u"amount"_s, amount}}));
    co_return co_await showCenteredModal<qint64>(context, builder, 420, options);
}

QCoro::Task<std::optional<DiscountChoice>>
pickDiscount(QWidget *context, std::function<QString(int)> optionLabel,
             std::function<bool(int)> optionSelected,
             std::function<bool(const DiscountPreset &)> presetSelected,
             std::function<QString(const DiscountPreset &)> presetSubtitle, QList<DiscountPreset> presets,
             QString title)
{
    // The callbacks move into the look, which the builder then copies. What they refer to must
    // stay alive until the awaited dialog has ended.
    const DiscountChooserLook look{.optionLabel = std::move(optionLabel),
                                   .optionSelected = std::move(optionSelected),
                                   .presetSelected = std::move(presetSelected),
                                   .presetSubtitle = std::move(presetSubtitle)};
    const ModalBuilder builder = [presets, look](QWidget *modal) {
        return new DiscountChooser(presets, look, modal);
    };
    co_return co_await showCenteredModal<DiscountChoice>(context, builder, 520, tillDialogOptions(title));
}

QCoro::Task<std::optional<QDateTime>> pickTillDateTime(QWidget *context, QDateTime initial)
{
    // One clock reading serves both bounds, so the window keeps a fixed length. They are counted
    // in elapsed seconds: opened at noon UTC, the picker starts from noon UTC the day before.
    const QDateTime now = Clock::instance().now();
    co_return co_await pickDateTime(context, std::move(initial), now.addSecs(-86'400),
                                    now.addSecs(31'536'000));
}

} // namespace velk::till
