#pragma once

#include <QAbstractButton>
#include <QChar>

namespace velk::inline ui {

// An outlined button of the floor editor's dark strips: an icon and a text.
// `round` gives it the ends of a chip (the add-hall chip).
class FloorToolButton : public QAbstractButton
{
    Q_OBJECT
public:
    FloorToolButton(QChar icon, const QString &text, bool round = false, QWidget *parent = nullptr);

    void setIcon(QChar icon);
    QChar icon() const { return m_icon; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QChar m_icon;
    bool m_round;
};

} // namespace velk::inline ui
