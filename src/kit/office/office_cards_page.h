#pragma once

#include "kit/office/office_load_page.h"
#include "platform/namespaces.h"

#include <QString>

#include <functional>
#include <optional>

class QLabel;
class QVBoxLayout;

namespace velk::kit {

class OfficeLoadError;

// An office page that loads a list and shows it as cards, one under the
// other in a scrolling column: the failure panel with its retry, the spinner
// while nothing is there, a centred text for an empty list, else the cards.
class OfficeCardsPage : public OfficeLoadPage
{
    Q_OBJECT
public:
    // `name` starts the object names of the failure panel ("…Error") and the
    // empty text ("…Empty").
    OfficeCardsPage(OfficeLoadPageOptions options, const QString &name, QWidget *parent = nullptr);

    OfficeLoadError *loadError() const { return m_error; }
    QLabel *emptyLabel() const { return m_empty; }

protected:
    // Shows the failure, the spinner or the empty text and answers false;
    // true when there are `count` rows to show as cards (fill them, then
    // showCards()).
    bool showsRows(const std::optional<QString> &error, std::optional<qsizetype> count,
                   const std::function<void()> &retry);
    void showCards();
    void addCard(QWidget *card);

private:
    OfficeLoadError *m_error = nullptr;
    QLabel *m_empty = nullptr;
    QWidget *m_listPage = nullptr;
    QVBoxLayout *m_cardsColumn = nullptr;
};

} // namespace velk::kit
