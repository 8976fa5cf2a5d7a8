/*
 * Builds the form for one category and closes it with the values to save or a request to delete.
 * Edits of the fields pass through follow() and setColour(), which keep the notes, swatches, photo
 * and Save button in step with the members. The cooking time and photo widgets exist only for an
 * existing category and stay null for a new one, so later code tests for them. Upload and removal
 * of the photo run as coroutines apart from saving; they share m_photoBusy, and check that the
 * form still exists after each wait.
 */
#include "office/ui/category_dialog.h"

#include "core/service/api_rejected.h"
#include "core/service/menu_setup_requests.h"
#include "i18n/menu_categories_l.h"
#include "i18n/string_table.h"
#include "kit/colour_picker.h"
#include "kit/flow_layout.h"
#include "kit/icons.h"
#include "kit/kit_button.h"
#include "kit/navigator.h"
#include "kit/office/office_field.h"
#include "kit/office/office_form_columns.h"
#include "kit/office/settings_controls.h"
#include "kit/picture_file_picker.h"
#include "kit/plain_label.h"
#include "kit/screen_log.h"
#include "kit/theme.h"
#include "office/category_tree.h"
#include "office/ui/category_photo_preview.h"
#include "office/ui/category_swatch.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QVBoxLayout>

#include <stdexcept>

namespace velk::office {

namespace {

constexpr QChar kNoEntry{0xe14b};
constexpr QChar kColourize{0xe3b8};

// Plain text keeps a category name or a service message containing markup from being rendered as
// rich text.
QLabel *noteLabel(const QString &text, QRgb colour, QWidget *parent)
{
    QLabel *label = kit::wrappedLabel(text, 13, 400, colour, parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

// A missing count is taken as zero. Without a row the answer is false, so a new category gets no
// Delete button.
bool isEmptyCategory(const std::optional<Json> &row)
{
    return row && CategoryTree::whole(*row, "productCount").value_or(0) == 0 &&
           CategoryTree::whole(*row, "subcategoryCount").value_or(0) == 0;
}

// No colour at all is not custom: it belongs to the first swatch, not the last.
bool isCustom(const std::optional<QString> &colour)
{
    return colour && !CategoryTree::isPaletteColour(*colour);
}

} // namespace

// The base is initialised first, so its options read setup before it is moved into m_setup. The
// functions handed over capture this and use members that are not ready yet, so they may run only
// once this constructor is done.
CategoryDialog::CategoryDialog(Setup setup, QWidget *parent)
    : kit::OfficeFormPage(
          {.snapshot =
               [this] {
                   // The values stand in a fixed order so that two snapshots can be compared.
                   // Texts are trimmed, so an added trailing space is no change, and the photo is
                   // left out because it is written at once rather than by Save.
                   Json list = Json::array();
                   list.push_back(m_name->text().trimmed().toStdString());
                   list.push_back(m_colour ? Json(m_colour->toStdString()) : Json());
                   list.push_back(m_cook ? m_cook->text().trimmed().toStdString() : std::string());
                   list.push_back(m_parentId ? Json(m_parentId->toStdString()) : Json());
                   return Snapshot::fromJson(list);
               },
           .title = setup.title,
           .saveLabel = menuCategoriesL().save,
           // Delete closes at once, without a question: only a
           // category without products and subgroups offers it.
           .deleteLabel = isEmptyCategory(setup.row) ? std::optional(menuCategoriesL().remove) : std::nullopt,
           .onDelete = isEmptyCategory(setup.row) ? std::function<void()>([this] {
               if (auto *navigator = kit::Navigator::of(this))
                   navigator->popFromWith(this, CategoryEditResult{.remove = true});
           })
                                                  : std::function<void()>(),
           .backLabel = menuCategoriesL().cancel},
          new QWidget, parent)
    , m_setup(std::move(setup))
{
    setObjectName(QStringLiteral("categoryDialog"));
    const MenuCategoriesL &t = menuCategoriesL();
    const std::optional<Json> &row = m_setup.row;
    if (row) {
        m_products = CategoryTree::whole(*row, "productCount").value_or(0);
        m_subgroups = CategoryTree::whole(*row, "subcategoryCount").value_or(0);
        m_colour = CategoryTree::optText(*row, "color");
        m_parentId = CategoryTree::optText(*row, "parentId");
        m_image = CategoryTree::optText(*row, "image");
        // Stays empty when the row has no cooking time. result() compares the field with this text
        // to tell whether it was edited.
        if (const auto minutes = CategoryTree::whole(*row, "cookTimeMinutes"))
            m_initialCook = QString::number(*minutes);
    } else {
        // A new category starts with the default stripe and with the parent its opener chose,
        // which may be none.
        m_colour = CategoryTree::defaultColour();
        m_parentId = m_setup.parentId;
    }

    QWidget *content = body();
    QList<QWidget *> left;
    m_name = kit::settingsLineEdit(QString(), content);
    m_name->setObjectName(QStringLiteral("categoryName"));
    if (row)
        m_name->setText(CategoryTree::text(*row, "name"));
    left.append(new kit::OfficeField(t.name, kit::settingsFieldWithClear(m_name, content), content));
    // Connected only after the text is set: follow() uses m_inherit, which is created further down
    // and is still null here. The cooking time and the parent list keep the same order for the
    // same reason.
    connect(m_name, &QLineEdit::textChanged, this, &CategoryDialog::follow);

    if (row) {
        m_cook = kit::settingsLineEdit(t.cookHint, content);
        m_cook->setObjectName(QStringLiteral("categoryCook"));
        m_cook->setInputMethodHints(Qt::ImhDigitsOnly);
        // The input hint only steers on-screen keyboards; the validator is what keeps other
        // characters out. An empty field also passes, so the time can be cleared.
        m_cook->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_cook));
        m_cook->setText(m_initialCook);
        left.append(new kit::OfficeField(t.cookTime, kit::settingsFieldWithClear(m_cook, content), content));
        connect(m_cook, &QLineEdit::textChanged, this, &CategoryDialog::follow);

        auto *photo = new QWidget(content);
        auto *photoColumn = new QVBoxLayout(photo);
        photoColumn->setContentsMargins(0, 0, 0, 0);
        auto *photoRow = new QHBoxLayout;
        photoRow->setSpacing(12);
        m_preview = new CategoryPhotoPreview(photo);
        photoRow->addWidget(m_preview);
        m_upload = kit::settingsOutlinedButton(photo);
        m_upload->setObjectName(QStringLiteral("categoryUpload"));
        connect(m_upload, &QAbstractButton::clicked, this, [this] { uploadImage(); });
        photoRow->addWidget(m_upload);
        m_remove = new kit::KitButton(t.removePhoto,
                                      {.kind = kit::KitButton::Kind::Text,
                                       .label = kit::rgba(kit::palette::accent),
                                       .sidePadding = 8,
                                       .fontPx = 15},
                                      photo);
        m_remove->setObjectName(QStringLiteral("categoryRemovePhoto"));
        connect(m_remove, &QAbstractButton::clicked, this, [this] { removeImage(); });
        photoRow->addWidget(m_remove);
        photoRow->addStretch(1);
        photoColumn->addLayout(photoRow);
        m_photoError = noteLabel(QString(), kit::palette::error, photo);
        m_photoError->setObjectName(QStringLiteral("categoryPhotoError"));
        photoColumn->addWidget(m_photoError);
        left.append(new kit::OfficeField(t.photo, photo, content));
    }

    if (!m_setup.choices.isEmpty()) {
        // A group that has subgroups cannot be put under another one: a note takes the place of
        // the list, m_parents stays null, and result() answers no parent.
        if (hasSubgroups()) {
            QLabel *why = noteLabel(t.hasSubgroups, kit::palette::officeSecondary, content);
            why->setObjectName(QStringLiteral("categoryHasSubgroups"));
            left.append(new kit::OfficeField(t.parent, why, content));
        } else {
            m_parents = kit::settingsDropDown(content);
            m_parents->setObjectName(QStringLiteral("categoryParent"));
            // The top level carries a null value, which the handler below turns into no parent.
            m_parents->addItem(t.topLevel, QVariant());
            // Index 0 is the top level, which also shows if the parent is not among the choices. A
            // match takes the index just added: the second choice makes the count 3, so current
            // becomes 2.
            int current = 0;
            for (const Choice &choice : m_setup.choices) {
                // Line breaks in a name become spaces, so that each group keeps to one line of the
                // list.
                m_parents->addItem(QString(choice.name).replace(u'\n', u' '), choice.id);
                if (m_parentId == choice.id)
                    current = m_parents->count() - 1;
            }
            m_parents->setCurrentIndex(current);
            connect(m_parents, &QComboBox::currentIndexChanged, this, [this](int index) {
                const QVariant id = m_parents->itemData(index);
                m_parentId = id.isNull() ? std::nullopt : std::optional<QString>(id.toString());
                follow();
            });
            left.append(new kit::OfficeField(t.parent, m_parents, content));
        }
    }

    QList<QWidget *> right;
    auto *colours = new QWidget(content);
    auto *colourColumn = new QVBoxLayout(colours);
    colourColumn->setContentsMargins(0, 0, 0, 0);
    colourColumn->setSpacing(10);
    m_inherit = noteLabel(QString(), kit::palette::officeSecondary, colours);
    m_inherit->setObjectName(QStringLiteral("categoryInherits"));
    colourColumn->addWidget(m_inherit);
    auto *swatchRow = new QWidget(colours);
    auto *flow = new kit::FlowLayout(swatchRow, 10);
    auto addSwatch = [&](std::optional<QRgb> fill, QChar icon, std::function<void()> onTap) {
        auto *swatch = new CategorySwatch(fill, icon, swatchRow);
        connect(swatch, &QAbstractButton::clicked, this, std::move(onTap));
        flow->addWidget(swatch);
        m_swatches.append(swatch);
    };
    // setColour() finds swatches by position: this one at 0, palette colour i at i + 1, the custom
    // one last. Adding or moving a swatch means changing it too.
    addSwatch(std::nullopt, kNoEntry, [this] { setColour(std::nullopt); });
    for (const QString &colour : CategoryTree::palette())
        addSwatch(CategoryTree::hex(colour), QChar(), [this, colour] { setColour(colour); });
    addSwatch(std::nullopt, kColourize, [this] { pickCustomColour(); });
    colourColumn->addWidget(swatchRow);
    right.append(new kit::OfficeField(t.stripe, colours, content));
    if (row && m_products > 0)
        right.append(noteLabel(fmt(t.moveProducts, {{QStringLiteral("count"), QString::number(m_products)}}),
                               kit::palette::officeSecondary, content));
    if (row && m_subgroups > 0)
        right.append(
            noteLabel(fmt(t.moveSubgroups, {{QStringLiteral("count"), QString::number(m_subgroups)}}),
                      kit::palette::officeSecondary, content));

    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new kit::OfficeFormColumns(left, right));

    // Must come after all the widgets are built, since it reaches the swatches, the photo preview
    // and the inherit note.
    setColour(m_colour);
    showPhoto();
    follow();
    if (!row) {
        // Waits for the event loop, because the form is not yet on a page while it is being
        // constructed. The pointer guards against the field being gone by then.
        QTimer::singleShot(0, m_name, [edit = QPointer<QLineEdit>(m_name)] {
            if (edit)
                edit->setFocus();
        });
    }
}

// Takes over the dialog in either case: without a navigator it is deleted here and the answer is
// empty, so the caller must not use the pointer afterwards.
QCoro::Task<std::optional<CategoryEditResult>> CategoryDialog::open(QWidget *context, CategoryDialog *dialog)
{
    kit::Navigator *navigator = kit::Navigator::of(context);
    if (!navigator) {
        delete dialog;
        co_return std::nullopt;
    }
    co_return co_await navigator->push<CategoryEditResult>(dialog);
}

// cookTimeEdited lets the caller tell an untouched time from a changed one: with "15" at first,
// "15" gives false, while "20" or an emptied field gives true. A new category has no such field,
// so both texts are empty and it gives false.
CategoryEditResult CategoryDialog::result() const
{
    const QString cook = m_cook ? m_cook->text() : QString();
    return {.name = m_name->text().trimmed(),
            .color = m_colour,
            .cookTimeMinutes = CategoryTree::cookMinutes(cook),
            .cookTimeEdited = cook.trimmed() != m_initialCook,
            .parentId = hasSubgroups() ? std::nullopt : m_parentId,
            .remove = false};
}

// Runs after a change of name, cooking time, parent or colour, so that Save is offered anew each
// time.
void CategoryDialog::follow()
{
    const MenuCategoriesL &t = menuCategoriesL();
    std::optional<QString> parentName;
    for (const Choice &choice : m_setup.choices) {
        // An empty m_parentId equals no id, so a top-level category finds no name and the note
        // stays hidden.
        if (m_parentId == choice.id)
            parentName = choice.name;
    }
    m_inherit->setVisible(parentName.has_value());
    if (parentName)
        m_inherit->setText(fmt(t.inherits, {{QStringLiteral("parent"), *parentName}}));
    offerSave(!m_name->text().trimmed().isEmpty(), this, [this] { save(); });
}

void CategoryDialog::save()
{
    // Checked here as well as in follow(), so a blank name cannot leave the form whichever way
    // save() is reached.
    if (m_name->text().trimmed().isEmpty())
        return;
    const CategoryEditResult answer = result();
    qCInfo(lcScreen).noquote() << "category form saves:" << answer.name;
    if (auto *navigator = kit::Navigator::of(this))
        navigator->popFromWith(this, answer);
}

// The one place that changes the colour once the form is built; it updates the marks, the photo
// tile and the notes together.
void CategoryDialog::setColour(std::optional<QString> colour)
{
    m_colour = std::move(colour);
    const bool custom = isCustom(m_colour);
    m_swatches[0]->setMarked(!m_colour);
    for (qsizetype i = 0; i < CategoryTree::palette().size(); ++i) {
        // Letter case is ignored, so a stored colour written in the other case still marks its
        // swatch.
        const bool marked =
            m_colour && CategoryTree::palette()[i].compare(*m_colour, Qt::CaseInsensitive) == 0;
        CategorySwatch *swatch = m_swatches[i + 1];
        // The fill is handed back unchanged; only the check icon comes or goes.
        swatch->setFill(swatch->fill(), marked ? kit::icon::check : QChar());
        swatch->setMarked(marked);
    }
    CategorySwatch *last = m_swatches.last();
    // The last swatch shows the custom colour as its fill and loses it again once a palette colour
    // or none is chosen.
    last->setFill(custom ? std::optional<QRgb>(CategoryTree::hex(m_colour)) : std::nullopt, kColourize);
    last->setMarked(custom);
    showPhoto();
    follow();
}

void CategoryDialog::showPhoto()
{
    // The preview and both buttons are created together, so this one test covers all three.
    if (!m_preview)
        return;
    const MenuCategoriesL &t = menuCategoriesL();
    // The colour goes along because the tile is filled with it when there is no picture.
    m_preview->setPicture(m_image, CategoryTree::hex(m_colour));
    m_preview->setBusy(m_photoBusy);
    m_upload->setText(m_image ? t.replace : t.upload);
    m_upload->setEnabled(!m_photoBusy);
    m_remove->setVisible(m_image.has_value());
    m_remove->setEnabled(!m_photoBusy);
}

QCoro::Task<> CategoryDialog::pickCustomColour()
{
    QPointer self(this);
    // The dialog opens on the present custom colour, but on the default one when a palette colour
    // or none is set.
    const QString start = isCustom(m_colour) ? *m_colour : CategoryTree::defaultColour();
    const QColor initial = QColor::fromRgba(CategoryTree::hex(start));
    const QString title = menuCategoriesL().customColour;
    const QString choose = menuCategoriesL().choose;
    const std::optional<QColor> picked = co_await kit::pickColour(this, initial, title, choose);
    if (!self || !picked)
        co_return;
    self->setColour(CategoryTree::colorHex(picked->rgba()));
}

QCoro::Task<> CategoryDialog::uploadImage()
{
    QPointer self(this);
    // A new category has no id yet for a photo to be stored under, so the upload ends here.
    const QString categoryId = m_setup.row ? CategoryTree::text(*m_setup.row, "id") : QString();
    if (categoryId.isEmpty() || m_photoBusy)
        co_return;
    const QStringList extensions = kit::kPictureExtensions;
    const std::optional<QString> path = co_await kit::PictureFilePicker::instance().pick(this, extensions);
    if (!self || !path)
        co_return;
    // Set only after a file was picked, so cancelling the picker leaves nothing to undo.
    m_photoBusy = true;
    m_photoError->clear();
    showPhoto();
    // A file the kit refuses (too large, unreadable) fails like a lost upload.
    const std::optional<kit::PickedPicture> picked = kit::readPictureFile(*path);
    QString failure;
    try {
        if (!picked)
            throw std::runtime_error("picture file refused");
        MenuSetupRequests api(m_setup.api);
        // The picture, name and user id are copied into locals, which live in the coroutine frame
        // and so outlast the form if it closes during the upload.
        const QByteArray bytes = picked->bytes;
        const QString name = picked->name;
        const QString userId = m_setup.userId;
        const std::optional<QString> image =
            co_await api.uploadCategoryImage(bytes, categoryId, name, userId);
        if (!self)
            co_return;
        // The address comes from the service's answer; if that is empty, the tile goes back to its
        // plain colour.
        m_image = image;
        if (m_setup.onPictureChanged)
            m_setup.onPictureChanged();
    } catch (const ApiRejected &refused) {
        // A refusal by the service is shown in its own words, other failures with the general
        // message.
        failure = refused.text();
    } catch (const std::exception &) {
        failure = menuCategoriesL().uploadFailed;
    }
    // Reached after success and failure alike. An upload that threw may also have outlived the
    // form, so the check is needed again before members are used.
    if (!self)
        co_return;
    m_photoBusy = false;
    // After success the text is empty, which leaves the error line blank.
    m_photoError->setText(failure);
    showPhoto();
}

// Follows the same course as uploadImage() without the file step, and the shared busy flag keeps
// the two from overlapping.
QCoro::Task<> CategoryDialog::removeImage()
{
    QPointer self(this);
    const QString categoryId = m_setup.row ? CategoryTree::text(*m_setup.row, "id") : QString();
    if (categoryId.isEmpty() || m_photoBusy)
        co_return;
    m_photoBusy = true;
    m_photoError->clear();
    showPhoto();
    QString failure;
    try {
        MenuSetupRequests api(m_setup.api);
        const QString userId = m_setup.userId;
        co_await api.clearCategoryImage(categoryId, userId);
        if (!self)
            co_return;
        // Cleared only once the service has answered, so a failed removal leaves the photo on
        // show.
        m_image.reset();
        if (m_setup.onPictureChanged)
            m_setup.onPictureChanged();
    } catch (const ApiRejected &refused) {
        failure = refused.text();
    } catch (const std::exception &) {
        failure = menuCategoriesL().removeFailed;
    }
    if (!self)
        co_return;
    m_photoBusy = false;
    m_photoError->setText(failure);
    showPhoto();
}

} // namespace velk::office
