/*
 * Builds and runs the page that edits one product, with the draft as the one record of what has
 * been entered. Each control is filled from the draft first and connected afterwards, so filling
 * writes nothing back. A choice that affects other controls changes the draft and then calls
 * repaint(), which sets visibility and selection from the draft and ends in follow(). Two
 * coroutines, the photo upload and the component fetch, can outlive the page, so they check a
 * QPointer after each wait before touching it.
 */
#include "office/ui/product_form.h"

#include "core/menu/menu.h"
#include "core/numbers/digits_input_rule.h"
#include "core/numbers/format.h"
#include "core/numbers/grouped_decimal_input_formatter.h"
#include "core/numbers/money_input_formatter.h"
#include "core/service/api_rejected.h"
#include "core/service/menu_setup_requests.h"
#include "i18n/l.h"
#include "i18n/products_l.h"
#include "i18n/string_table.h"
#include "kit/fonts.h"
#include "kit/formatted_line_edit.h"
#include "kit/icons.h"
#include "kit/navigator.h"
#include "kit/office/office_field.h"
#include "kit/office/office_form_columns.h"
#include "kit/office/office_option.h"
#include "kit/office/office_segments.h"
#include "kit/office/office_toggle_chips.h"
#include "kit/office/settings_controls.h"
#include "kit/picture_file_picker.h"
#include "kit/plain_label.h"
#include "kit/screen_places.h"
#include "kit/theme.h"
#include "kit/toggle_switch.h"
#include "office/stock_captions.h"
#include "office/ui/product_photo_tile.h"
#include "office/ui/product_recipe_section.h"
#include "office/ui/product_sizes_section.h"
#include "sync/offline_store.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QResizeEvent>
#include <QTimer>
#include <QVBoxLayout>

namespace velk::office {

namespace {

constexpr int kIkpuDigits = 17;

// Pieces are answered here from the products' own strings; other units go to unitLabel(). The four
// captions are matched by position, so their order of kg, g, l, ml matters.
QString unitText(const QString &unit)
{
    if (unit == u"pcs")
        return productsL().pieces;
    return unitLabel(unit, {l().unitKg, l().unitG, l().unitL, l().unitMl});
}

// The text is set before the caller attaches a formatter or connects textChanged, so the initial
// value does not come back to the draft as an edit.
QLineEdit *textEdit(const QString &name, const QString &text, const QString &hint, QWidget *parent)
{
    QLineEdit *edit = settingsLineEdit(hint, parent);
    edit->setObjectName(name);
    edit->setText(text);
    return edit;
}

// The result is an OfficeField behind a plain QWidget pointer. Callers that later hide the whole
// field, caption included, cast it back.
QWidget *captioned(const QString &caption, QLineEdit *edit, QWidget *parent)
{
    return new OfficeField(caption, settingsFieldWithClear(edit, parent), parent);
}

// A switch with its label and, under it, a small grey line.
QWidget *switchWithSubtitle(const QString &label, ToggleSwitch *toggle, QLabel *subtitle, QWidget *parent)
{
    // One box holds both the switch row and the subtitle, so hiding the returned widget hides the
    // two together.
    auto *box = new QWidget(parent);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    column->addWidget(settingsSwitchRow(label, toggle, box));
    subtitle->setParent(box);
    column->addWidget(subtitle);
    return box;
}

// Gives an empty list both when the store has no menu and when the menu has no stations;
// stationField() treats the two alike.
QStringList stationNames()
{
    QStringList names;
    if (const auto menu = OfflineStore::instance().menu()) {
        for (const KitchenStationConfig &station : menu->kitchenStations)
            names.append(station.name);
    }
    return names;
}

} // namespace

// The base is built first and reads the title and the row from `request` before it is moved away.
// After that the draft has to be built from m_request, not from the emptied parameter, and
// m_request must stay declared before m_draft in the class.
ProductForm::ProductForm(ProductFormRequest request, QWidget *parent)
    : OfficeEditorForm({.title = request.title,
                        .save = productsL().save,
                        .remove = productsL().deleteLabel,
                        .back = productsL().cancel,
                        .maxWidth = 1280},
                       request.row.has_value(), parent)
    , m_request(std::move(request))
    , m_draft(m_request)
{
    setObjectName(QStringLiteral("productForm"));
    // The filter goes by object name: a new control on this page passes it only if its name starts
    // with "product".
    new ScreenPlaces(this, QStringLiteral("product form"),
                     [](const QString &name) { return name.startsWith(u"product") || name == u"formSave"; });
    QWidget *content = body();
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    // The order in which the two cards are built is not fixed by the language, so neither builder
    // may use the other's widgets. Both must be done before repaint(), which uses widgets of both
    // cards without null checks.
    column->addWidget(new OfficeFormColumns({buildFirstCard(content)}, {buildSecondCard(content)}));
    repaint();
    showPhoto();

    if (!m_draft.stored()) {
        // Only a new product starts with the cursor in its name. The zero delay puts this off
        // until control is back in the event loop, since the page is not yet on screen while its
        // constructor runs.
        QTimer::singleShot(0, m_name, [edit = QPointer<QLineEdit>(m_name)] {
            if (edit)
                edit->setFocus();
        });
    }
}

QCoro::Task<std::optional<OfficeEditResult>> ProductForm::open(QWidget *context, ProductFormRequest request)
{
    co_return co_await OfficeEditorForm::open(context, new ProductForm(std::move(request)));
}

// Makes the goods-only and dish-only fields whatever the type is; repaint() decides which of them
// show. That way a change of type needs no rebuilding and typed text survives it.
QWidget *ProductForm::buildFirstCard(QWidget *content)
{
    const ProductsL &t = productsL();
    auto *card = new QWidget(content);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    // Name and category beside the photo.
    m_name = textEdit(QStringLiteral("productName"), m_draft.name, QString(), card);
    m_category = settingsDropDown(card);
    m_category->setObjectName(QStringLiteral("productCategory"));
    // A category with a parent is marked by a dash, so a child "Soups" reads "- Soups". The order
    // is the request's own, and the id travels as item data because captions need not be unique.
    for (const MenuCategory &category : m_request.categories) {
        const QString caption = category.name.text(QStringLiteral("ru"));
        m_category->addItem(category.parentId ? QStringLiteral("- ") + caption : caption, category.id);
    }
    // Index -1 leaves the box blank. That happens with no category, and also when the draft's id
    // is not in the list; the draft then keeps its id until the user picks another.
    m_category->setCurrentIndex(m_draft.categoryId ? m_category->findData(*m_draft.categoryId) : -1);
    auto *nameAndCategory = new QVBoxLayout;
    nameAndCategory->setSpacing(12);
    nameAndCategory->addWidget(captioned(t.name, m_name, card));
    nameAndCategory->addWidget(new OfficeField(t.category, m_category, card));
    nameAndCategory->addStretch(1);
    m_photo = new ProductPhotoTile(card);
    auto *top = new QHBoxLayout;
    top->setSpacing(16);
    top->addLayout(nameAndCategory, 1);
    top->addWidget(m_photo, 0, Qt::AlignTop);
    column->addLayout(top);
    m_uploadError = wrappedLabel(QString(), 12, 400, palette::error, card);
    m_uploadError->setObjectName(QStringLiteral("productUploadError"));
    column->addWidget(m_uploadError);

    m_type = new OfficeSegments(
        {{QStringLiteral("dish"), t.dish}, {QStringLiteral("goods"), t.goods}}, m_draft.type(),
        [this](const QVariant &chosen) { setType(chosen.toString()); }, card);
    m_type->setObjectName(QStringLiteral("productType"));
    column->addWidget(new OfficeField(t.type, m_type, card));
    m_typeWarning = wrappedLabel(QString(), 13, 400, palette::warning, card);
    m_typeWarning->setObjectName(QStringLiteral("productTypeWarning"));
    column->addWidget(m_typeWarning);

    m_price = textEdit(QStringLiteral("productPrice"), m_draft.price, QString(), card);
    m_price->setInputMethodHints(Qt::ImhDigitsOnly);
    FormattedLineEdit::attach(m_price, std::make_shared<MoneyInputFormatter>());
    column->addWidget(captioned(t.price, m_price, card));

    // The choices are asked for once, here. Later repaints change which unit is selected, not
    // which ones are offered.
    QList<OfficeOption> units;
    for (const QString &unit : m_draft.unitChoices())
        units.append({unit, unitText(unit)});
    m_unit = new OfficeSegments(
        units, m_draft.unit, [this](const QVariant &chosen) { setUnit(chosen.toString()); }, card);
    m_unit->setObjectName(QStringLiteral("productUnit"));
    m_unitField = new OfficeField(t.unit, m_unit, card);
    column->addWidget(m_unitField);
    // This warning has one fixed text, so repaint() only shows or hides it; the type warning above
    // has its text set there as well.
    m_unitWarning = wrappedLabel(t.unitWarning, 13, 400, palette::warning, card);
    m_unitWarning->setObjectName(QStringLiteral("productUnitWarning"));
    column->addWidget(m_unitWarning);

    m_cost = textEdit(QStringLiteral("productCost"), m_draft.costPerUnit, QString(), card);
    m_cost->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    FormattedLineEdit::attach(m_cost, std::make_shared<GroupedDecimalInputFormatter>(2));
    // repaint() uses this pointer unchecked, so captioned() has to go on returning an OfficeField;
    // with another widget the cast would give null.
    m_costField = qobject_cast<OfficeField *>(captioned(t.costPerUnit, m_cost, card));
    column->addWidget(m_costField);
    m_minimum = textEdit(QStringLiteral("productMinimum"), m_draft.minQuantity, QString(), card);
    m_minimum->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    m_minimumField = qobject_cast<OfficeField *>(captioned(t.minQuantity, m_minimum, card));
    column->addWidget(m_minimumField);

    m_ikpu = textEdit(QStringLiteral("productIkpu"), m_draft.ikpu, t.ikpuHint, card);
    m_ikpu->setInputMethodHints(Qt::ImhDigitsOnly);
    FormattedLineEdit::attach(m_ikpu, std::make_shared<DigitsInputRule>(kIkpuDigits));
    column->addWidget(captioned(t.ikpu, m_ikpu, card));
    m_package = textEdit(QStringLiteral("productPackage"), m_draft.packageCode, QString(), card);
    column->addWidget(captioned(t.packageCode, m_package, card));
    column->addWidget(stationField(card));

    m_barcode = textEdit(QStringLiteral("productBarcode"), m_draft.barcode, t.barcodeHint, card);
    auto *scanner = new QLabel(QString(icon::qrCodeScanner), card);
    scanner->setFont(iconFont(20));
    scanner->setStyleSheet(QStringLiteral("color: %1;").arg(rgba(palette::officeSecondary).name()));
    // The row is built by a shared helper, so its layout is looked up to put the scanner icon at
    // index 0, ahead of the edit.
    QWidget *barcodeRow = settingsFieldWithClear(m_barcode, card);
    if (auto *line = qobject_cast<QHBoxLayout *>(barcodeRow->layout()))
        line->insertWidget(0, scanner);
    column->addWidget(new OfficeField(t.barcode, barcodeRow, card));

    m_cookTime = textEdit(QStringLiteral("productCookTime"), m_draft.cookTime, t.cookTimeHint, card);
    m_cookTime->setInputMethodHints(Qt::ImhDigitsOnly);
    m_cookTimeField = qobject_cast<OfficeField *>(captioned(t.cookTime, m_cookTime, card));
    column->addWidget(m_cookTimeField);

    // Of the text fields only the name repaints: the save button follows it.
    connect(m_name, &QLineEdit::textChanged, this, [this](const QString &text) {
        // No formatter is attached to the name, so the signal's text can be taken as it is, unlike
        // in the fields bound below.
        m_draft.name = text;
        follow();
    });
    // QComboBox sends activated only for a choice by the user. The setCurrentIndex() calls in
    // repaint() therefore do not come back here.
    connect(m_category, &QComboBox::activated, this, [this](int index) {
        m_draft.categoryId = m_category->itemData(index).toString();
        follow();
    });
    // The draft member is passed as a pointer to member, so one handler serves all these fields
    // and keeps the draft current with each change of text.
    const auto bind = [this](QLineEdit *edit, QString ProductDraft::*field) {
        // The field's own text: a keystroke its formatter corrects is
        // reported again, after the corrected text, with what was typed.
        connect(edit, &QLineEdit::textChanged, this, [this, edit, field] { m_draft.*field = edit->text(); });
    };
    bind(m_price, &ProductDraft::price);
    bind(m_cost, &ProductDraft::costPerUnit);
    bind(m_minimum, &ProductDraft::minQuantity);
    bind(m_ikpu, &ProductDraft::ikpu);
    bind(m_package, &ProductDraft::packageCode);
    bind(m_barcode, &ProductDraft::barcode);
    bind(m_cookTime, &ProductDraft::cookTime);
    // Null when the station is a drop-down, which writes the draft through its own handler.
    if (m_stationEdit)
        bind(m_stationEdit, &ProductDraft::station);

    // The returned task is dropped on purpose: a QCoro coroutine goes on running without it.
    connect(m_photo, &ProductPhotoTile::tapped, this, [this] { pickImage(); });
    // Clears the image in the draft only; no request is sent from here.
    connect(m_photo, &ProductPhotoTile::removeTapped, this, [this] {
        m_draft.image.reset();
        showPhoto();
    });
    return card;
}

// Sets exactly one of m_stationEdit and m_stationBox and leaves the other null, so code elsewhere
// has to test them before use. Both carry the same object name.
QWidget *ProductForm::stationField(QWidget *content)
{
    const ProductsL &t = productsL();
    const QStringList names = stationNames();
    if (names.isEmpty()) {
        m_stationEdit = textEdit(QStringLiteral("productStation"), m_draft.station, t.stationHint, content);
        return captioned(t.station, m_stationEdit, content);
    }
    // Kept as a member because shownStation() answers with an index into this list, now and on
    // each repaint. The box must hold the same entries in the same order.
    m_stationChoices = m_draft.stationChoices(names);
    m_stationBox = settingsDropDown(content);
    m_stationBox->setObjectName(QStringLiteral("productStation"));
    // The empty choice is shown with the "no station" caption but keeps empty data, so picking it
    // stores an empty station and not the caption.
    for (const QString &choice : std::as_const(m_stationChoices))
        m_stationBox->addItem(choice.isEmpty() ? t.noStation : choice, choice);
    m_stationBox->setCurrentIndex(int(m_draft.shownStation(m_stationChoices)));
    connect(m_stationBox, &QComboBox::activated, this, [this](int index) {
        m_draft.station = m_stationBox->itemData(index).toString();
        repaint();
    });
    return new OfficeField(t.station, m_stationBox, content);
}

QWidget *ProductForm::buildSecondCard(QWidget *content)
{
    const ProductsL &t = productsL();
    auto *card = new QWidget(content);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);

    m_active = new ToggleSwitch(m_draft.active);
    m_active->setObjectName(QStringLiteral("productActive"));
    column->addWidget(settingsSwitchRow(t.activeSwitch, m_active, card));

    m_weighed = new ToggleSwitch(m_draft.soldByWeight());
    m_weighed->setObjectName(QStringLiteral("productWeighed"));
    m_weighedSubtitle = wrappedLabel(QString(), 12, 400, palette::officeSecondary, card);
    m_weighedSubtitle->setObjectName(QStringLiteral("productWeighedSubtitle"));
    m_weighedRow = switchWithSubtitle(t.weighed, m_weighed, m_weighedSubtitle, card);
    column->addWidget(m_weighedRow);

    m_saleUnit = settingsDropDown(card);
    m_saleUnit->setObjectName(QStringLiteral("productSaleUnit"));
    for (const QString &unit : ProductDraft::saleUnits())
        m_saleUnit->addItem(unitText(unit), unit);
    m_saleUnitField = new OfficeField(t.saleUnit, m_saleUnit, card);
    column->addWidget(m_saleUnitField);

    m_gift = new ToggleSwitch(m_draft.giftCertificate);
    m_gift->setObjectName(QStringLiteral("productGift"));
    m_giftRow = switchWithSubtitle(
        t.gift, m_gift, wrappedLabel(t.giftSubtitle, 12, 400, palette::officeSecondary, card), card);
    column->addWidget(m_giftRow);

    // Both sections report their changes through repaint(), and repaint() calls sync() on both. A
    // sync() that called this callback would therefore recurse.
    m_recipe = new ProductRecipeSection(
        m_draft, [this] { repaint(); }, card);
    column->addWidget(m_recipe);
    m_sizes = new ProductSizesSection(
        m_draft, [this] { repaint(); }, card);
    column->addWidget(m_sizes);

    column->addWidget(wrappedLabel(t.modifiers, 12, 400, palette::officeSecondary, card));
    // Without groups m_chips stays null, which repaint() allows for.
    if (m_request.modifierGroups.isEmpty()) {
        QLabel *none = wrappedLabel(t.noModifiers, 12, 400, palette::officeSecondary, card);
        none->setObjectName(QStringLiteral("productNoModifiers"));
        column->addWidget(none);
    } else {
        QList<OfficeOption> groups;
        for (const Json &group : std::as_const(m_request.modifierGroups))
            groups.append({memberText(group, "id"), memberText(group, "name")});
        m_chips = new OfficeToggleChips(
            groups,
            [this](const QString &id) {
                // The draft decides what is selected; the repaint() after it hands the chips the
                // resulting set of ids.
                m_draft.toggleGroup(id);
                repaint();
            },
            card);
        m_chips->setObjectName(QStringLiteral("productModifiers"));
        column->addWidget(m_chips);
    }
    column->addStretch(1);

    connect(m_active, &QAbstractButton::toggled, this, [this](bool on) {
        m_draft.active = on;
        repaint();
    });
    // Unlike activated, toggled is also sent when code changes the switch, which is why repaint()
    // silences this one while setting it.
    connect(m_weighed, &QAbstractButton::toggled, this, [this](bool on) {
        m_draft.setSoldByWeight(on);
        repaint();
    });
    connect(m_saleUnit, &QComboBox::activated, this, [this](int index) {
        const QString unit = m_saleUnit->itemData(index).toString();
        // An entry without data falls back to kg, so the draft is not given an empty sale unit
        // from here.
        m_draft.saleUnit = unit.isEmpty() ? QStringLiteral("kg") : unit;
        repaint();
    });
    connect(m_gift, &QAbstractButton::toggled, this, [this](bool on) {
        m_draft.giftCertificate = on;
        repaint();
    });
    return card;
}

// Asks about visibility relative to the form, so it works before the page is on screen and counts
// hidden parents: the cost edit is reported hidden when only the field around it is. A null
// control, such as the unused station one, counts as hidden.
bool ProductForm::fieldShown(QWidget *control) const
{
    return control && control->isVisibleTo(const_cast<ProductForm *>(this));
}

void ProductForm::setType(const QString &type)
{
    // The draft reports whether the new type needs components loaded. The repaint comes first, so
    // the page changes at once and does not wait for the answer.
    const bool fetch = m_draft.setType(type);
    repaint();
    if (fetch)
        fetchComponents();
}

void ProductForm::setUnit(const QString &unit)
{
    m_draft.unit = unit;
    repaint();
}

QCoro::Task<> ProductForm::fetchComponents()
{
    // Lives in the coroutine's frame and turns null when the form is destroyed, so it can still be
    // tested when `this` no longer points to anything.
    QPointer self(this);
    if (!m_request.reloadComponents)
        co_return;
    // A copy: the form may close while the answer is on its way.
    const std::function<QCoro::Task<QList<Json>>()> reload = m_request.reloadComponents;
    try {
        QList<Json> components = co_await reload();
        if (!self)
            co_return;
        self->m_draft.setComponents(std::move(components));
        self->repaint();
    } catch (const std::exception &) {
        // The recipe's pickers stay as they were.
    }
}

// Brings the controls in line with the draft and may be called at any time after construction. It
// hides QWidget::repaint(), so inside this class the plain name means this method and not a
// redraw.
void ProductForm::repaint()
{
    const ProductsL &t = productsL();
    const bool dish = m_draft.isDish();
    m_type->setSelected(m_draft.type());

    switch (m_draft.typeWarning()) {
    case ProductDraft::TypeWarning::None:
        m_typeWarning->clear();
        break;
    case ProductDraft::TypeWarning::NowGoods:
        m_typeWarning->setText(t.nowGoodsWarning);
        break;
    case ProductDraft::TypeWarning::NowDish:
        m_typeWarning->setText(t.nowDishWarning);
        break;
    }
    // Visibility follows from the text, so an empty warning takes no room in the column.
    m_typeWarning->setVisible(!m_typeWarning->text().isEmpty());

    m_unit->setSelected(m_draft.unit);
    m_unitField->setVisible(!dish);
    m_unitWarning->setVisible(m_draft.unitWarning());
    m_costField->setVisible(!dish);
    m_minimumField->setVisible(!dish);
    m_cookTimeField->setVisible(dish);
    if (m_stationBox)
        m_stationBox->setCurrentIndex(int(m_draft.shownStation(m_stationChoices)));

    {
        // Without the blocker a changed state would send toggled, whose handler writes the draft
        // and calls repaint() again from within this one.
        const QSignalBlocker quiet(m_weighed);
        m_weighed->setChecked(m_draft.soldByWeight());
    }
    m_weighedRow->setVisible(m_draft.showsWeightSwitch());
    m_weighedSubtitle->setText(
        fmt(t.weighedSubtitle, {{QStringLiteral("unit"), unitText(m_draft.weighedUnit())}}));
    m_saleUnitField->setVisible(m_draft.showsSaleUnit());
    // A unit that is not in the box gives -1 and leaves it blank.
    m_saleUnit->setCurrentIndex(m_saleUnit->findData(m_draft.shownSaleUnit()));
    m_giftRow->setVisible(m_draft.showsGiftSwitch());
    if (m_chips)
        m_chips->setSelected(m_draft.groupIds());
    m_recipe->setVisible(dish);
    // Synced for goods too, while hidden, so the section is already current when the type turns to
    // dish.
    m_recipe->sync();
    m_sizes->sync();
    // Comes last, once the controls agree with the draft.
    follow();
}

// Shows the photo's three states together: the draft's image, the upload in progress and the last
// error. Callers set these first and then call this.
void ProductForm::showPhoto()
{
    m_photo->setPicture(m_draft.image);
    m_photo->setUploading(m_photoBusy);
    m_uploadError->setVisible(!m_uploadError->text().isEmpty());
    follow();
}

QCoro::Task<> ProductForm::pickImage()
{
    QPointer self(this);
    // A tap during a running upload does nothing.
    if (m_photoBusy)
        co_return;
    const QStringList extensions = kPictureExtensions;
    const std::optional<QString> path = co_await PictureFilePicker::instance().pick(this, extensions);
    if (!self || !path)
        co_return;
    // Refused by its size before anything is read: the service keeps no
    // larger picture, and the upload's few seconds could not carry one.
    if (QFileInfo(*path).size() > kMaxPictureBytes) {
        // The limit itself is allowed: 5 * 1024 * 1024 is 5242880 bytes, so a file of 5242880 goes
        // on and one of 5242881 stops here. The draft's image is left as it was.
        m_uploadError->setText(productsL().fileTooLarge);
        showPhoto();
        co_return;
    }
    // Set and shown before the file is read, so the tile is already in its uploading state when
    // the work starts.
    m_photoBusy = true;
    m_uploadError->clear();
    showPhoto();
    QString failure;
    try {
        // The size is checked again on the bytes read, as the file may have changed since the
        // first look. An unreadable file and one that is now too large both end in the general
        // failure text.
        const std::optional<PickedPicture> picked = readPictureFile(*path);
        if (!picked || picked->bytes.size() > kMaxPictureBytes)
            throw std::runtime_error("picture file unreadable");
        MenuSetupRequests api(m_request.api);
        // These copies belong to the coroutine's frame, so they stay valid during the upload even
        // if the form, and m_request with it, is gone.
        const QByteArray bytes = picked->bytes;
        const QString name = picked->name;
        const QString userId = m_request.userId;
        const std::optional<QString> image = co_await api.uploadProductImage(bytes, name, userId);
        if (!self)
            co_return;
        // Reached only when the upload did not throw; after a failure the draft keeps its earlier
        // image.
        m_draft.image = image;
    } catch (const ApiRejected &refused) {
        // A refusal shows the text it carries, other exceptions the general message. Neither
        // touches the form, which may already be closed.
        failure = refused.text();
    } catch (const std::exception &) {
        failure = productsL().uploadFailed;
    }
    // Needed besides the check after the upload, because an exception skips that one and arrives
    // here directly.
    if (!self)
        co_return;
    // Success and failure both pass here, so the tile does not stay busy. On success the text is
    // empty and showPhoto() hides the error line.
    m_photoBusy = false;
    m_uploadError->setText(failure);
    showPhoto();
}

void ProductForm::resizeEvent(QResizeEvent *event)
{
    OfficeEditorForm::resizeEvent(event);
    // Goes by the width of the whole window, not of this form: 600 is wide, 599 is not.
    m_photo->setWide(window()->width() >= 600);
}

ConfirmRequest ProductForm::deleteQuestion() const
{
    const ProductsL &t = productsL();
    // Uses the name as it stands in the field, including edits not yet saved.
    return {.title = fmt(t.deleteTitle, {{QStringLiteral("name"), m_name->text()}}),
            .message = t.deleteMessage,
            .confirmLabel = t.deleteLabel,
            .cancelLabel = t.cancel};
}

} // namespace velk::office
