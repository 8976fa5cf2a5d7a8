#pragma once

#include "kit/screen_namespaces.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QAbstractButton;
class QLabel;

namespace velk::kitchen {

// One dish of the kitchen plan's table: its name (on a phone with a grey
// line of its category and the expected portions), the category and the
// expected portions where the table has those columns, and the portions to
// cook with a pencil. A manual value shows in blue with the reset button
// (and, wider than a phone, the "manual" mark). A tap anywhere but the reset
// edits the portions; a busy row is faded and takes no taps.
class KitchenPlanDishRow : public QWidget
{
    Q_OBJECT
public:
    struct Columns
    {
        bool phone = false;
        bool category = false; // the category column
    };
    struct Texts
    {
        QString name;
        QString category;
        QString expected;
        QString sub; // the phone's grey line; "" elsewhere
    };

    KitchenPlanDishRow(Columns columns, Texts texts, std::function<void()> onEdit,
                       std::function<void()> onReset, QWidget *parent = nullptr);

    // The portions shown, whether they were set by hand, and whether the
    // dish has a request out.
    void setState(int portions, bool manual, bool busy);

    QString name() const;
    QString portionsText() const;
    bool isManual() const { return m_manual; }
    bool isBusy() const { return m_busy; }
    QLabel *portionsLabel() const { return m_portions; }
    QLabel *manualMark() const { return m_mark; }
    QAbstractButton *resetButton() const { return m_reset; }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    std::function<void()> m_onEdit;
    QLabel *m_name = nullptr;
    QLabel *m_mark = nullptr;
    QAbstractButton *m_reset = nullptr;
    QLabel *m_portions = nullptr;
    bool m_manual = false;
    bool m_busy = false;
};

} // namespace velk::kitchen
