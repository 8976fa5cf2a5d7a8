/*
 * Builds the row of tool buttons from one table of names and icons and turns clicks into calls of
 * the functions it was given. A tool's name is the key throughout: it picks the action on a click,
 * the label in setTexts and the button in tool(). The toolbar decides no state itself; its owner
 * passes the state in through setState, and the click handlers read the copy kept in m_state.
 */
#include "floor/ui/editor/floor_editor_toolbar.h"

#include "floor/ui/editor/floor_tool_button.h"
#include "i18n/floor_editor_l.h"
#include "kit/edge_fade_scroll.h"
#include "kit/office/office_chip.h"
#include "kit/office/office_icon_button.h"

#include <QHBoxLayout>
#include <QPainter>

namespace velk::floor {

namespace {

// The same value as the screen's background, so the strip does not stand out from it. The scroll
// area gets it too and must match what paintEvent fills.
const QColor kToolbarStrip(0x1C, 0x1C, 0x1E);
const QColor kToolbarIcon(0xF2, 0xF2, 0xF7);
const QColor kToolbarIconOff(0x63, 0x63, 0x66);
constexpr QChar kToolbarHourglass{0xe88b};
constexpr QChar kUnderlayIcon{0xe55b};

// Icons of the tools, in toolbar order.
const QList<std::pair<QString, QChar>> &floorToolIcons()
{
    // A name added here also needs an entry in setTexts, or its button gets an empty label. Names
    // without a branch of their own in the click handler go to addObject unchanged.
    static const QList<std::pair<QString, QChar>> icons{
        {QStringLiteral("table"), QChar(0xe3c6)},   {QStringLiteral("round"), QChar(0xe40c)},
        {QStringLiteral("several"), QChar(0xe3ec)}, {QStringLiteral("wall"), QChar(0xe15b)},
        {QStringLiteral("window"), QChar(0xe069)},  {QStringLiteral("door"), QChar(0xe879)},
        {QStringLiteral("column"), QChar(0xe061)},  {QStringLiteral("area"), QChar(0xe3c2)},
        {QStringLiteral("half"), QChar(0xe3fc)},    {QStringLiteral("bar"), QChar(0xe540)},
        {QStringLiteral("plant"), QChar(0xe545)},   {QStringLiteral("text"), QChar(0xe262)},
        {QStringLiteral("underlay"), kUnderlayIcon}};
    return icons;
}

// A wider gap between the groups of tools.
QWidget *toolGroupGap()
{
    auto *gap = new QWidget;
    gap->setFixedWidth(12);
    // A press on the gap goes to the widget behind it.
    gap->setAttribute(Qt::WA_TransparentForMouseEvents);
    return gap;
}

} // namespace

FloorEditorToolbar::FloorEditorToolbar(Actions actions, QWidget *parent)
    : QWidget(parent)
    , m_actions(std::move(actions))
{
    QList<QWidget *> row;
    for (const auto &[name, icon] : floorToolIcons()) {
        auto *button = new FloorToolButton(icon, QString());
        m_tools.insert(name, button);
        // The gap goes in before the named button, which splits the row into three table tools,
        // nine decor tools and the underlay.
        if (name == u"wall" || name == u"underlay")
            row.append(toolGroupGap());
        row.append(button);
        // The name is copied into the handler, which outlives the loop. "table" calls
        // addTable(false) and "round" addTable(true).
        connect(button, &QAbstractButton::clicked, this, [this, name = name] {
            if (name == u"table" || name == u"round")
                m_actions.addTable(name == u"round");
            else if (name == u"several")
                m_actions.addBatch();
            else if (name == u"underlay") {
                // The button stays enabled during an upload, when it shows the hourglass, so the
                // click has to be dropped here.
                if (!m_state.uploading)
                    m_actions.underlay();
            } else
                m_actions.addObject(name);
        });
    }
    auto *strip = new QHBoxLayout(this);
    strip->setContentsMargins(12, 8, 12, 8);
    strip->setSpacing(4);
    // Only the tools scroll. Undo, redo and the chip are added to the outer strip and stay in view
    // however narrow it gets.
    auto *scroll = new EdgeFadeScroll(row, kToolbarStrip);
    scroll->setSpacing(8);
    strip->addWidget(scroll, 1);
    m_undo = new OfficeIconButton(QChar(0xe166), 22, kToolbarIconOff, 20);
    m_redo = new OfficeIconButton(QChar(0xe15a), 22, kToolbarIconOff, 20);
    m_multi = new OfficeChip(QString(), false);
    connect(m_undo, &QAbstractButton::clicked, this, [this] { m_actions.undo(); });
    connect(m_redo, &QAbstractButton::clicked, this, [this] { m_actions.redo(); });
    // Asks for the opposite of the last state received. The chip's selected look follows only when
    // the owner answers with setState.
    connect(m_multi, &QAbstractButton::clicked, this,
            [this] { m_actions.multiSelect(!m_state.multiSelect); });
    strip->addWidget(m_undo);
    strip->addWidget(m_redo);
    strip->addSpacing(8);
    strip->addWidget(m_multi);
    // Comes last because it uses the buttons made above; it starts undo and redo disabled.
    setState({});
}

void FloorEditorToolbar::setTexts(const FloorEditorL &t)
{
    const QHash<QString, QString> texts{
        {QStringLiteral("table"), t.toolTable},           {QStringLiteral("round"), t.toolRoundTable},
        {QStringLiteral("several"), t.toolSeveralTables}, {QStringLiteral("wall"), t.toolWall},
        {QStringLiteral("window"), t.toolWindow},         {QStringLiteral("door"), t.toolDoor},
        {QStringLiteral("column"), t.toolColumn},         {QStringLiteral("area"), t.toolArea},
        {QStringLiteral("half"), t.toolHalfCircle},       {QStringLiteral("bar"), t.toolBar},
        {QStringLiteral("plant"), t.toolPlant},           {QStringLiteral("text"), t.toolLabel},
        {QStringLiteral("underlay"), t.underlay}};
    for (auto it = m_tools.cbegin(); it != m_tools.cend(); ++it) {
        it.value()->setText(texts.value(it.key()));
        // A label's width changes with the language, so the layout has to ask for the size again.
        it.value()->updateGeometry();
    }
    m_undo->setToolTip(t.undo + QStringLiteral(" (Ctrl/⌘+Z)"));
    m_redo->setToolTip(t.redo + QStringLiteral(" (Ctrl/⌘+Shift+Z)"));
    m_multi->setText(t.selectSeveral);
    m_multi->updateGeometry();
}

void FloorEditorToolbar::setState(const State &state)
{
    m_state = state;
    m_undo->setEnabled(state.canUndo);
    m_undo->setColour(state.canUndo ? kToolbarIcon : kToolbarIconOff);
    m_redo->setEnabled(state.canRedo);
    m_redo->setColour(state.canRedo ? kToolbarIcon : kToolbarIconOff);
    m_multi->setSelected(state.multiSelect);
    // Uses the looked-up button without a check, so "underlay" must stay in the tool list.
    m_tools.value(QStringLiteral("underlay"))->setIcon(state.uploading ? kToolbarHourglass : kUnderlayIcon);
}

void FloorEditorToolbar::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), kToolbarStrip);
}

} // namespace velk::floor
