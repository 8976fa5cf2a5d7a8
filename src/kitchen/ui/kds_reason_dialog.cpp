/*
 * Asks for a reason in a centred modal and hands the answer to the coroutine waiting for it. The
 * preset buttons and the text field write into one shared KdsReasonChoice, and the highlight is
 * worked out from it after each change, so no button remembers whether it is chosen. The confirm
 * button closes the modal with the choice's result.
 */
#include "kitchen/ui/kds_reason_dialog.h"

#include "i18n/floor_l.h"
#include "kit/fonts.h"
#include "kit/kit_button.h"
#include "kit/modal.h"
#include "kit/navigator.h"
#include "kit/theme.h"
#include "kitchen/display/kds_reason_choice.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <memory>

namespace velk::kitchen {

namespace {

constexpr int kReasonWidth = 420;

KitButton::Look reasonPresetLook(bool chosen)
{
    // Only the fill and the font weight tell a chosen preset from the others; the size stays, so
    // the column does not jump.
    return {.kind = KitButton::Kind::Filled,
            .fill = chosen ? QColor::fromRgba(palette::actionFill) : QColor::fromRgba(palette::officeOutline),
            .label = Qt::white,
            .radius = 10,
            .minHeight = 48,
            .fontPx = 16,
            .fontWeight = chosen ? 600 : 400};
}

} // namespace

// Widgets made here without a parent get the body as theirs when the layout takes them, and are
// deleted with it.
QWidget *kdsReasonBody(QWidget *modal, const QString &subtitle, const QString &confirm)
{
    const FloorL &t = floorL();
    auto *body = new QWidget(modal);
    body->setObjectName(QStringLiteral("kdsReason"));
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(20, 4, 20, 20);
    column->setSpacing(10);
    auto *sub = new QLabel(subtitle);
    sub->setObjectName(QStringLiteral("reasonSubtitle"));
    sub->setTextFormat(Qt::PlainText);
    sub->setWordWrap(true);
    sub->setFont(kit::font(14));
    QPalette grey = sub->palette();
    grey.setColor(QPalette::WindowText, QColor::fromRgba(palette::officeSecondary));
    sub->setPalette(grey);
    column->addWidget(sub);

    // Shared pointers, because the handlers below run long after this function has returned. The
    // state is freed when the buttons and the field, which own those handlers through their
    // connections, are gone.
    auto choice = std::make_shared<KdsReasonChoice>();
    auto presets = std::make_shared<QList<KitButton *>>();
    // The chosen preset is highlighted; typing chooses none of them.
    const auto mark = [presets, choice] {
        // A preset counts as chosen when its label equals the current choice, so the labels must
        // stay exactly the strings that pick() was given.
        for (KitButton *preset : *presets)
            preset->setLook(reasonPresetLook(preset->text() == choice->choice()));
    };
    for (const QString &reason : KdsReasonChoice::presets()) {
        auto *preset = new KitButton(reason, reasonPresetLook(false));
        preset->setObjectName(QStringLiteral("reasonPreset"));
        presets->append(preset);
        column->addWidget(preset);
        QObject::connect(preset, &QAbstractButton::clicked, preset, [preset, choice, mark] {
            choice->pick(preset->text());
            mark();
        });
    }
    auto *field = new QLineEdit;
    field->setObjectName(QStringLiteral("reasonField"));
    field->setPlaceholderText(t.ownReason);
    field->setClearButtonEnabled(true);
    field->setMinimumHeight(44);
    field->setFont(kit::font(16));
    // textEdited comes from the user's edits only, not from setText().
    QObject::connect(field, &QLineEdit::textEdited, field, [choice, mark](const QString &text) {
        choice->type(text);
        mark();
    });
    // The clear button empties the field without an edit: the choice goes too.
    QObject::connect(field, &QLineEdit::textChanged, field, [choice, mark](const QString &text) {
        // Deleting the last character by hand ends up here as well.
        if (text.isEmpty()) {
            choice->clear();
            mark();
        }
    });
    column->addWidget(field);

    auto *button = new KitButton(confirm, {.kind = KitButton::Kind::Filled,
                                           .fill = QColor::fromRgba(palette::destructive),
                                           .label = Qt::white,
                                           .minHeight = 52,
                                           .fontPx = 17});
    button->setObjectName(QStringLiteral("reasonConfirm"));
    QObject::connect(button, &QAbstractButton::clicked, button, [button, choice] {
        // The navigator is looked up at the click; a body shown outside one, on its own, simply
        // does nothing.
        if (Navigator *navigator = Navigator::of(button))
            navigator->popFromWith(button, choice->result());
    });
    column->addSpacing(4);
    column->addWidget(button);
    return body;
}

// The strings are taken by value so that the coroutine owns them while it is suspended; references
// could outlive the caller's temporaries.
QCoro::Task<std::optional<QString>> pickKdsReason(QWidget *context, QString title, QString subtitle,
                                                  QString confirm)
{
    ModalBuilder builder = [subtitle, confirm](QWidget *modal) {
        return kdsReasonBody(modal, subtitle, confirm);
    };
    ModalOptions options{.title = title,
                         .backgroundColor = QColor::fromRgba(palette::officeSurface),
                         .foregroundColor = QColor::fromRgba(palette::officeText)};
    co_return co_await showCenteredModal<QString>(context, std::move(builder), kReasonWidth,
                                                  std::move(options));
}

} // namespace velk::kitchen
