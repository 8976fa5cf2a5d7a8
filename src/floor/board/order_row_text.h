#pragma once

#include "core/json.h"
#include "core/numbers/format.h"
#include "floor/board/board_tag.h"
#include "floor/board/row_timing.h"
#include "platform/namespaces.h"

#include <QDateTime>
#include <QString>

#include <memory>
#include <optional>

namespace velk::core {
struct Menu;
} // namespace velk::core

namespace velk::floor {

// How the orders board writes an order row and an amount: for one menu (its
// currency, tables, products and aggregators, none before the first sync),
// one interface language and one moment. Made afresh at every repaint, so
// the clock-driven columns move on with it.
class OrderRowText
{
public:
    OrderRowText(std::shared_ptr<const Menu> menu, QString language, QDateTime now);

    // A JSON number as minor units, half away from zero; anything else is 0.
    static qint64 money(const Json &value);
    // The key's value of an object as money (0 when absent).
    static qint64 money(const Json &object, const char *key);
    // Spaces become no-break spaces, so an amount stays on one line.
    static QString nb(QString text);
    // Minutes as "-m:ss", rounded to whole seconds: 12.5 -> "12:30".
    static QString fmtRemain(double minutes);
    // The text with its {amount} filled by the minor units on one line:
    // "внесено 20 000".
    static QString withAmount(const QString &text, qint64 minor);

    const QString &currency() const { return m_currency; }
    // formatMoney, a space and the currency.
    QString amount(qint64 minor) const;

    QString where(const Json &order) const;
    // The label of the order's sales channel; none for the till's own.
    std::optional<QString> channel(const Json &order) const;
    QString itemsLine(const Json &order) const;
    // One item: its quantity prefix, "½ " for a half portion when asked,
    // and its name.
    QString itemText(const Json &item, bool halfPortion) const;
    RowTiming timing(const Json &order) const;
    BoardTag statusTag(const Json &order) const;
    // The row's stripe: yellow for priority, else red once overdue, else none.
    std::optional<QRgb> stripe(const Json &order) const;
    // "к оплате …" in yellow while unpaid, "Оплачен" in green once paid.
    BoardTag paymentLine(const Json &order) const;
    // A table's name in the menu; empty when the menu has none by that id.
    QString tableName(const QString &tableId) const;
    // The menu product's name and sale unit (for weighed goods), or none.
    struct Product
    {
        QString name;
        std::optional<QString> unit;
    };
    std::optional<Product> product(const QString &productId) const;
    const QString &language() const { return m_language; }
    const QDateTime &now() const { return m_now; }
    // The unit names of the language, for quantity prefixes.
    UnitTexts units() const;

private:
    std::shared_ptr<const Menu> m_menu;
    QString m_language;
    QDateTime m_now;
    QString m_currency;
};

} // namespace velk::floor
