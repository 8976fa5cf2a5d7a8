/*
 * Shows a slip's lines in a modal and prints them from there. showSlipPreview builds the modal's
 * body and waits until the modal closes; the print button starts printFromPreview, which runs
 * beside that wait. The two share only a guarded pointer to the modal and copies of the settings
 * and lines. A successful print pops the modal, and that ends the wait.
 */
#include "till/ui/receipts/slip_preview.h"

#include "i18n/l.h"
#include "kit/icons.h"
#include "kit/modal.h"
#include "kit/navigator.h"
#include "kit/paper/slip_view.h"
#include "kit/till/primary_button.h"
#include "kit/toast_handle.h"
#include "printing/printer_exception.h"
#include "printing/receipt_printer.h"
#include "sync/offline_store.h"

#include <QPalette>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace velk::till {

namespace {

// The arguments come by value because the coroutine goes on after the button's click handler has
// returned. The modal may be closed while the printer works, so it is tested after the wait, and
// neither toast nor pop is attempted once it is gone.
QCoro::Task<> printFromPreview(QPointer<QWidget> modal, PrinterSettings settings, QStringList lines)
{
    try {
        co_await ReceiptPrinter::printLines(settings, lines, OfflineStore::instance().menu());
    } catch (const PrinterException &e) {
        if (modal)
            showVelkToast(modal, e.message(), ToastKind::Error);
        co_return;
    }
    if (modal) {
        if (Navigator *navigator = Navigator::of(modal))
            navigator->popFromWith(modal.data(), true);
    }
}

} // namespace

QCoro::Task<> showSlipPreview(QWidget *context, QString title, QStringList lines, PrinterSettings settings,
                              std::optional<QString> buttonLabel)
{
    const QString label = buttonLabel.value_or(settings.configured() ? l().print : l().printerNotSet);
    const ModalBuilder build = [lines, settings, label](QWidget *modal) -> QWidget * {
        auto *body = new QWidget(modal);
        body->setObjectName(QStringLiteral("slip-preview"));
        auto *column = new QVBoxLayout(body);
        column->setContentsMargins(16, 8, 16, 16);
        column->setSpacing(12);

        auto *scroll = new QScrollArea(body);
        scroll->setWidgetResizable(true);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setFrameShape(QFrame::NoFrame);
        auto *paper = new QWidget;
        paper->setAutoFillBackground(true);
        // Fixed colours keep the slip black on white whatever palette the surrounding modal has.
        QPalette white = paper->palette();
        white.setColor(QPalette::Window, Qt::white);
        white.setColor(QPalette::WindowText, Qt::black);
        paper->setPalette(white);
        auto *paperColumn = new QVBoxLayout(paper);
        paperColumn->setContentsMargins(12, 12, 12, 12);
        auto *slip =
            new SlipView(SlipView::Data{.lines = lines, .width = settings.width, .softWrap = true}, paper);
        paperColumn->addWidget(slip);
        // The stretch takes the spare height, so a short slip sits at the top of the paper.
        paperColumn->addStretch(1);
        scroll->setWidget(paper);
        column->addWidget(scroll, 1);

        QPointer<QWidget> modalGuard(modal);
        auto *print = new PrimaryButton(
            label, [modalGuard, settings, lines] { printFromPreview(modalGuard, settings, lines); });
        print->setObjectName(QStringLiteral("slip-print"));
        KitButton::Look look = print->look();
        look.icon = icon::print;
        print->setLook(look);
        column->addWidget(print);
        return body;
    };
    ModalOptions options;
    options.title = title;
    options.maxHeightFactor = 0.9;
    co_await showCenteredModal<bool>(context, build, 460, options);
}

} // namespace velk::till
