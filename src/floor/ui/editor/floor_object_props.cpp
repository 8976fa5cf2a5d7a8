/*
 * Builds the property editor for one decor object. Each control's handler wraps the new value in a
 * small mutation and hands it to edit(), which forwards it to the change callback, so the panel
 * itself never writes to the object. Values flow back through setData(), which reads the object
 * afresh and updates every control except the label's text, which is filled in once by the
 * constructor. The object is held by plain pointer and must stay alive for as long as setData()
 * may be called.
 */
#include "floor/ui/editor/floor_object_props.h"

#include "floor/editor/e_obj.h"
#include "floor/editor/stepper_range.h"
#include "floor/ui/editor/floor_item_actions.h"
#include "floor/ui/editor/floor_rotation_controls.h"
#include "floor/ui/editor/floor_stepper.h"
#include "floor/ui/editor/floor_swatch.h"
#include "floor/ui/editor/floor_text_field.h"
#include "i18n/floor_editor_l.h"
#include "kit/flow_layout.h"
#include "kit/office/office_chip.h"
#include "kit/plain_label.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace velk::floor {

namespace {

// Shown for an object that has no font size of its own.
constexpr int kDefaultFont = 22;

// The colours offered, in order after "no colour".
const QStringList kSwatchColours = {
    QStringLiteral("#55555C"), QStringLiteral("#7DD3FC"), QStringLiteral("#C9A27A"),
    QStringLiteral("#2F855A"), QStringLiteral("#8B5E3C"), QStringLiteral("#6D28D9"),
    QStringLiteral("#0F766E"), QStringLiteral("#1D4ED8"), QStringLiteral("#B45309"),
    QStringLiteral("#BE123C"), QStringLiteral("#E5E7EB")};

// A label's direction as stored: none (automatic), 0 or 270.
const QList<std::optional<int>> kDirections = {std::nullopt, 0, 270};

// Tells whether a direction chip matches the stored value. Both 270 and 90 light the vertical
// chip, so a stored 90 is shown as vertical although the chip itself writes 270. Any other angle,
// such as 180, lights no chip, and an unset value lights only the automatic one.
bool directionShown(const std::optional<int> &stored, const std::optional<int> &chip)
{
    if (!chip)
        return !stored;
    if (*chip == 270)
        return stored == 270 || stored == 90;
    return stored == *chip;
}

// Stacks a heading over a row of controls; the new box takes over both, and the caller gives the
// box a parent by adding it to a layout.
QWidget *headed(QLabel *heading, QLayout *row)
{
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 8, 0, 0);
    column->setSpacing(6);
    column->addWidget(heading);
    column->addLayout(row);
    return box;
}

} // namespace

FloorObjectProps::FloorObjectProps(floor::EObj *object, Actions actions, QWidget *parent)
    : QWidget(parent)
    , m_object(object)
    , m_do(std::move(actions))
{
    // m_do is initialised before the handlers below are made; they capture this and reach the
    // callbacks through it at click time.
    setObjectName(QStringLiteral("floorObjectProps"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_label = new FloorTextField(object->label.value_or(QString()), [this](const QString &text) {
        // Spaces alone are no label; otherwise the text exactly as typed.
        edit([text](floor::EObj &o) {
            o.label = text.trimmed().isEmpty() ? std::nullopt : std::optional<QString>(text);
        });
    });
    m_label->editor()->setObjectName(QStringLiteral("objectLabel"));
    column->addWidget(m_label);
    column->addSpacing(8);

    m_width = new FloorStepper([this](int v) {
        // A shape that must stay square gets both sides in a single mutation, so 120 typed as
        // width makes it 120 by 120 and no uneven state lies between two edits.
        edit([v](floor::EObj &o) {
            o.width = v;
            if (o.keepsSquare())
                o.height = v;
        });
    });
    m_width->setObjectName(QStringLiteral("width"));
    m_height = new FloorStepper([this](int v) { edit([v](floor::EObj &o) { o.height = v; }); });
    m_height->setObjectName(QStringLiteral("height"));
    m_font = new FloorStepper([this](int v) { edit([v](floor::EObj &o) { o.fontSize = v; }); });
    m_font->setObjectName(QStringLiteral("font"));
    column->addWidget(m_width);
    column->addWidget(m_height);
    column->addWidget(m_font);
    column->addSpacing(8);
    m_rotation = new FloorRotationControls([this](int v) { edit([v](floor::EObj &o) { o.rotation = v; }); });
    column->addWidget(m_rotation);

    auto *chips = new FlowLayout(nullptr, 6);
    // Chips are appended in the order of kDirections, and setData() uses the same index for the
    // chip, its label and its direction, so the three lists must stay in step.
    for (const std::optional<int> &direction : kDirections) {
        auto *chip = new kit::OfficeChip(QString(), false);
        connect(chip, &QAbstractButton::clicked, this,
                [this, direction] { edit([direction](floor::EObj &o) { o.textRotation = direction; }); });
        chips->addWidget(chip);
        m_directions.append(chip);
    }
    m_directionHeading = plainLabel(QString(), 15, 600, 0xFFF2F2F7);
    column->addWidget(headed(m_directionHeading, chips));

    auto *swatches = new FlowLayout(nullptr, 8);
    // The leading empty entry becomes the swatch that clears the colour: its click stores no value
    // rather than some default colour.
    QList<std::optional<QString>> colours{std::nullopt};
    for (const QString &colour : kSwatchColours)
        colours.append(colour);
    for (const std::optional<QString> &colour : colours) {
        auto *swatch = new FloorSwatch(colour);
        connect(swatch, &QAbstractButton::clicked, this,
                [this, colour] { edit([colour](floor::EObj &o) { o.color = colour; }); });
        swatches->addWidget(swatch);
        m_swatches.append(swatch);
    }
    m_colourHeading = plainLabel(QString(), 15, 600, 0xFFF2F2F7);
    column->addWidget(headed(m_colourHeading, swatches));

    m_actions = new FloorItemActions({.remove = m_do.remove, .duplicate = m_do.duplicate, .unplace = {}});
    column->addWidget(m_actions);
}

// The one way out for changes from the controls above. The mutation is moved on to the callback,
// which decides when and how it is applied.
void FloorObjectProps::edit(std::function<void(floor::EObj &)> mutation)
{
    m_do.change(std::move(mutation));
}

void FloorObjectProps::setData(const FloorEditorL &t)
{
    const floor::EObj &object = *m_object;
    m_label->setLabel(t.label);
    m_width->setData(t.width, {floor::planUnits(object.width), 10, 10, 1000});
    // A circle has one measure, so its height stepper is hidden; the width handler sets the height
    // too when keepsSquare() holds.
    m_height->setVisible(object.kind != u"circle");
    m_height->setData(t.height, {floor::planUnits(object.height), 10, 10, 700});
    // The fallback is for display only: an object without a font size shows 22 and keeps its value
    // unset until the stepper is used.
    m_font->setData(t.font, {object.fontSize.value_or(kDefaultFont), 2, 10, 80});
    m_rotation->setData(t, object.rotation);

    m_directionHeading->setText(t.textDirection);
    // Same order as kDirections: automatic, horizontal (0), vertical (270).
    const QStringList directionLabels = {t.textAuto, t.textHorizontal, t.textVertical};
    for (qsizetype i = 0; i < m_directions.size(); ++i) {
        m_directions[i]->setText(directionLabels[i]);
        m_directions[i]->setSelected(directionShown(object.textRotation, kDirections[i]));
        m_directions[i]->updateGeometry();
    }
    m_colourHeading->setText(t.colour);
    // Only the very same text counts: "#7dd3fc" is no swatch's.
    for (FloorSwatch *swatch : std::as_const(m_swatches))
        swatch->setChosen(swatch->colour() == object.color);
    m_actions->setTexts(t);
}

} // namespace velk::floor
