#pragma once

#include <QAbstractButton>
#include <QList>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class PressInk;

// One choice of a back-office picker: a value (a null QVariant is allowed)
// and the label shown for it. Lists of options keep the order given.
struct OfficeOption
{
    QVariant value;
    QString label;
};

// A round icon button without inner margin (the clear button of office
// fields, the refresh button of report pages).
class OfficeIconButton : public QAbstractButton
{
    Q_OBJECT
public:
    OfficeIconButton(QChar glyph, qreal iconPx, QColor colour, qreal splashRadius, QWidget *parent = nullptr);
    void setColour(const QColor &colour);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QChar m_glyph;
    qreal m_iconPx;
    QColor m_colour;
    qreal m_splash;
};

// The clear button that office text fields put at their end: shown only
// while the editor holds text; a tap runs `onClear`.
QAbstractButton *clearFieldSuffix(QLineEdit *editor, std::function<void()> onClear,
                                  QWidget *parent = nullptr);

// The back-office search field: a search icon, the hint, the clear button;
// every edit reports the whole text.
class OfficeSearchField : public QWidget
{
    Q_OBJECT
public:
    // Without a hint the field shows the main table's "Search" (following the
    // language).
    explicit OfficeSearchField(std::function<void(const QString &)> onChange,
                               std::optional<QString> hint = std::nullopt, bool autofocus = false,
                               QWidget *parent = nullptr);

    QLineEdit *editor() const { return m_editor; }
    QAbstractButton *clearButton() const { return m_clear; }
    QString text() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void clear();

    QLineEdit *m_editor = nullptr;
    QAbstractButton *m_clear = nullptr;
    std::function<void(const QString &)> m_onChange;
    bool m_autofocus = false;
    bool m_focusedOnce = false;
};

// The office field frame (filled with the text colour at 6 %, outline 1 px,
// 2 px blue while focused, corner radius 10): drawn behind a field's content.
void paintOfficeFieldFrame(QPainter &painter, const QRectF &rect, bool focused);

// A field that cannot be typed in: its text with an icon at the end; a tap
// anywhere runs the tap action (a date, a time, a value picked elsewhere).
class OfficePickerField : public QWidget
{
    Q_OBJECT
public:
    OfficePickerField(const QString &text, QChar icon, std::function<void()> onTap,
                      QWidget *parent = nullptr);

    void setText(const QString &text);
    QString text() const;
    PressInk *tapArea() const { return m_ink; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    PressInk *m_ink = nullptr;
    QLabel *m_text = nullptr;
};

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

// Icons of the office kit (Material Design Icons font).
namespace kit::icon {
inline constexpr QChar search{0xe8b6};
inline constexpr QChar clear{0xe14c};
inline constexpr QChar arrowDropDown{0xe5c5};
inline constexpr QChar check{0xe5ca};
inline constexpr QChar refresh{0xe5d5};
inline constexpr QChar deleteOutline{0xe92e};
inline constexpr QChar lock{0xe897};
inline constexpr QChar dateRange{0xe916};
inline constexpr QChar schedule{0xe8b5};
inline constexpr QChar arrowBack{0xe5c4};
inline constexpr QChar image{0xe3f4};
inline constexpr QChar palette{0xe40a};
} // namespace kit::icon
