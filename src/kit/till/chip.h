#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QString>

#include <optional>

#include "platform/namespaces.h"

class QVariantAnimation;

namespace velk::kit {

// The till dialogs' selectable chip: a rounded tile at least 96 × 52 with its
// label centred in 16-point semi-bold type and an optional second line in 14
// points below it. It takes the accent colour when selected and the grey tile
// otherwise, changing over 200 ms.
class Chip : public QAbstractButton
{
    Q_OBJECT
public:
    static constexpr int kMinWidth = 96;
    static constexpr int kMinHeight = 52;
    static constexpr int kFadeMs = 200;

    Chip(const QString &label, const std::optional<QString> &secondLine, bool selected,
         QWidget *parent = nullptr);

    // In place: a selection change fades to the new colour.
    void setData(const QString &label, const std::optional<QString> &secondLine, bool selected);

    bool isSelected() const { return m_selected; }
    const std::optional<QString> &secondLine() const { return m_second; }
    // The colour the tile is drawn in at the moment.
    QColor fill() const { return m_fill; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    static QColor fillFor(bool selected);

    std::optional<QString> m_second;
    bool m_selected = false;
    QColor m_fill;
    QVariantAnimation *m_fade = nullptr;
};

} // namespace velk::kit
