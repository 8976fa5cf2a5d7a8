#pragma once

#include "core/json.h"
#include "core/service/service_client.h"
#include "kit/office/office_form_page.h"
#include "kit/screen_namespaces.h"
#include "office/category_edit_result.h"

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;

namespace velk::kit {
class KitButton;
}

namespace velk::office {

class CategoryPhotoPreview;
class CategorySwatch;

// The category form: name, cooking time and tile photo of an existing
// category, its parent group and its stripe colour. It closes with a
// CategoryEditResult and sends nothing for it; the photo alone is written
// at once, and each photo written is told to the screen, which reloads even
// when the form is then left unsaved.
class CategoryDialog : public kit::OfficeFormPage
{
    Q_OBJECT
public:
    struct Choice
    {
        QString id;
        QString name;
    };
    struct Setup
    {
        QString title;
        std::optional<Json> row;         // none: a new category
        std::optional<QString> parentId; // a new category's parent
        QList<Choice> choices;           // the top-level groups but this one
        ServiceClient api;
        QString userId;
        std::function<void()> onPictureChanged;
    };

    explicit CategoryDialog(Setup setup, QWidget *parent = nullptr);

    // Pushes the form over `context`'s page and waits for it to close.
    static QCoro::Task<std::optional<CategoryEditResult>> open(QWidget *context, CategoryDialog *dialog);

    // What Save would answer.
    CategoryEditResult result() const;
    const std::optional<QString> &colour() const { return m_colour; }
    const std::optional<QString> &image() const { return m_image; }
    bool isPhotoBusy() const { return m_photoBusy; }

    // The custom colour dialog; a colour chosen there becomes the form's.
    QCoro::Task<> pickCustomColour();
    QCoro::Task<> uploadImage();
    QCoro::Task<> removeImage();

    QLineEdit *nameEdit() const { return m_name; }
    QLineEdit *cookEdit() const { return m_cook; }
    QComboBox *parentList() const { return m_parents; }
    QLabel *inheritNote() const { return m_inherit; }
    QLabel *photoError() const { return m_photoError; }
    kit::KitButton *uploadButton() const { return m_upload; }
    kit::KitButton *removeButton() const { return m_remove; }
    // The swatches in order: none, the palette, custom.
    const QList<CategorySwatch *> &swatches() const { return m_swatches; }

private:
    void setColour(std::optional<QString> colour);
    void follow();
    void showPhoto();
    void save();
    bool hasSubgroups() const { return m_subgroups > 0; }

    Setup m_setup;
    qint64 m_products = 0;
    qint64 m_subgroups = 0;
    QString m_initialCook;
    std::optional<QString> m_colour;
    std::optional<QString> m_parentId;
    std::optional<QString> m_image;
    bool m_photoBusy = false;

    QLineEdit *m_name = nullptr;
    QLineEdit *m_cook = nullptr;
    QComboBox *m_parents = nullptr;
    QLabel *m_inherit = nullptr;
    QLabel *m_photoError = nullptr;
    CategoryPhotoPreview *m_preview = nullptr;
    kit::KitButton *m_upload = nullptr;
    kit::KitButton *m_remove = nullptr;
    QList<CategorySwatch *> m_swatches;
};

} // namespace velk::office
