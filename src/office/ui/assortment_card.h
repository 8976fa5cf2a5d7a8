#pragma once

#include "kit/screen_namespaces.h"
#include "office/assortment_editor.h"
#include "office/ui/assortment_product_grid.h"

#include <QList>
#include <QString>
#include <QWidget>

class QAbstractButton;
class QLabel;

namespace velk::office {

// One category of the assortment: a header with its three-state box, its
// name, how many of its shown products are ticked and the arrow; when open,
// its products with a box each. The screen keeps one card per category and
// changes it in place.
class AssortmentCard : public QWidget
{
    Q_OBJECT
public:
    struct Shown
    {
        QString name;
        QString summary;
        // What the box says to a screen reader.
        QString spoken;
        AssortmentEditor::Ticked ticked = AssortmentEditor::Ticked::None;
        bool open = false;
        // While searching the card is open and its header does not react.
        bool searching = false;
        bool saving = false;
        // The products, only when open.
        QList<AssortmentProductGrid::Item> items;
    };

    explicit AssortmentCard(QWidget *parent = nullptr);

    void setShown(const Shown &shown);
    const Shown &shown() const { return m_shown; }

    QAbstractButton *box() const { return m_box; }
    QWidget *header() const { return m_header; }
    QLabel *summaryLabel() const { return m_summary; }
    AssortmentProductGrid *grid() const { return m_grid; }

Q_SIGNALS:
    void boxTapped();
    void headerTapped();
    void productTapped(const QString &id);

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Shown m_shown;
    QWidget *m_header = nullptr;
    QAbstractButton *m_box = nullptr;
    QLabel *m_name = nullptr;
    QLabel *m_summary = nullptr;
    QLabel *m_arrow = nullptr;
    AssortmentProductGrid *m_grid = nullptr;
};

} // namespace velk::office
