#include "kit/focus_log.h"

#include "kit/screen_log.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace velk::kit {

namespace {

constexpr char kSecretMark[] = "velkSecret";

// The text field or drop-down the widget holding the keyboard belongs to:
// itself, or the drop-down whose open list it is (the list's popup is the
// drop-down's child); none for any other control.
QWidget *fieldOf(QWidget *focus)
{
    for (QWidget *widget = focus; widget; widget = widget->parentWidget()) {
        if (qobject_cast<QLineEdit *>(widget) || qobject_cast<QPlainTextEdit *>(widget) ||
            qobject_cast<QTextEdit *>(widget) || qobject_cast<QComboBox *>(widget))
            return widget;
    }
    return nullptr;
}

// A control by its object name, else by its nearest named container's
// (a bare editor inside a named box), else by its class.
QString nameOf(const QWidget *widget)
{
    for (const QWidget *named = widget; named; named = named->parentWidget()) {
        if (!named->objectName().isEmpty() && !named->objectName().startsWith(u"qt_"))
            return named->objectName();
    }
    return QString::fromLatin1(widget->metaObject()->className());
}

bool isSecret(QWidget *field)
{
    // A field once seen hiding its text stays a secret when an eye shows it
    // (the line edit drops the hints it gives a password with the echo).
    const auto *line = qobject_cast<const QLineEdit *>(field);
    if (line && line->echoMode() != QLineEdit::Normal)
        FocusLog::markSecret(field);
    return field->property(kSecretMark).toBool() ||
           (field->inputMethodHints() & (Qt::ImhHiddenText | Qt::ImhSensitiveData));
}

QString textOf(const QWidget *field)
{
    if (const auto *line = qobject_cast<const QLineEdit *>(field))
        return line->text();
    if (const auto *plain = qobject_cast<const QPlainTextEdit *>(field))
        return plain->toPlainText();
    if (const auto *rich = qobject_cast<const QTextEdit *>(field))
        return rich->toPlainText();
    if (const auto *box = qobject_cast<const QComboBox *>(field))
        return box->currentText();
    return {};
}

} // namespace

FocusLog::FocusLog(QObject *parent)
    : QObject(parent)
{
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) { follow(now); });
    follow(QApplication::focusWidget());
}

void FocusLog::install()
{
    static bool installed = false;
    if (installed || !lcScreen().isInfoEnabled() || !qApp)
        return;
    installed = true;
    new FocusLog(qApp);
}

void FocusLog::markSecret(QWidget *field)
{
    field->setProperty(kSecretMark, true);
}

QString FocusLog::hidden(qsizetype length)
{
    return QStringLiteral("%1 hidden").arg(length);
}

void FocusLog::follow(QWidget *now)
{
    QWidget *field = fieldOf(now);
    if (field != m_field) {
        disconnect(m_textChanged);
        disconnect(m_renamed);
        m_field = field;
        if (auto *line = qobject_cast<QLineEdit *>(field))
            m_textChanged = connect(line, &QLineEdit::textChanged, this, &FocusLog::log);
        else if (auto *plain = qobject_cast<QPlainTextEdit *>(field))
            m_textChanged = connect(plain, &QPlainTextEdit::textChanged, this, &FocusLog::log);
        else if (auto *rich = qobject_cast<QTextEdit *>(field))
            m_textChanged = connect(rich, &QTextEdit::textChanged, this, &FocusLog::log);
        else if (auto *box = qobject_cast<QComboBox *>(field))
            m_textChanged = connect(box, &QComboBox::currentTextChanged, this, &FocusLog::log);
        // One editor can serve several fields in turn, renamed for each (the
        // count sheet's quantity moving from line to line).
        if (field)
            m_renamed = connect(field, &QObject::objectNameChanged, this, &FocusLog::log);
    }
    m_focus = now;
    log();
}

void FocusLog::log()
{
    QString line;
    if (m_field) {
        // One log line, however many lines the field holds.
        const QString text = textOf(m_field);
        line =
            nameOf(m_field) + QStringLiteral(" | ") +
            (isSecret(m_field) ? hidden(text.size()) : QString(text).replace(u'\n', QStringLiteral("\\n")));
    } else {
        line = m_focus ? nameOf(m_focus) : QStringLiteral("none");
    }
    if (line == m_logged)
        return;
    m_logged = line;
    qCInfo(lcScreen).noquote() << "focus:" << line;
}

} // namespace velk::kit
