#pragma once

#include "kit/screen_namespaces.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

#include <functional>

class QComboBox;
class QLabel;
class QVBoxLayout;

namespace velk::kit {
class KitButton;
class ToggleSwitch;
} // namespace velk::kit

namespace velk::office {

class ProductDraft;
class ProductVariantRow;

// The product form's sizes: the size scale, the per-size recipe switch of
// a dish, the column caption, and a line per free variant or per size of
// the scale. Lines are kept by what they stand for, so a repaint after a
// tick or a removal leaves the other lines' fields as they are.
class ProductSizesSection : public QWidget
{
    Q_OBJECT
public:
    ProductSizesSection(ProductDraft &draft, std::function<void()> repaint, QWidget *parent = nullptr);

    void sync();

    QComboBox *scaleBox() const { return m_scale; }
    kit::ToggleSwitch *perSizeSwitch() const { return m_perSize; }
    QWidget *perSizeRow() const { return m_perSizeRow; }
    QLabel *columnCaption() const { return m_columns; }
    QLabel *noSizesText() const { return m_noSizes; }
    kit::KitButton *addButton() const { return m_add; }
    QList<ProductVariantRow *> rows() const;

private:
    ProductDraft &m_draft;
    std::function<void()> m_repaint;
    QComboBox *m_scale = nullptr;
    QWidget *m_scaleField = nullptr;
    kit::ToggleSwitch *m_perSize = nullptr;
    QWidget *m_perSizeRow = nullptr;
    QLabel *m_columns = nullptr;
    QLabel *m_noSizes = nullptr;
    QVBoxLayout *m_rowsColumn = nullptr;
    // Free variants by their key; a scale's sizes by "<scale id>/<size id>".
    QHash<QString, QPointer<ProductVariantRow>> m_rows;
    kit::KitButton *m_add = nullptr;
};

} // namespace velk::office
