/*
 * Lets the user choose how a product is sized and lists its sizes, either as free variants or as
 * the sizes of a chosen scale. The controls write to the draft and call m_repaint; sync then
 * derives visibility, captions and rows from the draft. The scale list is read once, in the
 * constructor, so the draft must hold its scales by then. Each row is a ProductVariantRow that
 * edits the same draft and gets the same repaint function.
 */
#include "office/ui/product_sizes_section.h"

#include "i18n/size_scales_l.h"
#include "kit/icons.h"
#include "kit/kit_button.h"
#include "kit/office/office_field.h"
#include "kit/office/settings_controls.h"
#include "kit/plain_label.h"
#include "kit/screen_log.h"
#include "kit/theme.h"
#include "kit/toggle_switch.h"
#include "office/product_draft.h"
#include "office/stock_captions.h"
#include "office/ui/keyed_rows.h"
#include "office/ui/product_variant_row.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace velk::office {

ProductSizesSection::ProductSizesSection(ProductDraft &draft, std::function<void()> repaint, QWidget *parent)
    : QWidget(parent)
    , m_draft(draft)
    , m_repaint(std::move(repaint))
{
    const SizeScalesL &s = sizeScalesL();
    setObjectName(QStringLiteral("productSizes"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(wrappedLabel(s.sizes, 12, 400, palette::officeSecondary, this));

    m_scale = settingsDropDown(this);
    m_scale->setObjectName(QStringLiteral("productScale"));
    // Must stay the first entry, with an empty id: the handler below turns that id into no scale,
    // and sync uses index 0 for it.
    m_scale->addItem(s.noScale, QString());
    for (const Json &scale : m_draft.sizes().scales())
        m_scale->addItem(memberText(scale, "name"), memberText(scale, "id"));
    m_scaleField = new OfficeField(s.productScale, m_scale, this);
    m_scaleField->setVisible(!m_draft.sizes().scales().isEmpty());
    if (lcScreen().isInfoEnabled()) {
        // What the drop-down offers, for support logs and the end-to-end roads.
        QStringList offered;
        for (int i = 0; i < m_scale->count(); ++i)
            offered.append(m_scale->itemText(i));
        qCInfo(lcScreen).noquote() << "product scales:" << offered.join(QStringLiteral(" | "));
    }
    column->addWidget(m_scaleField);

    m_perSize = new ToggleSwitch(m_draft.sizes().recipePerSize());
    m_perSize->setObjectName(QStringLiteral("productPerSize"));
    m_perSizeRow = new QWidget(this);
    auto *perSize = new QVBoxLayout(m_perSizeRow);
    perSize->setContentsMargins(0, 0, 0, 0);
    perSize->setSpacing(2);
    perSize->addWidget(settingsSwitchRow(s.recipePerSize, m_perSize, m_perSizeRow));
    perSize->addWidget(wrappedLabel(s.recipePerSizeHint, 12, 400, palette::officeSecondary, m_perSizeRow));
    column->addWidget(m_perSizeRow);

    m_columns = wrappedLabel(QString(), 12, 400, palette::officeSecondary, this);
    m_columns->setObjectName(QStringLiteral("productSizesCaption"));
    column->addWidget(m_columns);
    m_noSizes = wrappedLabel(s.noSizes, 12, 400, palette::officeSecondary, this);
    m_noSizes->setObjectName(QStringLiteral("productNoSizes"));
    column->addWidget(m_noSizes);

    auto *rows = new QWidget(this);
    m_rowsColumn = new QVBoxLayout(rows);
    m_rowsColumn->setContentsMargins(0, 0, 0, 0);
    m_rowsColumn->setSpacing(8);
    column->addWidget(rows);

    m_add = new KitButton(
        s.size, {.kind = KitButton::Kind::Text, .label = rgba(palette::actionFill), .icon = kit::icon::add},
        this);
    m_add->setObjectName(QStringLiteral("productSizeAdd"));
    auto *addLine = new QHBoxLayout;
    addLine->addWidget(m_add);
    addLine->addStretch(1);
    column->addLayout(addLine);

    // activated comes from the user's choice and not from setCurrentIndex, so sync can set the
    // index without changing the scale again.
    connect(m_scale, &QComboBox::activated, this, [this](int index) {
        const QString id = m_scale->itemData(index).toString();
        m_draft.setScale(id.isEmpty() ? std::nullopt : std::optional<QString>(id));
        m_repaint();
    });
    // toggled also fires when code changes the switch, which is why sync blocks its signals;
    // otherwise a repaint could set off another.
    connect(m_perSize, &QAbstractButton::toggled, this, [this](bool on) {
        m_draft.setRecipePerSize(on);
        m_repaint();
    });
    connect(m_add, &QAbstractButton::clicked, this, [this] {
        m_draft.addVariant();
        m_repaint();
    });
}

QList<ProductVariantRow *> ProductSizesSection::rows() const
{
    QList<ProductVariantRow *> out;
    // Layout order is the order on screen, which the m_rows hash cannot give.
    for (int i = 0; i < m_rowsColumn->count(); ++i) {
        if (auto *row = qobject_cast<ProductVariantRow *>(m_rowsColumn->itemAt(i)->widget()))
            out.append(row);
    }
    return out;
}

void ProductSizesSection::sync()
{
    const SizeScalesL &s = sizeScalesL();
    const ProductSizes &sizes = m_draft.sizes();
    const std::optional<QString> &scaleId = sizes.scaleId();
    // findData gives -1 for an id that is not in the list, and max turns that into 0, the entry
    // for no scale.
    m_scale->setCurrentIndex(scaleId ? std::max(0, m_scale->findData(*scaleId)) : 0);

    const bool perSize = m_draft.isDish() && sizes.recipePerSize();
    m_perSizeRow->setVisible(m_draft.showsPerSizeSwitch());
    {
        const QSignalBlocker quiet(m_perSize);
        m_perSize->setChecked(sizes.recipePerSize());
    }
    // With a recipe per size the rows hide their multiplier, so the caption names just size and
    // price.
    m_columns->setText(perSize ? s.sizes + QStringLiteral("  ·  ") + s.price : s.sizesHeader);
    m_columns->setVisible(!sizes.variants().isEmpty() || scaleId.has_value());
    const QList<Json> scaleSizes = sizes.sizes();
    m_noSizes->setVisible(scaleId && scaleSizes.isEmpty());
    // Under a scale the rows come from the scale's own sizes, so there is nothing to add by hand.
    m_add->setVisible(!scaleId);

    // The key decides which row widget is kept. Scale "s1" with sizes "a" and "b" gives "s1/a" and
    // "s1/b", ticked or not; a free variant with key 7 gives "7". Changing the scale changes every
    // key, so no row is carried over to a size of another scale.
    QList<QString> keys;
    QHash<QString, Json> sizeOf;
    if (scaleId) {
        for (const Json &size : scaleSizes) {
            const QString key = *scaleId + u'/' + memberText(size, "id");
            keys.append(key);
            sizeOf.insert(key, size);
        }
    } else {
        for (const ProductVariantDraft &variant : sizes.variants())
            keys.append(QString::number(variant.key));
    }
    QWidget *host = m_rowsColumn->parentWidget();
    // A key found in sizeOf makes a scale row; any other is a free variant's number, turned back
    // from text. The lambda refers to locals of sync, so it must not be kept beyond this call.
    syncKeyedRows(m_rowsColumn, 0, m_rows, keys, [&](const QString &key) {
        return sizeOf.contains(key) ? new ProductVariantRow(m_draft, sizeOf.value(key), m_repaint, host)
                                    : new ProductVariantRow(m_draft, key.toULongLong(), m_repaint, host);
    });
    for (qsizetype i = 0; i < keys.size(); ++i) {
        ProductVariantRow *row = m_rows.value(keys[i]);
        // The place comes first because the row's sync builds the names of its recipe lines from
        // it.
        row->setPlace(i);
        row->sync();
    }
}

} // namespace velk::office
