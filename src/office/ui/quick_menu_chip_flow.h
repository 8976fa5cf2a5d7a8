#pragma once

#include "kit/screen_namespaces.h"
#include "kit/screen_places.h"
#include "office/quick_menu_item.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QWidget>

#include <memory>
#include <vector>

namespace velk::kit {
class RoughTextWidth;
}

namespace velk::office {

// Product chips of an open quick menu, flowing into lines, in sections that
// may each have a small grey caption above them: the chosen products
// (selected: accent fill and a close mark) or the products to add (plain,
// with an add mark). Painted, not made of widgets: a menu of tens of
// thousands of products offers as many chips, laid out by their measured
// widths and drawn only where on screen. A tap on a chip reports its id.
class QuickMenuChipFlow : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kChipHeight = 36;
    static constexpr int kGap = 8;

    using Chip = QuickMenuItem;
    struct Section
    {
        QString caption; // empty: none
        QList<Chip> chips;
    };

    explicit QuickMenuChipFlow(bool selected, QWidget *parent = nullptr);
    ~QuickMenuChipFlow() override;

    void setSections(QList<Section> sections);
    const QList<Section> &sections() const { return m_sections; }
    bool isSelected() const { return m_selected; }
    // Where a chip (or, for chip -1, a section's caption) lies at the flow's
    // width; empty when there is no such entry.
    QRect entryRect(int section, int chip) const;
    // The chips that reach into `area`, each by its id, for the screen log.
    QList<kit::ScreenPlaces::Entry> chipsIn(const QRect &area) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void tapped(const QString &id);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    struct Placed
    {
        QRect rect;
        int section = 0;
        int chip = -1; // -1: the section's caption
    };
    struct Layout
    {
        int width = -1;
        bool rtl = false;
        int height = 0;
        std::vector<Placed> placed;
    };

    const Layout &layoutAt(int width) const;
    int chipWidth(const QString &caption) const;
    int placedAt(const QPoint &point) const;

    bool m_selected;
    QList<Section> m_sections;
    mutable Layout m_layout;
    mutable QHash<QString, int> m_widths;
    // Each section's chip widths, measured at its first layout: a section
    // handed over again as the very list shown before keeps them, so a tap
    // that changes one category lays the rest out without measuring.
    mutable std::vector<std::vector<int>> m_chipWidths;
    // Each painted caption's exact advance, which decides whether it is
    // cut short: a repaint does not shape the text twice.
    mutable QHash<QString, int> m_advances;
    mutable std::unique_ptr<kit::RoughTextWidth> m_rough;
    int m_pressed = -1;
};

} // namespace velk::office
