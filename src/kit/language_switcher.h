#pragma once

#include <QAbstractButton>
#include <QPointer>
#include <QString>
#include <QWidget>

#include "platform/namespaces.h"

class QPainter;

namespace velk::core {
class LocaleController;
} // namespace velk::core

namespace velk::kit {

// The 24 × 16 flag of an interface language, drawn from a few shapes; any
// code without a flag of its own gets the cross flag.
class FlagChip : public QWidget
{
    Q_OBJECT
public:
    explicit FlagChip(const QString &code, QWidget *parent = nullptr);

    QString code() const { return m_code; }
    void setCode(const QString &code);

    // The flag filling `area` (no frame).
    static void paintFlag(QPainter &painter, const QRectF &area, const QString &code);
    // The flag in its rounded frame with the hairline border.
    static void paintChip(QPainter &painter, const QRectF &area, const QString &code);

    QSize sizeHint() const override { return {24, 16}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_code;
};

class LanguageMenu;

// The flag of the current language; a tap opens the menu of the ten
// languages under it, and a pick changes the language of the whole program.
class LanguageSwitcher : public QAbstractButton
{
    Q_OBJECT
public:
    explicit LanguageSwitcher(LocaleController *controller = nullptr, QWidget *parent = nullptr);

    FlagChip *flag() const { return m_flag; }
    // The open menu, or nullptr.
    LanguageMenu *menu() const { return m_menu; }
    void openMenu();

    QSize sizeHint() const override { return {48, 48}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    LocaleController &controller() const;

    LocaleController *m_controller;
    FlagChip *m_flag;
    QPointer<LanguageMenu> m_menu;
};

// The open menu: a layer over the whole window (a tap beside the card closes
// it) with the card of ten rows 4 below the button.
class LanguageMenu : public QWidget
{
    Q_OBJECT
public:
    LanguageMenu(LanguageSwitcher *anchor, LocaleController &controller);

    // The row of a language code, or nullptr.
    QAbstractButton *row(const QString &code) const;
    QWidget *card() const { return m_card; }

    static constexpr int kWidth = 224;
    static constexpr int kRowHeight = 52;

    // The native names, in the menu's order.
    static const QList<QPair<QString, QString>> &nativeNames();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void place();
    void pick(const QString &code);

    QPointer<LanguageSwitcher> m_anchor;
    LocaleController &m_controller;
    QWidget *m_card = nullptr;
};

} // namespace velk::kit
