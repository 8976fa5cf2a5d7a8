/*
 * Small helpers for the till's dialogs: labels, captions, fonts, the interface locale and a
 * scrolling body over a fixed footer. They keep no state of their own.
 */
#include "kit/till/till_controls.h"

#include "i18n/current_language.h"
#include "kit/content_scroll.h"
#include "kit/fonts.h"
#include "kit/plain_label.h"
#include "kit/theme.h"

#include <QGuiApplication>
#include <QLabel>
#include <QVBoxLayout>

namespace velk::kit {

QLabel *tillLabel(const QString &text, qreal px, int weight, QRgb colour, QWidget *parent, bool wrap)
{
    return wrap ? wrappedLabel(text, px, weight, colour, parent)
                : plainLabel(text, px, weight, colour, parent);
}

void setTextColour(QWidget *label, QRgb colour)
{
    // A changed copy is set back, so the label's other palette colours stay as they were.
    QPalette colours = label->palette();
    colours.setColor(QPalette::WindowText, rgba(colour));
    label->setPalette(colours);
}

QWidget *caption(const QString &text, QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 12, 0, 6);
    QLabel *label = tillLabel(text, 15, 600, palette::tillSecondary, box);
    label->setObjectName(QStringLiteral("caption"));
    column->addWidget(label);
    return box;
}

QLocale interfaceLocale()
{
    const QString code = currentLanguage();
    if (code == u"uz")
        return QLocale(QLocale::Uzbek, QLocale::LatinScript, QLocale::Uzbekistan);
    // A code that QLocale does not know gives the C locale, whose names are English.
    return QLocale(code);
}

void setDisplayFont(QLabel *label)
{
    kit::setFont(label, 34, 700);
    label->setTextFormat(Qt::PlainText);
}

void setScrollingBody(QWidget *dialog, QWidget *content, QWidget *footer)
{
    // The dialog must not have a layout yet, as Qt does not replace an existing one.
    auto *outer = new QVBoxLayout(dialog);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    // The stretch of 1 gives the spare height to the scrolling part, so the footer stays at the
    // bottom edge.
    outer->addWidget(new ContentScroll(content, dialog), 1);
    auto *bottom = new QVBoxLayout;
    bottom->setContentsMargins(20, 0, 20, 20);
    outer->addLayout(bottom);
    footer->setParent(dialog);
    bottom->addWidget(footer);
}

} // namespace velk::kit
