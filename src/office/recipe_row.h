#pragma once

#include "core/json.h"
#include "core/numbers/decimal.h"
#include "platform/namespaces.h"

#include <QList>
#include <QString>

namespace velk::office {

// One line of a recipe as a form edits it: the component, its quantity in
// the component's own unit, and the quantity's text as its field shows it.
// The key tells the line's field apart from the others for the form's life.
struct RecipeRow
{
    quint64 key = 0;
    QString componentId; // empty while none is chosen
    Decimal quantity;    // 0 for a new line and for text that is not a number
    QString quantityText;

    // A new line with no component and quantity 0, and an empty field.
    static RecipeRow blank();
    // A stored line. The base recipe shows a stored 0 as "0"; a size's own
    // recipe shows only a quantity above 0.
    static RecipeRow fromStored(const Json &row, bool showsZero);
    // A line of its own with this component and quantity.
    static RecipeRow made(const QString &componentId, const Decimal &quantity);

    // The field's text: the quantity follows it, 0 when it is not a number.
    void setQuantityText(const QString &text);
    // Sent and counted: a component and a quantity above 0.
    bool counts() const;
    Json toJson() const;
};

// The lines that count, as the request body sends them.
Json recipeBody(const QList<RecipeRow> &rows);
// The line with that key, or none.
RecipeRow *findRecipeRow(QList<RecipeRow> &rows, quint64 key);
// A key no line of the run has had.
quint64 nextRecipeKey();

} // namespace velk::office
