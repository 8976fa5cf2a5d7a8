#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QString>

#include <optional>

#include "kit/screen_namespaces.h"

namespace velk::floor {

// One cell of "Все столы": a busy table's name on its colour, or an empty
// outlined cell with a plus, light when it can be tapped.
class TableCell : public QAbstractButton
{
    Q_OBJECT
public:
    explicit TableCell(QWidget *parent = nullptr);

    // `fill` none: an empty cell.
    void setData(const QString &name, std::optional<QColor> fill, QColor textColour, bool tappable);
    bool isEmptyCell() const { return !m_fill; }
    bool isTappable() const { return m_tappable; }
    std::optional<QColor> fill() const { return m_fill; }
    QColor textColour() const { return m_text; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::optional<QColor> m_fill;
    QColor m_text;
    bool m_tappable = false;
};

} // namespace velk::floor
