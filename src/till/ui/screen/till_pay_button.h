#pragma once

#include <QAbstractButton>

#include <functional>
#include <optional>

#include "kit/screen_namespaces.h"

namespace velk::till {

// The bottom bar's pay button: "КАССА" over the amount due with its currency,
// both shrunk together to fit; blue, greyed without an action.
class TillPayButton : public QAbstractButton
{
    Q_OBJECT
public:
    explicit TillPayButton(QWidget *parent = nullptr);

    void setData(qint64 due, const QString &currency, std::function<void()> onTap);
    // The widest the button may be (none: as wide as its text wants) and
    // whether the caption keeps 12 (a slot width set) or 22 at each side.
    void setBounds(std::optional<int> maxWidth, bool slotted);

    QString amountText() const { return m_amount; }
    bool isActive() const { return bool(m_onTap); }
    // The width it asks for: the amount at 20 extra-bold on one line plus
    // 44 and 4, capped at the bound (rowFor's pay width).
    int payWidth() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_amount;
    std::function<void()> m_onTap;
    std::optional<int> m_maxWidth;
    bool m_slotted = false;
};

} // namespace velk::till
