#pragma once

#include "core/menu/board_settings.h"
#include "displays/board_number.h"
#include "kit/screen_namespaces.h"

#include <QColor>
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <optional>

class QVariantAnimation;

namespace velk::platform {
class ClockTimer;
} // namespace velk::platform

namespace velk::displays {

// The pickup board: the numbers being prepared and those ready for
// collection in two columns, a strip with the venue's logo, its brand text
// and a clock, and the call of a number that has just become ready over the
// whole board. Drawn on a fixed 1920 × 1080 canvas scaled to fit, centred
// and clipped, the rest of the space in the background colour. The owner
// gives it everything it shows (setBoard); it keeps only its clock and the
// call's animation. The canvas is a picture for the guests, not the
// interface: it stays left to right in every language.
class PickupBoardView : public QWidget
{
    Q_OBJECT
public:
    static constexpr qreal kWidth = 1920;
    static constexpr qreal kHeight = 1080;
    static constexpr qreal kStripHeight = 128;
    static constexpr qint64 kClockTickMs = 15'000;
    static constexpr int kCallMs = 450;

    // Where things fall, in canvas units; the canvas in the widget's.
    struct Tile
    {
        QString text;
        QRectF rect;
    };
    struct Layout
    {
        QRectF canvas; // in widget coordinates
        qreal scale = 1;
        std::optional<QRectF> cooking; // the column boxes
        QRectF ready;
        QRectF cookingTiles; // where each column's tiles may show
        QRectF readyTiles;
        QList<Tile> cookingShown; // the tiles that show, whole or cut
        QList<Tile> readyShown;
        std::optional<QRectF> logo; // the logo's place
        QRectF brand;
        QRectF clock;
    };

    explicit PickupBoardView(QWidget *parent = nullptr);
    ~PickupBoardView() override;

    void setBoard(const BoardSettings &settings, const std::optional<QString> &logoUrl, const QString &brand,
                  const QList<BoardNumber> &numbers, const std::optional<QString> &flash);

    const BoardSettings &settings() const { return m_settings; }
    QStringList cookingTexts() const { return m_cooking; }
    QStringList readyTexts() const { return m_ready; }
    const std::optional<QString> &flash() const { return m_flash; }
    // The call's progress (0 to a little over 1), 0 without a call.
    qreal callProgress() const;
    // How often the call's animation began.
    int callStarts() const { return m_callStarts; }
    QString clockText() const { return m_clock; }
    Layout layout() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void readClock();

    BoardSettings m_settings;
    std::optional<QString> m_logo; // absolute, when shown
    QString m_brand;
    QStringList m_cooking;
    QStringList m_ready;
    std::optional<QString> m_flash;
    QVariantAnimation *m_call;
    int m_callStarts = 0;
    ClockTimer *m_clockTimer;
    QString m_clock;
};

// A board colour text: "#" (the first one removed) and a hexadecimal number,
// whose low 24 bits are red, green and blue; opaque black when it is not one.
QColor boardColor(const QString &text);
// "#RRGGBB", upper case; the alpha is dropped.
QString boardHex(const QColor &colour);

} // namespace velk::displays
