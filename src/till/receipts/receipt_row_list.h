#pragma once

#include "core/json.h"
#include "platform/namespaces.h"

#include <QAbstractListModel>
#include <QList>
#include <QString>

#include <optional>

namespace velk::i18n {
struct ToolsL;
} // namespace velk::i18n

namespace velk::till {

// The receipt rows of one shift as the list shows them, newest first. The
// rows are kept as the service gave them (shared, not copied); a row's texts
// are made when the view asks for them, so a shift of thousands of receipts
// shows as soon as the rows are set.
class ReceiptRowList : public QAbstractListModel
{
    Q_OBJECT
public:
    enum Role {
        // "№ " and the number.
        NumberRole = Qt::UserRole + 1,
        // Local "HH:mm"; empty when `createdAt` is absent or does not read.
        TimeRole,
        // The rounded total, a blank and the currency.
        AmountRole,
        // The fiscal chip's Fiscal kind as an int; absent without a status.
        FiscalRole,
        // The chip's text in the interface language.
        FiscalTextRole,
    };
    enum class Fiscal { Sent, Pending, Failed, Other };

    explicit ReceiptRowList(QObject *parent = nullptr);

    void setRows(QList<Json> rows, QString currency);
    const Json &row(int index) const { return m_rows[index]; }
    const QList<Json> &rows() const { return m_rows; }

    // The chip of a row; none without a `fiscalStatus`.
    static std::optional<Fiscal> fiscalOf(const Json &row);
    static QString fiscalText(const ToolsL &t, const Json &row);
    // The receipt's number: the one its paper carries (`receiptNumber`)
    // when the row has it, else the service's `number`; "" with neither.
    static QString number(const Json &row);
    static QString numberText(const Json &row);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    QList<Json> m_rows;
    QString m_currency;
};

} // namespace velk::till
