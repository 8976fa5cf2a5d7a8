#pragma once

#include <QDate>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

#include "kit/screen_namespaces.h"

class QAbstractButton;
class QLabel;

namespace velk::kit {
class PressInk;
} // namespace velk::kit

namespace velk::office {

// The best-before day of a batch: "Не указан" with a calendar icon, or the
// day with a clear button. A tap picks a day between 1 January of last year
// and 1 January ten years on. The field never changes its day itself: it
// reports a picked day (none when cleared) and its owner sets it back.
class ExpiryDateField : public QWidget
{
    Q_OBJECT
public:
    using OnChanged = std::function<void(std::optional<QDate>)>;

    ExpiryDateField(std::optional<QDate> value, OnChanged onChanged, bool withLabel,
                    QWidget *parent = nullptr);

    std::optional<QDate> value() const { return m_value; }
    void setValue(std::optional<QDate> value);
    QString text() const;
    PressInk *tapArea() const { return m_ink; }
    // Shown only while there is a day.
    QAbstractButton *clearButton() const { return m_clear; }

    // The picker's bounds on a day: 1 January of the year before and of ten
    // years on, both selectable.
    static std::pair<QDate, QDate> pickBounds(QDate today);
    // Opens the picker on the day, or today, and reports what was picked.
    QCoro::Task<> pick();

private:
    std::optional<QDate> m_value;
    OnChanged m_onChanged;
    PressInk *m_ink = nullptr;
    QWidget *m_box = nullptr;
    QLabel *m_text = nullptr;
    QLabel *m_icon = nullptr;
    QAbstractButton *m_clear = nullptr;
};

} // namespace velk::office
