/*
 * Shows a finished list of report lines as a white paper slip in a modal and sends the same lines
 * to the receipt printer. The face is chosen so that the full paper width fits the space: once
 * when the view is built and again whenever the scroll area's viewport is resized. Printing can be
 * started by the button or by showShiftReport itself while it builds the window, and both go
 * through print(), which lets one job run at a time.
 */
#include "till/ui/shift/shift_report_view.h"

#include "i18n/l.h"
#include "kit/fonts.h"
#include "kit/icons.h"
#include "kit/kit_button.h"
#include "kit/modal.h"
#include "kit/paper/slip_view.h"
#include "kit/plain_label.h"
#include "kit/theme.h"
#include "kit/toast_handle.h"
#include "printing/printer_exception.h"
#include "printing/receipt_printer.h"
#include "sync/offline_store.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace velk::till {

namespace {

constexpr int kModalWidth = 480;
constexpr int kSheetPadding = 12;
constexpr int kBodyPadding = 16;

// The slip face at 14 px, or the size at which `width` characters fit in
// `room` pixels.
QFont reportFace(int width, qreal room)
{
    // A row of zeros stands for the widest line, which relies on a face whose characters are
    // equally wide.
    QFont face = SlipView::defaultStyle();
    face.setPixelSize(int(ShiftReportView::kFacePx));
    const qreal paper = QFontMetricsF(face).horizontalAdvance(QString(width, u'0'));
    // Scaled in proportion and cut down to whole pixels, so rounding does not widen the line
    // again. If 48 characters take 480 px at size 14 and the room is 424, then 14 * 424 / 480 is
    // 12.4 and the face becomes 12. It never goes below 6, even where the line would need less.
    if (paper > room)
        face.setPixelSize(qMax(6, int(ShiftReportView::kFacePx * room / paper)));
    return face;
}

} // namespace

ShiftReportView::ShiftReportView(QStringList lines, int width, PrinterSettings settings, QWidget *parent)
    : QWidget(parent)
    , m_lines(std::move(lines))
    , m_width(width)
    , m_settings(std::move(settings))
{
    setObjectName(QStringLiteral("shiftReport"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(kBodyPadding, 0, kBodyPadding, kBodyPadding);
    column->setSpacing(12);

    auto *sheet = new QWidget;
    sheet->setObjectName(QStringLiteral("reportSheet"));
    // Without this the widget would not paint its Window colour, and the sheet would not be white.
    // Both colours are fixed, so the slip looks like paper under any theme.
    sheet->setAutoFillBackground(true);
    QPalette paper = sheet->palette();
    paper.setColor(QPalette::Window, Qt::white);
    paper.setColor(QPalette::WindowText, Qt::black);
    sheet->setPalette(paper);
    auto *sheetColumn = new QVBoxLayout(sheet);
    sheetColumn->setContentsMargins(kSheetPadding, kSheetPadding, kSheetPadding, kSheetPadding);
    // The first fit assumes the full modal: 480 - 2 * (16 + 12) leaves 424 px for the slip.
    SlipView::Data data = slipData(kModalWidth - 2 * (kBodyPadding + kSheetPadding));
    // Must be read before `data` is moved into the slip on the next line. The event filter
    // compares later fits with this size.
    m_facePx = data.style.pixelSize();
    m_slip = new SlipView(std::move(data));
    sheetColumn->addWidget(m_slip, 0, Qt::AlignLeading | Qt::AlignTop);
    sheetColumn->addStretch(1);

    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("reportScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    // Lets the sheet follow the viewport's width, which is the width the event filter fits the
    // face to.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(sheet);
    // A window narrower than the modal's width leaves less room: the face
    // shrinks with it, as nothing scrolls sideways to the amounts.
    scroll->viewport()->installEventFilter(this);
    column->addWidget(scroll, 1);

    const QColor accent = rgba(palette::accent);
    auto *button =
        new KitButton(QString(), {.kind = KitButton::Kind::Filled, .fill = accent, .minHeight = 56}, this);
    button->setObjectName(QStringLiteral("printReport"));
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    button->setFixedHeight(56);
    // The icon and the label sit in a layout on the button, whose own text stays empty.
    auto *row = new QHBoxLayout(button);
    row->setContentsMargins(16, 0, 16, 0);
    row->setSpacing(8);
    row->addStretch(1);
    QLabel *icon = iconLabel(kit::icon::print, 22, 0xFFFFFFFF, button);
    QLabel *label =
        plainLabel(m_settings.configured() ? l().print : l().printerNotSet, 16, 700, 0xFFFFFFFF, button);
    label->setObjectName(QStringLiteral("printLabel"));
    for (QLabel *part : {icon, label}) {
        // The parts cover the button, so they must let mouse events through or a click on them
        // would not press it.
        part->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(part);
    }
    row->addStretch(1);
    // With no text of its own the button would have no name for assistive tools, so it borrows the
    // label's.
    button->setAccessibleName(label->text());
    connect(button, &QAbstractButton::clicked, this, [this] { print(); });
    m_print = button;
    column->addWidget(button);
}

// The first build and each refit both take their data from here, so they differ only in the face.
SlipView::Data ShiftReportView::slipData(qreal room) const
{
    return {.lines = m_lines, .width = m_width, .style = reportFace(m_width, room), .softWrap = false};
}

bool ShiftReportView::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize) {
        // The filter is installed on the viewport alone, hence the cast. The widget already has
        // its new width when the event arrives: a viewport of 400 px leaves 376 for the slip.
        SlipView::Data fitted = slipData(static_cast<QWidget *>(watched)->width() - 2 * kSheetPadding);
        // The slip is given new data only when the whole-pixel size changes, so small resizes cost
        // just the measuring.
        if (fitted.style.pixelSize() != m_facePx) {
            m_facePx = fitted.style.pixelSize();
            m_slip->setData(std::move(fitted));
        }
    }
    // The event is passed on, as the filter only watches; swallowing it would keep the viewport
    // from handling its own resize.
    return QWidget::eventFilter(watched, event);
}

// Printing never closes the window: the report can go to paper again.
QCoro::Task<> ShiftReportView::print()
{
    // Disabling the button is not enough on its own, because showShiftReport calls this directly
    // as well.
    if (m_printing)
        co_return;
    QPointer<ShiftReportView> self(this);
    m_printing = true;
    // Held while the printer has the job, which ends within the printer's
    // time limits whatever it does: printed, or failed and said why.
    m_print->setEnabled(false);
    try {
        co_await ReceiptPrinter::printLines(m_settings, m_lines, OfflineStore::instance().menu());
    } catch (const PrinterException &failure) {
        if (self)
            showVelkToast(self, failure.message(), ToastKind::Error);
    }
    // The window may be closed while the job runs; the printer finishes, but the members below are
    // gone.
    if (!self)
        co_return;
    m_printing = false;
    m_print->setEnabled(true);
}

QCoro::Task<> showShiftReport(QWidget *context, QString title, QStringList lines, int width, bool printAtOnce)
{
    const PrinterSettings settings = PrinterSettings::load();
    // Everything is captured by value, so the builder holds its own lines and settings and does
    // not depend on this frame.
    const ModalBuilder builder = [=](QWidget *modal) {
        auto *view = new ShiftReportView(lines, width, settings, modal);
        // Started without waiting, so the window opens while the job runs and a failure can be
        // shown over it. With no printer configured nothing is sent, and the button's label says
        // that none is set.
        if (printAtOnce && settings.configured())
            view->print();
        return view;
    };
    const ModalOptions options{.title = title, .showClose = true, .maxHeightFactor = 0.92};
    // Resumes when the modal is closed, so a caller awaiting this function goes on only after the
    // user has dismissed the report.
    co_await showCenteredModal<bool>(context, builder, kModalWidth, options);
}

} // namespace velk::till
