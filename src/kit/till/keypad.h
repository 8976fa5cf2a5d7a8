#pragma once

#include <QStringList>
#include <QWidget>

#include <functional>

#include "platform/namespaces.h"

class QAbstractButton;

namespace velk::kit {

// The till's keypad (payment, prepayment, number and weight entry): the keys
// in a grid of three columns, each a rounded tile with its label in large
// type; "C" and "⌫" on a darker tile, "C" in yellow. A tap plays the tap
// sound first, then hands the key's label on.
class Keypad : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kColumns = 3;

    Keypad(const QStringList &keys, std::function<void(const QString &)> onKey, int keyHeight = 64,
           int gap = 8, QWidget *parent = nullptr);

    QAbstractButton *key(const QString &label) const;

private:
    std::function<void(const QString &)> m_onKey;
};

} // namespace velk::kit
