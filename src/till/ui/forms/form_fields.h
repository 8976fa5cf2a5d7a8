#pragma once

#include "kit/screen_namespaces.h"
#include "kit/till/form_field.h"

#include <QList>

namespace velk::till {

// What the till's forms (customer search, delivery, banquet, text entry)
// share: their text fields, and the watch that re-evaluates the form after
// every change of a watched field's text, in place, so that validity and
// button labels follow the typing.
class FormFields
{
public:
    virtual ~FormFields() = default;

protected:
    // A field of the form, in 15-point type with the form decoration.
    static FormField *field(QWidget *form, const QString &hint, int maxLines = 1,
                            FormField::Keys keys = FormField::Keys::Text);
    // The connections live as long as `form`.
    void watch(QWidget *form, const QList<FormField *> &fields);
    // Brings the form's buttons and texts in line with its fields.
    virtual void refreshForm() = 0;
};

} // namespace velk::till
