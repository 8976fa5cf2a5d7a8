/*
 * Builds one row of a list as a clickable line with a picker of chips below it, and updates it in
 * place. Taps, button clicks and search text leave through the callbacks in m_actions, and the row
 * changes none of its data itself: the owner answers with setShown() for the line and setChips()
 * for the picker. Closing through setShown() empties the chosen chips, so a row that opens again
 * needs setChips() anew. The callbacks are called without a check, so each of them must be set.
 */
#include "office/ui/quick_menu_row.h"

#include "i18n/menu_quick_menus_l.h"
#include "kit/clamped_text.h"
#include "kit/fonts.h"
#include "kit/icons.h"
#include "kit/office/office_icon_button.h"
#include "kit/office/office_search_field.h"
#include "kit/plain_label.h"
#include "kit/screen_places.h"
#include "kit/theme.h"
#include "office/quick_menu_runner.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QVBoxLayout>

#include <utility>

namespace velk::office {

namespace {

// A 44 by 44 target.
constexpr qreal kTapRadius = 22;

kit::OfficeIconButton *iconButton(QChar glyph, QRgb colour, const QString &name, QWidget *parent)
{
    auto *button = new kit::OfficeIconButton(glyph, 24, kit::rgba(colour), kTapRadius, parent);
    button->setObjectName(name);
    return button;
}

} // namespace

// Builds everything once, the picker included, so that later updates only change texts, chips and
// visibility.
QuickMenuRow::QuickMenuRow(Actions actions, QWidget *parent)
    : QWidget(parent)
    , m_actions(std::move(actions))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_line = new QWidget(this);
    m_line->setObjectName(QStringLiteral("quickMenuLine"));
    m_line->setCursor(Qt::PointingHandCursor);
    // The line is a plain QWidget without a click signal, so its presses and releases are caught
    // in eventFilter(). A click on one of the buttons is handled by that button and does not count
    // as a tap on the line.
    m_line->installEventFilter(this);
    auto *line = new QHBoxLayout(m_line);
    line->setContentsMargins(8, 4, 8, 4);
    line->setSpacing(2);
    m_up =
        iconButton(kit::icon::arrowUpward, kit::palette::officeText, QStringLiteral("quickMenuUp"), m_line);
    connect(m_up, &QAbstractButton::clicked, this, [this] { m_actions.move(-1); });
    m_down = iconButton(kit::icon::arrowDownward, kit::palette::officeText, QStringLiteral("quickMenuDown"),
                        m_line);
    connect(m_down, &QAbstractButton::clicked, this, [this] { m_actions.move(+1); });
    auto *star = kit::plainLabel(QString(kit::icon::star), 20, 400, kit::palette::warning, m_line);
    star->setFont(kit::iconFont(20));
    star->setContentsMargins(6, 0, 6, 0);
    m_name = new kit::ClampedText(16, 500, kit::palette::officeText, 1, m_line);
    m_name->setObjectName(QStringLiteral("quickMenuTitle"));
    m_name->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
    // The name's own width is ignored by the layout: with its stretch of 1 it takes what the other
    // parts leave, so a long name cannot push the count or the buttons out of the row.
    m_name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_count = kit::plainLabel(QString(), 14, 400, kit::palette::officeSecondary, m_line);
    m_count->setObjectName(QStringLiteral("quickMenuCount"));
    m_count->setContentsMargins(6, 0, 6, 0);
    m_rename =
        iconButton(kit::icon::edit, kit::palette::officeText, QStringLiteral("quickMenuRename"), m_line);
    connect(m_rename, &QAbstractButton::clicked, this, [this] { m_actions.rename(); });
    m_delete =
        iconButton(kit::icon::deleteOutline, kit::palette::error, QStringLiteral("quickMenuDelete"), m_line);
    connect(m_delete, &QAbstractButton::clicked, this, [this] { m_actions.remove(); });
    line->addWidget(m_up);
    line->addWidget(m_down);
    line->addWidget(star);
    line->addWidget(m_name, 1);
    line->addWidget(m_count);
    line->addStretch(0);
    line->addWidget(m_rename);
    line->addWidget(m_delete);
    column->addWidget(m_line);

    m_picker = new QWidget(this);
    m_picker->setObjectName(QStringLiteral("quickMenuPicker"));
    auto *picker = new QVBoxLayout(m_picker);
    picker->setContentsMargins(16, 4, 16, 16);
    picker->setSpacing(12);
    m_chosen = new QuickMenuChipFlow(true, m_picker);
    m_chosen->setObjectName(QStringLiteral("quickMenuChosen"));
    // Chosen and offered chips call the same action with the id alone, so the owner has to know
    // from its own data whether the tap adds or removes the product.
    connect(m_chosen, &QuickMenuChipFlow::tapped, this, [this](const QString &id) { m_actions.toggled(id); });
    m_search = new kit::OfficeSearchField([this](const QString &text) { m_actions.searched(text); },
                                          std::nullopt, false, m_picker);
    m_search->setObjectName(QStringLiteral("quickMenuSearch"));
    m_offer = new QuickMenuChipFlow(false, m_picker);
    m_offer->setObjectName(QStringLiteral("quickMenuOffer"));
    connect(m_offer, &QuickMenuChipFlow::tapped, this, [this](const QString &id) { m_actions.toggled(id); });
    picker->addWidget(m_chosen);
    picker->addWidget(m_search);
    picker->addWidget(m_offer);
    // The chips are painted and have no widgets of their own, so each flow reports their places
    // through a callback that looks them up for the area asked about.
    new kit::ScreenPlaces(m_chosen, QStringLiteral("quick menu chosen"),
                          [flow = m_chosen](const QRect &sight) { return flow->chipsIn(sight); });
    new kit::ScreenPlaces(m_offer, QStringLiteral("quick menu offer"),
                          [flow = m_offer](const QRect &sight) { return flow->chipsIn(sight); });
    m_picker->hide();
    column->addWidget(m_picker);
}

// Takes over the whole state of the line and opens or closes the picker. It does not fill the
// chips of an open row, which is the work of setChips().
void QuickMenuRow::setShown(const Shown &shown)
{
    m_shown = shown;
    const MenuQuickMenusL &t = menuQuickMenusL();
    const QString id = WholeListRunner::id(shown.row);
    // The id makes the line's object name differ from row to row, while the buttons and the picker
    // keep the same names in every row.
    m_line->setObjectName(QStringLiteral("quickMenuLine-") + id);
    // With three rows, index 0 can only go down and index 2 only up, as 2 < 3 - 1 is false. A
    // single row has both arrows off.
    m_up->setEnabled(shown.index > 0);
    m_down->setEnabled(shown.index < shown.count - 1);
    m_name->setText(WholeListRunner::name(shown.row));
    const qsizetype products = QuickMenuRunner::productIds(shown.row).size();
    m_count->setText(products ? QStringLiteral("· ") + QString::number(products) : t.empty);
    // Only the chosen chips are dropped on closing: the offer keeps its last sections until the
    // next setChips(), and the search its text until clearSearch().
    if (!shown.open)
        m_chosen->setSections({});
    m_picker->setVisible(shown.open);
}

void QuickMenuRow::setChips(QList<QuickMenuChipFlow::Chip> chosen, QList<QuickMenuChipFlow::Section> offer)
{
    // A hidden flow takes neither height nor spacing in the picker's layout, so the search field
    // moves up when nothing is chosen. The list has to be asked before it is moved away in the
    // next step.
    m_chosen->setVisible(!chosen.isEmpty());
    m_chosen->setSections({{.caption = QString(), .chips = std::move(chosen)}});
    m_offer->setSections(std::move(offer));
}

void QuickMenuRow::clearSearch()
{
    m_search->editor()->clear();
}

QString QuickMenuRow::nameText() const
{
    return m_name->text();
}

QString QuickMenuRow::countText() const
{
    return m_count->text();
}

// Makes a tap out of a press and a release on the line. Both events are consumed here, and all
// others go on to the base class.
bool QuickMenuRow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_line) {
        if (event->type() == QEvent::MouseButtonPress) {
            m_pressedLine = true;
            return true;
        }
        if (event->type() == QEvent::MouseButtonRelease) {
            // The widget that took the press also gets the release when the pointer has left it,
            // so the position decides whether this is a tap or one called off by dragging away.
            const bool inside =
                m_line->rect().contains(static_cast<QMouseEvent *>(event)->position().toPoint());
            // The flag is cleared by each release, inside or not, and before the callback runs, so
            // an old press cannot turn a later release into a tap.
            const bool pressed = std::exchange(m_pressedLine, false);
            if (pressed && inside)
                m_actions.tapped();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace velk::office
