#pragma once

#include "kit/office/office_option.h"
#include "kit/screen_namespaces.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

#include <functional>

class QLabel;
class QVBoxLayout;

namespace velk::kit {
class KitButton;
} // namespace velk::kit

namespace velk::office {

class ProductDraft;
class ProductRecipeLine;

// The dish's recipe on the product form: what one portion uses, a line per
// component, and the portion's cost. Its lines stay the same widgets while
// the page is open, so typing a quantity repaints the cost and nothing else.
class ProductRecipeSection : public QWidget
{
    Q_OBJECT
public:
    // `repaint` is the page's: a chosen, typed or removed line calls it.
    ProductRecipeSection(ProductDraft &draft, std::function<void()> repaint, QWidget *parent = nullptr);

    // Shows the draft's lines and cost.
    void sync();

    QLabel *emptyText() const { return m_empty; }
    kit::KitButton *addButton() const { return m_add; }
    QLabel *costLine() const { return m_cost; }
    QList<ProductRecipeLine *> lines() const;

    // The components as the pickers offer them: "name (unit)".
    static QList<OfficeOption> componentOptions(const ProductDraft &draft);
    // The unit label of a line's component, "" without one.
    static QString componentUnit(const ProductDraft &draft, const QString &componentId);

private:
    ProductDraft &m_draft;
    std::function<void()> m_repaint;
    QLabel *m_empty = nullptr;
    QVBoxLayout *m_linesColumn = nullptr;
    QHash<quint64, QPointer<ProductRecipeLine>> m_lines;
    kit::KitButton *m_add = nullptr;
    QLabel *m_cost = nullptr;
};

} // namespace velk::office
