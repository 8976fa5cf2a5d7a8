#pragma once

#include "kit/office/office_form_card.h"
#include "platform/namespaces.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

namespace velk::kit {

// Two cards of fields: side by side, half the width each, from 840 wide;
// one under the other below that. Without right children there is no right
// card (the left one still keeps half the width when side by side).
class OfficeFormColumns : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kSideBySideWidth = 840;
    static constexpr int kGap = 16;

    OfficeFormColumns(const QList<QWidget *> &left, const QList<QWidget *> &right,
                      const std::optional<QString> &leftTitle = std::nullopt,
                      const std::optional<QString> &rightTitle = std::nullopt, QWidget *parent = nullptr);

    OfficeFormCard *leftCard() const { return m_left; }
    OfficeFormCard *rightCard() const { return m_right; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    // A card whose fields changed (one shown or hidden, a text rewrapped)
    // asks again for its height.
    bool event(QEvent *event) override;

private:
    void placeCards();
    bool showsRight() const;

    OfficeFormCard *m_left = nullptr;
    OfficeFormCard *m_right = nullptr;
};

} // namespace velk::kit
