#pragma once

#include <QAbstractButton>
#include <QString>

#include "platform/namespaces.h"

namespace velk::kit {

// One choice chip of the office look: a rounded outline, filled blue with a
// check when selected. An action chip shows a grey icon before its label
// instead, and fades while disabled.
class OfficeChip : public QAbstractButton
{
    Q_OBJECT
public:
    OfficeChip(const QString &label, bool selected, QWidget *parent = nullptr);

    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    void setLeadingGlyph(QChar glyph);
    // Selected, the chip is filled without its check (a choice of kinds whose
    // labels already say which is on).
    void setShowsCheck(bool shows);
    bool showsCheck() const { return m_showsCheck; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_selected;
    QChar m_glyph;
    bool m_showsCheck = true;
};

} // namespace velk::kit
