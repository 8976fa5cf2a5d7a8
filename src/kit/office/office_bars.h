#pragma once

#include <QColor>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class EdgeFadeScroll;
class QAbstractButton;
class PressInk;
class QHBoxLayout;
class QLabel;

// The height of a bar whose captions take `lines` lines at the window's text
// scale; never below 64.
qreal barHeight(int lines = 2);

// The glyphs the bars draw with the icon font.
namespace baricon {
inline constexpr QChar chevronLeft{0xe5cb};
inline constexpr QChar chevronRight{0xe5cc};
inline constexpr QChar lockOutline{0xe899};
inline constexpr QChar refresh{0xe5d5};
inline constexpr QChar systemUpdate{0xe62a};
} // namespace baricon

struct BarButtonOptions
{
    // None: the button is disabled and ignores taps.
    std::function<void()> onTap;
    // A badge shows above 0.
    std::optional<int> badge;
    // Office colours.
    bool light = false;
    // The press tint shows permanently.
    bool selected = false;
    // Logical pixels before the text scale; none: 92, or 88 on a window
    // narrower than 480.
    std::optional<qreal> slotWidth;
    // Replaces the icon and caption colour of an enabled button (the page's
    // main command in blue, destructive ones in red).
    std::optional<QColor> colour;
};

// A footer command: an icon over an upper-case caption that shrinks (down to
// 10 px) until its longest word fits the slot, on two lines at most.
class BarButton : public QWidget
{
    Q_OBJECT
public:
    BarButton(QChar icon, const QString &label, BarButtonOptions options = {}, QWidget *parent = nullptr);

    QString label() const { return m_label; }
    void setLabel(const QString &label);
    void setIcon(QChar icon);
    // None disables the button.
    void setOnTap(std::function<void()> onTap);
    void setBadge(std::optional<int> badge);
    void setSelected(bool selected);
    void setColour(std::optional<QColor> colour);

    bool isActive() const { return bool(m_options.onTap); }
    std::optional<int> badge() const { return m_options.badge; }
    PressInk *ink() const { return m_ink; }

    // The slot width in logical pixels, text scale applied.
    qreal slotWidth() const;
    // The caption's font size after fitting to the slot.
    qreal captionPx() const;
    QColor iconColour() const;
    QColor captionColour() const;
    // The caption as drawn, one entry per line (ellipsis included).
    QStringList captionLines() const;

    // The fitting rule: the caption size at which the widest word of `text`
    // fits `available` (12 × available / widest × 0.95, at least 10).
    static qreal fittedCaptionPx(const QString &text, qreal available);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    friend class BarButtonFace;
    void relayout();

    QChar m_icon;
    QString m_label;
    BarButtonOptions m_options;
    PressInk *m_ink = nullptr;
    QWidget *m_face = nullptr;
    QPointer<QWidget> m_watchedWindow;
};

struct OfficeAppBarOptions
{
    QList<QWidget *> actions;
    bool light = false;
};

// The top bar of a back-office page: the title, and the actions at the end.
// Going back is the footer's job.
class OfficeAppBar : public QWidget
{
    Q_OBJECT
public:
    OfficeAppBar(const QString &title, OfficeAppBarOptions options = {}, QWidget *parent = nullptr);

    void setTitle(const QString &title);
    QString title() const;
    bool isLight() const { return m_light; }

    static constexpr int kToolbarHeight = 56;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void alignTitle();

    QLabel *m_title = nullptr;
    bool m_light;
};

OfficeAppBar *officeAppBar(const QString &title, OfficeAppBarOptions options = {});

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

struct OfficeLockOptions
{
    bool light = false;
    // The user the page acts for. Only this user's PIN carries the page on;
    // anyone else who signs in lands on their own start screen instead. None:
    // the user signed in when the action is built. With nobody signed in,
    // nobody can continue the page and everyone lands on their own.
    std::optional<QString> userId;
};

// The app bar's lock: opens the PIN screen over the page and waits for a
// sign-in. Takes no space while the device has no location.
class OfficeLockAction : public QWidget
{
    Q_OBJECT
public:
    explicit OfficeLockAction(OfficeLockOptions options = {}, QWidget *parent = nullptr);

    QAbstractButton *button() const { return m_button; }
    // Locks the page now, as a press does.
    QCoro::Task<> lock();

private:
    void follow();

    OfficeLockOptions m_options;
    QAbstractButton *m_button = nullptr;
    std::optional<QString> m_locationId;
};

OfficeLockAction *officeLockAction(OfficeLockOptions options = {});
