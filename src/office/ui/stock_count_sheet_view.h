#pragma once

#include "kit/office/office_list_panel.h"
#include "kit/screen_namespaces.h"

#include <QList>
#include <QString>

class QAbstractButton;
class QLabel;
class QLineEdit;
class QVBoxLayout;

namespace velk::office {

class StockCountSheet;

// The lines of a stock count as painted table rows, with the counted
// quantity's input drawn in each: one live editor moves to the input that
// is tapped, so a count of thousands of lines costs what a screenful does.
// The texts live in the sheet, never in the editor.
class StockCountSheetView : public OfficeListPanel
{
    Q_OBJECT
public:
    static constexpr int kInputWidth = 110;
    static constexpr int kInputHeight = 36;

    explicit StockCountSheetView(StockCountSheet &sheet, QWidget *parent = nullptr);

    // The lines again (a load, a search, another window width); the editor
    // stays on its line while the line is shown, its text and caret kept.
    void rebuild(const QString &query);
    // Another search: the rows shown change, the rows themselves stay.
    void search(const QString &query);
    // The line's texts changed (its typed text).
    void refreshLine(int line);

    // Moves the editor to the line's input (shown, and only while the count
    // is open); false when it cannot.
    bool beginEdit(int line);
    int editingLine() const { return m_editing; }
    QLineEdit *editor() const { return m_editor; }
    QAbstractButton *clearButton() const { return m_clear; }
    // Where the input of the shown row at `index` stands.
    QRect inputRect(int index) const;
    // The shown row of a line; -1 when the search hides it.
    int shownIndexOf(int line) const;

Q_SIGNALS:
    // The person changed the line's text (typing, pasting, the clear button).
    void typed(int line, const QString &text);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    OfficeTableRow rowOf(int line) const;
    void filter(const QString &query);
    void placeEditor();
    void edited(const QString &text);
    // Says in the screen log where the inputs in sight stand.
    void logPlaces();

    StockCountSheet &m_sheet;
    QVBoxLayout *m_headerSlot = nullptr;
    QWidget *m_header = nullptr;
    QList<int> m_shown; // shown lines, in order
    QWidget *m_box = nullptr;
    QLineEdit *m_editor = nullptr;
    QLabel *m_unit = nullptr;
    QAbstractButton *m_clear = nullptr;
    QString m_query;
    QString m_loggedPlaces;
    bool m_placesPending = false;
    int m_editing = -1;
    int m_weightsFor = -1; // window width class the rows were built at
};

} // namespace velk::office
