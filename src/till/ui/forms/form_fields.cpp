/*
 * Links each watched field's text changes to the subclass's refreshForm().
 */
#include "till/ui/forms/form_fields.h"

namespace velk::till {

FormField *FormFields::field(QWidget *form, const QString &hint, int maxLines, FormField::Keys keys)
{
    return new FormField(hint, maxLines, keys, form);
}

void FormFields::watch(QWidget *form, const QList<FormField *> &fields)
{
    // The lambda holds a bare `this`, so this object must outlive the connections.
    for (FormField *field : fields)
        QObject::connect(field, &FormField::textChanged, form, [this] { refreshForm(); });
}

} // namespace velk::till
