#pragma once

#include <QAbstractButton>
#include <QEvent>
#include <QLineEdit>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

#include "platform/namespaces.h"

class QLineEdit;

class QLabel;

namespace velk::kit {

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
    // The icon in front of the text (the search glyph unless told).
    void setLeadingIcon(QChar glyph);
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
    QLabel *m_icon = nullptr;
    std::function<void(const QString &)> m_onChange;
    bool m_autofocus = false;
    bool m_focusedOnce = false;
};

} // namespace velk::kit
