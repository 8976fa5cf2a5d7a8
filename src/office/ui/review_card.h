#pragma once

#include "core/json.h"
#include "kit/screen_namespaces.h"

#include <QWidget>

class QLabel;

namespace velk::kit {
class OfficeStars;
} // namespace velk::kit

namespace velk::office {

// One guest review on a narrow page: its stars with the time at the line's
// end, the comment, and where and for which order it was left.
class ReviewCard : public QWidget
{
    Q_OBJECT
public:
    explicit ReviewCard(const Json &review, QWidget *parent = nullptr);

    kit::OfficeStars *stars() const { return m_stars; }
    QLabel *time() const { return m_time; }
    QLabel *comment() const { return m_comment; }
    QLabel *footer() const { return m_footer; }

private:
    kit::OfficeStars *m_stars = nullptr;
    QLabel *m_time = nullptr;
    QLabel *m_comment = nullptr;
    QLabel *m_footer = nullptr;
};

} // namespace velk::office
