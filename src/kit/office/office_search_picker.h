#pragma once

#include "kit/office/office_option.h"
#include "platform/namespaces.h"

#include <QLabel>
#include <QList>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <functional>

class QLabel;

namespace velk::kit {

class PressInk;

// A picker field over a long list of options: shows the selected option's
// label (or the hint when no option holds the selected value); a tap opens a
// dialog with a search field over the options, and picking one runs the
// picked action with its value (also when it was selected already).
class OfficeSearchPicker : public QWidget
{
    Q_OBJECT
public:
    OfficeSearchPicker(QVariant selected, QList<OfficeOption> options,
                       std::function<void(const QVariant &)> onPicked, const QString &hint,
                       QWidget *parent = nullptr);

    void setSelected(const QVariant &selected);
    void setOptions(QList<OfficeOption> options);
    QVariant selected() const { return m_selected; }
    const QList<OfficeOption> &options() const { return m_options; }
    // The text in the field: the selected label, else the hint.
    QString shownText() const;
    bool showsHint() const;

    // Opens the picker dialog (what a tap does).
    void open();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void refresh();
    int selectedIndex() const;

    QVariant m_selected;
    QList<OfficeOption> m_options;
    std::function<void(const QVariant &)> m_onPicked;
    QString m_hint;
    PressInk *m_ink = nullptr;
    QLabel *m_label = nullptr;
};

} // namespace velk::kit
