/*
 * Puts a yes/no question in a centred modal and turns the way it closes into a bool. confirmAction
 * wraps the request in a builder, which has confirmBody lay out the message over two equally wide
 * buttons. A click pops the route the button sits in with false or true, and the waiting coroutine
 * resumes with that value.
 */
#include "kit/confirm_action.h"

#include "i18n/l.h"
#include "kit/kit_button.h"
#include "kit/modal.h"
#include "kit/screen_places.h"
#include "kit/text_block.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <functional>

namespace velk::kit {

namespace {

constexpr int kGap = 12;

KitButton::Look confirmLook(QRgb fill)
{
    // fromRgba keeps the alpha byte, which building a QColor straight from the QRgb would drop:
    // 0x57787880 stays at alpha 0x57, 87 of 255, so about a third opaque.
    const QColor colour = QColor::fromRgba(fill);
    return {.kind = KitButton::Kind::Filled,
            .fill = colour,
            .label = tileTextOn(colour),
            .radius = 12,
            .minHeight = 60,
            .sidePadding = 16,
            .fontPx = 16,
            .fontWeight = 700};
}

// Buttons of a row share its width equally, whatever their labels.
void shareWidth(KitButton *button)
{
    // Changing a copy of the present policy leaves its vertical part and its flags as the button
    // set them. Ignored takes the label's width out of the layout's sums, so the equal stretch
    // factors alone decide.
    QSizePolicy policy = button->sizePolicy();
    policy.setHorizontalPolicy(QSizePolicy::Ignored);
    button->setSizePolicy(policy);
}

QWidget *confirmBody(QWidget *modal, const ConfirmRequest &request)
{
    auto *body = new QWidget(modal);
    body->setObjectName(QStringLiteral("confirmBody"));
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(20, 16, 20, 20);
    column->setSpacing(0);
    const QColor text = request.light ? atPercent(palette::officeText, 85) : atPercent(palette::tillText, 85);
    auto *message = new TextBlock(request.message, 16, 400, 1.35, text, body);
    message->setObjectName(QStringLiteral("confirmMessage"));
    column->addWidget(message);
    column->addSpacing(20);

    auto *row = new QHBoxLayout;
    row->setSpacing(kGap);
    auto *cancel = new KitButton(request.cancelLabel.value_or(l().cancel),
                                 confirmLook(request.light ? 0xFFEDEDF0 : 0x57787880), body);
    cancel->setObjectName(QStringLiteral("confirmCancel"));
    auto *confirm = new KitButton(
        request.confirmLabel, confirmLook(request.danger ? palette::destructive : palette::actionFill), body);
    confirm->setObjectName(QStringLiteral("confirmOk"));
    shareWidth(cancel);
    shareWidth(confirm);
    // The button is both the context and the captured pointer, so the connection ends with it and
    // the lambda cannot run on a deleted button.
    QObject::connect(cancel, &QAbstractButton::clicked, cancel,
                     [cancel] { Navigator::of(cancel)->popFromWith(cancel, false); });
    QObject::connect(confirm, &QAbstractButton::clicked, confirm,
                     [confirm] { Navigator::of(confirm)->popFromWith(confirm, true); });
    row->addWidget(cancel, 1);
    row->addWidget(confirm, 1);
    column->addLayout(row);
    new ScreenPlaces(body);
    return body;
}

} // namespace

// The request is taken by value because the coroutine is suspended while the modal is open, by
// when a caller's reference could be gone.
QCoro::Task<bool> confirmAction(QWidget *context, ConfirmRequest request)
{
    ModalOptions options{.title = request.title};
    if (request.light) {
        options.backgroundColor = QColor::fromRgba(palette::officeSurface);
        options.foregroundColor = QColor::fromRgba(palette::officeText);
    }
    // The builder is a local: a temporary std::function inside the co_await
    // expression is destroyed twice by this compiler.
    ModalBuilder builder = [request](QWidget *modal) { return confirmBody(modal, request); };
    auto answer = co_await showCenteredModal<bool>(context, builder, 480, options);
    // No value means the modal went away without either button, which counts as a no.
    co_return answer.value_or(false);
}

} // namespace velk::kit
