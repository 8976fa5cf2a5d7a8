/*
 * Edits one size scale through a draft: typing in a field writes straight into m_draft and then
 * calls follow(), and the overrides in the header answer the base form's fields() and isValid()
 * from that same draft. Each size row is bound to its entry by index alone, so rows and entries
 * must stay in the same order. Adding a size appends a single row, while removing one throws the
 * rows away and builds them again from the draft.
 */
#include "office/ui/size_scale_form.h"

#include "i18n/size_scales_l.h"
#include "i18n/string_table.h"
#include "kit/icons.h"
#include "kit/kit_button.h"
#include "kit/office/office_field.h"
#include "kit/office/office_form_columns.h"
#include "kit/office/office_icon_button.h"
#include "kit/office/settings_controls.h"
#include "kit/plain_label.h"
#include "kit/screen_places.h"
#include "kit/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace velk::office {

// The base class is initialised before m_draft, so its titles and has_value() still see the row
// that m_draft then moves away.
SizeScaleForm::SizeScaleForm(std::optional<Json> row, QWidget *parent)
    : OfficeEditorForm({.title = row ? sizeScalesL().editTitle : sizeScalesL().newTitle,
                        .save = sizeScalesL().save,
                        .remove = sizeScalesL().remove,
                        .back = sizeScalesL().cancel},
                       row.has_value(), parent)
    , m_draft(std::move(row))
{
    setObjectName(QStringLiteral("sizeScaleForm"));
    // The prefix takes in both a size field, scaleSize-0, and its cross, scaleSizeRemove-0.
    new ScreenPlaces(this, QStringLiteral("size scale form"), [](const QString &name) {
        return name == u"scaleName" || name == u"formSave" || name == u"scaleAddSize" ||
               name.startsWith(u"scaleSize");
    });
    const SizeScalesL &t = sizeScalesL();
    QWidget *content = body();

    m_name = settingsLineEdit(t.nameHint, content);
    m_name->setObjectName(QStringLiteral("scaleName"));
    m_name->setMaxLength(SizeScaleDraft::kNameLimit);
    m_name->setText(m_draft.name);
    auto *nameField = new OfficeField(t.nameLabel, m_name, content);
    QLabel *explanation = wrappedLabel(t.explanation, 12, 400, palette::officeSecondary, content);

    m_sizesBox = new QWidget(content);
    m_sizesColumn = new QVBoxLayout(m_sizesBox);
    m_sizesColumn->setContentsMargins(0, 0, 0, 0);
    m_sizesColumn->setSpacing(8);
    auto *add = new KitButton(
        t.size, {.kind = KitButton::Kind::Text, .label = rgba(palette::actionFill), .icon = kit::icon::add},
        content);
    add->setObjectName(QStringLiteral("scaleAddSize"));
    connect(add, &QAbstractButton::clicked, this, &SizeScaleForm::addSize);
    auto *addLine = new QWidget(content);
    auto *addRow = new QHBoxLayout(addLine);
    addRow->setContentsMargins(0, 0, 0, 0);
    addRow->addWidget(add);
    addRow->addStretch(1);

    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(
        new OfficeFormColumns({nameField, explanation}, {m_sizesBox, addLine}, std::nullopt, t.sizes));

    // Connected after the stored name is set, so filling the field does not run follow() before
    // the size rows exist.
    connect(m_name, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_draft.name = text;
        follow();
    });
    rebuildSizes();
    follow();

    // Only a new scale puts the cursor in the name. The zero timer waits for the event loop,
    // because the form is still being built here, and the field may be gone by then.
    if (!m_draft.row()) {
        QTimer::singleShot(0, m_name, [edit = QPointer<QLineEdit>(m_name)] {
            if (edit)
                edit->setFocus();
        });
    }
}

// Reads the layout and not the children of m_sizesBox: rows taken out by rebuildSizes() stay
// children until their delayed deletion, but leave the layout at once.
QList<QLineEdit *> SizeScaleForm::sizeEdits() const
{
    QList<QLineEdit *> edits;
    for (int i = 0; i < m_sizesColumn->count(); ++i) {
        if (QWidget *row = m_sizesColumn->itemAt(i)->widget())
            edits.append(row->findChild<QLineEdit *>());
    }
    return edits;
}

// Builds only the new row, so the other fields keep their cursor and selection. With three entries
// before the call, the new row gets index 3.
void SizeScaleForm::addSize()
{
    m_draft.addEntry();
    const qsizetype index = m_draft.entries().size() - 1;
    QWidget *row = sizeRow(index);
    m_sizesColumn->addWidget(row);
    if (auto *edit = row->findChild<QLineEdit *>())
        edit->setFocus();
    follow();
}

// The rows after the removed one hold indexes that are now one too high. Of rows 0, 1 and 2,
// removing 1 makes the last entry number 1, so the rows must be rebuilt before anyone types again.
void SizeScaleForm::removeSize(qsizetype index)
{
    m_draft.removeEntry(index);
    rebuildSizes();
    follow();
}

void SizeScaleForm::rebuildSizes()
{
    while (QLayoutItem *item = m_sizesColumn->takeAt(0)) {
        if (QWidget *row = item->widget()) {
            row->hide();
            // The call can come from the clicked signal of the cross inside this very row, so
            // deleting it at once would destroy the sender while its signal is running.
            row->deleteLater();
        }
        // takeAt() hands over the layout item, and deleting it leaves the widget alone.
        delete item;
    }
    for (qsizetype i = 0; i < m_draft.entries().size(); ++i)
        m_sizesColumn->addWidget(sizeRow(i));
}

// The index is fixed in the object names and in both handlers when the row is made; it must be a
// valid entry, and the row is good only until an earlier entry goes.
QWidget *SizeScaleForm::sizeRow(qsizetype index)
{
    auto *row = new QWidget(m_sizesBox);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    QLineEdit *edit = settingsLineEdit(sizeScalesL().sizeHint, row);
    edit->setObjectName(QStringLiteral("scaleSize-%1").arg(index));
    edit->setMaxLength(SizeScaleDraft::kSizeLimit);
    edit->setText(m_draft.entries()[index].name);
    auto *remove = new OfficeIconButton(kit::icon::close, 18, rgba(palette::officeSecondary), 18, row);
    remove->setObjectName(QStringLiteral("scaleSizeRemove-%1").arg(index));
    line->addWidget(edit, 1);
    line->addWidget(remove);
    connect(edit, &QLineEdit::textChanged, this, [this, index](const QString &text) {
        m_draft.setEntryName(index, text);
        follow();
    });
    connect(remove, &QAbstractButton::clicked, this, [this, index] { removeSize(index); });
    return row;
}

ConfirmRequest SizeScaleForm::deleteQuestion() const
{
    const SizeScalesL &t = sizeScalesL();
    // The name as typed, spaces and all.
    return {.title = fmt(t.removeQuestion, {{QStringLiteral("name"), m_name->text()}}),
            .message = t.removeNote,
            .confirmLabel = t.remove,
            .cancelLabel = t.cancel};
}

} // namespace velk::office
