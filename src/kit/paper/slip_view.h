#pragma once

#include "core/menu/receipt_layout.h"
#include "platform/namespaces.h"

#include <QFont>
#include <QStringList>
#include <QWidget>

#include <memory>
#include <optional>

class QVBoxLayout;

namespace velk::core {
struct Menu;
}

namespace velk::kit {

// A slip on screen as the paper would show it: monospaced text blocks, the
// logo and EAN-13 bars, one column as tall as its content. The paper width W
// is `width` characters "0" in the style's face.
class SlipView : public QWidget
{
    Q_OBJECT
public:
    struct Data
    {
        QStringList lines;
        int width = 48;
        QFont style; // a monospaced face; empty family: DejaVu Sans Mono, 11 px
        bool softWrap = false;
        // None: the layout of the current menu (MenuSource), if any.
        std::optional<ReceiptLayout> layout;
    };

    explicit SlipView(QWidget *parent = nullptr);
    explicit SlipView(Data data, QWidget *parent = nullptr);

    // Lays the slip out afresh; the view itself stays.
    void setData(Data data);

    qreal paperWidth() const { return m_paperWidth; }
    // The blocks as shown, in order: text blocks, bars and the logo.
    QList<QWidget *> blocks() const;

    // The slip's face when the caller gives none.
    static QFont defaultStyle();
    // How wide a raster of `dots` is drawn on paper W wide (576 dots fill it).
    static qreal logoWidth(qint64 dots, qreal paperWidth);

private:
    void clear();
    void addText(QStringList &group);
    void addBars(const QString &code);
    void addLogo(const ReceiptLayout *layout);

    Data m_data;
    qreal m_paperWidth = 0;
    QVBoxLayout *m_column = nullptr;
    std::shared_ptr<const Menu> m_menu; // keeps the current layout while shown
};

} // namespace velk::kit
