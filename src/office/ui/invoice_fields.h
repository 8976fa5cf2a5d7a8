#pragma once

#include <QDate>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>

#include "kit/screen_namespaces.h"

class QBoxLayout;
class QLineEdit;

namespace velk::kit {
class OfficePickerField;
} // namespace velk::kit

namespace velk::office {

// The supplier's invoice of a purchase order: its number (at most 64
// characters) and its day, picked between 1 January 2020 and 1 January
// 2100. From 420 wide the day stands 190 wide at the number's end, else
// under it.
class InvoiceFields : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kRowWidth = 420;
    static constexpr int kDateWidth = 190;

    InvoiceFields(const QString &number, QDate date, QWidget *parent = nullptr);

    QLineEdit *numberEdit() const { return m_number; }
    OfficePickerField *dateField() const { return m_date; }
    QDate date() const { return m_day; }
    void setDate(QDate date);
    bool inOneRow() const { return m_oneRow; }

    // Opens the picker on the day shown; a picked day is shown and reported.
    QCoro::Task<> pick();

Q_SIGNALS:
    void changed();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void place();

    QLineEdit *m_number = nullptr;
    OfficePickerField *m_date = nullptr;
    QWidget *m_dateBox = nullptr;
    QBoxLayout *m_layout = nullptr;
    QDate m_day;
    bool m_oneRow = true;
};

} // namespace velk::office
