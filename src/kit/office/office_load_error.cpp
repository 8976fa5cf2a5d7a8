/*
 * Builds the full-page failure panel and puts it into a page or a stack. The constructor sets
 * icon, message and optional retry button in a column, centred inside a vertical scroller.
 * officeStateBody picks spinner or panel once, when called, while showOfficeLoadError keeps a
 * caller's panel pointer current and brings that panel to the front. A panel keeps the message and
 * retry it was built with, so a different failure gets a new panel swapped in.
 */
#include "kit/office/office_load_error.h"

#include "i18n/l.h"
#include "kit/fonts.h"
#include "kit/icons.h"
#include "kit/kit_button.h"
#include "kit/office/office_list_body.h"
#include "kit/office/office_spinner.h"
#include "kit/plain_label.h"
#include "kit/retranslate.h"
#include "kit/theme.h"

#include <QStackedWidget>

#include <QBoxLayout>

namespace velk::kit {

OfficeLoadError::OfficeLoadError(const QString &message, std::function<void()> retry, QWidget *parent)
    : QWidget(parent)
{
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_icon = new QLabel(content);
    m_icon->setObjectName(QStringLiteral("loadErrorIcon"));
    m_icon->setFont(kit::iconFont(40));
    m_icon->setAlignment(Qt::AlignCenter);
    setIcon(kit::icon::errorOutline, palette::error);
    column->addWidget(m_icon);
    column->addSpacing(12);
    m_message = plainLabel(message, 16, 400, palette::officeText, content);
    m_message->setObjectName(QStringLiteral("loadErrorMessage"));
    m_message->setWordWrap(true);
    m_message->setAlignment(Qt::AlignHCenter);
    column->addWidget(m_message);
    if (retry) {
        column->addSpacing(20);
        auto *button = new KitButton(l().tryAgain,
                                     {.kind = KitButton::Kind::Filled,
                                      .fill = rgba(palette::actionFill),
                                      .label = Qt::white,
                                      .radius = 12,
                                      .minHeight = 52,
                                      .sidePadding = 20,
                                      .fontPx = 16,
                                      .fontWeight = 600},
                                     content);
        button->setObjectName(QStringLiteral("loadErrorRetry"));
        button->setMinimumWidth(160);
        bindTexts(button, [button] { button->setText(l().tryAgain); });
        // The button is the connection's context, so the retry is dropped together with it.
        connect(button, &QAbstractButton::clicked, button, std::move(retry));
        column->addWidget(button, 0, Qt::AlignHCenter);
        m_retry = button;
    }
    content->setMaximumWidth(420);

    auto *holder = new QWidget;
    auto *centre = new QVBoxLayout(holder);
    centre->setContentsMargins(24, 24, 24, 24);
    centre->addStretch(1);
    // Centred by stretches, not by alignment: an aligned item loses the
    // message's height for its width, and a long message lost its last line.
    auto *across = new QHBoxLayout;
    across->addStretch(1);
    // A weight of 100 against 1 and 1 gives the content nearly all the width up to its 420 px cap;
    // the stretches share the rest. With 1000 px across, each side gets 290.
    across->addWidget(content, 100);
    across->addStretch(1);
    centre->addLayout(across);
    centre->addStretch(1);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(verticalScroll(holder, this));
}

QString OfficeLoadError::message() const
{
    return m_message->text();
}

void OfficeLoadError::setIcon(QChar glyph, QRgb colour)
{
    m_icon->setText(QString(glyph));
    QPalette ip = m_icon->palette();
    // QLabel draws its text, here a glyph, in WindowText.
    ip.setColor(QPalette::WindowText, rgba(colour));
    m_icon->setPalette(ip);
}

QWidget *officeStateBody(const std::optional<QString> &error, std::function<void()> onRetry, QWidget *parent)
{
    // An empty message still counts as a failure: what matters is whether the optional holds a
    // value.
    if (error)
        return new OfficeLoadError(*error, std::move(onRetry), parent);
    return officeLoading(parent);
}

void showOfficeLoadError(QStackedWidget *stack, OfficeLoadError *&panel, const QString &message,
                         std::function<void()> retry)
{
    // Functions cannot be compared, so only the presence of a retry is: with the same message, a
    // different function leaves the earlier one in place.
    if (panel->message() != message || bool(panel->retryButton()) != bool(retry)) {
        auto *fresh = new OfficeLoadError(message, std::move(retry), stack);
        fresh->setObjectName(panel->objectName());
        // The index is looked up while the old panel is still in the stack; after its removal
        // indexOf would give -1.
        stack->insertWidget(stack->indexOf(panel), fresh);
        stack->removeWidget(panel);
        // removeWidget leaves the stack as parent. Deletion waits for the event loop, as this may
        // run inside the old panel's own retry click.
        panel->setParent(nullptr);
        panel->deleteLater();
        panel = fresh;
    }
    stack->setCurrentWidget(panel);
}

} // namespace velk::kit
