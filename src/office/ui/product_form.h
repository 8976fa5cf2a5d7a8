#pragma once

#include "core/json.h"
#include "kit/office/office_editor_form.h"
#include "kit/screen_namespaces.h"
#include "office/product_draft.h"
#include "office/product_form_request.h"

#include <QStringList>

#include <qcoro/qcorotask.h>

#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;

namespace velk::kit {
class OfficeField;
class OfficeSegments;
class OfficeToggleChips;
class ToggleSwitch;
} // namespace velk::kit

namespace velk::office {

class ProductPhotoTile;
class ProductRecipeSection;
class ProductSizesSection;

// The form page of one dish or goods item: its own fields in the first card
// (name, category and photo, type, price, the stock fields of goods, codes,
// kitchen station, barcode, cooking time), its switches, a dish's recipe,
// the sizes and the modifier groups in the second. The page sends nothing but the photo upload: it closes
// with the request body, or the delete it confirmed, and the list writes it.
class ProductForm : public OfficeEditorForm
{
    Q_OBJECT
public:
    // Pictures of more than this are refused before they are read: the
    // service keeps no larger ones.
    static constexpr qint64 kMaxPictureBytes = 5 * 1024 * 1024;

    explicit ProductForm(ProductFormRequest request, QWidget *parent = nullptr);

    // Pushes the form over `context`'s page and waits for it to close.
    static QCoro::Task<std::optional<OfficeEditResult>> open(QWidget *context, ProductFormRequest request);

    const ProductDraft &draft() const { return m_draft; }
    QLineEdit *nameEdit() const { return m_name; }
    QComboBox *categoryBox() const { return m_category; }
    kit::OfficeSegments *typeChoice() const { return m_type; }
    QLabel *typeWarning() const { return m_typeWarning; }
    QLineEdit *priceEdit() const { return m_price; }
    kit::OfficeSegments *unitChoice() const { return m_unit; }
    QLabel *unitWarning() const { return m_unitWarning; }
    QLineEdit *costEdit() const { return m_cost; }
    QLineEdit *minimumEdit() const { return m_minimum; }
    QLineEdit *ikpuEdit() const { return m_ikpu; }
    QLineEdit *packageEdit() const { return m_package; }
    // With kitchen stations in the till's menu a drop-down, else a text.
    QComboBox *stationBox() const { return m_stationBox; }
    QLineEdit *stationEdit() const { return m_stationEdit; }
    QLineEdit *barcodeEdit() const { return m_barcode; }
    QLineEdit *cookTimeEdit() const { return m_cookTime; }
    kit::ToggleSwitch *activeSwitch() const { return m_active; }
    kit::ToggleSwitch *weightSwitch() const { return m_weighed; }
    QLabel *weightSubtitle() const { return m_weighedSubtitle; }
    QComboBox *saleUnitBox() const { return m_saleUnit; }
    kit::ToggleSwitch *giftSwitch() const { return m_gift; }
    kit::OfficeToggleChips *modifierChips() const { return m_chips; }
    ProductPhotoTile *photoTile() const { return m_photo; }
    QLabel *uploadError() const { return m_uploadError; }
    ProductRecipeSection *recipeSection() const { return m_recipe; }
    ProductSizesSection *sizesSection() const { return m_sizes; }
    // Shown or hidden with the type and the switches.
    bool fieldShown(QWidget *control) const;

    void setType(const QString &type);
    // The stock unit of goods, as its segment does.
    void setUnit(const QString &unit);
    // Picks a picture file and uploads it; the tile shows it at once.
    QCoro::Task<> pickImage();

protected:
    Json fields() const override { return m_draft.fields(); }
    bool isValid() const override { return m_draft.isValid(); }
    ConfirmRequest deleteQuestion() const override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *buildFirstCard(QWidget *content);
    QWidget *buildSecondCard(QWidget *content);
    QWidget *stationField(QWidget *content);
    QCoro::Task<> fetchComponents();
    // Shows what the choices call for, then follows validity.
    void repaint();
    void showPhoto();

    ProductFormRequest m_request;
    ProductDraft m_draft;
    QStringList m_stationChoices;
    bool m_photoBusy = false;

    QLineEdit *m_name = nullptr;
    QComboBox *m_category = nullptr;
    ProductPhotoTile *m_photo = nullptr;
    QLabel *m_uploadError = nullptr;
    kit::OfficeSegments *m_type = nullptr;
    QLabel *m_typeWarning = nullptr;
    QLineEdit *m_price = nullptr;
    kit::OfficeSegments *m_unit = nullptr;
    kit::OfficeField *m_unitField = nullptr;
    QLabel *m_unitWarning = nullptr;
    QLineEdit *m_cost = nullptr;
    kit::OfficeField *m_costField = nullptr;
    QLineEdit *m_minimum = nullptr;
    kit::OfficeField *m_minimumField = nullptr;
    QLineEdit *m_ikpu = nullptr;
    QLineEdit *m_package = nullptr;
    QComboBox *m_stationBox = nullptr;
    QLineEdit *m_stationEdit = nullptr;
    QLineEdit *m_barcode = nullptr;
    QLineEdit *m_cookTime = nullptr;
    kit::OfficeField *m_cookTimeField = nullptr;
    kit::ToggleSwitch *m_active = nullptr;
    kit::ToggleSwitch *m_weighed = nullptr;
    QWidget *m_weighedRow = nullptr;
    QLabel *m_weighedSubtitle = nullptr;
    QComboBox *m_saleUnit = nullptr;
    kit::OfficeField *m_saleUnitField = nullptr;
    kit::ToggleSwitch *m_gift = nullptr;
    QWidget *m_giftRow = nullptr;
    kit::OfficeToggleChips *m_chips = nullptr;
    ProductRecipeSection *m_recipe = nullptr;
    ProductSizesSection *m_sizes = nullptr;
};

} // namespace velk::office
