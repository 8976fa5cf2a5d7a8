/*
 * Shows one till message in a centred modal. showMessageDetail takes the title and the colours for
 * the modal and passes a builder that wraps a MessageDetailSheet, with the time and the text, in a
 * dialog body. Both read the message through TillMessage::from, and officeLook chooses between the
 * office and till palettes.
 */
#include "office/ui/message_detail_sheet.h"

#include "core/numbers/format.h"
#include "kit/modal.h"
#include "kit/office_dialog_body.h"
#include "kit/plain_label.h"
#include "kit/text_block.h"
#include "kit/theme.h"
#include "office/till_message.h"

#include <QLabel>
#include <QVBoxLayout>

namespace velk::office {

namespace {

constexpr int kWidth = 440;

} // namespace

MessageDetailSheet::MessageDetailSheet(const Json &message, bool officeLook, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("messageDetail"));
    const TillMessage shown = TillMessage::from(message);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    // Without a creation time no label is made and m_time stays null, so users of timeLabel must
    // check it.
    if (shown.createdAt) {
        m_time = plainLabel(fmtDateTime(*shown.createdAt), 12, 400,
                            officeLook ? palette::officeSecondary : palette::tillSecondary, this);
        column->addWidget(m_time);
    }
    m_body = new TextBlock(shown.body, 16, 400, 1.4,
                           rgba(officeLook ? palette::officeText : palette::tillText), this);
    column->addWidget(m_body);
}

QCoro::Task<> showMessageDetail(QWidget *context, Json message, bool officeLook)
{
    ModalOptions options;
    options.title = TillMessage::from(message).title;
    options.showClose = true;
    // In the till look the modal keeps the default colours of ModalOptions.
    if (officeLook) {
        options.backgroundColor = rgba(palette::officeSurface);
        options.foregroundColor = rgba(palette::officeText);
    }
    // The builder holds its own copies of the message and the look.
    const ModalBuilder build = [message, officeLook](QWidget *modal) -> QWidget * {
        return new OfficeDialogBody(new MessageDetailSheet(message, officeLook), nullptr, modal);
    };
    co_await showCenteredModal<bool>(context, build, kWidth, options);
}

} // namespace velk::office
