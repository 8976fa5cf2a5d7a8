/*
 * Lays a child widget in a column and puts up to two update strips above it. Until a strip is
 * wanted the column holds the child alone. Signals from the checker and from the required flag,
 * and changes of the texts, all end in follow(), which reads both sources afresh and sets wording
 * and visibility from them. The strip buttons only pass commands to the checker; what the user
 * then sees comes back through its changed signal. Both strips are made together, so one null test
 * on m_required stands for all the strip pointers.
 */
#include "shell/ui/app_update_host.h"

#include "core/http/http.h"
#include "i18n/l.h"
#include "i18n/string_table.h"
#include "kit/close_cross_button.h"
#include "kit/fonts.h"
#include "kit/icons.h"
#include "kit/kit_button.h"
#include "kit/retranslate.h"
#include "kit/theme.h"
#include "shell/app_update_checker.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace velk::shell {

namespace {

constexpr QRgb kRequiredFill = 0xFFB3261E;
constexpr QRgb kOfferFill = 0xFF3A3A3C;

// A full-width bar of one colour.
class Strip : public QWidget
{
public:
    // Makes the row that makeStrips() fills; its casts of layout() to QHBoxLayout rest on this.
    Strip(QRgb fill, QWidget *parent)
        : QWidget(parent)
        , m_fill(QColor::fromRgba(fill))
    {
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(16, 6, 8, 6);
        row->setSpacing(12);
        setMinimumHeight(44);
    }

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), m_fill); }

private:
    QColor m_fill;
};

// A one-line label that cuts its text with an ellipsis when it has too
// little room.
class ElidedLabel : public QLabel
{
public:
    // The Ignored width policy keeps a long text from widening the window and lets the label
    // shrink below its text, which is when the cutting starts.
    explicit ElidedLabel(QWidget *parent)
        : QLabel(parent)
    {
        setTextFormat(Qt::PlainText);
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    }
    void setFullText(const QString &text)
    {
        m_full = text;
        // The tooltip keeps the whole text within reach when the label shows it cut.
        setToolTip(text);
        refit();
    }
    QString fullText() const { return m_full; }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QLabel::resizeEvent(event);
        refit();
    }
    // A new font changes the measured width, so the cut is worked out again, as when
    // kit::setFont() is called after construction.
    void changeEvent(QEvent *event) override
    {
        QLabel::changeEvent(event);
        if (event->type() == QEvent::FontChange)
            refit();
    }

private:
    // Cuts from m_full and not from the shown text, so a label that grows again gets its lost
    // words back.
    void refit() { setText(fontMetrics().elidedText(m_full, Qt::ElideRight, std::max(0, width()))); }

    // The uncut text; QLabel::text() may hold the shortened one.
    QString m_full;
};

QLabel *iconLabel(QWidget *parent)
{
    auto *icon = new QLabel(QString(kit::icon::systemUpdate), parent);
    icon->setFont(kit::iconFont(22));
    QPalette p = icon->palette();
    p.setColor(QPalette::WindowText, Qt::white);
    icon->setPalette(p);
    return icon;
}

void colourText(QLabel *label, const QColor &colour)
{
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, colour);
    label->setPalette(p);
}

} // namespace

// The checker and the flag are kept as references and must outlive the host. The child is
// reparented by the layout and so is deleted with the host.
AppUpdateHost::AppUpdateHost(QWidget *child, AppUpdateChecker &checker, UpdateRequired &required,
                             QWidget *parent)
    : QWidget(parent)
    , m_checker(checker)
    , m_requiredFlag(required)
    , m_child(child)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_child, 1);

    connect(&m_checker, &AppUpdateChecker::changed, this, &AppUpdateHost::follow);
    connect(&m_requiredFlag, &UpdateRequired::changed, this, &AppUpdateHost::follow);
    bindTexts(this, [this] { follow(); });
}

// Must run once only, so callers test m_required first. The texts are left empty and neither strip
// is hidden here, so follow() has to run straight afterwards.
void AppUpdateHost::makeStrips()
{
    auto *column = static_cast<QVBoxLayout *>(layout());
    m_required = new Strip(kRequiredFill, this);
    m_required->setObjectName(QStringLiteral("updateRequiredStrip"));
    m_required->layout()->addWidget(iconLabel(m_required));
    m_requiredText = new QLabel(m_required);
    m_requiredText->setTextFormat(Qt::PlainText);
    m_requiredText->setWordWrap(true);
    kit::setFont(m_requiredText, 14, 700);
    colourText(m_requiredText, Qt::white);
    // The cast is needed for the stretch argument, which QLayout::addWidget() does not take.
    static_cast<QHBoxLayout *>(m_required->layout())->addWidget(m_requiredText, 1);
    column->insertWidget(0, m_required);

    m_offer = new Strip(kOfferFill, this);
    m_offer->setObjectName(QStringLiteral("updateOfferStrip"));
    auto *offerRow = static_cast<QHBoxLayout *>(m_offer->layout());
    offerRow->addWidget(iconLabel(m_offer));
    auto *offerText = new ElidedLabel(m_offer);
    // Kept as a plain QLabel pointer because ElidedLabel is local to this file; follow() casts it
    // back to set the full text.
    m_offerText = offerText;
    kit::setFont(m_offerText, 14, 600);
    colourText(m_offerText, Qt::white);
    offerRow->addWidget(m_offerText, 1);
    m_failure = new QLabel(m_offer);
    m_failure->setTextFormat(Qt::PlainText);
    kit::setFont(m_failure, 14, 600);
    colourText(m_failure, QColor::fromRgba(palette::error));
    offerRow->addWidget(m_failure);
    m_download = new KitButton(QString(),
                               {.kind = KitButton::Kind::Text,
                                .label = QColor::fromRgba(palette::accent),
                                .radius = 10,
                                .minHeight = 36,
                                .sidePadding = 12,
                                .fontPx = 14,
                                .fontWeight = 600},
                               m_offer);
    m_download->setObjectName(QStringLiteral("updateDownload"));
    offerRow->addWidget(m_download);
    // The cross that closes the offer.
    m_close = new CloseCrossButton(36, 20, Qt::white, m_offer);
    m_close->setObjectName(QStringLiteral("updateDismiss"));
    offerRow->addWidget(m_close);
    // Index 1 puts the offer below the required strip and above the child, which moves to index 2
    // without being rebuilt.
    column->insertWidget(1, m_offer);

    connect(m_download, &QAbstractButton::clicked, this, [this] { m_checker.downloadAndInstall(); });
    connect(m_close, &QAbstractButton::clicked, this, [this] { m_checker.dismiss(); });
}

// Lets an accessor ask for a part before any strip was due: follow() then fills in the texts and
// hides whatever is not wanted now.
void AppUpdateHost::ensureStrips()
{
    if (m_required)
        return;
    makeStrips();
    follow();
}

QWidget *AppUpdateHost::requiredStrip()
{
    ensureStrips();
    return m_required;
}

QWidget *AppUpdateHost::offerStrip()
{
    ensureStrips();
    return m_offer;
}

QLabel *AppUpdateHost::offerText()
{
    ensureStrips();
    return m_offerText;
}

QLabel *AppUpdateHost::failureText()
{
    ensureStrips();
    return m_failure;
}

KitButton *AppUpdateHost::downloadButton()
{
    ensureStrips();
    return m_download;
}

QAbstractButton *AppUpdateHost::closeButton()
{
    ensureStrips();
    return m_close;
}

// Can be called at any time and any number of times. With no strips made and neither one due, it
// returns without making widgets.
void AppUpdateHost::follow()
{
    if (!m_required) {
        if (!m_requiredFlag.value() && !m_checker.updateOffered())
            return;
        makeStrips();
    }
    const L &t = l();
    m_requiredText->setText(t.updateRequired);
    m_required->setVisible(m_requiredFlag.value());

    const bool offered = m_checker.updateOffered();
    // Without an offer the old texts stay in place, unseen, since the whole strip is hidden below.
    if (offered) {
        const QString version = m_checker.availableVersion().value_or(QString());
        static_cast<ElidedLabel *>(m_offerText)
            ->setFullText(fmt(t.updateOffered, {{QStringLiteral("version"), version}}));
        m_failure->setText(t.updateDownloadFailed);
        m_failure->setVisible(m_checker.downloadFailed());
        // While a download runs the button shows the progress wording and takes no clicks, and the
        // cross is gone, so the offer cannot be closed midway.
        const bool downloading = m_checker.downloading();
        m_download->setText(downloading ? t.updateDownloading : t.updateDownload);
        m_download->setEnabled(!downloading);
        m_close->setVisible(!downloading);
    }
    m_offer->setVisible(offered);
}

} // namespace velk::shell
