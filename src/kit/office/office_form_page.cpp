/*
 * Assembles an edit page from a settings struct: a bar on top, a scrolling body, and a footer with
 * the commands, all wrapped in an unsaved-changes guard. The save action is shared state between
 * the footer button and the guard, and setSaveAction is the one place that updates both. Widgets
 * deep inside the body can find their page with of() and then switch saving on or off through
 * offerSave.
 */
#include "kit/office/office_form_page.h"

#include "kit/fonts.h"
#include "kit/icons.h"
#include "kit/office/bar_button.h"
#include "kit/office/office_app_bar.h"
#include "kit/office/office_footer_bar.h"
#include "kit/office/office_list_body.h"
#include "kit/office/office_lock_action.h"
#include "kit/office/office_width_box.h"
#include "kit/screen_places.h"

#include "kit/theme.h"
#include <QPointer>

#include <QList>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace velk::kit {

OfficeFormPage::OfficeFormPage(OfficeFormSettings settings, QWidget *body, QWidget *parent)
    : OfficePage(parent)
    , m_body(body)
{
    applyTheme(this, officeLightTheme(themeOf(parent)));
    auto *inner = new QWidget;
    auto *column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *lockSpace = new QWidget;
    lockSpace->setFixedWidth(12);
    column->addWidget(officeAppBar(
        settings.title, {.actions = {officeLockAction({.light = true, .userId = settings.userId}), lockSpace},
                         .light = true}));

    auto *content = new QWidget;
    auto *contentColumn = new QVBoxLayout(content);
    contentColumn->setContentsMargins(16, 20, 16, 32);
    contentColumn->addWidget(new OfficeWidthBox(body, int(settings.maxWidth), content));
    // The stretch takes the spare height, so a short body stays at the top.
    contentColumn->addStretch(1);
    QScrollArea *scroll = verticalScroll(content, inner);
    scroll->setObjectName(QStringLiteral("formScroll"));
    column->addWidget(scroll, 1);

    QList<QWidget *> leading;
    // Either setting alone brings up the button: without a label it has an empty text, without
    // onDelete it has an empty tap handler.
    if (settings.onDelete || settings.deleteLabel) {
        m_deleteButton =
            new BarButton(kit::icon::deleteOutline, settings.deleteLabel.value_or(QString()),
                          {.onTap = settings.onDelete, .light = true, .colour = rgba(palette::error)});
        m_deleteButton->setObjectName(QStringLiteral("formDelete"));
        leading.append(m_deleteButton);
    }
    // Built without a tap handler; setSaveAction supplies it at the end of the constructor.
    m_saveButton =
        new BarButton(kit::icon::check, settings.saveLabel, {.light = true, .colour = rgba(palette::accent)});
    m_saveButton->setObjectName(QStringLiteral("formSave"));
    OfficeFooterBar *footer = officeFooterBar(
        [this] { leave(); },
        {.backLabel =
             settings.backLabel.isEmpty() ? std::nullopt : std::optional<QString>(settings.backLabel),
         .leading = leading,
         .trailing = settings.footerBeforeSave + QList<QWidget *>{m_saveButton},
         .keepTrailingWhileTyping = true,
         .light = true});
    m_backButton = footer->backButton();
    column->addWidget(footer);

    m_guard = new UnsavedGuard(std::move(settings.snapshot), {}, inner, this);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_guard);
    // Must come after both the save button and the guard exist, since setSaveAction dereferences
    // them.
    setSaveAction(std::move(settings.onSave));
    new ScreenPlaces(this);
}

// Wraps a plain function in a coroutine, the form the guard and the button expect. The QPointer
// turns null when the owner is destroyed, and the task then finishes without calling save.
// Disallowing passes an empty action, which clears both users of it.
void OfficeFormPage::offerSave(bool allowed, QObject *owner, std::function<void()> save)
{
    if (!allowed) {
        setSaveAction({});
        return;
    }
    setSaveAction([alive = QPointer<QObject>(owner), save = std::move(save)]() -> QCoro::Task<> {
        if (alive)
            save();
        co_return;
    });
}

// The search starts at the parent, so a page passed in as the view does not find itself. The
// nearest enclosing page wins; a null view gives null.
OfficeFormPage *OfficeFormPage::of(QWidget *view)
{
    for (QWidget *up = view ? view->parentWidget() : nullptr; up; up = up->parentWidget()) {
        if (auto *page = qobject_cast<OfficeFormPage *>(up))
            return page;
    }
    return nullptr;
}

void OfficeFormPage::setSaveAction(UnsavedGuard::SaveAction save)
{
    m_onSave = save;
    if (save) {
        // The handler reads m_onSave at tap time. Passing it as a coroutine parameter stores the
        // copy in the coroutine's frame, which lasts across the co_await; a lambda capture would
        // not.
        m_saveButton->setOnTap([this] {
            if (!m_onSave)
                return;
            // A copy: the page may swap its action while this save runs.
            [](UnsavedGuard::SaveAction save) -> QCoro::Task<> { co_await save(); }(m_onSave);
        });
    } else {
        m_saveButton->setOnTap({});
    }
    // Moved last, because the parameter is copied and tested above.
    m_guard->setSaveAction(std::move(save));
}

} // namespace velk::kit
