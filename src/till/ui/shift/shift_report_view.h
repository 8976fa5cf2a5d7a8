#pragma once

#include "kit/paper/slip_view.h"
#include "kit/screen_namespaces.h"
#include "printing/printer_settings.h"

#include <QStringList>
#include <QWidget>

#include <qcoro/qcorotask.h>

class QAbstractButton;

namespace velk::till {

// The body of the shift report window: the report on a white sheet as the
// paper shows it (the slip face at 14 px, smaller when the sheet would not
// fit the window, however narrow), and below it one print button that stays for as many
// prints as wanted. A printer failure is an error toast over the window.
class ShiftReportView : public QWidget
{
    Q_OBJECT
public:
    ShiftReportView(QStringList lines, int width, PrinterSettings settings, QWidget *parent = nullptr);

    QAbstractButton *printButton() const { return m_print; }
    // To the printer, as the print button does; a failure is the printer's
    // error toast over the window.
    QCoro::Task<> print();
    SlipView *slip() const { return m_slip; }

    static constexpr qreal kFacePx = 14;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    SlipView::Data slipData(qreal room) const;

    QStringList m_lines;
    int m_width = 0;
    int m_facePx = 0;
    PrinterSettings m_settings;
    SlipView *m_slip = nullptr;
    QAbstractButton *m_print = nullptr;
    bool m_printing = false;
};

// Shows the report lines in a centred window 480 wide with the title and a
// close button; completes when the window is closed. `width` is the lines'
// characters per line. `printAtOnce` (the Z report a closing promises)
// sends them to a configured printer as the window opens.
QCoro::Task<> showShiftReport(QWidget *context, QString title, QStringList lines, int width,
                              bool printAtOnce = false);

} // namespace velk::till
