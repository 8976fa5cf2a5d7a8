/*
 * Shows the chosen option's label in a tappable frame and lets the user choose another in a
 * searchable dialog. The value in m_selected is the only record of the choice; its index, the
 * shown text and the text colour are worked out from it and m_options on demand. A tap starts a
 * coroutine that builds a PickerList, waits for an option index and passes that option's value to
 * the callback. The picker does not select the value itself: the owner must call setSelected for
 * the field to change.
 */
#include "kit/office/office_search_picker.h"

#include "core/office_widget_rules.h"
#include "i18n/l.h"
#include "kit/content_scroll.h"
#include "kit/fonts.h"
#include "kit/icons.h"
#include "kit/navigator.h"
#include "kit/office/office_field_frame.h"
#include "kit/office/office_picker_list.h"
#include "kit/office/office_search_field.h"
#include "kit/office_dialog.h"
#include "kit/plain_label.h"
#include "kit/press_ink.h"
#include "kit/theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <optional>

namespace velk::kit {

namespace {

// A one-line label that cuts its text with an ellipsis instead of growing.
class ElidingLabel : public QLabel
{
public:
    using QLabel::QLabel;
    void setFullText(const QString &text)
    {
        m_full = text;
        setToolTip(QString());
        updateText();
    }
    QString fullText() const { return m_full; }
    // A width of 0 in both hints lets the layout shrink the label below its text; the row's
    // stretch factor then gives it the free space. The height still comes from QLabel.
    QSize minimumSizeHint() const override { return {0, QLabel::minimumSizeHint().height()}; }
    QSize sizeHint() const override { return {0, QLabel::sizeHint().height()}; }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QLabel::resizeEvent(event);
        updateText();
    }
    void changeEvent(QEvent *event) override
    {
        QLabel::changeEvent(event);
        // The cut depends on the font's metrics, so a new font needs a new cut even at the same
        // width.
        if (event->type() == QEvent::FontChange)
            updateText();
    }

private:
    void updateText()
    {
        // The cut always starts from m_full and never from the text on show, so widening the label
        // brings back the characters that were dropped.
        QLabel::setText(fontMetrics().elidedText(m_full, Qt::ElideRight, std::max(0, width())));
    }
    QString m_full;
};

// The picker dialog: the search field over the painted options. Enter
// in the field takes the first option the search leaves.
class PickerList : public QWidget
{
public:
    PickerList(const QList<OfficeOption> &options, int selectedIndex, QWidget *modal)
        : QWidget(modal)
    {
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(20, 16, 20, 20);
        column->setSpacing(0);
        auto *search =
            new OfficeSearchField([this](const QString &query) { filter(query); }, std::nullopt, true, this);
        column->addWidget(search);
        column->addSpacing(8);

        m_none = plainLabel(l().nothingFound, 15, 400, palette::officeSecondary, this);
        m_none->setObjectName(QStringLiteral("nothingFound"));
        m_none->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        m_none->setContentsMargins(0, 16, 0, 0); // 24 below the field with the 8 above
        column->addWidget(m_none);

        // The callbacks below hold a QPointer, so a call that comes after this widget is destroyed
        // does nothing.
        QPointer<QWidget> self(this);
        m_list = new OfficePickerList(options, selectedIndex, [self](int option) {
            if (self)
                Navigator::of(self)->popFromWith(self.data(), option);
        });
        connect(search->editor(), &QLineEdit::returnPressed, this, [self, this] {
            // The popped number indexes the full option list that open() reads, not the filtered
            // rows. With three options and a search that leaves only the last, the first shown row
            // must yield 2. An empty result makes Enter do nothing.
            if (self && m_list->shownCount() > 0)
                Navigator::of(self)->popFromWith(self.data(), m_list->optionAt(0));
        });
        m_scroll = new ContentScroll(m_list, this);
        m_scroll->setMaximumHeight(380);
        // Typing goes to the search as soon as the dialog is up.
        setFocusProxy(search->editor());
        // The focus call waits for the next turn of the event loop, after the dialog's
        // construction has finished. With the editor as context object, the timer is dropped if
        // the editor goes first.
        QTimer::singleShot(0, search->editor(), [editor = search->editor()] { editor->setFocus(); });
        column->addWidget(m_scroll);
        // This has to come last, because filter() uses the list, the scroll area and the empty
        // notice. It also sets the starting state, so an empty option list shows the notice at
        // once.
        filter(QString());
    }

private:
    void filter(const QString &query)
    {
        m_list->filter(query);
        const bool none = m_list->shownCount() == 0;
        m_none->setVisible(none);
        m_scroll->setVisible(!none);
        // A scroll position kept from the previous query would hide the first matches, including
        // the one Enter takes.
        m_scroll->verticalScrollBar()->setValue(0);
        m_scroll->updateGeometry();
        updateGeometry();
    }

    QLabel *m_none = nullptr;
    ContentScroll *m_scroll = nullptr;
    OfficePickerList *m_list = nullptr;
};

} // namespace

OfficeSearchPicker::OfficeSearchPicker(QVariant selected, QList<OfficeOption> options,
                                       std::function<void(const QVariant &)> onPicked, const QString &hint,
                                       QWidget *parent)
    : QWidget(parent)
    , m_selected(std::move(selected))
    , m_options(std::move(options))
    , m_onPicked(std::move(onPicked))
    , m_hint(hint)
{
    auto *content = new QWidget;
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(14, 0, 8, 0);
    row->setSpacing(8);
    auto *label = new ElidingLabel(content);
    // Plain text keeps a label containing markup characters from being rendered as rich text.
    label->setTextFormat(Qt::PlainText);
    kit::setFont(label, 16);
    row->addWidget(label, 1);
    m_label = label;
    m_label->setObjectName(QStringLiteral("pickerText"));
    row->addWidget(iconLabel(kit::icon::arrowDropDown, 24, palette::officeSecondary, content));
    m_ink = new PressInk(content, this);
    m_ink->setRadius(10);
    m_ink->setOnTap([this] { open(); });
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_ink);
    setMinimumHeight(48);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    refresh();
}

int OfficeSearchPicker::selectedIndex() const
{
    // The first match wins when several options hold equal values. Two invalid QVariants compare
    // equal, so an option without a value counts as selected when m_selected is invalid too, and
    // its label is shown instead of the hint.
    for (int i = 0; i < m_options.size(); ++i) {
        if (m_options[i].value == m_selected)
            return i;
    }
    return -1;
}

bool OfficeSearchPicker::showsHint() const
{
    return selectedIndex() < 0;
}

QString OfficeSearchPicker::shownText() const
{
    const int index = selectedIndex();
    return index < 0 ? m_hint : m_options[index].label;
}

void OfficeSearchPicker::refresh()
{
    // The cast holds because the constructor stores an ElidingLabel in m_label. Calling setText
    // through the QLabel pointer would bypass the stored full text, and the next resize would
    // overwrite it.
    static_cast<ElidingLabel *>(m_label)->setFullText(shownText());
    QPalette p = m_label->palette();
    p.setColor(QPalette::WindowText, rgba(showsHint() ? palette::officeSecondary : palette::officeText));
    m_label->setPalette(p);
}

void OfficeSearchPicker::setSelected(const QVariant &selected)
{
    m_selected = selected;
    refresh();
}

void OfficeSearchPicker::setOptions(QList<OfficeOption> options)
{
    m_options = std::move(options);
    refresh();
}

void OfficeSearchPicker::open()
{
    // The lambda captures nothing and takes the picker as a parameter: parameters are copied into
    // the coroutine frame, while captures would die with the temporary lambda at the first
    // suspension.
    [](QPointer<OfficeSearchPicker> self) -> QCoro::Task<> {
        // The dialog and the lookup after it share this copy, so a setOptions call while the
        // dialog is open cannot make the returned index point at a different option.
        const QList<OfficeOption> options = self->m_options;
        const int selected = self->selectedIndex();
        // A local: a temporary std::function inside co_await is destroyed twice.
        const ModalBuilder builder = [options, selected](QWidget *modal) {
            return new PickerList(options, selected, modal);
        };
        const QString title = self->m_hint;
        const OfficeDialogOptions dialog{.maxWidth = 480};
        const auto picked = co_await showOfficeDialog<int>(self, builder, title, dialog);
        // The picker may have been destroyed during the wait, so self is tested before anything
        // else. No result or an index outside the copied list ends here without a callback.
        if (!self || !picked || *picked < 0 || *picked >= options.size())
            co_return;
        if (self->m_onPicked)
            self->m_onPicked(options[*picked].value);
    }(this);
}

void OfficeSearchPicker::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintOfficeFieldFrame(painter, rect(), m_ink->hasFocus());
}

} // namespace velk::kit
