#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QString>

#include "kit/screen_namespaces.h"

class QVariantAnimation;

namespace velk::floor {

// A hall in the tables screen's rail: its name (up to four lines) and how
// many of its tables are busy out of all of them; blue when it is the
// current hall, grey otherwise, the colour changing over 200 ms.
class HallButton : public QAbstractButton
{
    Q_OBJECT
public:
    explicit HallButton(QWidget *parent = nullptr);

    void setData(const QString &label, const QString &count, bool selected);
    QString label() const { return text(); }
    QString count() const { return m_count; }
    bool isSelected() const { return m_selected; }

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QRect labelRoom(int width) const;
    QString shownLabel(int width) const;

    QString m_count;
    bool m_selected = false;
    QColor m_colour;
    QVariantAnimation *m_fade = nullptr;
};

} // namespace velk::floor
