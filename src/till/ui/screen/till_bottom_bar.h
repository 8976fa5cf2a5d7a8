#pragma once

#include "kit/screen_namespaces.h"
#include "till/bar/till_bar_button.h"
#include "till/bar/till_bar_inputs.h"

#include <QList>
#include <QMap>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>

namespace velk::kit {
class BarButton;
class EdgeFadeScroll;
} // namespace velk::kit

namespace velk::till {

class TillPayButton;

// The till's bottom bar: "Назад", the row of action buttons, and the pay
// button with the amount due. Below 600 wide it keeps as many buttons as fit
// and puts the rest behind "Ещё", whose sheet shows them as tiles; from 600
// every button stays and the row scrolls sideways. It holds no state of its
// own: the till gives it its inputs after every change, and it updates its
// buttons in place.
class TillBottomBar : public QWidget
{
    Q_OBJECT
public:
    using Action = TillBarButton::Action;

    explicit TillBottomBar(QWidget *parent = nullptr);

    // The till's answers to a tap.
    std::function<void()> onBack;
    std::function<void()> onPay;
    std::function<void(Action)> onAction;

    void setData(const TillBarInputs &inputs);
    const TillBarInputs &inputs() const { return m_inputs; }

    // The buttons in the row and those behind "Ещё", as laid out now.
    QList<TillBarButton> rowButtons() const;
    QList<TillBarButton> heldButtons() const;
    BarButton *button(Action action) const { return m_buttons.value(action); }
    BarButton *moreButton() const { return m_more; }
    BarButton *backButton() const { return m_back; }
    // None while the user may not take payments.
    TillPayButton *payButton() const;

    // The "Ещё" sheet; a tile's tap closes it and then runs the action.
    QCoro::Task<> openMore();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void relayout();
    int screenWidth() const;
    void run(Action action);

    TillBarInputs m_inputs;
    QList<TillBarButton> m_all;
    int m_kept = 0;
    QString m_loggedRow;
    BarButton *m_back = nullptr;
    EdgeFadeScroll *m_row = nullptr;
    QMap<Action, BarButton *> m_buttons;
    BarButton *m_more = nullptr;
    TillPayButton *m_pay = nullptr;
};

} // namespace velk::till
