#pragma once

#include "core/menu/menu_sales.h"
#include "core/order_model.h"
#include "platform/namespaces.h"

#include <QList>
#include <QString>

#include <optional>

namespace velk::till {

// The order panel as data: every text, mark and enabled state it shows for
// one state of the till, worked out without widgets. The panel compares one
// view with the next and touches only what changed.
struct OrderPanelView
{
    struct Inputs
    {
        const TillOrder *order = nullptr;
        QString currency;
        QString cashierName;
        std::optional<QString> selectedLine;
        int currentGuest = 1;
        std::optional<int> currentCourse;
        bool hasTables = false;
        // The floor's table picker can be opened: without it the table tool
        // is drawn disabled.
        bool tablePicker = true;
        bool loyaltyOn = false;
        QList<SalesAggregator> aggregators;
        QString language;
    };

    enum class Tool { Guest, Course, Table, Loyalty, Mix, Hold };
    struct ToolButton
    {
        Tool tool = Tool::Guest;
        QString label;
        bool highlighted = false;
        bool enabled = true;
        bool operator==(const ToolButton &) const = default;
    };

    struct ChannelChip
    {
        QString objectName; // "channel-<key>", "channel-direct"
        QString label;
        std::optional<QString> key; // none: the direct channel
        bool selected = false;
        bool operator==(const ChannelChip &) const = default;
    };

    enum class MetaIcon { None, Clock, Badge, Table, People, Gift, Delivery };
    enum class MetaAction { None, GuestCount, Loyalty };
    struct Meta
    {
        MetaIcon icon = MetaIcon::None;
        QString text;
        MetaAction action = MetaAction::None;
        bool priority = false; // bold yellow
        bool operator==(const Meta &) const = default;
    };

    struct GuestHeader
    {
        int guest = 1;
        QString title;
        QString note; // "сюда добавляются", "пусто" or nothing
        bool current = false;
        bool closable = false;
        bool operator==(const GuestHeader &) const = default;
    };

    struct LineRow
    {
        QString id;
        QString qty; // empty for a weighed line, which shows a scale
        bool weighed = false;
        QString title;
        QString weight;    // "0,500 кг × 100 = 50"
        QString details;   // modifiers and «note»
        QString discount;  // "−10%"
        QString priceRule; // "Цена: {name}"
        QString promotion; // "Подарок · name" or "Акция · name"
        bool gift = false;
        QString course; // "2-й курс"
        QString amount;
        QString struck; // the amount before promotion and discount, or nothing
        bool selected = false;
        bool operator==(const LineRow &) const = default;
    };

    // A guest header, or a line row.
    struct Entry
    {
        std::optional<GuestHeader> header;
        std::optional<LineRow> line;
        bool operator==(const Entry &) const = default;
    };

    enum class TotalKind { Subtotal, Promotion, Discount, Deposit };
    struct TotalRow
    {
        TotalKind kind = TotalKind::Subtotal;
        QString label;
        QString amount;
        bool operator==(const TotalRow &) const = default;
    };

    QList<ToolButton> tools;
    QString channelCaption;
    QList<ChannelChip> channels; // empty: no channel row
    QString orderName;
    QList<Meta> metas;
    bool clearable = false;
    QList<Entry> entries;
    QString emptyText; // set only while the order has no lines
    QList<TotalRow> totals;
    QString totalLabel;
    QString total;
    bool lineActions = false;

    static OrderPanelView of(const Inputs &inputs);
    // One line's row; `selected` as the till holds it.
    static LineRow rowOf(const OrderLine &line, bool selected, const QString &language);
};

} // namespace velk::till
