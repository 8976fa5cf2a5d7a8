#pragma once

#include "kit/screen_namespaces.h"

#include <QString>
#include <QWidget>

class QLabel;

namespace velk::office {

// A card of the personal page: the page's surface with a thin outline and
// rounded corners. As a figure, a grey caption over the value in heavy type
// that shrinks to stay on one line; as a line, the caption at the start and
// the value at the end; as a note, one bold blue text.
class PersonalCard : public QWidget
{
    Q_OBJECT
public:
    enum class Shape { Figure, Line, Note };

    PersonalCard(Shape shape, const QString &caption, QWidget *parent = nullptr);

    void setValue(const QString &value);
    QString caption() const;
    QString value() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void fitValue();

    Shape m_shape;
    QLabel *m_caption = nullptr;
    QLabel *m_value = nullptr;
};

} // namespace velk::office
