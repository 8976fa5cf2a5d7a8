#pragma once

#include <QEvent>
#include <QLabel>
#include <QList>
#include <QString>
#include <QWidget>

#include "platform/namespaces.h"

class QLabel;

namespace velk::kit {

struct OfficeAppBarOptions
{
    QList<QWidget *> actions;
    bool light = false;
};

// The top bar of a back-office page: the title, and the actions at the end.
// Going back is the footer's job.
class OfficeAppBar : public QWidget
{
    Q_OBJECT
public:
    OfficeAppBar(const QString &title, OfficeAppBarOptions options = {}, QWidget *parent = nullptr);

    void setTitle(const QString &title);
    QString title() const;
    bool isLight() const { return m_light; }

    static constexpr int kToolbarHeight = 56;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void alignTitle();

    QLabel *m_title = nullptr;
    bool m_light;
};

OfficeAppBar *officeAppBar(const QString &title, OfficeAppBarOptions options = {});

} // namespace velk::kit
