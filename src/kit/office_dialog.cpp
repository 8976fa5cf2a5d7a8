/*
 * Opens a centred modal in the office colours by wrapping the caller's builder, so that the body
 * it returns gets the office theme before the modal receives it.
 */
#include "kit/office_dialog.h"

namespace velk::kit {

RouteFuture openOfficeDialog(QWidget *context, ModalBuilder builder, const QString &title,
                             OfficeDialogOptions options)
{
    // Worked out from the context when the dialog opens and captured by value, so building the
    // card doesn't need the context's theme again.
    const Theme office = officeLightTheme(themeOf(context));
    ModalOptions modal{.title = title,
                       .backgroundColor = QColor::fromRgba(palette::officeSurface),
                       .foregroundColor = QColor::fromRgba(palette::officeText),
                       .maxHeightFactor = options.maxHeightFactor};
    return openCenteredModal(
        context,
        [builder = std::move(builder), office](QWidget *card) -> QWidget * {
            QWidget *body = builder ? builder(card) : nullptr;
            if (body)
                applyTheme(body, office);
            return body;
        },
        options.maxWidth, modal);
}

} // namespace velk::kit
