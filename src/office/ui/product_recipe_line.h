#pragma once

#include "kit/office/office_option.h"
#include "kit/screen_namespaces.h"
#include "office/recipe_row.h"

#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;

namespace velk::kit {
class OfficeIconButton;
class OfficeSearchPicker;
} // namespace velk::kit

namespace velk::office {

// One line of a recipe on the product form: the component picker, the
// quantity in the component's unit (three decimals) and a remove button.
// The line keeps its quantity field for the page's life; the form repaints
// it with setRow, which never touches the text being typed.
class ProductRecipeLine : public QWidget
{
    Q_OBJECT
public:
    struct Actions
    {
        std::function<void(const QString &componentId)> picked;
        std::function<void(const QString &text)> typed;
        std::function<void()> removed;
    };

    ProductRecipeLine(const RecipeRow &row, Actions actions, QWidget *parent = nullptr);

    // The picker's options and choice, and the unit after the quantity.
    void setRow(const RecipeRow &row, const QList<OfficeOption> &options, const QString &unit);
    void setPlace(const QString &prefix, qsizetype index);

    OfficeSearchPicker *picker() const { return m_picker; }
    QLineEdit *quantityEdit() const { return m_quantity; }
    OfficeIconButton *removeButton() const { return m_remove; }
    QLabel *unitLabel() const { return m_unit; }

private:
    Actions m_actions;
    OfficeSearchPicker *m_picker = nullptr;
    QLineEdit *m_quantity = nullptr;
    QLabel *m_unit = nullptr;
    OfficeIconButton *m_remove = nullptr;
};

} // namespace velk::office
