#pragma once

#include "kit/office/office_option.h"
#include "platform/namespaces.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

namespace velk::kit {

// The options of a search picker as painted rows, one line each with a
// divider between neighbours: only the rows on screen are drawn, so
// opening it over tens of thousands of options costs what a screenful does,
// and a search only chooses which options show. The selected option is
// bold with a check at its end.
class OfficePickerList : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kPadding = 16;
    static constexpr int kCheck = 18;

    OfficePickerList(QList<OfficeOption> options, int selectedIndex, std::function<void(int option)> onPick,
                     QWidget *parent = nullptr);

    // Shows the options whose label holds the query (trimmed, any case);
    // all of them for a blank one.
    void filter(const QString &query);
    int shownCount() const { return int(m_shown.size()); }
    QStringList shownLabels() const;
    // The option at a shown place.
    int optionAt(int shownIndex) const { return m_shown.value(shownIndex, -1); }
    QRect rowRect(int shownIndex) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    int rowHeight() const;
    int rowAt(int y) const;

    QList<OfficeOption> m_options;
    QStringList m_folded; // the labels lower-cased once
    QList<int> m_shown;
    int m_selected;
    int m_pressed = -1;
    std::function<void(int)> m_onPick;
    mutable int m_rowHeight = 0;
};

} // namespace velk::kit
