#pragma once

#include "kit/office/bar_button.h"
#include "platform/namespaces.h"

#include <QHBoxLayout>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QHBoxLayout;

namespace velk::kit {

class EdgeFadeScroll;

struct OfficeFooterOptions
{
    // None: the main table's back text.
    std::optional<QString> backLabel;
    QList<QWidget *> leading;
    QList<QWidget *> trailing;
    // The trailing commands stay while the keyboard panel is open.
    bool keepTrailingWhileTyping = false;
    bool light = false;
};

// The bottom bar of a page: the back command at the start, optional leading
// commands after it, and the page's main commands at the end beside the
// keyboard toggle; both groups scroll sideways with fading edges. While the
// user types (the keyboard panel is open) only the toggle remains, and the
// trailing commands when asked to stay.
class OfficeFooterBar : public QWidget
{
    Q_OBJECT
public:
    OfficeFooterBar(std::function<void()> onBack, OfficeFooterOptions options = {},
                    QWidget *parent = nullptr);

    bool isTyping() const { return m_typing; }
    void setTyping(bool typing);

    BarButton *backButton() const { return m_back; }
    EdgeFadeScroll *leadingScroll() const { return m_leading; }
    EdgeFadeScroll *trailingScroll() const { return m_trailing; }
    // Where the keyboard toggle sits, at the start of the trailing group.
    QWidget *keyboardToggle() const { return m_toggle; }
    bool isLight() const { return m_light; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void applyTyping();
    void limitLeading();
    int stripHeight() const;

    BarButton *m_back = nullptr;
    EdgeFadeScroll *m_leading = nullptr;
    EdgeFadeScroll *m_trailing = nullptr;
    QWidget *m_trailingRow = nullptr;
    QWidget *m_toggle = nullptr;
    QHBoxLayout *m_strip = nullptr;
    bool m_keepTrailing;
    bool m_light;
    bool m_typing = false;
};

OfficeFooterBar *officeFooterBar(std::function<void()> onBack, OfficeFooterOptions options = {});

} // namespace velk::kit
