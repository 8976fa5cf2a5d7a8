#pragma once

#include <QAbstractButton>

#include <optional>

#include "kit/screen_namespaces.h"

namespace velk::floor {

// One round colour of the object panel, 32 px across: filled with its
// colour, or grey with a block sign for "no colour"; a thick blue ring when
// it is the object's colour.
class FloorSwatch : public QAbstractButton
{
    Q_OBJECT
public:
    explicit FloorSwatch(std::optional<QString> colour, QWidget *parent = nullptr);

    const std::optional<QString> &colour() const { return m_colour; }
    void setChosen(bool chosen);
    bool isChosen() const { return m_chosen; }
    QSize sizeHint() const override { return {32, 32}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::optional<QString> m_colour;
    bool m_chosen = false;
};

} // namespace velk::floor
